// The sample game as the generator made it: every file of the manifest is found by the game's own
// lookup (plain, archive, nested archive), loads with the game's readers, has the frame layout its
// screen needs, and the scripts name only files that exist. A second run of the generator gives the
// same bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/Encoding.h"
#include "resources/Archive.h"
#include "resources/BitmapImage.h"
#include "resources/File.h"
#include "resources/OggSource.h"
#include "story/AssetCatalogue.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

// One manifest line: path is the name the game asks for, kind is the file type ("bmp", "bfh",
// "alp", "ogg", "txt", "scr"), store is either "plain" or the archive file that holds it, size and
// hash describe the stored bytes, and width and height give a picture's size.
struct CEntry {
    std::string path, kind, store;
    uint64_t size = 0, hash = 0;
    int width = 0, height = 0;
};

// A 64-bit hash of the bytes in FNV-1a order: each byte is xored in first, then multiplied by the
// prime. The manifest stores this value in hex, and EveryFileLoadsWithTheGameReaders compares the
// two.
uint64_t Fnv(const std::string& bytes) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Parses the tab-separated manifest, one file per line: path, kind, store, size in decimal, hash
// in hex, width, height. A missing or non-numeric number field makes std::stoull or std::stoi
// throw, which fails the test that is running. If a path appears twice, the later line wins. An
// unreadable file gives an empty map, and SetUp rejects that.
std::map<std::string, CEntry> ReadManifest(const fs::path& dir) {
    std::map<std::string, CEntry> out;
    std::ifstream in(dir / "manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        // Skips blank lines and lines starting with '#', so the manifest can hold comments.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        CEntry e;
        std::string size, hash, w, h;
        std::getline(ss, e.path, '\t');
        std::getline(ss, e.kind, '\t');
        std::getline(ss, e.store, '\t');
        std::getline(ss, size, '\t');
        std::getline(ss, hash, '\t');
        std::getline(ss, w, '\t');
        std::getline(ss, h, '\t');
        e.size = std::stoull(size);
        e.hash = std::stoull(hash, nullptr, 16);
        e.width = std::stoi(w);
        e.height = std::stoi(h);
        out[e.path] = e;
    }
    return out;
}

// Reads a file the way the game finds it (plain file first, then the archives on the folder chain).
bool ReadGameFile(const std::string& path, std::string& bytes) {
    // CFile does the game's lookup, so this also proves the file can be found where the game would
    // search.
    CFile file;
    if (!file.Open(path)) return false;
    bytes.assign(static_cast<size_t>(file.GetSize()), '\0');
    // A zero-length file returns true without a read, because ReadExact is never asked for zero
    // bytes.
    return bytes.empty() || file.ReadExact(bytes.data(), bytes.size());
}

// Splits each script line on single spaces into exactly seven fields, so callers can index f[0] to
// f[6] without bounds checks. Runs of spaces give empty fields. Text after the seventh field is
// dropped, because the last piece only reaches the next space. Short lines are padded with empty
// strings by the resize.
std::vector<std::vector<std::string>> ScriptLines(const std::string& utf8) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(utf8);
    std::string line;
    while (std::getline(in, line)) {
        // Removes the '\r' of CRLF files so it doesn't stick to the last field, which would break
        // comparisons such as f[1] == "back".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        size_t start = 0;
        for (int i = 0; i < 7; ++i) {
            const size_t sp = line.find(' ', start);
            fields.push_back(line.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
            if (sp == std::string::npos) break;
            start = sp + 1;
        }
        fields.resize(7);
        lines.push_back(fields);
    }
    return lines;
}

class DemoDataTest : public CPlatformTest {
  protected:
    // Switches the working directory to the demo folder, so relative paths resolve the way the
    // game sees them. TearDown restores the old directory so later tests aren't affected. The size
    // floor of 100 entries turns a missing or empty manifest into one clear failure, before every
    // lookup fails on its own.
    void SetUp() override {
        m_Previous = fs::current_path();
        fs::current_path(TOVEL_DEMO_DIR);
        SetSecondDataRoot("");
        manifest = ReadManifest(".");
        ASSERT_GT(manifest.size(), 100u) << "no manifest in " << TOVEL_DEMO_DIR;
    }
    void TearDown() override { fs::current_path(m_Previous); }

    // Returns nullptr for a path the manifest doesn't list. Callers check existence with
    // EXPECT_NE(Find(...), nullptr).
    const CEntry* Find(const std::string& path) const {
        auto it = manifest.find(path);
        return it == manifest.end() ? nullptr : &it->second;
    }

    std::map<std::string, CEntry> manifest;

  private:
    fs::path m_Previous;
};

