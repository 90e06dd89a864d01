// The read marks: the record and its file "sav/Read.sav" (layout, limits, damaged files, the atomic
// write and its failure), and the story scene marking the lines its interpreter reads.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Encoding.h"
#include "story/ReadMarks.h"
#include "story/StoryFixture.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

using M = CReadMarks;

// A record's bytes, with entries written into it directly.
struct CRawRecord {
    std::string bytes = std::string(M::kSize, '\0');
    void Entry(int e, const std::string& name, uint8_t used, int line = -1) {
        std::memcpy(&bytes[M::kNamesOffset + size_t(e) * M::kNameSize], name.data(),
                    std::min<size_t>(name.size(), M::kNameSize));
        bytes[M::kUsedOffset + e] = static_cast<char>(used);
        if (line >= 0) bytes[M::kBitsOffset + size_t(e) * M::kLineBytes + line / 8] |= char(1 << (line % 8));
    }
    void LoadInto(M& marks, size_t size) const {
        marks.LoadFrom(reinterpret_cast<const uint8_t*>(bytes.data()), size);
    }
};

class ReadMarksTest : public CPlatformTest {};

TEST_F(ReadMarksTest, ANewInstallationHasNothingRead) {
    TempDir();
    M marks;
    marks.MarkRead("scr/begin.txt", 3);
    marks.LoadReadMarks();  // no file: everything clear
    EXPECT_EQ(marks.UsedEntries(), 0);
    for (int line : {0, 1, 2, 3, 9999}) EXPECT_FALSE(marks.IsRead("scr/begin.txt", line)) << line;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(marks.Bytes()), M::kSize),
              std::string(M::kSize, '\0'));
    EXPECT_FALSE(fs::exists("sav")) << "loading writes nothing";
}

TEST_F(ReadMarksTest, LinesAreBitsOfTheirScriptsEntry) {
    M marks;
    marks.MarkRead("scr/a.txt", 8);
    marks.MarkRead("scr/b.txt", 0);
    marks.MarkRead("scr/a.txt", 9999);
    marks.MarkRead("scr/a.txt", 1);
    const uint8_t* b = marks.Bytes();
    EXPECT_STREQ(reinterpret_cast<const char*>(b), "scr/a.txt");
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 80), "scr/b.txt");
    EXPECT_EQ(b[2660000], 1);
    EXPECT_EQ(b[2660001], 1);
    EXPECT_EQ(b[2660002], 0);
    // Line 8 is bit 0 of byte 1; line 1 bit 1 of byte 0; line 9999 bit 7 of the entry's last byte.
    EXPECT_EQ(b[160000 + 1], 0x01);
    EXPECT_EQ(b[160000 + 0], 0x02);
    EXPECT_EQ(b[160000 + 1249], 0x80);
    EXPECT_EQ(b[160000 + 1250], 0x01) << "line 0 of the second entry";
    EXPECT_TRUE(marks.IsRead("scr/a.txt", 8));
    EXPECT_FALSE(marks.IsRead("scr/a.txt", 7));
    EXPECT_FALSE(marks.IsRead("scr/a.txt", 9));
    EXPECT_FALSE(marks.IsRead("scr/b.txt", 8));
    EXPECT_FALSE(marks.IsRead("scr/a", 8)) << "names are compared whole";
    EXPECT_FALSE(marks.IsRead("SCR/A.TXT", 8));
    EXPECT_EQ(marks.UsedEntries(), 2);
}

