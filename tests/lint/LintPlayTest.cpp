// Each of tovel-lint's checks of what the engine trips on, shown real: the sample game with one fault put
// in is linted (the finding at its file and line) and then played briefly with tovel-play, which shows
// the fault as the finding says the player meets it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Encoding.h"
#include "support/GameCopy.h"
#include "support/PlayRun.h"
#include "support/ReadFile.h"
#include "support/Shot.h"
#include "support/TestPlatform.h"
#include "tools/lint/Linter.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

// The logo and the warning skipped, the title clicked, "本編から" clicked: the story's first script
// (scr/begin.txt) runs from about 14.7 s.
const std::string kToTheStory =
    "200 lclick 400 300\n"
    "2000 lclick 400 300\n"
    "6700 lclick 400 300\n"
    "10200 move 150 130\n"
    "11000 move 420 170\n"
    "11400 lclick 420 170\n";
constexpr int kStory = 15000;

// The sample game with its first script replaced.
struct CBrokenGame {
    CGameCopy game{TOVEL_DEMO_DIR};
    explicit CBrokenGame(const std::string& beginUtf8) { Put("scr/begin.txt", beginUtf8); }
    void Put(const std::string& path, const std::string& utf8) const {
        WriteFileBytes(game.Path() / path, Utf8ToSjis(utf8));
    }
    // Whether lint reports the rule at the file and line.
    ::testing::AssertionResult Finds(const char* rule, const std::string& file, int line) const {
        CLintOptions options;
        options.gameDir = game.Path().string();
        options.secondRootGiven = true;
        CLinter linter(options);
        linter.Run();
        std::string all;
        for (const CFinding& f : linter.Report().Findings()) {
            if (f.rule == rule && f.file == file && f.line == line) return ::testing::AssertionSuccess();
            all += f.file + ":" + std::to_string(f.line) + " [" + f.rule + "] " + f.message + "\n";
        }
        return ::testing::AssertionFailure() << "no " << rule << " at " << file << ":" << line << " in\n"
                                             << all;
    }
    CPlayResult Play(const std::string& input, int untilMs) const {
        return RunTovelPlay(game.Path(), input, {"--until-ms", std::to_string(untilMs)});
    }
};

std::string At(int ms, const std::string& what) {
    return std::to_string(ms) + " " + what + "\n";
}

// The message window's text rows.
int TextPixels(const CShot& shot) {
    return shot.Bright(20, 480, 720, 590);
}

}  // namespace

// A loop without a step's end: the story shows no message and clicks change nothing; the same script
// with a message before the loop shows it (so the probe sees text where there is some).
TEST(LintPlay, AnEndlessLoopLeavesTheWindowEmptyAndDeafToClicks) {
    const CBrokenGame loop("#label a\n#add_var 5 1\n#goto a\n");
    EXPECT_TRUE(loop.Finds("endless-loop", "scr/begin.txt", 3));
    const std::string input = kToTheStory + At(kStory + 3000, "shot before.png") +
                              At(kStory + 3500, "lclick 400 300") + At(kStory + 4500, "lclick 400 300") +
                              At(kStory + 5500, "key 13") + At(kStory + 6500, "shot after.png");
    const CPlayResult r = loop.Play(input, kStory + 7000);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const CShot before(loop.game.Path() / "before.png"), after(loop.game.Path() / "after.png");
    ASSERT_TRUE(before.Ok() && after.Ok());
    EXPECT_EQ(TextPixels(before), 0);
    EXPECT_EQ(TextPixels(after), 0);
    EXPECT_EQ(before.Difference({0, 0, 800, 600}, after, {0, 0, 800, 600}), 0.0) << "a click moved something";

    const CBrokenGame shown("あいうえおかきくけこ\n#label a\n#add_var 5 1\n#goto a\n");
    const CPlayResult s = shown.Play(kToTheStory + At(kStory + 3000, "shot before.png"), kStory + 3500);
    const CShot text(shown.game.Path() / "before.png");
    ASSERT_TRUE(text.Ok());
    EXPECT_GT(TextPixels(text), 50) << "the probe sees no message where there is one";
}

// #prologue outside 1-8: the story waits for a sequence that never runs; the message after it never comes.
TEST(LintPlay, APrologueNumberOutsideTheSequencesHoldsTheStory) {
    const CBrokenGame game("#prologue 9\nあいうえおかきくけこ\n#end\n");
    EXPECT_TRUE(game.Finds("prologue-number", "scr/begin.txt", 1));
    const std::string input = kToTheStory + At(kStory + 2000, "lclick 400 300") +
                              At(kStory + 3000, "lclick 400 300") + At(kStory + 5000, "shot held.png");
    const CPlayResult r = game.Play(input, kStory + 5500);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const CShot held(game.game.Path() / "held.png");
    ASSERT_TRUE(held.Ok());
    EXPECT_EQ(TextPixels(held), 0);
}

