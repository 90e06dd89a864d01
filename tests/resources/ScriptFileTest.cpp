/*
 * Tests how a script path is found and read. A plain ".txt" file is preferred over its scrambled
 * ".scr" form, whose bytes are each shifted by kScriptScramble, and either form may also sit in
 * the scr.dat archive. OpenScriptFile fills a CScriptText with its buffer, size, scrambled flag
 * and the requested name, and shows a message owned by the main window when neither form exists.
 * ReadScriptFile looks under a given root and reports Missing without any message.
 * ArchiveCandidates lists the archives that exist along a path's folder chain.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveBuilder.h"
#include "base/Encoding.h"
#include "resources/File.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

class ScriptFileTest : public CPlatformTest {
  protected:
    // Each test runs in a fresh temporary folder that already holds an empty "scr" folder.
    ScriptFileTest() {
        TempDir();
        fs::create_directories("scr");
    }
    static std::string Scramble(const std::string& text) {
        std::string out = text;
        // The uint8_t cast makes the addition wrap modulo 256, giving the same bytes a scrambled
        // file on disk holds.
        for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) + kScriptScramble);
        return out;
    }
    // Only the first `size` bytes are the script; the buffer carries zero padding past them.
    static std::string Text(const CScriptText& t) { return std::string(t.buffer.data(), t.size); }
};

// The cut keeps everything before the first '.' or '\n' and appends ".scr", so "scr/a.b.txt"
// becomes "scr/a" + ".scr" and an empty path becomes ".scr" alone.
TEST(ScrambledScriptName, CutsAtTheFirstPointOrLineFeed) {
    const std::pair<const char*, const char*> cases[] = {
        {"scr/begin.txt", "scr/begin.scr"},
        {"scr/a.b.txt", "scr/a.scr"},
        {"scr/noext", "scr/noext.scr"},
        {"scr/x\ny.txt", "scr/x.scr"},
        {"", ".scr"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(ScrambledScriptName(path), expected) << path;
}

TEST_F(ScriptFileTest, PlainScriptIsReadWholeWithSpareZeros) {
    const std::string body = "#bg 1\n\x82\xa0\x82\xa2\n";
    WriteFileBytes("scr/begin.txt", body);
    // A scrambled file with other content sits beside the plain one, so the expected body proves
    // the plain form wins when both exist.
    WriteFileBytes("scr/begin.scr", Scramble("wrong"));
    CScriptText text;
    ASSERT_TRUE(OpenScriptFile("scr/begin.txt", text));
    EXPECT_FALSE(text.scrambled);
    EXPECT_EQ(Text(text), body);
    // The buffer is the file's bytes plus 1024 zeros, while `size` counts the file's bytes only.
    ASSERT_EQ(text.buffer.size(), body.size() + 1024);
    for (size_t i = body.size(); i < text.buffer.size(); ++i) ASSERT_EQ(text.buffer[i], 0);
    EXPECT_EQ(text.name, "scr/begin.txt");
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

TEST_F(ScriptFileTest, ScrambledScriptIsFoundWhenThePlainOneIsMissing) {
    std::string body;
    // All 256 byte values are used so that every shifted byte must wrap back to its original.
    for (int i = 0; i < 256; ++i) body += static_cast<char>(i);  // every byte value wraps correctly
    WriteFileBytes("scr/day1.scr", Scramble(body));
    CScriptText text;
    ASSERT_TRUE(OpenScriptFile("scr/day1.txt", text));
    EXPECT_TRUE(text.scrambled);
    EXPECT_EQ(Text(text), body);
    EXPECT_EQ(text.name, "scr/day1.txt");
}

TEST_F(ScriptFileTest, ScriptsAreFoundInTheScriptArchiveInBothForms) {
    WriteFileBytes("scr.dat", BuildArchive({{"a.txt", "plain a"}, {"b.scr", Scramble("scrambled b")}}));
    CScriptText text;
    ASSERT_TRUE(OpenScriptFile("scr/a.txt", text));
    EXPECT_EQ(Text(text), "plain a");
    // A name without an extension still finds "b.scr" in the archive, and `name` is reported in
    // its ".txt" form.
    ASSERT_TRUE(OpenScriptFile("scr/b", text));
    EXPECT_EQ(Text(text), "scrambled b");
    EXPECT_EQ(text.name, "scr/b.txt");
}

TEST_F(ScriptFileTest, MissingInBothFormsShowsTheMessageOwnedByTheMainWindow) {
    CScriptText text;
    // On failure `size` is left at 0.
    EXPECT_FALSE(OpenScriptFile("scr/none.txt", text));
    EXPECT_EQ(text.size, 0u);
    ASSERT_EQ(platform.MessageBoxes().size(), 1u);
    const CLoggedMessageBox& box = platform.MessageBoxes()[0];
    EXPECT_EQ(box.text, "スクリプトファイル（ scr/none.txt ）が見つかりません");
    EXPECT_EQ(box.caption, "エラー");
    EXPECT_TRUE(box.owned);
}

TEST_F(ScriptFileTest, ScriptsAreNotSoughtUnderTheSecondDataRoot) {
    WriteFileBytes("scr/x", "");
    fs::create_directories("medium/gamedata/scr");
    WriteFileBytes("medium/gamedata/scr/a.txt", "root2");
    // The second root holds "scr/a.txt", yet OpenScriptFile still fails and shows its message:
    // scripts are sought only under the current folder.
    SetSecondDataRoot((TempDir() / "medium/gamedata").string());
    CScriptText text;
    EXPECT_FALSE(OpenScriptFile("scr/a.txt", text));
    // The root is cleared again so that it does not affect later lookups.
    SetSecondDataRoot("");
    EXPECT_EQ(platform.MessageBoxes().size(), 1u);
}

TEST_F(ScriptFileTest, ReadUnderAnotherRootFindsBothFormsAndTellsMissingWithoutAMessage) {
    fs::create_directories("game/scr");
    WriteFileBytes("game/scr/a.txt", "plain");
    WriteFileBytes("game/scr/b.scr", Scramble("scrambled"));
    WriteFileBytes("scr/c.txt", "under the current folder only");
    CScriptText text;
    EXPECT_EQ(ReadScriptFile("game", "scr/a.txt", text), EScriptRead::Read);
    EXPECT_EQ(Text(text), "plain");
    EXPECT_FALSE(text.scrambled);
    EXPECT_EQ(ReadScriptFile("game", "scr/b.txt", text), EScriptRead::Read);
    EXPECT_EQ(Text(text), "scrambled");
    EXPECT_TRUE(text.scrambled);
    // "scr/c.txt" exists only under the current folder, so it is Missing under "game", and `name`
    // still records the requested path.
    EXPECT_EQ(ReadScriptFile("game", "scr/c.txt", text), EScriptRead::Missing);
    EXPECT_EQ(text.name, "scr/c.txt");
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

TEST_F(ScriptFileTest, ArchiveCandidatesWalkUpTheFolderChainNearestFirst) {
    fs::create_directories("game/snd");
    WriteFileBytes("game/snd/sys.dat", "");
    WriteFileBytes("game/snd.dat", "");
    const std::vector<CArchiveCandidate> found = ArchiveCandidates("game", "snd/sys/se01.ogg");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].archive, "game/snd/sys.dat");
    EXPECT_EQ(found[0].member, "se01.ogg");
    EXPECT_EQ(found[1].archive, "game/snd.dat");
    // The nearer archive takes the rest of the path after its folder; the outer one takes "sys"
    // and the file name joined by a backslash.
    EXPECT_EQ(found[1].member, "sys\\se01.ogg");
    // Only archives that exist are named; a path without "/" has none.
    EXPECT_EQ(ArchiveCandidates("game", "cg/a.bmp").size(), 0u);
    EXPECT_EQ(ArchiveCandidates("game", "snd.ogg").size(), 0u);
}

}  // namespace