TEST_F(ReadMarksTest, NamesAndLinesWithoutRoomAreNeverMarked) {
    const std::string longest = "scr/" + std::string(71, 'x') + ".txt";  // 79 bytes
    const std::string tooLong = "scr/" + std::string(72, 'x') + ".txt";  // 80 bytes
    ASSERT_EQ(longest.size(), 79u);
    struct CCase {
        std::string name;
        int line;
        bool marked;
    };
    for (const CCase& c :
         {CCase{longest, 1, true}, CCase{tooLong, 1, false}, CCase{tooLong + "yy", 1, false},
          CCase{"", 1, false}, CCase{"scr/a.txt", 9999, true}, CCase{"scr/a.txt", 10000, false},
          CCase{"scr/a.txt", -1, false}, CCase{"scr/a.txt", 1 << 30, false}}) {
        SCOPED_TRACE(c.name.size());
        SCOPED_TRACE(c.line);
        M marks;
        marks.MarkRead(c.name.c_str(), c.line);
        EXPECT_EQ(marks.IsRead(c.name.c_str(), c.line), c.marked);
        // A refused mark takes no entry.
        EXPECT_EQ(marks.UsedEntries(), c.marked ? 1 : 0);
    }
}

TEST_F(ReadMarksTest, BeyondTheTwoThousandthScriptNothingIsMarked) {
    M marks;
    for (int i = 0; i < M::kEntries; ++i)
        marks.MarkRead(("scr/s" + std::to_string(i) + ".txt").c_str(), i % 100);
    EXPECT_EQ(marks.UsedEntries(), 2000);
    marks.MarkRead("scr/late.txt", 5);
    EXPECT_FALSE(marks.IsRead("scr/late.txt", 5));
    EXPECT_EQ(marks.UsedEntries(), 2000);
    // The scripts that have an entry are still marked, whichever was marked last.
    marks.MarkRead("scr/s1999.txt", 42);
    marks.MarkRead("scr/s0.txt", 43);
    EXPECT_TRUE(marks.IsRead("scr/s1999.txt", 42));
    EXPECT_TRUE(marks.IsRead("scr/s1999.txt", 99));
    EXPECT_TRUE(marks.IsRead("scr/s0.txt", 43));
    EXPECT_FALSE(marks.IsRead("scr/s0.txt", 42));
    EXPECT_STREQ(reinterpret_cast<const char*>(marks.Bytes() + 80 * 1999), "scr/s1999.txt");
}

TEST_F(ReadMarksTest, SavedFileIsTheRecordAndLoadsBack) {
    TempDir();
    M marks;
    marks.MarkRead("scr/a.txt", 1);
    marks.MarkRead("scr/b.txt", 40);
    ASSERT_TRUE(marks.SaveReadMarks());  // the folder "sav" is made
    const std::string file = ReadFileBytes("sav/Read.sav");
    ASSERT_EQ(file.size(), 2662000u);
    EXPECT_EQ(std::memcmp(file.data(), marks.Bytes(), M::kSize), 0);
    EXPECT_TRUE(NoTemporaryInSav()) << "written through a temporary file";
    M again;
    again.LoadReadMarks();
    EXPECT_TRUE(again.IsRead("scr/a.txt", 1));
    EXPECT_TRUE(again.IsRead("scr/b.txt", 40));
    EXPECT_FALSE(again.IsRead("scr/b.txt", 41));
    // A new script takes the entry after them.
    again.MarkRead("scr/c.txt", 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(again.Bytes() + 160), "scr/c.txt");
    EXPECT_EQ(platform.MessageBoxes().size(), 0u);
}

TEST_F(ReadMarksTest, WriteFailureShowsTheMessageAndKeepsTheOldFile) {
    TempDir();
    // "sav" is a plain file: the folder cannot be made, nothing can be written.
    WriteFileBytes("sav", "file");
    M marks;
    marks.MarkRead("scr/a.txt", 1);
    EXPECT_FALSE(marks.SaveReadMarks());
    ASSERT_EQ(platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform.MessageBoxes()[0].text, "即読データのセーブに失敗しました。");
    EXPECT_EQ(platform.MessageBoxes()[0].caption, "アプリケーションエラー");
    EXPECT_EQ(ReadFileBytes("sav"), "file");
    EXPECT_TRUE(marks.IsRead("scr/a.txt", 1)) << "the marks in memory stay";
}

