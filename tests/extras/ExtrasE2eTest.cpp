// The dictionary and the guide in the sample game through tovel-play: from a link in a message to the
// dictionary, on to the guide by a term's link and back to the same message; and from the main menu
// through the notice into the guide, its contents and two pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "support/GameCopy.h"
#include "support/PlayRun.h"
#include "support/Shot.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

const std::vector<std::string> kPlayOptions = {"--frame-ms", "33"};

bool Red(int r, int g, int b) {
    return r > 200 && g < 90 && b < 90;
}
// The guide's accent colours (155, 155, 255) and (150, 150, 255), blended at the glyphs' edges.
bool Accent(int r, int g, int b) {
    return b > 200 && r > 110 && r < 190 && g > 110 && g < 190;
}
bool White(int r, int g, int b) {
    return r > 220 && g > 220 && b > 220;
}

std::vector<long long> Scenes(const CPlayResult& r) {
    std::vector<long long> ids;
    for (const auto& line : r.Events("scene")) ids.push_back(CPlayResult::IntField(line, "id"));
    return ids;
}

// The logo, the title and the main menu passed by clicks: the main menu's columns are open from 11 s.
const char kToTheMainMenu[] =
    "200 lclick 400 300\n"
    "2000 lclick 400 300\n"
    "6700 lclick 400 300\n";

}  // namespace

// "本編から", then the messages read by clicks up to 茉莉's "何がって、彗星だよ！" (shown from about
// 28 s), whose link "彗星" lies at x 190-235 of the message's first line.
TEST(ExtrasE2e, ALinkInAMessageOpensTheDictionaryTheGuideAndComesBack) {
    CGameCopy game(TOVEL_DEMO_DIR);
    std::string in = std::string(kToTheMainMenu) +
                     "10200 move 150 130\n"
                     "11000 move 420 170\n"
                     "11400 lclick 420 170\n";
    for (int t = 15000; t <= 22950; t += 450) in += std::to_string(t) + " lclick 400 180\n";
    const fs::path dir = game.Path();
    in +=
        "24500 lclick 400 180\n"
        "26000 lclick 400 180\n"
        "27500 lclick 400 180\n"
        "28500 move 212 512\n"
        "28550 shot " +
        (dir / "message.png").string() +
        "\n"
        "28600 lclick 212 512\n"
        "29000 move 300 100\n"
        "30000 shot " +
        (dir / "dictionary.png").string() +
        "\n"
        // The link icon of the first line: 彗星 links to page 9.
        "30200 move 714 103\n"
        "30500 lclick 714 103\n"
        "32000 shot " +
        (dir / "guide9.png").string() +
        "\n"
        // Leave: flag 999 is still set, so back to the story.
        "32200 lclick 248 440\n"
        "34000 shot " +
        (dir / "back.png").string() + "\n";
    const CPlayResult r = RunTovelPlay(dir, in, {"--frame-ms", "33", "--until-ms", "35000"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 3, 18, 19, 3}));
    EXPECT_TRUE(r.Events("msgbox").empty()) << r.Events("msgbox").front();
    // The term's voice, once, on channel 29.
    int voices = 0;
    for (const auto& line : r.Events("sound"))
        if (CPlayResult::IntField(line, "ch") == 29 && CPlayResult::StrField(line, "op") == "load") {
            ++voices;
            EXPECT_EQ(CPlayResult::StrField(line, "file"), "voice/sio_0002.ogg");
        }
    EXPECT_EQ(voices, 1);

    const CShot message(dir / "message.png"), dictionary(dir / "dictionary.png"), guide(dir / "guide9.png"),
        back(dir / "back.png");
    ASSERT_TRUE(message.Ok() && dictionary.Ok() && guide.Ok() && back.Ok());
    // The first list line (the linked term) in red; the help window below holds its explanation in white.
    EXPECT_GT(dictionary.Count(228, 88, 400, 122, Red), 100);
    EXPECT_EQ(dictionary.Count(228, 124, 650, 410, Red), 0);
    EXPECT_GT(dictionary.Count(20, 500, 600, 600, White), 400);
    // Page 9 of the guide: accent words and white lines on its page.
    EXPECT_GT(guide.Count(50, 100, 400, 240, Accent), 50);
    EXPECT_GT(guide.Count(50, 100, 400, 240, White), 300);
    // Back at the same message: the message window as it was before the link was clicked.
    int changed = 0;
    for (int y = 456; y < 600; ++y)
        for (int x = 0; x < 680; ++x) changed += message.At(x, y) != back.At(x, y);
    EXPECT_LT(changed, 800 * 144 / 50);
}