// Lines after #goto that no label reaches are never shown: the read marks hold the lines the story
// passed, and the lines between the #goto and its label are not among them.
TEST(LintPlay, LinesAfterAGotoAreNeverShown) {
    const CBrokenGame game("#goto b\nあいう\nえおか\n#label b\nきくけ\n#end\n");
    EXPECT_TRUE(game.Finds("unreachable", "scr/begin.txt", 2));
    const CPlayResult r = game.Play(
        kToTheStory + At(kStory + 2000, "lclick 400 300") + At(kStory + 4000, "quit"), kStory + 5000);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const CReadFile read(game.game);
    EXPECT_TRUE(read.Read("scr/begin.txt", 5)) << "the line after the label was shown";
    EXPECT_FALSE(read.Read("scr/begin.txt", 2));
    EXPECT_FALSE(read.Read("scr/begin.txt", 3));
}

// Lines from 10000 on are never marked read: line 9999 is, line 10000 is not.
TEST(LintPlay, LinesFromTenThousandOnAreNeverMarkedRead) {
    const CBrokenGame game(std::string(9998, '\n') + "あいう\nえおか\n#end\n");
    EXPECT_TRUE(game.Finds("read-marks-limit", "scr/begin.txt", 10000));
    const CPlayResult r = game.Play(kToTheStory + At(kStory + 2000, "lclick 400 300") +
                                        At(kStory + 4000, "lclick 400 300") + At(kStory + 5000, "quit"),
                                    kStory + 6000);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const CReadFile read(game.game);
    EXPECT_TRUE(read.Read("scr/begin.txt", 9999));
    EXPECT_FALSE(read.Read("scr/begin.txt", 10000));
}

// A script name of 256 bytes: F5 says the game was saved, F9 refuses the save as damaged.
TEST(LintPlay, AScriptNameOf256BytesSavesButDoesNotLoad) {
    const std::string name = "scr/" + std::string(248, 'n') + ".txt";
    const CBrokenGame game("#exec " + name + "\n");
    game.Put(name, "あいうえお\nかきくけこ\n#end\n");
    EXPECT_TRUE(game.Finds("script-name-limit", "scr/begin.txt", 1));
    const std::string input = kToTheStory + At(kStory + 2000, "key 116") + At(kStory + 3000, "key 120");
    const CPlayResult r = game.Play(input, kStory + 5000);
    bool saved = false;
    for (const std::string& e : r.Events("notice"))
        saved = saved || CPlayResult::StrField(e, "text").find("F9") != std::string::npos;
    EXPECT_TRUE(saved) << "F5 did not say it saved";
    bool refused = false;
    for (const std::string& e : r.Events("msgbox"))
        refused = refused || (CPlayResult::IntField(e, "t") >= kStory + 3000 &&
                              CPlayResult::StrField(e, "text").find("ロードできません") != std::string::npos);
    EXPECT_TRUE(refused) << "F9 loaded the save";
}

// A link past the word list: the dictionary opens with an empty list where a link into the list shows
// its terms.
TEST(LintPlay, ALinkPastTheWordListOpensAnEmptyDictionary) {
    auto script = [](const char* tag) {
        return "#text\n\n" + std::string(tag) + "天文部</end>へようこそ\n##\n#end\n";
    };
    const std::string input =
        kToTheStory + At(kStory + 2500, "lclick 60 500") + At(kStory + 5500, "shot list.png");
    // Past the list; into the list; and, for what an empty list looks like, a list without entries.
    const CBrokenGame past(script("<jump0999>")), into(script("<jump0002>")), none(script("<jump0002>"));
    none.Put("scr/dic_word.txt", "#end\n");
    EXPECT_TRUE(past.Finds("dictionary-link", "scr/begin.txt", 1));
    EXPECT_FALSE(into.Finds("dictionary-link", "scr/begin.txt", 1));
    for (const CBrokenGame* g : {&past, &into, &none}) {
        const CPlayResult r = g->Play(input, kStory + 6000);
        bool dictionary = false;
        for (const std::string& e : r.Events("scene"))
            dictionary = dictionary || CPlayResult::IntField(e, "id") == 18;
        EXPECT_TRUE(dictionary) << "the link did not open the dictionary";
    }
    const CShot pastShot(past.game.Path() / "list.png"), intoShot(into.game.Path() / "list.png"),
        noneShot(none.game.Path() / "list.png");
    ASSERT_TRUE(pastShot.Ok() && intoShot.Ok() && noneShot.Ok());
    const CRect list{222, 84, 735, 410};  // the list's rows, without the scroll bar
    EXPECT_EQ(pastShot.Difference(list, noneShot, list), 0.0) << "the list shows something";
    EXPECT_GT(intoShot.Difference(list, noneShot, list), 0.5) << "the probe sees no list";
}

// A system sound deleted: lint names it, and the main menu loads nothing into its channel.
TEST(LintPlay, ADeletedSystemSoundIsNeverHeard) {
    const CBrokenGame game("あ\n#end\n");
    fs::remove(game.game.Path() / "snd/sys/se01.ogg");
    EXPECT_TRUE(game.Finds("engine-file", "snd/sys/se01.ogg", 0));
    const CPlayResult r = game.Play(kToTheStory, 12000);
    bool empty = false;
    for (const std::string& e : r.Events("sound"))
        empty = empty || (CPlayResult::StrField(e, "file") == "snd/sys/se01.ogg" &&
                          CPlayResult::StrField(e, "op") == "load" && CPlayResult::IntField(e, "ok") == 0);
    EXPECT_TRUE(empty) << "the menu's hover sound was loaded";
}

#endif