TEST_F(ReadMarksTest, DamagedFilesAreReadAsFarAsTheyAreSound) {
    using CMarks = std::vector<std::pair<std::string, int>>;  // (name, line)
    struct CCase {
        const char* what;
        size_t size;    // bytes of the file
        CMarks read;    // read after loading
        CMarks unread;  // not read after loading
        int used;       // entries kept
        int newEntry;   // the entry a script marked afterwards takes
        CRawRecord record{};
    };
    std::vector<CCase> cases;
    auto add = [&](CCase c, const std::function<void(CRawRecord&)>& fill) {
        fill(c.record);
        cases.push_back(std::move(c));
    };
    add({"sound entries", M::kSize, {{"scr/a.txt", 3}, {"scr/b.txt", 4}}, {{"scr/a.txt", 4}}, 2, 1},
        [](CRawRecord& r) {
            r.Entry(0, "scr/a.txt", 1, 3);
            r.Entry(5, "scr/b.txt", 1, 4);
        });
    add({"used bytes 2 and 255", M::kSize, {{"scr/a.txt", 3}}, {{"scr/b.txt", 4}, {"scr/c.txt", 5}}, 1, 1},
        [](CRawRecord& r) {
            r.Entry(0, "scr/a.txt", 1, 3);
            r.Entry(1, "scr/b.txt", 2, 4);
            r.Entry(2, "scr/c.txt", 255, 5);
        });
    add({"a free entry with a name and bits", M::kSize, {}, {{"scr/a.txt", 3}}, 0, 0},
        [](CRawRecord& r) { r.Entry(0, "scr/a.txt", 0, 3); });
    add({"a name without terminator, an empty name", M::kSize, {{"scr/ok.txt", 1}}, {{"", 2}}, 1, 0},
        [](CRawRecord& r) {
            r.Entry(0, std::string(80, 'n'), 1, 1);
            r.Entry(1, "", 1, 2);
            r.Entry(2, "scr/ok.txt", 1, 1);
        });
    add({"the same name twice: the first entry answers",
         M::kSize,
         {{"scr/a.txt", 1}},
         {{"scr/a.txt", 2}},
         1,
         1},
        [](CRawRecord& r) {
            r.Entry(0, "scr/a.txt", 1, 1);
            r.Entry(1, "scr/a.txt", 1, 2);
        });
    add({"bytes after the terminator", M::kSize, {{"scr/a.txt", 6}}, {}, 1, 1},
        [](CRawRecord& r) { r.Entry(0, std::string("scr/a.txt\0garbage", 17), 1, 6); });
    add({"cut inside the used bytes",
         M::kUsedOffset + 2,
         {{"scr/a.txt", 1}, {"scr/b.txt", 1}},
         {{"scr/c.txt", 1}},
         2,
         2},
        [](CRawRecord& r) {
            r.Entry(0, "scr/a.txt", 1, 1);
            r.Entry(1, "scr/b.txt", 1, 1);
            r.Entry(2, "scr/c.txt", 1, 1);
        });
    add({"cut before the used bytes", M::kBitsOffset + 5000, {}, {{"scr/a.txt", 1}}, 0, 0},
        [](CRawRecord& r) { r.Entry(0, "scr/a.txt", 1, 1); });
    add({"an empty file", 0, {}, {{"scr/a.txt", 1}}, 0, 0},
        [](CRawRecord& r) { r.Entry(0, "scr/a.txt", 1, 1); });
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        M marks;
        marks.MarkRead("scr/old.txt", 1);  // what was there before is forgotten
        c.record.LoadInto(marks, c.size);
        EXPECT_FALSE(marks.IsRead("scr/old.txt", 1));
        for (const auto& [name, line] : c.read) EXPECT_TRUE(marks.IsRead(name.c_str(), line)) << name << line;
        for (const auto& [name, line] : c.unread)
            EXPECT_FALSE(marks.IsRead(name.c_str(), line)) << name << line;
        EXPECT_EQ(marks.UsedEntries(), c.used);
        // Dropped entries are cleared whole, and every kept name is zero beyond its terminator: the
        // record written back is clean.
        const uint8_t* b = marks.Bytes();
        int used = 0;
        for (int e = 0; e < M::kEntries; ++e) {
            const uint8_t* name = b + size_t(e) * M::kNameSize;
            const size_t length = strnlen(reinterpret_cast<const char*>(name), M::kNameSize);
            ASSERT_LT(length, size_t{M::kNameSize});
            for (size_t i = length; i < M::kNameSize; ++i) ASSERT_EQ(name[i], 0) << e;
            const uint8_t u = b[M::kUsedOffset + e];
            ASSERT_LE(u, 1);
            used += u;
            if (u == 0) {
                ASSERT_EQ(length, 0u) << e;
                for (int i = 0; i < M::kLineBytes; ++i)
                    ASSERT_EQ(b[M::kBitsOffset + size_t(e) * 1250 + i], 0);
            }
        }
        EXPECT_EQ(used, c.used);
        // A new script takes the lowest free entry, a dropped one included.
        marks.MarkRead("scr/new.txt", 7);
        EXPECT_STREQ(reinterpret_cast<const char*>(b + 80 * c.newEntry), "scr/new.txt");
        EXPECT_TRUE(marks.IsRead("scr/new.txt", 7));
    }
}

