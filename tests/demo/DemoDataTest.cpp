// The sample game as the generator made it: every file of the manifest is found by the game's own
// lookup (plain, archive, nested archive), loads with the game's readers, has the frame layout its
// screen needs, and the scripts name only files that exist. A second run of the generator gives the
// same bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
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

struct CEntry {
    std::string path, kind, store;
    uint64_t size = 0, hash = 0;
    int width = 0, height = 0;
};

uint64_t Fnv(const std::string& bytes) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

std::map<std::string, CEntry> ReadManifest(const fs::path& dir) {
    std::map<std::string, CEntry> out;
    std::ifstream in(dir / "manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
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
    CFile file;
    if (!file.Open(path)) return false;
    bytes.assign(static_cast<size_t>(file.GetSize()), '\0');
    return bytes.empty() || file.ReadExact(bytes.data(), bytes.size());
}

std::vector<std::vector<std::string>> ScriptLines(const std::string& utf8) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(utf8);
    std::string line;
    while (std::getline(in, line)) {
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
    void SetUp() override {
        m_Previous = fs::current_path();
        fs::current_path(TOVEL_DEMO_DIR);
        SetSecondDataRoot("");
        manifest = ReadManifest(".");
        ASSERT_GT(manifest.size(), 100u) << "no manifest in " << TOVEL_DEMO_DIR;
    }
    void TearDown() override { fs::current_path(m_Previous); }

    const CEntry* Find(const std::string& path) const {
        auto it = manifest.find(path);
        return it == manifest.end() ? nullptr : &it->second;
    }

    std::map<std::string, CEntry> manifest;

  private:
    fs::path m_Previous;
};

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
            EXPECT_NE(Find(path.substr(0, path.size() - 3) + "alp"), nullptr) << path;
        }
}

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
        EXPECT_NE(Find(std::string(strip).replace(std::string(strip).size() - 3, 3, "alp")), nullptr)
            << strip;
    }
}

TEST_F(DemoDataTest, EveryFileLoadsWithTheGameReaders) {
    int pictures = 0, sounds = 0, scripts = 0;
    for (const auto& [path, e] : manifest) {
        SCOPED_TRACE(path);
        std::string bytes;
        ASSERT_TRUE(ReadGameFile(path, bytes));
        EXPECT_EQ(bytes.size(), e.size);
        EXPECT_EQ(Fnv(bytes), e.hash);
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
            const CEntry* picture = Find(path.substr(0, path.size() - 3) + "bmp");
            if (!picture) picture = Find(path.substr(0, path.size() - 3) + "bfh");
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(bytes.size(), static_cast<size_t>(picture->width) * picture->height);
        } else if (e.kind == "ogg") {
            COggSource ogg;
            ASSERT_TRUE(ogg.Load(path));
            EXPECT_GT(ogg.GetDurationMs(), 30u);
            if (path.rfind("snd/bgm", 0) == 0) {
                EXPECT_GE(ogg.GetDurationMs(), 10000u);
                EXPECT_LE(ogg.GetDurationMs(), 25000u);
            }
            ++sounds;
        } else if (e.kind == "txt" || e.kind == "scr") {
            CScriptText text;
            const std::string requested = e.kind == "scr" ? path.substr(0, path.size() - 3) + "txt" : path;
            ASSERT_TRUE(OpenScriptFile(requested, text));
            EXPECT_EQ(text.scrambled, e.kind == "scr");
            const std::string utf8 = SjisToUtf8(std::string(text.buffer.data(), text.size));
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
            if (path.rfind(c.prefix, 0) != 0 || e.kind != "bmp") continue;
            ++matched;
            EXPECT_EQ(e.width, c.width) << path;
            EXPECT_EQ(e.height, c.frames * c.frameHeight) << path;
        }
        EXPECT_GT(matched, 0) << c.prefix;
    }
    const CEntry* mark = Find("interface/conversation/mark.bmp");
    ASSERT_NE(mark, nullptr);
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
            if (zoomed && path.rfind("cg/", 0) == 0)
                EXPECT_TRUE(e.width == 1600 && e.height == 1200) << path;
            else
                EXPECT_TRUE(e.width == 800 && e.height == 600) << path;
        }
        if (path.rfind("effect/cinema/", 0) == 0 && path.find("/bg") == std::string::npos) {
            EXPECT_TRUE(e.width == 118 && e.height == 302) << path;
        }
    }
}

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