// Leaving the dictionary by a right click or by Enter (the right button at 0, 0, which the router also
// takes as the toggle of the hidden text) brings the story back with its message window and its bar, the
// message typed again; the next click reads on within the message (past its "/c" marker), the one after
// it to the next message. Ctrl+C tells which message is on screen.
struct CLeaveCase {
    const char* name;
    const char* leave;  // the input line's verb and arguments
    int depth;
};

class DictionaryLeaveE2e : public ::testing::TestWithParam<CLeaveCase> {};

TEST_P(DictionaryLeaveE2e, TheStoryComesBackWithItsTextAndTheNextClickReadsOn) {
    const CLeaveCase& c = GetParam();
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    auto shot = [&](int t, const std::string& name) {
        return std::to_string(t) + " shot " + (dir / (name + ".png")).string() + "\n";
    };
    auto copy = [](int t) {
        const std::string at = std::to_string(t);
        return at + " keydown 17\n" + at + " key 67\n" + at + " keyup 17\n";
    };
    std::string in =
        std::string(kToTheMainMenu) + "10200 move 150 130\n11000 move 420 170\n11400 lclick 420 170\n";
    for (int t = 15000; t <= 22950; t += 450) in += std::to_string(t) + " lclick 400 180\n";
    in += "24500 lclick 400 180\n26000 lclick 400 180\n27500 lclick 400 180\n28500 move 212 512\n";
    in += shot(28550, "before") + copy(28560) + "28600 lclick 212 512\n29000 move 300 100\n";
    in += "30000 " + std::string(c.leave) + "\n";
    // A shot shows the frame presented before it: every frame after leaving, to find the story's first.
    for (int k = 1; k <= 8; ++k) in += shot(30000 + 33 * k, "after" + std::to_string(k));
    in += shot(31400, "typed") + copy(31500) + "32000 lclick 400 180\n" + shot(33000, "continued") +
          copy(33100);
    in += "33500 lclick 400 180\n" + copy(35000);
    const CPlayResult r = RunTovelPlay(
        dir, in, {"--frame-ms", "33", "--depth", std::to_string(c.depth), "--until-ms", "35500"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 3, 18, 3}));
    EXPECT_TRUE(r.Events("msgbox").empty()) << r.Events("msgbox").front();

    // The message before, the same message back in the story and after one click, the next one after two.
    const auto clip = r.Events("clipboard");
    ASSERT_EQ(clip.size(), 4u);
    const std::string said = CPlayResult::StrField(clip[0], "text");
    EXPECT_NE(said.find("何がって、彗星だよ！"), std::string::npos) << said;
    EXPECT_EQ(CPlayResult::StrField(clip[1], "text"), said);
    EXPECT_EQ(CPlayResult::StrField(clip[2], "text"), said);
    const std::string next = CPlayResult::StrField(clip[3], "text");
    EXPECT_NE(next.find("クラスメイトの茉莉"), std::string::npos) << next;

    long long storyAt = -1;
    for (const auto& line : r.Events("scene"))
        if (CPlayResult::IntField(line, "id") == 3) storyAt = CPlayResult::IntField(line, "t");
    ASSERT_GT(storyAt, 30000);
    const int first = static_cast<int>((storyAt - 30000) / 33) + 2;
    ASSERT_LE(first, 8);
    const CShot before(dir / "before.png"), back(dir / ("after" + std::to_string(first) + ".png")),
        typed(dir / "typed.png"), continued(dir / "continued.png");
    ASSERT_TRUE(before.Ok() && back.Ok() && typed.Ok() && continued.Ok());
    // The story's first frame: the bar, the speaker's name and the window's backing below the text as
    // before the link was followed.
    const CRect bar{728, 456, 800, 600}, name{0, 456, 200, 500}, below{0, 540, 640, 600};
    EXPECT_LT(before.Difference(bar, back, bar), 0.5);
    EXPECT_LT(before.Difference(name, back, name), 0.5);
    EXPECT_LT(before.Difference(below, back, below), 0.5);
    // Typed again, the message window is as it was (the click-wait mark, which turns, left out) ...
    const CRect text{0, 456, 640, 600};
    EXPECT_LT(before.Difference(text, typed, text), 0.5);
    // ... and the click shows the rest of the message after its marker.
    EXPECT_GT(continued.Count(text, White), before.Count(text, White) + 200);
}