TEST_F(ReadMarksTest, ALongerFileIsReadUpToTheRecordsSize) {
    TempDir();
    CRawRecord record;
    record.Entry(3, "scr/a.txt", 1, 8);
    fs::create_directory("sav");
    WriteFileBytes("sav/Read.sav", record.bytes + std::string(100, '\x07'));
    M marks;
    marks.LoadReadMarks();
    EXPECT_TRUE(marks.IsRead("scr/a.txt", 8));
    EXPECT_EQ(marks.UsedEntries(), 1);
    marks.MarkRead("scr/b.txt", 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(marks.Bytes()), "scr/b.txt") << "entry 0 was free";
    ASSERT_TRUE(marks.SaveReadMarks());
    EXPECT_EQ(fs::file_size("sav/Read.sav"), 2662000u);
}

// ---- the story scene

class StoryReadMarksTest : public CStoryTest {
  protected:
    // Leaves the story scene (its marks are written) and reads the file back.
    M& LeaveAndLoad() {
        app->CallScene(kSceneTitle);
        Frames(1);
        EXPECT_EQ(Story(), nullptr);
        loaded.LoadReadMarks();
        return loaded;
    }
    M loaded;
};

TEST_F(StoryReadMarksTest, LinesOneToFortyReadAndFortyOneNot) {
    // Lines 1-39: comments, blank lines and commands that run on; line 40 a message, which ends the step.
    std::string script;
    for (int line = 1; line < 40; ++line)
        script += line % 3 == 0   ? "\n"
                  : line % 3 == 1 ? "// note\n"
                                  : "#set_var 50 " + std::to_string(line) + "\n";
    script += "message_forty\nmessage_forty-one\n";
    Script("scr/begin.txt", script);
    Begin();
    Frames(1);
    ASSERT_STREQ(State().windowText, "message_forty");
    ASSERT_EQ(State().scriptLine, 40);
    for (int line = 1; line <= 40; ++line) EXPECT_TRUE(Story()->IsRead("scr/begin.txt", line)) << line;
    EXPECT_FALSE(Story()->IsRead("scr/begin.txt", 41));
    EXPECT_FALSE(Story()->IsRead("scr/begin.txt", 0));
    M& file = LeaveAndLoad();
    EXPECT_EQ(fs::file_size("sav/Read.sav"), 2662000u);
    for (int line = 1; line <= 40; ++line) EXPECT_TRUE(file.IsRead("scr/begin.txt", line)) << line;
    EXPECT_FALSE(file.IsRead("scr/begin.txt", 41));
    EXPECT_EQ(file.UsedEntries(), 1);
}