// Checks that every fixed file name the screens load is in the manifest. It also checks that each
// picture drawn with an alpha map has a matching .alp entry.
TEST_F(DemoDataTest, ManifestHoldsEveryFileTheScreensName) {
    std::vector<std::string> named = {"interface/makerlogo/makerlogo.bmp",
                                      "interface/warning/warning.bmp",
                                      "interface/title/bg.bmp",
                                      "interface/title/title.bmp",
                                      "interface/title/start.bmp",
                                      "interface/title/2003pelmet.bmp",
                                      "interface/mainmenu/page_title.bmp",
                                      "interface/mainmenu/tutorial01.bmp",
                                      "interface/mainmenu/tutorial02.bmp",
                                      "interface/mainmenu/tutorial04.bmp",
                                      "interface/conversation/mark.bmp",
                                      "interface/conversation/b_zoom.bmp",
                                      "interface/conversation/b_suke.bmp",
                                      "interface/recollection/button06.bmp",
                                      "interface/black.bmp",
                                      "interface/prologue/bg01.bmp",
                                      "effect/cinema/bg001.bmp",
                                      "effect/cinema/bg002.bmp",
                                      "effect/cinema/fin.bmp",
                                      "effect/mute.ogg",
                                      "snd/sys/voi00.ogg",
                                      "snd/sys/voi01.ogg",
                                      "scr/begin.txt",
                                      "scr/dic_word.txt",
                                      "hai/b08_a.bmp"};
    // The loops build numbered names, e.g. i = 1 gives "interface/conversation/button01.bmp", and
    // %03d turns 41 into "effect/cinema/041.bmp".
    for (int i = 1; i <= 6; ++i)
        named.push_back("interface/conversation/button0" + std::to_string(i) + ".bmp");
    for (int i = 0; i <= 4; ++i) named.push_back("snd/sys/se0" + std::to_string(i) + ".ogg");
    for (int i = 1; i <= 8; ++i)
        named.push_back("interface/prologue/staffname0" + std::to_string(i) + ".bmp");
    for (int i = 1; i <= 41; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "effect/cinema/%03d.bmp", i);
        named.push_back(name);
    }
    for (const char* m :
         {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16"})
        named.push_back(std::string("interface/mainmenu/menu") + m + ".bmp");
    for (const char* m : {"01", "02", "03", "04", "05"}) named.push_back(std::string("snd/bgm") + m + ".ogg");
    for (const auto& path : named) EXPECT_NE(Find(path), nullptr) << path;
    // Every picture loaded with its alpha map has one.
    for (const auto& path : named)
        if (path.find("interface/title/t") != std::string::npos ||
            path.find("conversation/button") != std::string::npos ||
            path.find("staffname") != std::string::npos || path.find("mark.bmp") != std::string::npos) {
            // Replaces the three-letter extension, so "mark.bmp" becomes "mark.alp". Which names
            // need a map is decided by the substring filter above; "interface/title/t" catches
            // title.bmp.
            EXPECT_NE(Find(path.substr(0, path.size() - 3) + "alp"), nullptr) << path;
        }
}

// Every picture on the save and load screen is a column of three frames of equal height, so its
// height must divide by three and be positive. Each one also needs an alpha map.
TEST_F(DemoDataTest, TheSlotScreensPicturesHoldThreeFramesWithAlphaMaps) {
    std::vector<std::string> rows = {"subhead", "tsuki",    "nichi", "ji",   "fun",   "gassyuku",   "bar",
                                     "new",     "b_hyphen", "gozen", "gogo", "yakan", "tutorial04", "back"};
    for (int d = 0; d <= 9; ++d) {
        rows.push_back("s_" + std::to_string(d));
        rows.push_back("b_" + std::to_string(d));
    }
    for (int p = 1; p <= 5; ++p) rows.push_back("page" + std::to_string(p));
    for (const auto& name : rows) {
        const std::string path = "interface/data/" + name + ".bmp";
        SCOPED_TRACE(path);
        const auto* e = Find(path);
        ASSERT_NE(e, nullptr);
        EXPECT_NE(Find("interface/data/" + name + ".alp"), nullptr);
        EXPECT_EQ(e->height % 3, 0);
        EXPECT_GT(e->height, 0);
    }
    // Digits of a set share their size, so that the two places of a number line up.
    for (const char* set : {"s_", "b_"})
        for (int d = 1; d <= 9; ++d) {
            const auto* zero = Find(std::string("interface/data/") + set + "0.bmp");
            const auto* digit = Find(std::string("interface/data/") + set + std::to_string(d) + ".bmp");
            ASSERT_TRUE(zero && digit);
            EXPECT_EQ(digit->width, zero->width);
            EXPECT_EQ(digit->height, zero->height);
        }
    for (const char* strip : {"interface/data/page_title_save.bmp", "interface/data/page_title_load.bmp",
                              "interface/data/tutorial02.bmp"}) {
        EXPECT_NE(Find(strip), nullptr) << strip;
        // Builds the .alp name on a temporary copy: the last three characters "bmp" become "alp".
        EXPECT_NE(Find(std::string(strip).replace(std::string(strip).size() - 3, 3, "alp")), nullptr)
            << strip;
    }
}

// Reads every manifest entry through the game's lookup and checks its size and hash first. It then
// loads the entry with the reader for its kind. The counters at the end are floors, so a manifest
// that lost whole groups of files fails even if every entry left is valid.
TEST_F(DemoDataTest, EveryFileLoadsWithTheGameReaders) {
    int pictures = 0, sounds = 0, scripts = 0;
    for (const auto& [path, e] : manifest) {
        SCOPED_TRACE(path);
        std::string bytes;
        ASSERT_TRUE(ReadGameFile(path, bytes));
        EXPECT_EQ(bytes.size(), e.size);
        EXPECT_EQ(Fnv(bytes), e.hash);
        // "bmp" and "bfh" pictures each use their own reader, and the reader's width and height
        // must match the manifest.
        if (e.kind == "bmp" || e.kind == "bfh") {
            std::unique_ptr<CBitmapImage> image;
            if (e.kind == "bmp")
                image = std::make_unique<CBmpImage>();
            else
                image = std::make_unique<CBfhImage>();
            ASSERT_TRUE(image->Load(path));
            EXPECT_EQ(image->Width(), e.width);
            EXPECT_EQ(image->Height(), e.height);
            ++pictures;
        } else if (e.kind == "alp") {
            // An alpha map holds one byte per pixel of its picture. The picture may be a .bmp or a
            // .bfh, so for a 72 x 96 button the .alp is 6912 bytes.
            const CEntry* picture = Find(path.substr(0, path.size() - 3) + "bmp");
            if (!picture) picture = Find(path.substr(0, path.size() - 3) + "bfh");
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(bytes.size(), static_cast<size_t>(picture->width) * picture->height);
        } else if (e.kind == "ogg") {
            COggSource ogg;
            ASSERT_TRUE(ogg.Load(path));
            // Every sound must be longer than 30 ms. Music under snd/bgm must last between 10 and
            // 25 seconds.
            EXPECT_GT(ogg.GetDurationMs(), 30u);
            if (path.rfind("snd/bgm", 0) == 0) {
                EXPECT_GE(ogg.GetDurationMs(), 10000u);
                EXPECT_LE(ogg.GetDurationMs(), 25000u);
            }
            ++sounds;
        } else if (e.kind == "txt" || e.kind == "scr") {
            CScriptText text;
            // A scrambled script is asked for by its .txt name, as the game asks for it.
            // OpenScriptFile must find the scrambled file and report scrambled exactly when the
            // manifest kind is "scr".
            const std::string requested = e.kind == "scr" ? path.substr(0, path.size() - 3) + "txt" : path;
            ASSERT_TRUE(OpenScriptFile(requested, text));
            EXPECT_EQ(text.scrambled, e.kind == "scr");
            const std::string utf8 = SjisToUtf8(std::string(text.buffer.data(), text.size));
            // "\xEF\xBF\xBD" is the UTF-8 form of U+FFFD, which the conversion produces for bytes
            // it can't decode. Every script must also contain at least one '#' command.
            EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << "a byte that is not Shift-JIS";
            EXPECT_NE(utf8.find("#"), std::string::npos);
            ++scripts;
        } else {
            ADD_FAILURE() << "unknown kind " << e.kind;
        }
    }
    EXPECT_GT(pictures, 80);
    EXPECT_GT(sounds, 20);
    EXPECT_GT(scripts, 8);
}

TEST_F(DemoDataTest, PicturesHaveTheirFrameLayouts) {
    // frames * frameHeight is the whole picture height: e.g. 4 frames of 24 make a 96-pixel
    // button.
    struct CCase {
        std::string prefix;
        int width, frames, frameHeight;  // 0: any
    };
    const std::vector<CCase> cases = {
        {"interface/conversation/button", 72, 4, 24},
        {"interface/recollection/button06", 72, 4, 24},
        {"interface/conversation/b_", 104, 3, 28},
        {"interface/mainmenu/menu", 220, 3, 36},
        {"interface/select/", 480, 3, 48},
        {"interface/mainmenu/tutorial04", 264, 10, 40},
        {"interface/appreciation/menu", 140, 3, 32},
        {"interface/cg/menu", 112, 4, 24},
        {"interface/appreciation/mat019p", 96, 2, 72},
        {"interface/appreciation/sio_1_2p", 96, 2, 72},
    };
    for (const auto& c : cases) {
        int matched = 0;
        for (const auto& [path, e] : manifest) {
            // rfind(prefix, 0) == 0 is a starts-with test. Only "bmp" entries are checked, so the
            // alpha maps sharing the prefix are skipped.
            if (path.rfind(c.prefix, 0) != 0 || e.kind != "bmp") continue;
            ++matched;
            EXPECT_EQ(e.width, c.width) << path;
            EXPECT_EQ(e.height, c.frames * c.frameHeight) << path;
        }
        // A prefix that matches nothing would pass the size checks without testing anything, so
        // each one must match at least one picture.
        EXPECT_GT(matched, 0) << c.prefix;
    }
    const CEntry* mark = Find("interface/conversation/mark.bmp");
    ASSERT_NE(mark, nullptr);
    // The click-wait mark is six square frames side by side, so 96 x 16 gives frames of 16 x 16.
    EXPECT_EQ(mark->width % 6, 0);
    EXPECT_EQ(mark->width / 6, mark->height);
    for (const auto& [path, e] : manifest) {
        if (path.rfind("sc/", 0) == 0 && e.kind == "bmp") {
            EXPECT_TRUE(e.width == 400 && e.height == 600) << path;
        }
        if (path.rfind("sc_b/", 0) == 0 && e.kind == "bmp") {
            EXPECT_TRUE(e.width == 800 && e.height == 1200) << path;
        }
        if (path.rfind("hai_b/", 0) == 0 && e.kind == "bmp") {
            EXPECT_TRUE(e.width == 1600 && e.height == 1200) << path;
        }
        // The galleries' zoomed event pictures ("z" and "zs" before the extension) are twice the screen.
        const bool zoomed = path.size() > 6 && (path.compare(path.size() - 5, 5, "z.bmp") == 0 ||
                                                path.compare(path.size() - 6, 6, "zs.bmp") == 0);
        if ((path.rfind("hai/", 0) == 0 || path.rfind("cg/", 0) == 0) && e.kind != "alp") {
            // Only cg/ zoomed pictures are twice the screen size. A hai/ picture is 800 x 600 even
            // when its name ends in "z" or "zs".
            if (zoomed && path.rfind("cg/", 0) == 0)
                EXPECT_TRUE(e.width == 1600 && e.height == 1200) << path;
            else
                EXPECT_TRUE(e.width == 800 && e.height == 600) << path;
        }
        // Cinema frames are every picture under effect/cinema/ except the bg backgrounds, and each
        // is 118 x 302.
        if (path.rfind("effect/cinema/", 0) == 0 && path.find("/bg") == std::string::npos) {
            EXPECT_TRUE(e.width == 118 && e.height == 302) << path;
        }
    }
}

// Row24 gives 24-bit pixels in blue, green, red order. The corner must be the pure green key
// colour, while a pixel inside the button (row 14, x 52) must not be, or the button would draw as
// a hole.
TEST_F(DemoDataTest, ViewButtonsUseTheColourKey) {
    CBmpImage image;
    ASSERT_TRUE(image.Load("interface/conversation/b_zoom.bmp"));
    const uint8_t* corner = image.Row24(0);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner[0], 0);    // blue
    EXPECT_EQ(corner[1], 255);  // green
    EXPECT_EQ(corner[2], 0);    // red
    const uint8_t* middle = image.Row24(14) + 52 * 3;
    EXPECT_FALSE(middle[0] == 0 && middle[1] == 255 && middle[2] == 0);
}

