// The command table, line classification and the blocks that read further lines.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "story/ScriptBlocks.h"
#include "story/ScriptCommands.h"

namespace {

CScriptLine Line(const std::string& text) {
    CScriptReader reader;
    reader.OpenText("scr/t", text);
    CScriptLine line;
    reader.ReadLine(line);
    return line;
}

// Checks the command table as a whole. Each word must appear only once. Looking a word up by name
// must return the table's own entry, as must looking it up by id, compared by address rather than
// by equal contents. The count of 81 and the 30 EndsStep entries pin the table's size and flow
// split, so adding or removing a command means changing both numbers here.
TEST(ScriptCommands, TableHoldsEveryWordOnceWithItsFlow) {
    int count = 0;
    const CScriptCommandInfo* table = ScriptCommandTable(count);
    EXPECT_EQ(count, 81);
    std::set<std::string> words;
    int endsStep = 0;
    for (int i = 0; i < count; ++i) {
        // std::set::insert reports false as its second value for a word already present, so a
        // duplicated word fails here and is named in the message.
        EXPECT_TRUE(words.insert(table[i].word).second) << table[i].word;
        EXPECT_EQ(FindScriptCommand(table[i].word), &table[i]);
        EXPECT_EQ(&ScriptCommandInfo(table[i].id), &table[i]);
        if (table[i].flow == EScriptFlow::EndsStep) ++endsStep;
    }
    EXPECT_EQ(endsStep, 30);
    // Sample words with the flow expected of each: EndsStep makes the interpreter stop the step
    // after the command, RunsOn lets it read the next line at once; for example "#wait" ends the
    // step while "#call" runs on.
    struct {
        const char* word;
        EScriptFlow flow;
    } const samples[] = {
        {"#end", EScriptFlow::EndsStep},       {"#load", EScriptFlow::RunsOn},
        {"#update_nw", EScriptFlow::EndsStep}, {"#wait", EScriptFlow::EndsStep},
        {"#call", EScriptFlow::RunsOn},        {"#scenario", EScriptFlow::RunsOn},
        {"#play", EScriptFlow::EndsStep},      {"#wave", EScriptFlow::RunsOn},
        {"#zoom_on", EScriptFlow::EndsStep},   {"#set_selectplace_char", EScriptFlow::RunsOn},
        {"#prologue", EScriptFlow::EndsStep},  {"#nyo", EScriptFlow::RunsOn}};
    for (const auto& s : samples) {
        const CScriptCommandInfo* info = FindScriptCommand(s.word);
        ASSERT_NE(info, nullptr) << s.word;
        EXPECT_EQ(info->flow, s.flow) << s.word;
    }
}

// Lookup compares the whole word, case included: a prefix ("#tex"), a longer word ("#text2"), the
// word without its "#" and the empty string all give nullptr.
TEST(ScriptCommands, WordsMatchWholeAndCaseSensitive) {
    EXPECT_EQ(FindScriptCommand("#TEXT"), nullptr);
    EXPECT_EQ(FindScriptCommand("#tex"), nullptr);
    EXPECT_EQ(FindScriptCommand("#text2"), nullptr);
    EXPECT_EQ(FindScriptCommand("text"), nullptr);
    EXPECT_EQ(FindScriptCommand(""), nullptr);
    ASSERT_NE(FindScriptCommand("#snow2"), nullptr);
    EXPECT_EQ(FindScriptCommand("#snow2")->id, EScriptCommand::Snow2);
}

// Lines are classified from their cut fields. A leading space leaves field 0 empty, so " #goto x"
// counts as blank though a command follows. Two slashes make a comment, while one slash makes a
// text line. "#TEXT" is not a known word, so it is text. A trailing space or a "\r" before the
// line feed still leaves "#text" as a command.
TEST(ScriptCommands, ClassifiesLines) {
    const CScriptCommandInfo* info = nullptr;
    struct {
        const char* text;
        EScriptLineKind kind;
    } const cases[] = {
        {"\n", EScriptLineKind::Blank},
        {" #goto x\n", EScriptLineKind::Blank},
        {"//#goto x\n", EScriptLineKind::Comment},
        {"// anything\n", EScriptLineKind::Comment},
        {"/#goto word\n", EScriptLineKind::Text},
        {"#TEXT\n", EScriptLineKind::Text},
        {"#text \n", EScriptLineKind::Command},
        {"#text\r\n", EScriptLineKind::Command},
        {"hello\n", EScriptLineKind::Text},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyScriptLine(Line(c.text), &info), c.kind) << c.text;
    // Only for a command does the out-parameter receive the table entry that was found, here the
    // one for #goto.
    ASSERT_EQ(ClassifyScriptLine(Line("#goto x\n"), &info), EScriptLineKind::Command);
    EXPECT_EQ(info->id, EScriptCommand::Goto);
    // The text line with one slash: the speaker is "/#goto" and the message "word".
    CScriptLine slash = Line("/#goto word\n");
    EXPECT_STREQ(slash[0], "/#goto");
    EXPECT_STREQ(slash[1], "word");
}

// One message-block case: the byte length of each message line, and the joined message expected
// from them.
struct JoinCase {
    std::vector<size_t> lengths;
    std::string expected;  // letters a, b, c stand for the lines
};

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

// Each message line is built from one repeated letter. Only a line of exactly 54 or 56 bytes is
// followed directly by the next line; after 53, 55 or 57 bytes, and after a short line, a "/n"
// separator is put in. The last case chains 56 and 54 into one run.
TEST(ScriptBlocks, MessageLinesJoinWithoutBreakAfterFullWindowLines) {
    const JoinCase cases[] = {
        {{56, 20, 30}, Repeat('a', 56) + Repeat('b', 20) + "/n" + Repeat('c', 30)},
        {{54, 20, 30}, Repeat('a', 54) + Repeat('b', 20) + "/n" + Repeat('c', 30)},
        {{55, 20}, Repeat('a', 55) + "/n" + Repeat('b', 20)},
        {{53, 20}, Repeat('a', 53) + "/n" + Repeat('b', 20)},
        {{57, 20}, Repeat('a', 57) + "/n" + Repeat('b', 20)},
        {{10, 56, 54, 3}, Repeat('a', 10) + "/n" + Repeat('b', 56) + Repeat('c', 54) + Repeat('d', 3)},
        {{10}, Repeat('a', 10)},
    };
    for (const JoinCase& c : cases) {
        std::string text = "Name\n";
        char letter = 'a';
        for (size_t n : c.lengths) text += Repeat(letter++, n) + "\n";
        text += "##\nafter\n";
        CScriptReader reader;
        reader.OpenText("scr/t", text);
        CScriptLine scratch;
        std::string name, message;
        ASSERT_TRUE(ReadMessageBlock(reader, scratch, name, message));
        EXPECT_EQ(name, "Name");
        EXPECT_EQ(message, c.expected);
        // The reader has consumed the name line, every message line and the closing "##", so 3
        // lengths give 5 lines, and "after" is left for the next read.
        EXPECT_EQ(reader.LineCount(), static_cast<int>(c.lengths.size()) + 2);
        reader.ReadLine(scratch);
        EXPECT_STREQ(scratch[0], "after");
    }
}

// The first line supplies the name from field 0, which the leading space leaves empty. Each later
// line adds only its field 0, so "one two" gives "one", and the empty line adds an empty piece
// between two "/n". Any line that starts with "#" closes the block, "#goto x" included, and that
// line is consumed.
TEST(ScriptBlocks, MessageBlockEndsAtAnyHashLineAndUsesOnlyFieldZero) {
    CScriptReader reader;
    reader.OpenText("scr/t", " \none two\n\nthree\n#goto x\n#set_var 1 2\n");
    CScriptLine scratch;
    std::string name, message;
    ASSERT_TRUE(ReadMessageBlock(reader, scratch, name, message));
    EXPECT_EQ(name, "");
    EXPECT_EQ(message, "one/n/nthree");
    EXPECT_EQ(reader.LineCount(), 5);  // the closing #goto is consumed
    reader.ReadLine(scratch);
    EXPECT_STREQ(scratch[0], "#set_var");
}

// A block closed on its first line returns false and consumes only the "##". Text with nothing in
// it returns false too. An unclosed block ends with the text and still yields its message.
TEST(ScriptBlocks, EmptyMessageBlock) {
    CScriptReader reader;
    reader.OpenText("scr/t", "##\nnext\n");
    CScriptLine scratch;
    std::string name, message;
    EXPECT_FALSE(ReadMessageBlock(reader, scratch, name, message));
    EXPECT_EQ(reader.LineCount(), 1);
    // The end of the text right after the command is empty too; the end closes an open block.
    reader.OpenText("scr/t", "");
    EXPECT_FALSE(ReadMessageBlock(reader, scratch, name, message));
    reader.OpenText("scr/t", "N\nline");
    ASSERT_TRUE(ReadMessageBlock(reader, scratch, name, message));
    EXPECT_EQ(message, "line");
}

// Lines with an empty field 0, the blank one and " b", give no option. "label" in field 1 makes
// the option jump to the label in field 2. The second option's target is a script name instead.
// The closing "##" is the sixth line consumed.
TEST(ScriptBlocks, ChoiceBlock) {
    CScriptReader reader;
    reader.OpenText("scr/t", "a.bmp label L1\n\n b\nb.bmp scr/x.txt scr/x.txt\n#goto y\n##\nrest\n");
    CScriptLine scratch;
    std::vector<CChoiceOption> options;
    ReadChoiceBlock(reader, scratch, options);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].picture, "a.bmp");
    EXPECT_TRUE(options[0].toLabel);
    EXPECT_EQ(options[0].target, "L1");
    EXPECT_EQ(options[1].picture, "b.bmp");
    EXPECT_FALSE(options[1].toLabel);
    EXPECT_EQ(options[1].target, "scr/x.txt");
    // Only "##" closes a choice block; another "#" line is an option.
    EXPECT_EQ(options[2].picture, "#goto");
    EXPECT_EQ(reader.LineCount(), 6);
}

