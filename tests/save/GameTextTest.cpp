/*
 * Tests CGameText, a table of key=value texts. Parse splits lines on line feeds and drops carriage
 * returns. It skips blank lines and lines whose first non-blank character is '#', trims spaces and
 * tabs around both key and value, and keeps everything after the first '=' as the value. A later
 * line for the same key replaces the earlier one. Load finds game_text::kFile the way a script is
 * found: in scr.dat, as a plain file, or in scrambled form. It drops any texts held before and
 * returns false for a missing or oversized file. The second group starts an application and checks
 * the texts it reads at start and the messages it shows.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Encoding.h"
#include "resources/ArchiveBuilder.h"
#include "resources/File.h"
#include "resources/GameText.h"
#include "support/AppHarness.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

class GameTextTest : public CPlatformTest {
  protected:
    GameTextTest() {
        TempDir();
        SetSecondDataRoot("");
    }
    // Creates any parent folders first, since the fixture's temporary folder starts without "scr".
    static void Write(const std::string& path, const std::string& bytes) {
        const fs::path p(path);
        if (p.has_parent_path()) fs::create_directories(p.parent_path());
        WriteFileBytes(p, bytes);
    }
};

TEST_F(GameTextTest, KeysCommentsAndBlankLines) {
    CGameText text;
    text.Parse(
        "# heading\r\n"
        "   # an indented comment=not a key\n"
        "\n"
        "  \t\n"
        "heroine.1=Matsuri\r\n"
        "  spaced.key \t=  both ends trimmed \t\n"
        "equals=a=b\n"
        "empty=\n"
        "no equals sign\n"
        "=no key\n"
        "twice=first\n"
        "twice=second\n"
        "last.line=no line feed");
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"heroine.1", "Matsuri"}, {"spaced.key", "both ends trimmed"}, {"equals", "a=b"},
        {"twice", "second"},      {"last.line", "no line feed"},       {"empty", ""},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(text.Has(c.key)) << c.key;
        EXPECT_EQ(text.Get(c.key), c.text) << c.key;
    }
    // Six keys survive: the two "twice" lines make one entry, and the lines without '=' or without
    // a key make none.
    EXPECT_EQ(text.Size(), 6u);
    // Lookups are case-sensitive ("Heroine.1" is absent), and Get returns an empty string for any
    // key it lacks.
    for (const char* absent : {"# heading", "# an indented comment", "no equals sign", "", "Heroine.1"}) {
        EXPECT_FALSE(text.Has(absent)) << absent;
        EXPECT_EQ(text.Get(absent), "") << absent;
    }
}

TEST_F(GameTextTest, ShiftJisTextsKeepTheirBytes) {
    // "ソ" and "表" end in 0x5C, "　" is the full-width space kept at both ends.
    const std::string names = Utf8ToSjis("　茉莉・ソ表　");
    // Checks that the byte before the final two-byte space is a trail byte equal to 0x5C, so
    // parsing must keep such bytes as they are.
    ASSERT_EQ(static_cast<uint8_t>(names[names.size() - 3]), 0x5C);
    Write(game_text::kFile,
          "heroine.1=" + names + "\r\n" + game_text::kSummaryLabel3 + "=" + Utf8ToSjis("リタイア") + "\n");
    CGameText text;
    ASSERT_TRUE(text.Load());
    // The full-width spaces at both ends survive, because trimming removes only spaces and tabs.
    EXPECT_EQ(text.Get(game_text::HeroineKey(1)), names);
    EXPECT_EQ(SjisToUtf8(text.Get(game_text::kSummaryLabel3)), "リタイア");
    EXPECT_EQ(text.Get(game_text::HeroineKey(2)), "");
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

TEST_F(GameTextTest, AMissingFileIsBlankTextWithoutAMessage) {
    CGameText text;
    text.Parse("heroine.1=old\n");
    EXPECT_FALSE(text.Load());
    // Load on a missing file empties the table rather than keeping what Parse filled in.
    EXPECT_EQ(text.Size(), 0u);  // the texts read before are gone
    EXPECT_EQ(text.Get(game_text::HeroineKey(1)), "");
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

TEST_F(GameTextTest, FoundAsAScriptIs) {
    // Inside scr.dat, then beside it as a plain file (which wins), then only the scrambled form.
    Write("scr.dat", BuildArchive({{"gametext.txt", "heroine.2=packed\n"}}));
    CGameText text;
    ASSERT_TRUE(text.Load());
    EXPECT_EQ(text.Get("heroine.2"), "packed");

    Write(game_text::kFile, "heroine.2=plain\n");
    ASSERT_TRUE(text.Load());
    EXPECT_EQ(text.Get("heroine.2"), "plain");

    fs::remove(game_text::kFile);
    fs::remove("scr.dat");
    std::string scrambled = "heroine.2=scrambled\n";
    // Uses the same per-byte shift as a scrambled script, so the text is read back through the
    // script opener.
    for (char& c : scrambled) c = static_cast<char>(static_cast<uint8_t>(c) + kScriptScramble);
    Write("scr/gametext.scr", scrambled);
    ASSERT_TRUE(text.Load());
    EXPECT_EQ(text.Get("heroine.2"), "scrambled");
}

TEST_F(GameTextTest, AnOversizedFileIsNotRead) {
    // The file is kMaxFileSize + 12 bytes long, so it is refused as a whole even though its first
    // line is a valid key.
    Write(game_text::kFile, "heroine.1=x\n" + std::string(CGameText::kMaxFileSize, '#'));
    CGameText text;
    EXPECT_FALSE(text.Load());
    EXPECT_EQ(text.Get("heroine.1"), "");
}

#ifdef TOVEL_DEMO_DIR
// The sample game ships its names and the summary's label, packed in scr.dat.
TEST_F(GameTextTest, TheSampleGameNamesItsHeroines) {
    const fs::path previous = fs::current_path();
    fs::current_path(TOVEL_DEMO_DIR);
    ASSERT_FALSE(fs::exists(game_text::kFile));
    ASSERT_TRUE(fs::exists("scr.dat"));
    CGameText text;
    const bool loaded = text.Load();
    // The old folder is restored before any ASSERT, because a failing ASSERT returns at once and
    // would leave the process in the demo folder.
    fs::current_path(previous);
    ASSERT_TRUE(loaded);
    const char* names[] = {"茉莉", "栞", "芳乃", "渚"};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(SjisToUtf8(text.Get(game_text::HeroineKey(k))), names[k - 1]);
    EXPECT_EQ(SjisToUtf8(text.Get(game_text::kSummaryLabel3)), "リタイア");
}
#endif

}  // namespace

namespace {

class AppGameTextTest : public CAppTest {};

// The application reads the game's texts once, when it is made; without a file they are blank.
TEST_F(AppGameTextTest, TheApplicationReadsTheGameTextsAtStart) {
    // The fresh temporary folder must be current before Start, because the application reads its
    // texts when it is made.
    TempDir();
    fs::create_directories("scr");
    WriteFileBytes(game_text::kFile, "heroine.4=" + Utf8ToSjis("渚") + "\n");
    CApplication& a = Start();
    EXPECT_EQ(SjisToUtf8(a.GameText().Get(game_text::HeroineKey(4))), "渚");
    EXPECT_EQ(a.GameText().Get(game_text::HeroineKey(1)), "");
}

TEST_F(AppGameTextTest, NoFileMeansBlankTextsAndNoMessage) {
    CApplication& a = Start();
    EXPECT_EQ(a.GameText().Size(), 0u);
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

// A file that is there but cannot be read is said once at start, with why; its texts stay blank. A file
// that is not there is no failure.
TEST_F(AppGameTextTest, AFileThatIsThereButCannotBeReadIsSaid) {
    struct CCase {
        const char* what;
        std::function<void()> make;
        // When this is non-null, the message must also name the file "scr/gametext.txt".
        const char* reason;  // part of the message; nullptr when no message is expected
    };
    const std::vector<CCase> cases = {
        {"too long", [] { WriteFileBytes(game_text::kFile, std::string(CGameText::kMaxFileSize + 1, '#')); },
         "大きすぎます"},
        {"a folder", [] { fs::create_directories(game_text::kFile); }, "通常のファイルではありません"},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo(game_text::kFile, 0644), 0); }, "通常のファイルではありません"},
        {"a dangling link", [] { fs::create_symlink("nowhere.txt", game_text::kFile); }, nullptr},
        {"a whole file", [] { WriteFileBytes(game_text::kFile, "heroine.1=A\n"); }, nullptr},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new folder, and the previous application is destroyed so that Start
        // builds one that reads the file again.
        TempDir();
        fs::remove_all("scr");
        fs::create_directories("scr");
        c.make();
        app.reset();
        const size_t before = platform.MessageBoxes().size();
        CApplication& a = Start();
        const std::vector<CLoggedMessageBox>& boxes = platform.MessageBoxes();
        if (c.reason) {
            ASSERT_EQ(boxes.size(), before + 1);
            const std::string& text = boxes.back().text;
            EXPECT_NE(text.find("scr/gametext.txt"), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            // When the file is refused its texts stay blank, so the table is empty.
            EXPECT_EQ(a.GameText().Size(), 0u);
        } else {
            EXPECT_EQ(boxes.size(), before);
        }
    }
}

}  // namespace