// Plain entries must exist on disk. Archived entries must not also exist as plain files, since the
// game looks for a plain file first and would never reach the archive copy.
TEST_F(DemoDataTest, ArchivesListTheExpectedMembers) {
    std::map<std::string, std::set<std::string>> expected;
    for (const auto& [path, e] : manifest) {
        if (e.store == "plain") {
            EXPECT_TRUE(fs::is_regular_file(path)) << path;
            continue;
        }
        // The archive's folder is its name without ".dat": "interface/conversation.dat" holds
        // "interface/conversation/button01.bmp" as member "button01.bmp".
        const std::string folder = e.store.substr(0, e.store.size() - 4) + "/";
        ASSERT_EQ(path.rfind(folder, 0), 0u) << path << " in " << e.store;
        std::string member = path.substr(folder.size());
        // Member names are compared with backslashes, the form the archive index holds them in,
        // e.g. "title\\bg.bmp".
        for (char& c : member)
            if (c == '/') c = '\\';
        expected[e.store].insert(member);
        EXPECT_FALSE(fs::exists(path)) << path << " is also a plain file";
    }
    ASSERT_EQ(expected.size(), 4u);  // scr.dat, interface.dat, interface/conversation.dat, hai_b.dat
    EXPECT_TRUE(expected["interface.dat"].count("title\\bg.bmp"));
    EXPECT_TRUE(expected["interface/conversation.dat"].count("button01.bmp"));
    for (const auto& [archive, members] : expected) {
        CPlainFile file;
        ASSERT_TRUE(file.Open(archive)) << archive;
        std::vector<CArchiveEntry> entries;
        std::string error;
        ASSERT_TRUE(ReadArchiveIndex(file, entries, error)) << archive << ": " << error;
        std::set<std::string> names;
        for (const auto& entry : entries) names.insert(entry.name);
        // The set comparison fails both for a member the manifest lists but the archive lacks, and
        // for an extra member in the archive.
        EXPECT_EQ(names, members) << archive;
    }
}