TEST_F(DemoDataTest, ArchivesListTheExpectedMembers) {
    std::map<std::string, std::set<std::string>> expected;
    for (const auto& [path, e] : manifest) {
        if (e.store == "plain") {
            EXPECT_TRUE(fs::is_regular_file(path)) << path;
            continue;
        }
        const std::string folder = e.store.substr(0, e.store.size() - 4) + "/";
        ASSERT_EQ(path.rfind(folder, 0), 0u) << path << " in " << e.store;
        std::string member = path.substr(folder.size());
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
    auto picture = [&](std::string name) {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || name.size() - dot - 1 > 4 || name.size() - dot - 1 < 1)
            name += ".bmp";
        return name;
    };
    for (const auto& [path, e] : manifest) {
        if (e.kind != "txt" && e.kind != "scr") continue;
        if (path == "scr/dic_word.txt") continue;
        CScriptText text;
        ASSERT_TRUE(OpenScriptFile(e.kind == "scr" ? path.substr(0, path.size() - 3) + "txt" : path, text));
        const auto lines = ScriptLines(SjisToUtf8(std::string(text.buffer.data(), text.size)));
        bool inSelect = false, nameLine = false;
        for (const auto& f : lines) {
            // The speaker of a message: the line after #text, or the first word of a text line.
            if (nameLine) {
                nameLine = false;
                EXPECT_TRUE(speakers.count(f[0])) << path << ": speaker \"" << f[0] << "\"";
                continue;
            }
            if (!f[0].empty() && f[0][0] != '#' && f[0].rfind("//", 0) != 0 && !f[1].empty() && !inSelect) {
                EXPECT_TRUE(speakers.count(f[0])) << path << ": speaker \"" << f[0] << "\"";
            }
            if (f[0] == "#text" || f[0] == "#text_nw") nameLine = true;
            SCOPED_TRACE(path + ": " + f[0] + " " + f[1] + " " + f[2]);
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
            if (f[0] == "#call" || f[0] == "#exec") {
                EXPECT_TRUE(Find(f[1]) || Find(ScrambledScriptName(f[1])));
            }
            if (f[0] == "#update" || f[0] == "#update_nw") {
                updateTypes.insert(std::atoi(f[1].c_str()));
                if (f[1] == "17") {
                    EXPECT_NE(Find(f[3]), nullptr);
                }
            }
            if (f[0] == "#label") labels.insert(path + "#" + f[1]);
            if (f[0] == "#goto") jumps.insert(path + "#" + f[1]);
            if (f[0].rfind("#if_", 0) == 0) jumps.insert(path + "#" + f[5]);
        }
    }
    for (int t = 0; t <= 30; ++t) EXPECT_TRUE(updateTypes.count(t)) << "#update type " << t;
    for (const auto& j : jumps) EXPECT_TRUE(labels.count(j)) << "no label for " << j;
    for (const char* c : {"#text",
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
    for (const char* path : {"hai_b/b02_az.bmp", "hai_b/b02_azs.bmp", "hai/b02_as.bmp", "sc_b/mat_0_0z.bmp",
                             "sc_b/mat_0_0zs.bmp", "sc/mat_0_0s.bmp", "sc_b/mat_0_0z.alp", "sc/mat_0_0s.alp",
                             "cg_b/mat019_0z.bmp"})
        EXPECT_NE(Find(path), nullptr) << path;
}

// Asset names follow the catalogues, so that the galleries unlock.
TEST_F(DemoDataTest, AssetNamesFollowTheCatalogues) {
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
    auto known = [](ECatalogue c, const std::string& name) {
        return CAssetCatalogue::Get(c).Flag(name) >= 0;
    };
    int sprites = 0, events = 0, music = 0, scenarios = 0;
    for (const auto& [path, e] : manifest) {
        if (e.kind != "txt" && e.kind != "scr") continue;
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
            const int channel = std::atoi(f[1].c_str());
            if (f[0] == "#play" && f[2].rfind("snd/bgm", 0) == 0) {
                EXPECT_TRUE((channel >= 1 && channel <= 3) || channel == 10)
                    << "music on an unrecorded channel";
                EXPECT_TRUE(known(ECatalogue::Music, f[2]));
                ++music;
            }
        }
    }
    EXPECT_GE(scenarios, 4);
    EXPECT_GE(events, 5);
    EXPECT_GE(sprites, 10);
    EXPECT_GE(music, 5);
}

TEST(DemoGeneratorTest, SecondRunGivesTheSameBytes) {
    const fs::path again = fs::temp_directory_path() / ("tovel-demo-again-" + std::to_string(::getpid()));
    const std::string command = std::string("'") + TOVEL_DEMO_GEN_EXE + "' --source '" + TOVEL_SOURCE_DIR +
                                "/demo' --out '" + again.string() + "' --pack '" + TOVEL_PACK_EXE +
                                "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path built = TOVEL_DEMO_DIR;
    size_t files = 0;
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
