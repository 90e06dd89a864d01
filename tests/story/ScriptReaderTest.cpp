// The script reader: fields, carriage returns, counting and seeking, the end of the text, the name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Encoding.h"
#include "resources/File.h"
#include "story/ScriptReader.h"
#include "support/TestPlatform.h"

namespace {

// Copies every one of the kScriptFieldCount fields, empty ones included, so a comparison also
// catches stray text left in a later field.
std::vector<std::string> Fields(const CScriptLine& line) {
    std::vector<std::string> out;
    for (int i = 0; i < kScriptFieldCount; ++i) out.emplace_back(line[i]);
    return out;
}

using F = std::vector<std::string>;

struct FieldCase {
    const char* what;
    std::string text;
    F fields;
};

class ScriptReaderFields : public ::testing::TestWithParam<FieldCase> {};

// Each case cuts only the first line of its text, and the reader counts exactly one line for it.
TEST_P(ScriptReaderFields, CutsTheFirstLine) {
    const FieldCase& c = GetParam();
    CScriptReader reader;
    reader.OpenText("scr/t", c.text);
    CScriptLine line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(Fields(line), c.fields) << c.what;
    EXPECT_EQ(reader.LineCount(), 1);
}

// Some cases need explaining. Separators are not merged: two spaces produce an empty field between
// them. Only seven fields are kept, so "h" is dropped. A "\r" inside a word ends that field and
// drops the rest of the word, so "cd" is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptReaderFields,
    ::testing::Values(
        FieldCase{"plain", "#set_var 5 10\n", F{"#set_var", "5", "10", "", "", "", ""}},
        FieldCase{"carriage return", "#set_var 5 10\r\n", F{"#set_var", "5", "10", "", "", "", ""}},
        FieldCase{"two spaces", "#set_var  5 10\r\n", F{"#set_var", "", "5", "10", "", "", ""}},
        FieldCase{"leading space", " #goto x\n", F{"", "#goto", "x", "", "", "", ""}},
        FieldCase{"eight words", "a b c d e f g h\n", F{"a", "b", "c", "d", "e", "f", "g"}},
        FieldCase{"trailing space", "#text \n", F{"#text", "", "", "", "", "", ""}},
        FieldCase{"carriage return inside a field", "ab\rcd ef\n", F{"ab", "ef", "", "", "", "", ""}},
        FieldCase{"last line without line feed", "#end", F{"#end", "", "", "", "", "", ""}},
        FieldCase{"empty line", "\nx\n", F{"", "", "", "", "", "", ""}}));

// A last line without a line feed is still read and counted. Once the end is reached, ReadLine
// returns false, empties every field, including the "old" put into field 2, and counts nothing
// more.
TEST(ScriptReader, CountsLinesAndStopsAtTheEndOfTheText) {
    CScriptReader reader;
    reader.OpenText("scr/t", "a\nb\r\nc");
    CScriptLine line;
    std::vector<std::string> seen;
    while (reader.ReadLine(line)) seen.emplace_back(line[0]);
    EXPECT_EQ(seen, (F{"a", "b", "c"}));
    EXPECT_EQ(reader.LineCount(), 3);
    EXPECT_TRUE(reader.AtEnd());
    // At the end every field is empty and nothing more is counted.
    std::snprintf(line.field[2], kScriptFieldSize, "old");
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(Fields(line), F(7, ""));
    EXPECT_EQ(reader.LineCount(), 3);
}

// After SeekToLine(n) the line count is n and the next read returns line n+1. Seeking backward
// rewinds and reads forward again. A target past the end stops at the last line, 20 here, and a
// negative target ends at 0.
TEST(ScriptReader, SeeksForwardAndBackward) {
    std::string text;
    for (int i = 1; i <= 20; ++i) text += "line" + std::to_string(i) + "\n";
    CScriptReader reader;
    reader.OpenText("scr/t", text);
    reader.SeekToLine(10);
    EXPECT_EQ(reader.LineCount(), 10);
    CScriptLine line;
    // Backward: rewinds and reads three lines.
    reader.SeekToLine(3);
    EXPECT_EQ(reader.LineCount(), 3);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line[0], "line4");
    // Forward from 4 to 12 reads on.
    reader.SeekToLine(12);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line[0], "line13");
    // The same position changes nothing; a position past the end stops at the end.
    reader.SeekToLine(13);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line[0], "line14");
    reader.SeekToLine(500);
    EXPECT_EQ(reader.LineCount(), 20);
    reader.SeekToLine(-4);
    EXPECT_EQ(reader.LineCount(), 0);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line[0], "line1");
}

// Rewind sets the count back to 0, so the next read returns the first line again.
TEST(ScriptReader, RewindGoesBackToLineZero) {
    CScriptReader reader;
    reader.OpenText("scr/t", "a\nb\n");
    CScriptLine line;
    reader.ReadLine(line);
    reader.ReadLine(line);
    reader.Rewind();
    EXPECT_EQ(reader.LineCount(), 0);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line[0], "a");
}