TEST_F(StoryReadMarksTest, MarksAreLoadedWhenTheSceneIsBuiltAndKeptAcrossVisits) {
    Script("scr/begin.txt", "one\ntwo\nthree\n");
    {
        M earlier;
        earlier.MarkRead("scr/other.txt", 12);
        earlier.MarkRead("scr/begin.txt", 3);
        TempDir();
        ASSERT_TRUE(earlier.SaveReadMarks());
    }
    Begin();
    EXPECT_TRUE(Story()->IsRead("scr/other.txt", 12)) << "loaded at construction";
    EXPECT_TRUE(Story()->IsRead("scr/begin.txt", 3));
    EXPECT_FALSE(Story()->IsRead("scr/begin.txt", 1));
    Frames(1);
    EXPECT_TRUE(Story()->IsRead("scr/begin.txt", 1));
    M& file = LeaveAndLoad();
    EXPECT_TRUE(file.IsRead("scr/other.txt", 12));
    EXPECT_TRUE(file.IsRead("scr/begin.txt", 1));
    EXPECT_FALSE(file.IsRead("scr/begin.txt", 2));
    EXPECT_TRUE(file.IsRead("scr/begin.txt", 3));
    // The next visit goes on from the saved position and adds to the same marks.
    State().windowText[0] = '\0';
    Begin("scr/begin.txt", 1);
    Frames(1);
    EXPECT_STREQ(State().windowText, "two");
    M& again = LeaveAndLoad();
    for (int line = 1; line <= 3; ++line) EXPECT_TRUE(again.IsRead("scr/begin.txt", line)) << line;
}

TEST_F(StoryReadMarksTest, ScriptsAreMarkedUnderTheReadersName) {
    // #exec and #call without ".txt" open the file of that name, which the reader names with ".txt". The
    // #exec and #call lines count as read in the script that holds them.
    Script("scr/begin.txt", "#call scr/sub\nback\n#exec scr/next\n");
    Script("scr/sub", "in_sub\n#end\n");
    Script("scr/next", "\nin_next\n");
    Begin();
    Frames(1);
    ASSERT_STREQ(State().windowText, "in_sub");
    Next();
    Frames(1);  // the return ends a step
    ASSERT_STREQ(State().windowText, "back");
    Next();
    ASSERT_STREQ(State().windowText, "in_next");
    M& file = LeaveAndLoad();
    EXPECT_TRUE(file.IsRead("scr/begin.txt", 1));
    EXPECT_TRUE(file.IsRead("scr/begin.txt", 2));
    EXPECT_TRUE(file.IsRead("scr/begin.txt", 3));
    EXPECT_TRUE(file.IsRead("scr/sub.txt", 1));
    EXPECT_TRUE(file.IsRead("scr/sub.txt", 2));
    EXPECT_TRUE(file.IsRead("scr/next.txt", 1));
    EXPECT_TRUE(file.IsRead("scr/next.txt", 2));
    EXPECT_FALSE(file.IsRead("scr/next.txt", 0));
    EXPECT_FALSE(file.IsRead("scr/next", 2));
    EXPECT_FALSE(file.IsRead("scr/sub", 1));
    EXPECT_EQ(file.UsedEntries(), 3);
}

// The label a jump lands on counts as read (as when the script runs onto it); the lines the search
// passes over do not.
TEST_F(StoryReadMarksTest, BlocksAndTheLabelSearchMarkOnlyTheLinesTheInterpreterReadsAndTheLanding) {
    Script("scr/begin.txt",
           "#goto there\n"   // 1
           "passed_over\n"   // 2
           "#label there\n"  // 3: found by the search, landed on
           "#text\n"         // 4
           "\n"              // 5: the block
           "block_text\n"    // 6
           "##\n"            // 7
           "after\n");       // 8
    Begin();
    Frames(1);
    ASSERT_STREQ(State().windowText, "block_text");
    Next();
    ASSERT_STREQ(State().windowText, "after");
    std::vector<int> read;
    for (int line = 0; line <= 9; ++line)
        if (Story()->IsRead("scr/begin.txt", line)) read.push_back(line);
    EXPECT_EQ(read, (std::vector<int>{1, 3, 4, 8}));
}

}  // namespace