// The story names only files that exist, uses every transition type and the commands it must show.
TEST_F(DemoDataTest, ScriptsNameExistingFilesAndUseTheCommands) {
    std::set<std::string> commands;
    std::set<int> updateTypes;
    std::set<std::string> labels, jumps;
    // The narrator has no name; the heroines and "僕" speak.
    const std::set<std::string> speakers = {"", "茉莉", "栞", "芳乃", "渚", "僕"};
    // Adds ".bmp" when the name has no extension of one to four characters after its last dot.
    // "bg01" becomes "bg01.bmp", while "cg/x.bmp" stays as it is.
    auto picture = [&](std::string name) {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || name.size() - dot - 1 > 4 || name.size() - dot - 1 < 1)
            name += ".bmp";
        return name;
    };
    for (const auto& [path, e] : manifest) {
        if (e.kind != "txt" && e.kind != "scr") continue;
        // The word dictionary is excluded from the command checks.
        if (path == "scr/dic_word.txt") continue;
        CScriptText text;
        ASSERT_TRUE(OpenScriptFile(e.kind == "scr" ? path.substr(0, path.size() - 3) + "txt" : path, text));
        const auto lines = ScriptLines(SjisToUtf8(std::string(text.buffer.data(), text.size)));
        bool inSelect = false, nameLine = false;
        int placeLines = 0;  // the table of #set_selectplace_char: picture number, background, figure, ...
        for (const auto& f : lines) {
            // The 16 lines after #set_selectplace_char are table rows, not commands or text. They
            // are handled first and skipped with continue, so they are never read as speaker
            // lines. Number -1 marks an empty row, which has no files to check.
            if (placeLines > 0) {
                --placeLines;
                SCOPED_TRACE(path + ": place line " + f[0] + " " + f[1] + " " + f[2]);
                const int number = std::atoi(f[0].c_str());
                EXPECT_TRUE(number == -1 || (number >= 0 && number <= 22));
                if (number == -1) continue;
                EXPECT_NE(Find(f[1]), nullptr);
                EXPECT_NE(Find(f[2]), nullptr);
                // The figure in f[2] is drawn with alpha, so its .alp must exist as well.
                EXPECT_NE(Find(f[2].substr(0, f[2].size() - 3) + "alp"), nullptr);
                continue;
            }
            // The speaker of a message: the line after #text, or the first word of a text line.
            if (nameLine) {
                nameLine = false;
                EXPECT_TRUE(speakers.count(f[0])) << path << ": speaker \"" << f[0] << "\"";
                continue;
            }
            // A line that isn't a command or a comment, has a second word, and lies outside a
            // choice block is taken as "speaker text". Its first word must be a known speaker.
            if (!f[0].empty() && f[0][0] != '#' && f[0].rfind("//", 0) != 0 && !f[1].empty() && !inSelect) {
                EXPECT_TRUE(speakers.count(f[0])) << path << ": speaker \"" << f[0] << "\"";
            }
            if (f[0] == "#text" || f[0] == "#text_nw") nameLine = true;
            SCOPED_TRACE(path + ": " + f[0] + " " + f[1] + " " + f[2]);
            // Inside #select up to "##", each non-empty line is a choice: f[0] is its picture. If
            // f[1] is "label", f[2] is a label in the same script; otherwise f[2] is a file.
            if (inSelect) {
                if (f[0] == "##") {
                    inSelect = false;
                    continue;
                }
                if (f[0].empty()) continue;
                EXPECT_NE(Find(f[0]), nullptr);
                if (f[1] == "label")
                    jumps.insert(path + "#" + f[2]);
                else
                    EXPECT_NE(Find(f[2]), nullptr);
                continue;
            }
            if (f[0].empty() || f[0][0] != '#') continue;
            commands.insert(f[0]);
            if (f[0] == "#select") inSelect = true;
            if (f[0] == "#set_selectplace_char") placeLines = 16;
            // For #load, f[2] must exist whenever a position is given. Every load except the
            // background also needs an alpha map.
            if (f[0] == "#load" && f[1] != "") {
                EXPECT_NE(Find(picture(f[2])), nullptr);
            }
            if (f[0] == "#load" && f[1] != "back") {
                EXPECT_NE(Find(picture(f[2]).substr(0, picture(f[2]).size() - 3) + "alp"), nullptr);
            }
            if (f[0] == "#load_sp") {
                EXPECT_NE(Find(picture(f[4])), nullptr);
            }
            if (f[0] == "#play") {
                EXPECT_NE(Find(f[2]), nullptr);
            }
            if (f[0] == "#voice") {
                EXPECT_NE(Find("voice/" + f[1]), nullptr);
            }
            // The target may exist only as its scrambled name, so either the plain or the
            // scrambled form satisfies the check.
            if (f[0] == "#call" || f[0] == "#exec") {
                EXPECT_TRUE(Find(f[1]) || Find(ScrambledScriptName(f[1])));
            }
            if (f[0] == "#update" || f[0] == "#update_nw") {
                updateTypes.insert(std::atoi(f[1].c_str()));
                // Transition type 17 names a file in f[3], which must exist.
                if (f[1] == "17") {
                    EXPECT_NE(Find(f[3]), nullptr);
                }
            }
            // Labels and jumps are keyed as "path#label", so a jump only resolves to a label in
            // the same script.
            if (f[0] == "#label") labels.insert(path + "#" + f[1]);
            if (f[0] == "#goto") jumps.insert(path + "#" + f[1]);
            if (f[0].rfind("#if_", 0) == 0) jumps.insert(path + "#" + f[5]);
        }
    }
    // The demo must use every #update transition type from 0 to 30, and every jump must have its
    // label somewhere in the scripts.
    for (int t = 0; t <= 30; ++t) EXPECT_TRUE(updateTypes.count(t)) << "#update type " << t;
    for (const auto& j : jumps) EXPECT_TRUE(labels.count(j)) << "no label for " << j;
    for (const char* c : {"#text",
                          "#selectplace",
                          "#set_selectplace_char",
                          "#set_selectplace_char_plate",
                          "#text_nw",
                          "#select",
                          "#call",
                          "#end",
                          "#exec",
                          "#set_var",
                          "#add_var",
                          "#set_flag",
                          "#if_var_cons",
                          "#if_var_var",
                          "#if_flag_cons",
                          "#if_flag_flag",
                          "#goto",
                          "#flash",
                          "#wave",
                          "#sepia",
                          "#monochro",
                          "#negaposi",
                          "#default_color",
                          "#cinema_in",
                          "#cinema_out",
                          "#play",
                          "#stop",
                          "#voice",
                          "#zoom_on",
                          "#zoom_off",
                          "#trans_on",
                          "#trans_off",
                          "#prologue",
                          "#load_sp",
                          "#delete_sp",
                          "#update_nw",
                          "#textwindow_erase",
                          "#textwindow_show",
                          "#fontsize",
                          "#global_add_var",
                          "#global_set_flag",
                          "#set_var_var",
                          "#scenario",
                          "#wait",
                          "#endeffect",
                          "#avr",
                          "#global_set_var",
                          "#if_ver_cons",
                          "#if_ver_ver",
                          "#auto",
                          "#auto_off",
                          "#extra_zoom_on",
                          "#zoom_wait",
                          "#trans_wait"})
        EXPECT_TRUE(commands.count(c)) << c;
}