// The skip ends on the first line starting with "#" and consumes that line: 3 lines here, leaving
// "next".
TEST(ScriptBlocks, SynopsisBlockSkipsUpToAndIncludingAHashLine) {
    CScriptReader reader;
    reader.OpenText("scr/t", "a synopsis with spaces\nmore\n#\nnext\n");
    CScriptLine scratch;
    SkipSynopsisBlock(reader, scratch);
    EXPECT_EQ(reader.LineCount(), 3);
    reader.ReadLine(scratch);
    EXPECT_STREQ(scratch[0], "next");
}

// The label search from a position: forward to the next #end, then from the start to the first #end.
TEST(SearchLabel, FindsForwardThenFromTheStartUpToTheFirstEnd) {
    const std::string script =
        "#label a\n"     // 1
        "#goto x\n"      // 2
        "#end\n"         // 3
        "#label b\n"     // 4
        "#label c\n"     // 5
        "#end\n"         // 6
        "#label d\n"     // 7
        "x #label e\n";  // 8: a text line, not a label
    // from: lines consumed before the search starts. standsAt: the line count the reader shows
    // after a successful search. linesRead: all the lines the search read, counting both passes.
    struct {
        int from;  // lines consumed before the search
        const char* name;
        bool found;
        int standsAt;  // line count after the search when found
        int linesRead;
    } const cases[] = {
        {0, "a", true, 1, 1},  {2, "a", true, 1, 2}, {3, "c", true, 5, 2},  {4, "b", false, 0, 5},
        {4, "c", true, 5, 1},  {6, "d", true, 7, 1}, {6, "b", false, 0, 5}, {3, "d", false, 0, 6},
        {0, "e", false, 0, 6}, {8, "a", true, 1, 1},
    };
    for (const auto& c : cases) {
        CScriptReader reader;
        reader.OpenText("scr/t", script);
        reader.SeekToLine(c.from);
        CScriptLine scratch;
        // The counter starts at zero, so after the call it holds only the lines this search read.
        int32_t read = 0;
        EXPECT_EQ(SearchLabel(reader, scratch, c.name, read), c.found) << c.from << " " << c.name;
        EXPECT_EQ(read, c.linesRead) << c.from << " " << c.name;
        if (c.found) {
            EXPECT_EQ(reader.LineCount(), c.standsAt) << c.from << " " << c.name;
        }
    }
}

