// tovel-lint on small games built in a temporary folder: for each check one fixture that triggers it and
// one close to it that must lint clean.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Encoding.h"
#include "resources/ArchiveBuilder.h"
#include "resources/EngineFiles.h"
#include "support/TestPlatform.h"
#include "tools/lint/LintStats.h"
#include "tools/lint/Linter.h"

namespace {

// One file of a fixture game. The path is relative to the game folder and may climb out of it with
// "../", as the second-root test does.
struct CFixtureFile {
    std::string path;
    std::string content;  // UTF-8, written as Shift-JIS unless raw
    bool raw = false;
};

// A finding expected in a fixture; no `needle`: the fixture must lint without any finding.
struct CExpect {
    const char* file = nullptr;
    int line = 0;
    ESeverity severity = ESeverity::Error;
    const char* needle = nullptr;
};

// One fixture game plus the single finding it must produce. A case with no needle must produce no
// finding at all.
struct CCase {
    const char* name;
    std::string begin;  // scr/begin.txt (UTF-8)
    std::vector<CFixtureFile> files;
    CExpect expect;
};

// A picture file: its bytes are not read by the linter.
CFixtureFile Pic(const std::string& path) {
    // Raw, so the bytes go to disk unconverted. Used for any file whose presence alone matters:
    // pictures, alpha maps, sounds and zoom sets.
    return {path, "BM", true};
}

class LintTest : public CPlatformTest {
  protected:
    LintTest() { TempDir(); }

    // The fixtures hold none of the engine's own files: that check is silenced unless a case writes its
    // own settings.
    void Build(const CCase& c) {
        // Written first so that a case file named "tovel-lint.ini" (such as kNoFlow) overwrites
        // these default settings instead of being overwritten by them.
        WriteFileBytes("game/tovel-lint.ini", "ignore = engine-file\n");
        // Written before the case files for the same reason: a case that supplies its own raw
        // "scr/begin.txt" replaces this converted one. That is how the encoding cases put exact
        // bytes on disk with an empty begin.
        WriteFileBytes("game/scr/begin.txt", Utf8ToSjis(c.begin));
        // Nothing is deleted here, so every case loop removes "game" after each case; otherwise
        // files left over from one case could satisfy a lookup in the next.
        for (const CFixtureFile& f : c.files)
            WriteFileBytes("game/" + f.path, f.raw ? f.content : Utf8ToSjis(f.content));
    }

    // Lints the game under "game" and returns the linter by value, so Report(), Stats() and
    // Totals() are read after the run. The second root is always passed explicitly, even when
    // empty.
    static CLinter Run(const std::string& secondRoot = "") {
        CLintOptions options;
        options.gameDir = "game";
        options.secondRoot = secondRoot;
        options.secondRootGiven = true;
        CLinter linter(options);
        linter.Run();
        return linter;
    }

    // Formats the sorted findings like the program's own text lines ("file:line: error: message").
    // Used only to make failed expectations readable.
    static std::string Dump(const CLintReport& report) {
        std::string out;
        for (const CFinding& f : report.Sorted())
            out += f.file + ":" + std::to_string(f.line) + ": " +
                   (f.severity == ESeverity::Error ? "error: " : "warning: ") + f.message + "\n";
        return out;
    }