// A field holds at most 1023 bytes. With 1022 ASCII bytes, the two-byte Shift_JIS character would
// need 1024, so it is dropped whole rather than split. The rest of the word is skipped, but the
// field after the space is still read.
TEST(ScriptReader, OverlongFieldIsCutOnAWholeCharacter) {
    // 1022 ASCII bytes and then a double-byte character: the character does not fit in 1023 bytes.
    const std::string zen = Utf8ToSjis("あ");
    ASSERT_EQ(zen.size(), 2u);
    std::string first(1022, 'x');
    first += zen + zen;
    CScriptReader reader;
    reader.OpenText("scr/t", first + " op\nnext\n");
    CScriptLine line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(std::string(line[0]), std::string(1022, 'x'));
    EXPECT_STREQ(line[1], "op");  // the rest of the long field is skipped, the next field still read
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line[0], "next");

    // Exactly 1023 bytes fit.
    reader.OpenText("scr/t", std::string(1023, 'y') + "\n");
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(std::string(line[0]).size(), 1023u);
}

// LastLine keeps the raw line as read, with its "\r" and the words beyond the seventh field. It is
// empty before any read, for an empty line, and after Rewind.
TEST(ScriptReader, LastLineIsTheRawLineTheFieldsWereCutFrom) {
    CScriptReader reader;
    EXPECT_EQ(reader.LastLine(), "");
    reader.OpenText("scr/t", "a b c d e f g h i\r\n\nlast");
    CScriptLine line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(reader.LastLine(), "a b c d e f g h i\r");  // the fields dropped after the seventh stay
    EXPECT_STREQ(line[6], "g");
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(reader.LastLine(), "");
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(reader.LastLine(), "last");
    reader.Rewind();
    EXPECT_EQ(reader.LastLine(), "");
}

// ".txt" is appended unless the name already ends with it, so "scr/c.scr" becomes "scr/c.scr.txt".
// A name too long for the buffer is cut to kNameSize - 1 bytes.
TEST(ScriptReader, NameGetsTxtWhenItLacksIt) {
    CScriptReader reader;
    reader.OpenText("scr/a", "");
    EXPECT_STREQ(reader.Name(), "scr/a.txt");
    reader.OpenText("scr/b.txt", "");
    EXPECT_STREQ(reader.Name(), "scr/b.txt");
    reader.OpenText("scr/c.scr", "");
    EXPECT_STREQ(reader.Name(), "scr/c.scr.txt");
    // An overlong name is cut to its buffer.
    reader.OpenText(std::string(2000, 'n'), "");
    EXPECT_EQ(std::string(reader.Name()).size(), CScriptReader::kNameSize - 1);
}

// Reading works like %d: leading whitespace and a sign are accepted, and reading stops at the
// first non-digit. Text with no digits gives 0. Values beyond the int32 range stop at INT32_MAX or
// INT32_MIN.
TEST(ScriptNumber, ReadsAsPercentD) {
    EXPECT_EQ(ScriptNumber("10"), 10);
    EXPECT_EQ(ScriptNumber("-7"), -7);
    EXPECT_EQ(ScriptNumber("+3"), 3);
    EXPECT_EQ(ScriptNumber("\t42"), 42);
    EXPECT_EQ(ScriptNumber("12abc"), 12);
    EXPECT_EQ(ScriptNumber("abc"), 0);
    EXPECT_EQ(ScriptNumber(""), 0);
    EXPECT_EQ(ScriptNumber("-"), 0);
    EXPECT_EQ(ScriptNumber("2147483647"), 2147483647);
    EXPECT_EQ(ScriptNumber("-2147483648"), INT32_MIN);
    EXPECT_EQ(ScriptNumber("99999999999999999999"), INT32_MAX);
    EXPECT_EQ(ScriptNumber("-99999999999999999999"), INT32_MIN);
}

class ScriptReaderFiles : public CPlatformTest {};

// Only "scr/hidden.scr" exists on disk, yet opening "scr/hidden.txt" finds it, marks the reader as
// scrambled and still reports the ".txt" name. A missing script makes Open return false, keeps the
// requested name, leaves nothing to read and shows exactly one message box naming the file.
TEST_F(ScriptReaderFiles, OpensPlainScrambledAndMissingScripts) {
    TempDir();
    WriteFileBytes("scr/plain.txt", "#set_var 1 2\n");
    std::string scrambled = "#scrambled x\n";
    // Each byte is raised by kScriptScramble, wrapping as uint8_t, so the reader must lower every
    // byte again before "#scrambled" can be read back.
    for (char& c : scrambled) c = static_cast<char>(static_cast<uint8_t>(c) + kScriptScramble);
    WriteFileBytes("scr/hidden.scr", scrambled);

    CScriptReader reader;
    CScriptLine line;
    ASSERT_TRUE(reader.Open("scr/plain.txt"));
    EXPECT_FALSE(reader.Scrambled());
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line[1], "1");

    ASSERT_TRUE(reader.Open("scr/hidden.txt"));
    EXPECT_TRUE(reader.Scrambled());
    EXPECT_STREQ(reader.Name(), "scr/hidden.txt");
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line[0], "#scrambled");

    EXPECT_FALSE(reader.Open("scr/none.txt"));
    EXPECT_STREQ(reader.Name(), "scr/none.txt");
    EXPECT_FALSE(reader.ReadLine(line));
    ASSERT_EQ(platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform.MessageBoxes()[0].text, "スクリプトファイル（ scr/none.txt ）が見つかりません");
    EXPECT_EQ(platform.MessageBoxes()[0].caption, "エラー");
}

}  // namespace