TEST(ReadPlaceTable, ReadsSixteenLinesOrWhatIsLeft) {
    std::string table;
    for (int n = 0; n < 17; ++n) table += std::to_string(n - 1) + " bg" + std::to_string(n) + " fig 12 1\n";
    CScriptReader reader;
    reader.OpenText("scr/t", "#set_selectplace_char\n" + table);
    CScriptLine scratch;
    reader.ReadLine(scratch);
    std::vector<CPlaceTableRow> rows;
    ReadPlaceTable(reader, scratch, rows);
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0].picture, -1);
    EXPECT_EQ(rows[5].picture, 4);
    EXPECT_EQ(rows[5].background, "bg5");
    EXPECT_EQ(rows[5].figure, "fig");
    EXPECT_EQ(rows[5].place, 12);
    EXPECT_EQ(rows[5].plate, 1);
    EXPECT_EQ(rows[5].line, 7);
    EXPECT_EQ(reader.LineCount(), 17);

    // When the text ends after two rows, even without a final line feed, the table holds just
    // those rows and the reader stands at the end.
    reader.OpenText("scr/t", "#set_selectplace_char\n1 a b 2 3\n2 c d 4 5");
    reader.ReadLine(scratch);
    ReadPlaceTable(reader, scratch, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].background, "c");
    EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