    // A case with a needle passes when any one finding matches the file, line and severity exactly
    // and contains the needle. Other findings in the same run are tolerated; only the no-needle
    // form demands an empty report.
    static void Check(const CCase& c, const CLintReport& report) {
        if (!c.expect.needle) {
            EXPECT_TRUE(report.Findings().empty()) << c.name << ":\n" << Dump(report);
            return;
        }
        // Accumulated with || so that one match among any number of unrelated findings is enough.
        bool found = false;
        for (const CFinding& f : report.Findings())
            found = found ||
                    (f.file == c.expect.file && f.line == c.expect.line && f.severity == c.expect.severity &&
                     f.message.find(c.expect.needle) != std::string::npos);
        EXPECT_TRUE(found) << c.name << ": expected " << c.expect.file << ":" << c.expect.line << " \""
                           << c.expect.needle << "\", got:\n"
                           << Dump(report);
    }
};

// Shorthands for the expectation tables below: the usual file of a finding and the two severities.
const char* const kBegin = "scr/begin.txt";
constexpr ESeverity kErr = ESeverity::Error;
constexpr ESeverity kWarn = ESeverity::Warning;
// Settings that silence the rule on lines no flow reaches, for fixtures of the label search that put
// labels there on purpose.
const CFixtureFile kNoFlow{"tovel-lint.ini", "ignore = engine-file, unreachable\n"};

// ---- labels

TEST_F(LintTest, LabelsFollowTheEnginesSearchRule) {
    // Taken together, these cases expect the jump search to look ahead to the next #end and then
    // from the top of the script. So a label past a later #end is not found, while one in the
    // first window is found from anywhere. kNoFlow keeps the unreachable-line rule from adding
    // findings to the clean cases, which put labels after an #end.
    const CCase cases[] = {
        {"label after a second #end",
         "#end\n#goto x\n#end\n#label x\n#end\n",
         {},
         {kBegin, 2, kErr, "does not find"}},
        {"label before the second #end", "#end\n#goto x\n#label x\n#end\n", {kNoFlow}, {}},
        {"label before the first #end, found after the rewind",
         "#label x\n#end\n#goto x\n#end\n",
         {kNoFlow},
         {}},
        {"label of the first window seen from the third",
         "#label x\n#end\n#end\n#goto x\n#end\n",
         {kNoFlow},
         {}},
        {"choice target after a second #end",
         "#select\ninterface/o.bmp label x\n##\n#end\n#end\n#label x\n#end\n",
         {Pic("interface/o.bmp"), Pic("interface/o.alp")},
         {kBegin, 2, kErr, "the choice jumps to label \"x\""}},
        {"condition target missing",
         "#if_var_cons 1 == 0 then nowhere\n#end\n",
         {},
         {kBegin, 1, kErr, "label \"nowhere\""}},
        {"label defined twice in one window",
         "#goto a\n#label a\n#goto b\n#label b\n#label a\n#end\n",
         {},
         {kBegin, 5, kWarn, "defined again before the next #end (first on line 2)"}},
        {"the same label in two windows",
         "#goto a\n#label a\n#end\n#goto a\n#label a\n#end\n",
         {kNoFlow},
         {}},
        {"label nothing jumps to", "#label lonely\n#end\n", {}, {kBegin, 1, kWarn, "nothing jumps to label"}},
    };
    // Each case runs in a fresh game folder, built, linted and deleted in turn. The same loop
    // closes every table test below.
    for (const CCase& c : cases) {
        Build(c);
        Check(c, Run().Report());
        std::filesystem::remove_all("game");
    }
}

// ---- commands and operands

TEST_F(LintTest, CommandsAndOperandsFollowTheTable) {
    // The background that several cases load, so that only the operand under test can produce a
    // finding.
    const std::vector<CFixtureFile> bg = {Pic("bg/p.bmp")};
    // Range checks come in pairs: a value one past the top must fail and the top value itself must
    // lint clean. For example, variable 1001 fails while 1000 passes, and global variable 1000
    // fails while 999 passes. This pins both ends of each inclusive range.
    const CCase cases[] = {
        {"unknown word", "#lod back bg/p\n#end\n", bg, {kBegin, 1, kErr, "did you mean #load?"}},
        {"known word", "#load back bg/p\n#end\n", bg, {}},
        {"stray block end", "##\n#end\n", {}, {kBegin, 1, kErr, "closes no block"}},
        {"operand missing", "#set_var 5\n#end\n", {}, {kBegin, 1, kErr, "operand 2, the number, is missing"}},
        {"operand present", "#set_var 5 -1\n#end\n", {}, {}},
        {"operand too many", "#flash now\n#end\n", {}, {kBegin, 1, kWarn, "takes 0 operands"}},
        {"not a number", "#set_var x 1\n#end\n", {}, {kBegin, 1, kErr, "not a number"}},
        {"number with a tail", "#wait 500ms\n#end\n", {}, {kBegin, 1, kWarn, "reads 500"}},
        {"variable out of range", "#set_var 1001 0\n#end\n", {}, {kBegin, 1, kErr, "outside 0-1000"}},
        {"variable at the top", "#set_var 1000 0\n#end\n", {}, {}},
        {"flag out of range", "#set_flag 1200 1\n#end\n", {}, {kBegin, 1, kErr, "outside 0-1199"}},
        {"flag at the top", "#set_flag 1199 1\n#end\n", {}, {}},
        {"global flag out of range",
         "#global_set_flag 2000 1\n#end\n",
         {},
         {kBegin, 1, kErr, "outside 0-1999"}},
        {"global variable out of range",
         "#global_add_var 1000 1\n#end\n",
         {},
         {kBegin, 1, kErr, "outside 0-999"}},
        {"global variable at the top", "#global_add_var 999 1\n#end\n", {}, {}},
        {"compared flag value other than 0 or 1",
         "#if_flag_cons 5 == 2 then a\n#label a\n#end\n",
         {},
         {kBegin, 1, kWarn, "true only when it is 1"}},
        {"flag value other than 0 or 1",
         "#set_flag 5 2\n#end\n",
         {},
         {kBegin, 1, kWarn, "true only when it is 1"}},
        {"layer out of range", "#load_sp 100 0 0 bg/p\n#end\n", bg, {kBegin, 1, kErr, "outside 0-99"}},
        {"layer at the top", "#load_sp 99 0 0 bg/p\n#delete_sp 99\n#end\n", bg, {}},
        {"channel out of range", "#stop 100\n#end\n", {}, {kBegin, 1, kErr, "outside 0-99"}},
        {"heroine out of range", "#add_trust 4 1\n#end\n", {}, {kBegin, 1, kErr, "outside 0-3"}},
        {"heroine in range", "#add_trust 3 1\n#add_neta 0 -1\n#end\n", {}, {}},
        {"plan row out of range",
         "#set_selectplace_char_plate 5 1 0 7 1\n#end\n",
         {},
         {kBegin, 1, kErr, "outside 1-4"}},
        {"staff sequence out of range", "#prologue 9\n#end\n", {}, {kBegin, 1, kErr, "outside 1-8"}},
        {"update type outside the table",
         "#update 31\n#end\n",
         {},
         {kBegin, 1, kErr, "not in its table (0-30)"}},
        {"update_nw type outside its table",
         "#update_nw 23 500\n#end\n",
         {},
         {kBegin, 1, kErr, "not in its table (0-22)"}},
        {"update types at the top", "#update 30\n#update_nw 22 500\n#end\n", {}, {}},
        {"rule transition without its picture",
         "#update 17 500\n#end\n",
         {},
         {kBegin, 1, kErr, "needs its rule picture"}},
        {"rule transition", "#update 17 500 bg/p\n#end\n", bg, {}},
        {"transition time beyond 10000",
         "#update 1 20000\n#end\n",
         {},
         {kBegin, 1, kWarn, "1000 ms is used"}},
        {"load position unknown", "#load top bg/p\n#end\n", bg, {kBegin, 1, kErr, "none of back, center"}},
        {"operator unknown",
         "#if_var_cons 1 => 2 then a\n#label a\n#end\n",
         {},
         {kBegin, 1, kErr, "operator \"=>\""}},
        {"ordering operator on flags",
         "#if_flag_cons 1 >= 1 then a\n#label a\n#end\n",
         {},
         {kBegin, 1, kErr, "not one of == !="}},
        {"operators known",
         "#if_var_var 1 <= 2 then a\n#if_flag_flag 1 != 2 then a\n#label a\n#end\n",
         {},
         {}},
        {"more than six operands",
         "#nyo 1 2 3 4 5 6 7\n#end\n",
         {},
         {kBegin, 1, kWarn, "more than six operands"}},
        {"six operands", "#nyo 1 2 3 4 5 6\n#end\n", {}, {}},
    };
    for (const CCase& c : cases) {
        Build(c);
        Check(c, Run().Report());
        std::filesystem::remove_all("game");
    }
}

// ---- blocks

std::string Lines(int n, const std::string& line) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\n";
    return s;
}