// Zoom and alternate variants exist for the scenes that offer the views (the names the story scene
// builds: hai/ and sc/ become hai_b/ and sc_b/, with the suffixes z, s and zs; cg/ becomes cg_b/ where
// event pictures are zoomed too).
TEST_F(DemoDataTest, ViewVariantsExist) {
    // Spot checks, one name per variant rule: the zoomed (z, zs) and alternate (s) forms,
    // including the alpha maps of the sc variants.
    for (const char* path : {"hai_b/b02_az.bmp", "hai_b/b02_azs.bmp", "hai/b02_as.bmp", "sc_b/mat_0_0z.bmp",
                             "sc_b/mat_0_0zs.bmp", "sc/mat_0_0s.bmp", "sc_b/mat_0_0z.alp", "sc/mat_0_0s.alp",
                             "cg_b/mat019_0z.bmp"})
        EXPECT_NE(Find(path), nullptr) << path;
}

// Asset names follow the catalogues, so that the galleries unlock.
TEST_F(DemoDataTest, AssetNamesFollowTheCatalogues) {
    // One sample name per catalogue family, so a catalogue naming rule that drifts from the files
    // fails here.
    for (const char* path : {"sc/mat_0_0.bmp", "sc/sio_0_0.bmp", "sc/yos_0_0.bmp", "sc/nag_0_0.bmp",
                             "cg/mat019_0.bmp", "cg/sio200_0.bmp", "cg/yos100_0.bmp", "cg/nag300_0.bmp",
                             "cg/tok400_0.bmp", "scr/sinario/mat_h_00_01.txt", "scr/sinario/sio_h_00_01.txt",
                             "scr/sinario/yos_h_00_01.txt", "scr/sinario/nag_h_01_01.txt", "snd/bgm01.ogg"})
        EXPECT_NE(Find(path), nullptr) << path;
}