INSTANTIATE_TEST_SUITE_P(Ways, DictionaryLeaveE2e,
                         ::testing::Values(CLeaveCase{"RightClick32", "rclick 400 300", 32},
                                           CLeaveCase{"Enter32", "key 13", 32},
                                           CLeaveCase{"RightClick16", "rclick 400 300", 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// The main menu's 辞典 column, "星の図鑑": the notice, the guide's contents, page 4 by its contents row,
// the contents again, page 1, and a right click back to the main menu.
class GuideE2e : public ::testing::TestWithParam<int> {};

TEST_P(GuideE2e, FromTheMainMenuTheNoticeLeadsToTheGuide) {
    const int depth = GetParam();
    CGameCopy game(TOVEL_DEMO_DIR);
    const fs::path dir = game.Path();
    const std::string in = std::string(kToTheMainMenu) +
                           "10200 move 150 288\n"
                           "11000 move 420 328\n"
                           "11400 lclick 420 328\n"
                           "14000 shot " +
                           (dir / "notice.png").string() +
                           "\n"
                           "18000 move 300 357\n"
                           "18200 shot " +
                           (dir / "contents.png").string() +
                           "\n"
                           "18500 lclick 300 357\n"
                           "20500 shot " +
                           (dir / "page4.png").string() +
                           "\n"
                           "21000 lclick 656 440\n"
                           "22000 lclick 300 140\n"
                           "24000 shot " +
                           (dir / "page1.png").string() +
                           "\n"
                           "24500 rclick 400 300\n";
    const CPlayResult r =
        RunTovelPlay(dir, in, {"--frame-ms", "33", "--depth", std::to_string(depth), "--until-ms", "26000"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 20, 19, 5}));
    EXPECT_TRUE(r.Events("msgbox").empty()) << r.Events("msgbox").front();
    long long noticeAt = -1, guideAt = -1;
    for (const auto& line : r.Events("scene")) {
        if (CPlayResult::IntField(line, "id") == 20) noticeAt = CPlayResult::IntField(line, "t");
        if (CPlayResult::IntField(line, "id") == 19) guideAt = CPlayResult::IntField(line, "t");
    }
    // Four seconds of the notice, its fades and waits around them.
    EXPECT_GE(guideAt - noticeAt, 4000 + 600);
    EXPECT_LT(guideAt - noticeAt, 4000 + 2000);

    const CShot notice(dir / "notice.png"), contents(dir / "contents.png"), page4(dir / "page4.png"),
        page1(dir / "page1.png");
    ASSERT_TRUE(notice.Ok() && contents.Ok() && page4.Ok() && page1.Ok());
    // The contents: row 0 a white heading, rows 1-6 in the accent colour.
    // (White glyphs' edges over the blue window blend into a few accent-like pixels.)
    const int headingAccent = contents.Count(122, 97, 400, 121, Accent);
    const int linkAccent = contents.Count(142, 128, 400, 152, Accent);
    EXPECT_GT(contents.Count(122, 97, 400, 121, White), 50);
    EXPECT_GT(linkAccent, 50);
    EXPECT_LT(headingAccent * 10, linkAccent);
    EXPECT_LT(contents.Count(142, 128, 400, 152, White) * 10, linkAccent);
    // The glyphs' cores in the link rows' own colour (155, 155, 255), red and green alike; at 16 bits the
    // blend stops a step short of it, (148, 150, 247).
    const int linkColour = contents.Count(142, 128, 400, 152, [](int r, int g, int b) {
        return r >= 140 && r <= 165 && g >= 140 && g <= 165 && std::abs(r - g) <= 6 && b >= 240;
    });
    EXPECT_GT(linkColour, 30);
    // Page 4 and page 1 differ, and each has text in both colours.
    int differ = 0;
    for (int y = 80; y < 416; ++y)
        for (int x = 33; x < 767; ++x) differ += page4.At(x, y) != page1.At(x, y);
    EXPECT_GT(differ, 10000);
    EXPECT_GT(page4.Count(33, 80, 767, 416, Accent), 50);
    EXPECT_GT(page1.Count(33, 80, 767, 416, Accent), 50);
}

INSTANTIATE_TEST_SUITE_P(Depths, GuideE2e, ::testing::Values(32, 16));

#endif