TEST_F(LintTest, BlocksAreReadAsTheEngineReadsThem) {
    // Choice options are given both their picture and alpha map, so the clean choice cases can
    // produce no file finding.
    const std::vector<CFixtureFile> option = {Pic("interface/o.bmp"), Pic("interface/o.alp")};
    // 19 lines of 54 bytes continue each other without "/n": 1026 bytes, over the field.
    const std::string full = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひ";  // 27 characters
    // The byte limit is met from both sides. Nineteen full lines give 19 × 54 = 1026 bytes, over
    // 1023, while three give 162 bytes. Choices are pinned at 6 options passing and 7 failing, and
    // the place table needs 16 rows: a table of 15 is reported as running out of lines.
    const CCase cases[] = {
        {"message over 1023 bytes",
         "#text\n\n" + Lines(19, full) + "##\n#end\n",
         {},
         {kBegin, 1, kErr, "the window keeps 1023"}},
        {"message at 1023 bytes or less", "#text\n\n" + Lines(3, full) + "##\n#end\n", {}, {}},
        {"empty message block", "#text\n##\n#end\n", {}, {kBegin, 1, kErr, "empty message block"}},
        {"message block not closed", "#text\n\nあ\n", {}, {kBegin, 1, kErr, "is not closed"}},
        {"message block closed by a command",
         "#text\n\nあ\n#end\n",
         {},
         {kBegin, 4, kWarn, "is not carried out"}},
        {"block line with a space",
         "#text\n\nあ い\n##\n#end\n",
         {},
         {kBegin, 3, kWarn, "before the first space"}},
        {"choice without options", "#select\n##\n#end\n", {}, {kBegin, 1, kErr, "the choice has 0 options"}},
        {"choice with seven options",
         "#select\n" + Lines(7, "interface/o.bmp label a") + "##\n#label a\n#end\n",
         option,
         {kBegin, 1, kErr, "the choice has 7 options"}},
        {"choice with six options",
         "#select\n" + Lines(6, "interface/o.bmp label a") + "##\n#label a\n#end\n",
         option,
         {}},
        {"choice not closed",
         "#select\ninterface/o.bmp label a\n#label a\n#end\n",
         option,
         {kBegin, 1, kErr, "#select block is not closed"}},
        {"choice mixing labels and scripts",
         "#select\ninterface/o.bmp label a\ninterface/o.bmp go scr/begin.txt\n##\n#label a\n#end\n",
         option,
         {kBegin, 2, kErr, "options mix labels and scripts"}},
        {"place table short",
         "#set_selectplace_char\n" + Lines(15, "-1 a b 0 0"),
         {},
         {kBegin, 1, kErr, "only 15 are left"}},
        {"place table whole", "#set_selectplace_char\n" + Lines(16, "-1 a b 0 0") + "#end\n", {}, {}},
        {"place picture below -1",
         "#set_selectplace_char\n-2 a b 0 0\n" + Lines(15, "-1 a b 0 0") + "#end\n",
         {},
         {kBegin, 2, kErr, "below -1"}},
        {"synopsis not closed", "#scenario\nあらすじ\n", {}, {kBegin, 1, kErr, "swallows the rest"}},
        {"synopsis closed", "#scenario\nあらすじ　いろいろ\n##\n#end\n", {}, {}},
    };
    for (const CCase& c : cases) {
        Build(c);
        Check(c, Run().Report());
        std::filesystem::remove_all("game");
    }
}

// ---- files