// Every character picture, event picture, scenario and music track the story shows is one the catalogues
// name (an asset the catalogue misses would never unlock its gallery entry).
TEST_F(DemoDataTest, ScriptAssetsAreInTheCatalogues) {
    auto picture = [](std::string name) {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || name.size() - dot - 1 > 4 || name.size() - dot - 1 < 1)
            name += ".bmp";
        return name;
    };
    // A name counts as known when its catalogue's Flag is non-negative.
    auto known = [](ECatalogue c, const std::string& name) {
        return CAssetCatalogue::Get(c).Flag(name) >= 0;
    };
    int sprites = 0, events = 0, music = 0, scenarios = 0;
    for (const auto& [path, e] : manifest) {
        if (e.kind != "txt" && e.kind != "scr") continue;
        // Scenario catalogue entries use the .txt name even when the file is stored scrambled.
        const std::string name = e.kind == "scr" ? path.substr(0, path.size() - 3) + "txt" : path;
        if (name.rfind("scr/sinario/", 0) == 0) {
            EXPECT_TRUE(known(ECatalogue::Scenario, name)) << name;
            ++scenarios;
        }
        CScriptText text;
        ASSERT_TRUE(OpenScriptFile(name, text));
        for (const auto& f : ScriptLines(SjisToUtf8(std::string(text.buffer.data(), text.size)))) {
            SCOPED_TRACE(name + ": " + f[0] + " " + f[1] + " " + f[2]);
            if (f[0] == "#load" && f[1] == "back" && f[2].rfind("cg/", 0) == 0) {
                EXPECT_TRUE(known(ECatalogue::EventPicture, picture(f[2])));
                ++events;
            }
            if (f[0] == "#load" && (f[1] == "center" || f[1] == "left" || f[1] == "right")) {
                EXPECT_TRUE(known(ECatalogue::Sprite, picture(f[2])));
                ++sprites;
            }
            // atoi gives 0 for a field that isn't a number. Music is accepted only on channels 1
            // to 3 or 10.
            const int channel = std::atoi(f[1].c_str());
            if (f[0] == "#play" && f[2].rfind("snd/bgm", 0) == 0) {
                EXPECT_TRUE((channel >= 1 && channel <= 3) || channel == 10)
                    << "music on an unrecorded channel";
                EXPECT_TRUE(known(ECatalogue::Music, f[2]));
                ++music;
            }
        }
    }
    // Floors keep the test from passing on a demo whose scripts load nothing that the catalogues
    // could check.
    EXPECT_GE(scenarios, 4);
    EXPECT_GE(events, 5);
    EXPECT_GE(sprites, 10);
    EXPECT_GE(music, 5);
}

// The simulation's pictures: every name the panels, the time bar and the calendar strip load, the alpha
// pictures with their maps, and the sizes the strip's layout needs (three panels filling 800 pixels as high
// as the middle one, 24 hour columns beside panel01, four heroines' plates below the labels, the controls
// three frames high and keyed with pure green).
TEST_F(DemoDataTest, SimulationPicturesFitTheStrip) {
    const std::string a = "interface/action/";
    std::vector<std::string> alpha = {"sinyou_g", "netap_p1", "netap_p2", "netap_g", "t_bar",  "t_gassyuku",
                                      "t_nichi",  "t_ji",     "t_gozen",  "t_gogo",  "t_yakan"};
    for (int k = 1; k <= 4; ++k) {
        alpha.push_back("sin_name" + std::to_string(k));
        alpha.push_back("netap_name" + std::to_string(k));
    }
    for (int l = 1; l <= 5; ++l) alpha.push_back("sin_" + std::to_string(l));
    for (int d = 0; d < 10; ++d) alpha.push_back("t_0" + std::to_string(d));
    // Each picture drawn with alpha needs both its .bmp and its .alp.
    for (const auto& n : alpha) {
        EXPECT_NE(Find(a + n + ".bmp"), nullptr) << n;
        EXPECT_NE(Find(a + n + ".alp"), nullptr) << n;
    }
    EXPECT_NE(Find(a + "sin_g.bmp"), nullptr);  // the gauge is plain
    const CEntry* panel[3] = {Find(a + "panel01.bmp"), Find(a + "panel02.bmp"), Find(a + "panel03.bmp")};
    for (const CEntry* p : panel) ASSERT_NE(p, nullptr);
    // The three panels lie side by side across the 800-pixel screen. The strip's height is taken
    // from the middle panel.
    EXPECT_EQ(panel[0]->width + panel[1]->width + panel[2]->width, 800);
    const int height = panel[1]->height;
    const CEntry* label = Find(a + "time08.bmp");
    const CEntry* plate = Find(a + "plate01.bmp");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(plate, nullptr);
    // Simplifies to 24 * label width == panel02 width: e.g. a 480-wide panel02 needs 20-wide hour
    // labels.
    EXPECT_EQ(panel[0]->width + 24 * label->width, panel[0]->width + panel[1]->width);
    // The hour labels start at y 17 and must end by y 32, where the four plates begin. The plates
    // must then fit within the strip's height.
    EXPECT_LE(17 + label->height, 32);
    EXPECT_LE(32 + 4 * plate->height, height);
    // Every hour label must have time08's size. Hours 12 and 17 are left out of this list.
    for (int h : {8, 9, 10, 11, 13, 14, 15, 16, 18, 19, 20, 21}) {
        char name[40];
        std::snprintf(name, sizeof name, "%stime%02d.bmp", a.c_str(), h);
        const CEntry* e = Find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->width == label->width && e->height == label->height) << name;
    }
    // Builds 14 days times three parts, "date_01a.bmp" to "date_14c.bmp". Each one spans four
    // label columns and is at least as tall as a label.
    for (int d = 1; d <= 14; ++d)
        for (char p : {'a', 'b', 'c'}) {
            char name[40];
            std::snprintf(name, sizeof name, "%sdate_%02d%c.bmp", a.c_str(), d, p);
            const CEntry* e = Find(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(e->width, 4 * label->width) << name;
            EXPECT_GE(e->height, label->height) << name;
        }
    for (int i = 1; i <= 8; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "%splate%02d.bmp", a.c_str(), i);
        const CEntry* e = Find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->width == plate->width && e->height == plate->height) << name;
    }
    // The controls: arrows at 0 and 35 from y 456 (at most 35 wide, a frame within the screen), unit buttons
    // from 736 (at most 64 wide) 24 apart; each a column of three frames with the key colour in its corner
    // and not in its middle.
    struct {
        const char* name;
        int maxWidth, maxFrame;
    } controls[] = {{"return", 35, 144},
                    {"send", 35, 144},
                    {"button01", 64, 24},
                    {"button02", 64, 24},
                    {"button03", 64, 24}};
    for (const auto& c : controls) {
        CBmpImage image;
        ASSERT_TRUE(image.Load(a + c.name + ".bmp")) << c.name;
        EXPECT_LE(image.Width(), c.maxWidth) << c.name;
        EXPECT_EQ(image.Height() % 3, 0) << c.name;
        EXPECT_LE(image.Height() / 3, c.maxFrame) << c.name;
        // The controls rely on the colour key, so they must have no alpha map.
        EXPECT_EQ(Find(a + c.name + ".alp"), nullptr) << c.name;
        // Frame f starts at row f * H / 3 and its middle row is H / 6 below that. For H = 72 the
        // corners are rows 0, 24 and 48, and the middles are rows 12, 36 and 60, taken at x = W /
        // 2.
        for (int f = 0; f < 3; ++f) {
            const uint8_t* corner = image.Row24(f * image.Height() / 3);
            EXPECT_TRUE(corner[0] == 0 && corner[1] == 255 && corner[2] == 0) << c.name << " frame " << f;
            const uint8_t* middle =
                image.Row24(f * image.Height() / 3 + image.Height() / 6) + image.Width() / 2 * 3;
            EXPECT_FALSE(middle[0] == 0 && middle[1] == 255 && middle[2] == 0) << c.name << " frame " << f;
        }
    }
}