TEST_F(LintTest, FilesAreFoundUnderTheEnginesLookupRules) {
    // Lookup precedence: a plain file, then archives named after directories. "interface.dat"
    // holding "title\bg.bmp" serves "interface/title/bg". Yet once "interface/title.dat" exists,
    // it alone decides, and bg is reported missing even though the outer archive holds it.
    const CCase cases[] = {
        {"picture missing", "#load back bg/p\n#end\n", {}, {kBegin, 1, kErr, "\"bg/p.bmp\" is not found"}},
        {"picture plain", "#load back bg/p\n#end\n", {Pic("bg/p.bmp")}, {}},
        {"picture only in a nested archive",
         "#load back interface/title/bg\n#end\n",
         {{"interface.dat", BuildArchive({{"title\\bg.bmp", "BM"}}), true}},
         {}},
        {"nearer archive decides",
         "#load back interface/title/bg\n#end\n",
         {{"interface.dat", BuildArchive({{"title\\bg.bmp", "BM"}}), true},
          {"interface/title.dat", BuildArchive({{"other.bmp", "BM"}}), true}},
         {kBegin, 1, kErr, "is not found"}},
        {"archive without its end entry",
         "#load back bg/p\n#end\n",
         {{"bg.dat", BuildArchive({{"p.bmp", "BM"}}, false), true}},
         {"bg.dat", 0, kErr, "no end entry"}},
        {"archive member of another case",
         "#load back bg/p\n#end\n",
         {{"bg.dat", BuildArchive({{"P.bmp", "BM"}}), true}},
         {kBegin, 1, kErr, "holds \"P.bmp\" (member names are compared with their letter case)"}},
        {"sprite found only without case",
         "#load center SC/Mat_0_0\n#end\n",
         {Pic("sc/mat_0_0.bmp"), Pic("sc/mat_0_0.alp")},
         {kBegin, 1, kWarn, "only when letter case is ignored"}},
        {"sprite by its real name",
         "#load center sc/mat_0_0\n#end\n",
         {Pic("sc/mat_0_0.bmp"), Pic("sc/mat_0_0.alp")},
         {}},
        {"character without alpha map",
         "#load left sc/mat_0_0\n#end\n",
         {Pic("sc/mat_0_0.bmp")},
         {kBegin, 1, kWarn, "has no alpha map \"sc/mat_0_0.alp\""}},
        {"picture of an unknown kind",
         "#load back bg/p.png\n#end\n",
         {Pic("bg/p.png")},
         {kBegin, 1, kErr, "neither .bmp nor .bfh"}},
        {"bfh picture", "#load_sp 5 0 0 fx/p.bfh\n#end\n", {Pic("fx/p.bfh")}, {}},
        {"sound gets .ogg",
         "#play 11 snd/se/door\n#voice v1\n#end\n",
         {Pic("snd/se/door.ogg"), Pic("voice/v1.ogg")},
         {}},
        {"sound named with another extension",
         "#play 11 snd/se/door.OGG\n#end\n",
         {Pic("snd/se/door.OGG")},
         {kBegin, 1, kErr, "\"snd/se/door.OGG.ogg\" is not found"}},
        {"script missing", "#exec scr/none.txt\n", {}, {kBegin, 1, kErr, "\"scr/none.txt\" is not found"}},
        {"script scrambled in the archive",
         "#call scr/two.txt\n#end\n",
         {{"scr.dat", BuildArchive({{"two.scr", std::string("\x7d\xbf\xc8\xbe\x64", 5)}}), true}},
         {}},
    };
    for (const CCase& c : cases) {
        Build(c);
        Check(c, Run().Report());
        std::filesystem::remove_all("game");
    }
}

// Pictures may also come from a second data root given to the run; .bfh pictures and scripts may
// not.
TEST_F(LintTest, TheSecondDataRootServesPicturesButNotBfhOrScripts) {
    // "../medium" escapes the game folder, so the file lands in a sibling "medium" folder. That
    // folder is what Run("medium") names, and remove_all("game") does not delete it.
    const CCase found{"picture on the medium", "#load back bg/p\n#end\n", {Pic("../medium/bg/p.bmp")}, {}};
    Build(found);
    Check(found, Run("medium").Report());
    // Only this case's expectation is used: the game built for the previous case is linted again
    // without the second root, so the same picture must now be missing.
    Check({"without the medium", "", {}, {kBegin, 1, kErr, "is not found"}}, Run("").Report());
    std::filesystem::remove_all("game");
    // The same layout for a .bfh picture must be an error even though the second root is given.
    const CCase bfh{"bfh on the medium",
                    "#load_sp 5 0 0 fx/p.bfh\n#end\n",
                    {Pic("../medium/fx/p.bfh")},
                    {kBegin, 1, kErr, "the engine ends the program"}};
    Build(bfh);
    Check(bfh, Run("medium").Report());
}

// ---- the views

TEST_F(LintTest, OfferedViewsNeedTheirVariantPictures) {
    // The zoom picture sets installed, and the character the cases show.
    const std::vector<CFixtureFile> sets = {Pic("sc_b/x.bmp"), Pic("hai_b.dat")};
    // The character and event picture that the view cases load, shared so each case lists only
    // what differs.
    const CFixtureFile mat = Pic("sc/mat_0_0.bmp"), matAlpha = Pic("sc/mat_0_0.alp"),
                       cg = Pic("cg/mat019_0.bmp");
    // Adds the installed zoom sets to a case's own files. The case that leaves them out expects no
    // finding at all, because without the sets the view is not offered.
    auto with = [&](std::vector<CFixtureFile> more) {
        more.insert(more.end(), sets.begin(), sets.end());
        return more;
    };
    // Each offered view expects a variant of the shown picture. A zoomed character goes under sc_b
    // with a "z" suffix, and an alternate view gets an "s" suffix beside the original. Event
    // pictures go to cg_b under #extra_zoom_on, and otherwise sit in place. Turning a view off
    // before loading another picture removes the need for the second picture's variant.
    const CCase cases[] = {
        {"zoom without the zoomed character",
         "#load center sc/mat_0_0\n#zoom_on\n#end\n",
         with({mat, matAlpha}),
         {kBegin, 2, kWarn, "needs \"sc_b/mat_0_0z.bmp\""}},
        {"zoom with the zoomed character",
         "#load center sc/mat_0_0\n#zoom_on\n#end\n",
         with({mat, matAlpha, Pic("sc_b/mat_0_0z.bmp")}),
         {}},
        {"zoom sets not installed: the view is not offered",
         "#load center sc/mat_0_0\n#zoom_on\n#end\n",
         {Pic("sc/mat_0_0.bmp"), Pic("sc/mat_0_0.alp")},
         {}},
        {"event pictures zoomed into cg_b",
         "#load back cg/mat019_0\n#extra_zoom_on\n#end\n",
         with({cg}),
         {kBegin, 2, kWarn, "needs \"cg_b/mat019_0z.bmp\""}},
        {"event pictures zoomed in place without #extra_zoom_on",
         "#load back cg/mat019_0\n#zoom_on\n#end\n",
         with({cg, Pic("cg/mat019_0z.bmp")}),
         {}},
        {"alternate view of a character",
         "#load center sc/mat_0_0\n#trans_on\n#end\n",
         with({mat, matAlpha}),
         {kBegin, 2, kWarn, "needs \"sc/mat_0_0s.bmp\""}},
        {"views withdrawn before the picture changes",
         "#load center sc/mat_0_0\n#zoom_on\n#zoom_off\n#load center sc/mat_1_0\n#update 0\n#end\n",
         with({mat, matAlpha, Pic("sc_b/mat_0_0z.bmp"), Pic("sc/mat_1_0.bmp"), Pic("sc/mat_1_0.alp")}),
         {}},
    };
    for (const CCase& c : cases) {
        Build(c);
        Check(c, Run().Report());
        std::filesystem::remove_all("game");
    }
}

// ---- text

TEST_F(LintTest, TextIsCheckedAsTheWindowShowsIt) {
    // A row holds 27 units; a line of 26 ends its row with its "/n" (one of 27 would leave an empty row).
    const std::string row27 = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひ";
    // Twenty-six units per line, so each "/n" closes a row that still has room. Four such lines
    // fill four rows without a page turning inside any line.
    const std::string row26 = "あいうえおかきくけこさしすせそたちつてとなにぬねのは";
    // The three full rows joined by "/n" make 5 rows: each full row pushes its "/n" onto a new,
    // empty row. The single line of 4 × 27 units fills 4 rows, past a page of 3. The raw begin.txt
    // cases overwrite the converted empty one so the exact bytes reach the linter.
    const CCase cases[] = {
        {"invalid Shift-JIS",
         "",
         {{"scr/begin.txt", "\x82\xa0\x85\x29\n#end\n", true}},
         {kBegin, 1, kErr, "not valid Shift-JIS"}},
        {"valid Shift-JIS", "", {{"scr/begin.txt", "\x82\xa0\x82\xa2\n#end\n", true}}, {}},
        {"invalid bytes in a comment", "", {{"scr/begin.txt", "// \x85\x29\n#end\n", true}}, {}},
        {"a UTF-8 script", "", {{"scr/begin.txt", "あいう\n#end\n", true}}, {kBegin, 0, kErr, "UTF-8"}},
        {"one line over a page",
         row27 + row27 + row27 + row27 + "\n#end\n",
         {},
         {kBegin, 1, kWarn, "a page turns inside a line"}},
        {"four lines over two pages",
         row26 + "/n" + row26 + "/n" + row26 + "/n" + row26 + "\n#end\n",
         {},
         {}},
        {"a full row before /n leaves an empty row",
         row27 + "/n" + row27 + "/n" + row27 + "\n#end\n",
         {},
         {kBegin, 1, kWarn, "into 5 rows (2 pages of 3)"}},
        {"ruby left open", "茉莉<r2>まつり\n#end\n", {}, {kBegin, 1, kErr, "tag is not closed"}},
        {"ruby closed", "茉莉<r2>まつり</r>です\n#end\n", {}, {}},
        {"link left open",
         "#text\n\n<jump0012>天文部\n##\n#end\n",
         {},
         {kBegin, 1, kErr, "tag is not closed"}},
        {"odd half-width run", "あa<r1>い</r>う\n#end\n", {}, {kBegin, 1, kWarn, "not taken as a tag"}},
        {"text after the second space",
         "僕 「何が？」 ほんと\n#end\n",
         {},
         {kBegin, 1, kWarn, "second space"}},
    };
    for (const CCase& c : cases) {
        Build(c);
        Check(c, Run().Report());
        std::filesystem::remove_all("game");
    }
}

// ---- unlocks and reachability

TEST_F(LintTest, UnlocksAndReachability) {
    const CCase cases[] = {
        {"event picture no catalogue names",
         "#load back cg/mat999_0\n#end\n",
         {Pic("cg/mat999_0.bmp")},
         {kBegin, 1, kWarn, "named by no catalogue"}},
        {"event picture in the catalogue", "#load back cg/mat019_0\n#end\n", {Pic("cg/mat019_0.bmp")}, {}},
        {"gallery picture never shown",
         "#end\n",
         {Pic("cg/mat002_0.bmp")},
         {"cg/mat002_0.bmp", 0, kWarn, "(global flag 6) never unlocks"}},
        {"gallery picture shown only at a character position",
         "#load center cg/mat002_0\n#end\n",
         {Pic("cg/mat002_0.bmp"), Pic("cg/mat002_0.alp")},
         {"cg/mat002_0.bmp", 0, kWarn, "never unlocks"}},
        {"music on a remapped channel",
         "#play 5 snd/bgm01\n#end\n",
         {Pic("snd/bgm01.ogg")},
         {kBegin, 1, kWarn, "plays on channel 85"}},
        {"music on a recorded channel", "#play 2 snd/bgm01 loop\n#end\n", {Pic("snd/bgm01.ogg")}, {}},
        {"the ending theme without the staff roll",
         "#end\n",
         {Pic("snd/bgm10.ogg")},
         {"snd/bgm10.ogg", 0, kWarn, "(global flag 610) never unlocks"}},
        {"the ending theme the staff roll of #ending plays", "#ending\n#end\n", {Pic("snd/bgm10.ogg")}, {}},
        {"scenario nothing reaches",
         "#end\n",
         {{"scr/sinario/mat_h_00_01.txt", "#end\n"}},
         {"scr/sinario/mat_h_00_01.txt", 0, kWarn, "replay entry (global flag 441) never unlocks"}},
        {"scenario the story calls",
         "#call scr/sinario/mat_h_00_01.txt\n#end\n",
         {{"scr/sinario/mat_h_00_01.txt", "#end\n"}},
         {}},
        {"scenario missing from the catalogue",
         "#call scr/sinario/mat_h_99_01.txt\n#end\n",
         {{"scr/sinario/mat_h_99_01.txt", "#end\n"}},
         {"scr/sinario/mat_h_99_01.txt", 0, kWarn, "no catalogue"}},
        {"script nothing reaches",
         "#end\n",
         {{"scr/orphan.txt", "#end\n"}},
         {"scr/orphan.txt", 0, kWarn, "no script reaches"}},
        {"script reached through a choice",
         "#select\ninterface/o.bmp go scr/two.txt\n##\n",
         {{"scr/two.txt", "#end\n"}, Pic("interface/o.bmp"), Pic("interface/o.alp")},
         {}},
        {"the dictionary and the game texts are no story scripts",
         "#end\n",
         {{"scr/dic_word.txt", "#end\n"}, {"scr/gametext.txt", "x\n"}},
         {}},
    };
    for (const CCase& c : cases) {
        Build(c);
        Check(c, Run().Report());
        std::filesystem::remove_all("game");
    }
}