TEST(DemoGeneratorTest, SecondRunGivesTheSameBytes) {
    // The process id in the folder name keeps parallel runs from writing into each other's output.
    const fs::path again = fs::temp_directory_path() / ("tovel-demo-again-" + std::to_string(::getpid()));
    // Paths are quoted in single quotes, so spaces in them survive the shell. Output goes to
    // /dev/null.
    const std::string command = std::string("'") + TOVEL_DEMO_GEN_EXE + "' --source '" + TOVEL_SOURCE_DIR +
                                "/demo' --out '" + again.string() + "' --pack '" + TOVEL_PACK_EXE +
                                "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path built = TOVEL_DEMO_DIR;
    size_t files = 0;
    // Every regenerated file must match the built file at the same relative path byte for byte.
    for (const auto& e : fs::recursive_directory_iterator(again)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), again);
        EXPECT_EQ(ReadFileBytes(e.path()), ReadFileBytes(built / rel)) << rel;
        ++files;
    }
    size_t builtFiles = 0;
    for (const auto& e : fs::recursive_directory_iterator(built))
        if (e.is_regular_file() && fs::relative(e.path(), built).begin()->string() != "sav") ++builtFiles;
    EXPECT_EQ(files, builtFiles);
    fs::remove_all(again);
}

}  // namespace

// The action screen's explanation box: the sub-menus of the fourth main item (four rows from 152, 230) and
// of the town (seven rows from 283, 110) lie above it, their items and their frame (tutorial04: rows of a
// tenth of its height, from 31 pixels left of the items and 3 below them). No explanation, nor the frame's
// own line, has text where they cover it.
TEST_F(DemoDataTest, ExplanationsStayClearOfTheOpenSubMenus) {
    // tutorial04 is the sub-menu frame and menu20 gives the item size. Each menu entry gives its
    // items' top-left corner and its row count.
    const CEntry* frame = Find("interface/mainmenu/tutorial04.bmp");
    const CEntry* item = Find("interface/action/menu20.bmp");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(item, nullptr);
    struct {
        int x, y, count;
    } menus[] = {{152, 230, 4}, {283, 110, 7}};
    // Inside a menu's frame, the frame starts 31 pixels left of the items and 3 below them, one
    // tenth of tutorial04's height per row. With 40-pixel rows, the menu at 152, 230 covers x 121
    // to 384 and y 233 to 392. The items lie 40 apart, and the last one is one third of menu20's
    // height.
    auto covered = [&](int x, int y) {
        for (const auto& m : menus) {
            const bool inFrame = x >= m.x - 31 && x < m.x - 31 + frame->width && y >= m.y + 3 &&
                                 y < m.y + 3 + frame->height / 10 * m.count;
            const bool inItems = x >= m.x && x < m.x + item->width && y >= m.y &&
                                 y < m.y + 40 * (m.count - 1) + item->height / 3;
            if (inFrame || inItems) return true;
        }
        return false;
    };
    // Explanation n at 24, 382; the frame (0) at 8, 376.
    for (int n = 0; n <= 20; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "interface/action/t%03d.bmp", n);
        SCOPED_TRACE(name);
        // Picture 0 is the frame itself, placed at 8, 376. Explanations 1 to 20 are placed at 24,
        // 382.
        const int left = n == 0 ? 8 : 24, top = n == 0 ? 376 : 382;
        CBmpImage picture;
        ASSERT_TRUE(picture.Load(name));
        EXPECT_LE(top + picture.Height(), 416) << "above the command buttons";
        int text = 0, hidden = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const uint8_t* p = picture.Row24(y) + 3 * x;
                // A pixel counts as text when its three channels add up to more than 450, an
                // average above 150.
                const bool ink = p[0] + p[1] + p[2] > 450;
                text += ink;
                hidden += ink && covered(left + x, top + y);
            }
        // Requiring over 150 text pixels keeps the hidden count from passing on a blank picture.
        EXPECT_GT(text, 150);
        EXPECT_EQ(hidden, 0) << "text pixels under an open sub-menu";
    }
}

// The planning block names a heroine in three sub-menus: "部員に会う" (places 5-8), the secret places (9-12)
// and "部活動" (13-16), heroine k at place 5 + k, 9 + k and 13 + k. Wherever the plan leaves such an item
// open, she is registered there in that hour with her figure in the preview; a secret place, which no flag
// closes for one hour alone, holds her in every hour once it holds her in one. And every meeting the plan
// registers has its scene: the story after the screen tests the hour's variable (37 + row) for the place.
TEST_F(DemoDataTest, EveryHeroineThePlanOffersCanBeMet) {
    CScriptText text;
    ASSERT_TRUE(OpenScriptFile("scr/plan.txt", text));
    const auto lines = ScriptLines(SjisToUtf8(std::string(text.buffer.data(), text.size)));
    std::set<int> flags;
    // Heroine and row are 0-based here. The plate command gives them 1-based in f[2] and f[1], so
    // 1 is subtracted.
    std::set<std::tuple<int, int, int>> meetings;       // heroine, row, place
    std::map<std::pair<int, int>, std::string> figure;  // row, picture number → figure
    std::set<std::pair<int, int>> tested;               // variable, place
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& f = lines[i];
        if (f[0] == "#set_flag" && f[2] == "1") flags.insert(std::atoi(f[1].c_str()));
        if (f[0] == "#set_selectplace_char_plate")
            meetings.insert(
                {std::atoi(f[2].c_str()) - 1, std::atoi(f[1].c_str()) - 1, std::atoi(f[4].c_str())});
        // Only equality tests are collected, as (variable, compared constant). These show which
        // hour variable and place value a scene branches on.
        if (f[0] == "#if_var_cons" && (f[2] == "==" || f[2] == "!="))
            tested.insert({std::atoi(f[1].c_str()), std::atoi(f[3].c_str())});
        if (f[0] != "#set_selectplace_char") continue;
        // Reads the 16 table rows that follow the command and advances i past them, so the outer
        // loop doesn't read them again. Row n belongs to heroine n / 4 and hour row n % 4.
        // Negative picture numbers are empty rows and are skipped.
        for (int n = 0; n < 16 && i + 1 < lines.size(); ++n) {
            const auto& g = lines[++i];
            const int number = std::atoi(g[0].c_str());
            if (number < 0) continue;
            figure[{n % 4, number}] = g[2];
            meetings.insert({n / 4, n % 4, std::atoi(g[3].c_str())});
        }
    }
    ASSERT_FALSE(meetings.empty());
    // Row j's closed flags are 1001 + 30 j + the item's index (M0 items 0-4, M1 5-8, M2 9-12, M3 13-16,
    // M4 17-20, M5 21-27).
    auto closed = [&](int row, int index) { return flags.count(1001 + 30 * row + index) > 0; };
    const char* const figures[4] = {"interface/action/chara01.bmp", "interface/action/chara02.bmp",
                                    "interface/action/chara03.bmp", "interface/action/chara04.bmp"};
    for (int k = 0; k < 4; ++k) {
        bool secretSomewhere = false;
        // Whether the secret place holds heroine k in any row. Because no single-hour flag closes
        // it, she must then be there in every row.
        for (int row = 0; row < 4; ++row) secretSomewhere |= meetings.count({k, row, 9 + k}) > 0;
        for (int row = 0; row < 4; ++row) {
            struct {
                const char* menu;
                int place;
                // An offer is open unless its menu item or the heroine's own item is closed for
                // that row. The secret place is open in every row once she is there in one.
                bool open;
            } offers[] = {{"部員に会う", 5 + k, !closed(row, 1) && !closed(row, 9 + k)},
                          {"秘密の場所", 9 + k, secretSomewhere},
                          {"部活動", 13 + k, !closed(row, 3) && !closed(row, 17 + k)}};
            for (const auto& o : offers) {
                if (!o.open) continue;
                SCOPED_TRACE(std::string(o.menu) + " → heroine " + std::to_string(k) + " at " +
                             std::to_string(13 + row) + ":00");
                EXPECT_TRUE(meetings.count({k, row, o.place})) << "she is not there";
                // The preview picture number is the place plus 6: heroine 0 at place 5 is picture
                // 11. A missing key makes operator[] add an empty string, which then fails the
                // comparison.
                EXPECT_EQ(figure[std::make_pair(row, o.place + 6)], figures[k])
                    << "the preview does not show her";
            }
        }
    }
    // Each registered meeting needs a test of variable 37 + row against its place, e.g. row 0
    // (13:00) checks variable 37.
    for (const auto& [k, row, place] : meetings)
        EXPECT_TRUE(tested.count({37 + row, place}))
            << "heroine " << k << " at place " << place << " at " << 13 + row << ":00 has no scene";
}