// The misspelt command leaves its picture operand missing, yet the summary must show a single
// error: the unknown command is the only finding. The begin script has 2 lines.
TEST_F(LintTest, OutputIsOneLineAFindingAndASummaryOrJson) {
    Build({"", "#lod back\n#end\n", {}, {}});
    const CLinter linter = Run();
    std::ostringstream text;
    linter.Report().PrintText(text, linter.Totals());
    // Compares only the first line of the text report: file, line, severity, message and the rule
    // name in brackets.
    EXPECT_EQ(
        text.str().substr(0, text.str().find('\n')),
        "scr/begin.txt:1: error: unknown command \"#lod\": the engine shows this line as a message (did you "
        "mean #load?) [unknown-command]");
    // The summary counts scripts and lines as well as errors and warnings.
    EXPECT_NE(text.str().find("tovel-lint: 1 scripts, 2 lines"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("1 error, 0 warnings"), std::string::npos) << text.str();
    std::ostringstream json;
    linter.Report().PrintJson(json, linter.Totals());
    EXPECT_NE(
        json.str().find("{\"file\":\"scr/begin.txt\",\"line\":1,\"severity\":\"error\",\"rule\":\"unknown-"
                        "command\",\"message\":\"unknown"),
        std::string::npos)
        << json.str();
    EXPECT_NE(json.str().find("\"errors\":1,\"warnings\":0,\"silenced\":"), std::string::npos) << json.str();
}

// ---- flow

TEST_F(LintTest, LoopsThatNeverEndAStepAndLinesNeverRun) {
    const CCase cases[] = {
        {"a loop of an assignment",
         "#label a\n#add_var 5 1\n#goto a\n",
         {},
         {kBegin, 3, kErr, "from 1 to here loop"}},
        {"two labels jumping to each other",
         "あ\n#goto b\n#label a\n#goto b\n#label b\n#set_flag 1 1\n#goto a\n",
         {},
         {kBegin, 7, kErr, "from 3 to here loop (#goto on line 7 to line 3, #goto on line 4 to line 5)"}},
        {"a loop through a message", "#label a\nあ\n#goto a\n", {}, {}},
        {"a loop through a wait", "#label a\n#wait 100\n#goto a\n", {}, {}},
        {"a loop a condition can leave",
         "#label a\n#add_var 5 1\n#if_var_cons 5 < 10 then a\n#end\n",
         {},
         {}},
        {"the label search finds the later label first",
         "#goto a\n#label a\n#end\n#label a\n#goto a\n",
         {{"tovel-lint.ini", "ignore = engine-file, unreachable, label-unused\n"}},
         {}},
        {"lines after #goto",
         "#goto b\nあ\nい\n#label b\n#end\n",
         {},
         {kBegin, 2, kWarn, "lines 2-3 after the #goto on line 1 are never carried out"}},
        {"lines after #end",
         "#end\nあ\n",
         {},
         {kBegin, 2, kWarn, "line 2 after the #end on line 1 is never carried out"}},
        {"a closing #end after the last jump", "#label a\nあ\n#goto a\n#end\n", {}, {}},
        {"lines after #exec",
         "#exec scr/two.txt\nあ\n",
         {{"scr/two.txt", "#end\n"}},
         {kBegin, 2, kWarn, "after the #exec on line 1"}},
        {"lines a condition passes over are reached",
         "#if_var_cons 1 == 0 then b\nあ\n#label b\n#end\n",
         {},
         {}},
        {"a label after #goto leads in", "#goto b\n#label a\nあ\n#label b\n#goto a\n", {}, {}},
        {"lines after a choice of labels are no concern here",
         "#select\ninterface/o.bmp label b\n##\n#label b\n#end\n",
         {Pic("interface/o.bmp"), Pic("interface/o.alp")},
         {}},
    };
    for (const CCase& c : cases) {
        Build(c);
        Check(c, Run().Report());
        std::filesystem::remove_all("game");
    }
}

// ---- the engine's fixed limits

TEST_F(LintTest, NamesAndLineCountsBeyondTheEnginesFields) {
    // Script names of 79, 80 and 256 bytes with ".txt"; one file name part stays below 255 bytes.
    auto script = [](size_t bytes) { return "scr/" + std::string(bytes - 8, 'n') + ".txt"; };
    const std::string s79 = script(79), s80 = script(80), s256 = script(256), s255 = script(255);
    const std::string blank9998(9998, '\n');
    // Name limits are met on both sides: 79 bytes passes and 80 warns. The 255-byte case silences
    // read-marks-limit on its next line, so only the save limit is in play there, and 256 is the
    // first length refused on load.
    const CCase cases[] = {
        {"name of 79 bytes", "#call " + s79 + "\n#end\n", {{s79, "#end\n"}}, {}},
        {"name of 80 bytes",
         "#call " + s80 + "\n#end\n",
         {{s80, "#end\n"}},
         {kBegin, 1, kWarn, "keep names of up to 79"}},
        {"name of 255 bytes saves",
         "// tovel-lint: ignore read-marks-limit\n#call " + s255 + "\n#end\n",
         {{s255, "#end\n"}},
         {}},
        {"name of 256 bytes",
         "#call " + s256 + "\n#end\n",
         {{s256, "#end\n"}},
         {kBegin, 1, kErr, "F5 says the game was saved, but loading it is refused as damaged"}},
        {"line 10000",
         "あ" + blank9998 + "\n#end\n",
         {},
         {kBegin, 10000, kWarn, "this line and the 0 after it"}},
        {"9999 lines", "あ" + blank9998 + "#end\n", {}, {}},
        {"layer picture name beyond the saved field",
         "#load back bg/" + std::string(510, 'p') + "\n#end\n",
         {},
         {kBegin, 1, kErr, "a saved game keeps 511"}},
        {"music name beyond the saved field",
         "#play 2 snd/" + std::string(510, 'm') + "\n#end\n",
         {},
         {kBegin, 1, kErr, "loads in silence"}},
        {"choice target beyond the saved field",
         "#select\ninterface/o.bmp go " + std::string(512, 't') + "\n##\n",
         {Pic("interface/o.bmp"), Pic("interface/o.alp")},
         {kBegin, 2, kErr, "leads nowhere once loaded"}},
    };
    for (const CCase& c : cases) {
        Build(c);
        Check(c, Run().Report());
        std::filesystem::remove_all("game");
    }
}

// ---- the word dictionary

std::string Term(const std::string& word, const std::string& voice = "", const std::string& link = "none") {
    return "#content " + link + "\n" + voice + "\n" + word + "\n" + word + "\n説明\n##\n";
}

TEST_F(LintTest, DictionaryLinksAndTheWordList) {
    // A list of two entries, as the link cases expect: a jump to entry 3 is past it and entry 2 is
    // inside it.
    const std::string two = "#a\n#content_title あ行\n" + Term("天文部") + "#end\n";
    const CCase cases[] = {
        {"link past the list",
         "#text\n\n<jump0003>天文部</end>です\n##\n#end\n",
         {{"scr/dic_word.txt", two}},
         {kBegin, 1, kErr, "leads to entry 3 of the dictionary, which holds 2 entries"}},
        {"link inside the list", "<jump0002>天文部</end>です\n#end\n", {{"scr/dic_word.txt", two}}, {}},
        {"link without a list",
         "<jump0001>天文部</end>です\n#end\n",
         {},
         {kBegin, 1, kErr, "the game has no \"scr/dic_word.txt\""}},
        {"unknown keyword",
         "#end\n",
         {{"scr/dic_word.txt", "#a\n#contents none\n#end\n"}},
         {"scr/dic_word.txt", 2, kWarn, "no keyword of the list"}},
        {"guide page outside the guide",
         "#end\n",
         {{"scr/dic_word.txt", Term("星", "", "link 16") + "#end\n"}},
         {"scr/dic_word.txt", 1, kErr, "guide page 16"}},
        {"guide page of the guide",
         "#end\n",
         {{"scr/dic_word.txt", Term("星", "", "link 15") + "#end\n"}},
         {}},
        {"voice missing",
         "#end\n",
         {{"scr/dic_word.txt", Term("星", "voice/w01.ogg") + "#end\n"}},
         {"scr/dic_word.txt", 2, kErr, "\"voice/w01.ogg\" is not found"}},
        {"voice present",
         "#end\n",
         {{"scr/dic_word.txt", Term("星", "voice/w01.ogg") + "#end\n"}, Pic("voice/w01.ogg")},
         {}},
        {"term cut by the end of the list",
         "#end\n",
         {{"scr/dic_word.txt", "#content none\nvoice/w01.ogg\n星\n"}},
         {"scr/dic_word.txt", 1, kErr, "the list ends inside this term"}},
        {"151 entries",
         "#end\n",
         {{"scr/dic_word.txt", Lines(151, "#content_title あ") + "#end\n"}},
         {"scr/dic_word.txt", 151, kWarn, "holds 150 entries"}},
        {"150 entries", "#end\n", {{"scr/dic_word.txt", Lines(150, "#content_title あ") + "#end\n"}}, {}},
    };
    for (const CCase& c : cases) {
        Build(c);
        Check(c, Run().Report());
        std::filesystem::remove_all("game");
    }
}

// ---- the engine's own files

TEST_F(LintTest, TheEnginesOwnFilesAreLookedUpFromTheScreensTables) {
    // Gathers the files each engine screen's table names, so the test follows those tables instead
    // of listing paths itself.
    CEngineFiles files;
    for (void (*list)(CEngineFiles&) : {TitleSceneFiles, SystemMenuSceneFiles, SoundManagerFiles})
        list(files);
    // Every file the screens name, written into the game: no finding; one missing: its finding.
    CCase all{"all of the engine's files", "#end\n", {{"tovel-lint.ini", "; nothing silenced\n"}}, {}};
    // Lints a game that has none of the engine's files and does not silence engine-file, so every
    // one of them is reported.
    Build(all);
    CLinter full = Run();
    std::set<std::string> named;
    for (const CFinding& f : full.Report().Findings())
        if (f.rule == "engine-file") named.insert(f.file);
    // Each file named by the screen tables must have produced an engine-file finding on its own
    // path.
    for (const CEngineFile& f : files) EXPECT_TRUE(named.count(f.path)) << f.path << " is not looked up";
    // Creates every reported file, written raw, so the next run must find nothing missing at all.
    for (const std::string& path : named) WriteFileBytes("game/" + path, "BM");
    EXPECT_TRUE(Run().Report().Findings().empty()) << Dump(Run().Report());
    std::filesystem::remove("game/snd/sys/se01.ogg");
    Check(
        {"the system sound se01 deleted", "", {}, {"snd/sys/se01.ogg", 0, kErr, "the sound is never heard"}},
        Run().Report());
}

// ---- settings, silencing and statistics

TEST_F(LintTest, RulesAreSilencedForTheGameOrOneLine) {
    // Silencing works for the whole game through the settings file, or for one line through a
    // comment. Per these cases, that comment reaches past an empty line to the next line with
    // content, and covers that single line only. A settings line that is not understood is itself
    // reported with its line number.
    const CCase cases[] = {
        {"a rule silenced for the game",
         "#if_var_cons 1 == 1 then nowhere\n#end\n",
         {{"tovel-lint.ini", "; the game's settings\nignore = engine-file, label-not-found\n"}},
         {}},
        {"a rule silenced on the next line",
         "// tovel-lint: ignore label-not-found\n\n#if_var_cons 1 == 1 then nowhere\n#end\n",
         {},
         {}},
        {"the comment silences one line only",
         "// tovel-lint: ignore label-not-found\n#if_var_cons 1 == 1 then nowhere\n"
         "#if_var_cons 1 == 1 then nowhere\n#end\n",
         {},
         {kBegin, 3, kErr, "does not find"}},
        {"another rule is not silenced",
         "// tovel-lint: ignore unreachable\n#if_var_cons 1 == 1 then nowhere\n#end\n",
         {},
         {kBegin, 2, kErr, "does not find"}},
        {"settings not understood",
         "#end\n",
         {{"tovel-lint.ini", "ignore = engine-file\nskip everything\n"}},
         {"tovel-lint.ini", 2, kWarn, "not understood"}},
    };
    for (const CCase& c : cases) {
        Build(c);
        Check(c, Run().Report());
        std::filesystem::remove_all("game");
    }
    // The silenced finding is counted apart (the engine's files are silenced in both runs).
    Build(cases[0]);
    const int silenced = Run().Report().Silenced();
    // The same settings with no failing jump; the counts must differ by exactly that one finding.
    Build({"", "#end\n", cases[0].files, {}});
    EXPECT_EQ(silenced - Run().Report().Silenced(), 1);
}

TEST_F(LintTest, StatisticsCountMessagesCharactersAndVoicesPerScriptAndRoute) {
    EXPECT_EQ(MessageCharacters(Utf8ToSjis("茉莉<r2>まつり</r>です/nab")), 6);
    // The link tags add nothing, leaving the three characters of the word.
    EXPECT_EQ(MessageCharacters(Utf8ToSjis("<jump0001>天文部</end>")), 3);
    EXPECT_EQ(RouteOf("scr/sinario/mat_h_00_01.txt"), "mat");
    EXPECT_EQ(RouteOf("scr/begin.txt"), "common");
    // The begin script has 11 lines and 3 messages: the spoken line, the #text block and "さ". The
    // spoken line counts 5 characters, brackets included, without the speaker before the space.
    // The #voice and the #play of a voice file on channel 22 are expected to mark two messages as
    // voiced; the later "さ" after the music is not.
    Build({"",
           "#voice v1\n僕 「あいう」\n#play 22 voice/v2\n#text\n\nかき\n##\n#play 2 snd/bgm01\nさ\n"
           "#call scr/sinario/mat_h_00_01.txt\n#end\n",
           {Pic("voice/v1.ogg"),
            Pic("voice/v2.ogg"),
            Pic("snd/bgm01.ogg"),
            {"scr/sinario/mat_h_00_01.txt", "#voice v1\nたちつてと\n#end\n"}},
           {}});
    const CLinter linter = Run();
    // One row per script, begin first, then the called scenario. Their totals are grouped into the
    // routes "common" and "mat" by RouteOf.
    ASSERT_EQ(linter.Stats().size(), 2u);
    const CScriptStats& begin = linter.Stats()[0];
    EXPECT_EQ(begin.script, "scr/begin.txt");
    EXPECT_EQ(begin.lines, 11);
    EXPECT_EQ(begin.messages, 3);
    EXPECT_EQ(begin.characters, 5 + 2 + 1);  // 「あいう」 counts its brackets
    EXPECT_EQ(begin.voiced, 2);
    std::ostringstream table;
    PrintStats(table, linter.Stats());
    EXPECT_NE(table.str().find("route mat: 3 lines, 1 messages, 5 characters, 1 voiced"), std::string::npos)
        << table.str();
    EXPECT_NE(table.str().find("route common: 11 lines, 3 messages, 8 characters, 2 voiced"),
              std::string::npos)
        << table.str();
}

#ifdef TOVEL_LINT_EXE
// The program: its exit status says whether there are errors, and its options choose the form.
TEST_F(LintTest, TheProgramExitsWithOneOnErrorsAndZeroOtherwise) {
    // Runs the program through the shell with both output streams sent to "lint.out", and reads
    // that file back whole. Returns the exit status, or −1 when the program did not exit normally.
    auto run = [](const std::string& args, std::string& out) {
        const std::string command = std::string(TOVEL_LINT_EXE) + " " + args + " > lint.out 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in("lint.out");
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    Build({"", "#goto nowhere\n#end\n", {}, {}});
    EXPECT_EQ(run("game", out), 1) << out;
    // Cuts at the second colon to check that the text output starts with the file and line of the
    // failing jump.
    EXPECT_EQ(out.substr(0, out.find(':', out.find(':') + 1)), "scr/begin.txt:1") << out;
    EXPECT_EQ(run("--json game", out), 1) << out;
    // rfind from position 0 succeeds only at the start, so this asserts that the JSON output
    // begins with the findings array.
    EXPECT_EQ(out.rfind("{\"findings\":[", 0), 0u) << out;
    EXPECT_NE(out.find("\"errors\":1"), std::string::npos) << out;
    // Overwrites begin.txt with a jump that finds its label; no error gives exit status 0.
    Build({"", "#goto there\n#label there\n#end\n", {}, {}});
    EXPECT_EQ(run("--no-gamedata game", out), 0) << out;
    EXPECT_NE(out.find("0 errors, 0 warnings"), std::string::npos) << out;
    // An unknown option and a missing game folder both give exit status 2, kept apart from 1 for
    // findings.
    EXPECT_EQ(run("--bogus game", out), 2) << out;
    EXPECT_EQ(run("no-such-folder", out), 2) << out;
}
#endif

}  // namespace
