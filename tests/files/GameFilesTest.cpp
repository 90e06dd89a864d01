// Every file the game reads or writes, against every way it can be wrong on disk: each case runs in a
// child of its own that is killed after a few seconds, and must end by itself, crash nothing, leave the
// older data whole and say what failed. The table of outcomes is printed.
//
// Cases that need it run as another user ("unreadable": root reads everything) or under a file-size
// limit ("full disk": every write meets EFBIG, as on a full disk).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/Encoding.h"
#include "extras/WordList.h"
#include "resources/ArchiveBuilder.h"
#include "resources/GameText.h"
#include "save/GlobalData.h"
#include "save/QuickSlot.h"
#include "save/SaveSlots.h"
#include "shell/Config.h"
#include "shell/EngineSettings.h"
#include "story/ReadMarks.h"
#include "story/ScriptReader.h"
#include "support/ChildRun.h"
#include "support/FileStates.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

using ECase = EFileState;
const std::pair<ECase, const char*> kCases[] = {
    {ECase::Missing, "missing"},       {ECase::Empty, "empty"},
    {ECase::CutShort, "cut short"},    {ECase::Oversized, "oversized"},
    {ECase::Folder, "folder"},         {ECase::Fifo, "FIFO"},
    {ECase::LinkLoop, "link loop"},    {ECase::DanglingLink, "dangling link"},
    {ECase::Unreadable, "unreadable"}, {ECase::Unwritable, "unwritable"},
    {ECase::FullDisk, "full disk"},
};

// In these cases something failed, which a file the game writes must say.
bool SomethingFails(ECase c) {
    return c == ECase::Folder || c == ECase::Fifo || c == ECase::LinkLoop || c == ECase::Unreadable ||
           c == ECase::Unwritable || c == ECase::FullDisk;
}

std::string Bytes(const void* p, size_t n) {
    return std::string(static_cast<const char*>(p), n);
}

// One file of the game: where it is, a sound file's bytes, what the game does with it (read, then
// write where the game writes it), and what of a file's data counts as kept.
struct CRow {
    const char* name;
    const char* path;
    bool written;  // the game writes it (else it only reads it)
    std::function<std::string()> good;
    // Runs in the child; answers 0 when what the game did is sound, and notes what it did.
    std::function<int(std::string& note)> visit;
    // Whether the data of `before` that the game could read is still in `after`.
    std::function<bool(const std::string& before, const std::string& after)> kept;
};

// The fixed-layout records: what was there of the record is still there.
bool PrefixKept(const std::string& before, const std::string& after, size_t record) {
    const size_t n = std::min(before.size(), record);
    return after.size() >= n && after.compare(0, n, before, 0, n) == 0;
}

std::unique_ptr<GameState> Live() {
    auto s = std::make_unique<GameState>();
    s->Reset();
    GameState::CopyField(s->scriptName, "scr/begin.txt");
    s->vars[1] = 5;
    return s;
}

std::string SaveFileBytes() {
    auto slots = std::make_unique<CSaveSlots>();
    auto live = Live();
    for (int k : {0, 1, 7}) {
        live->vars[1] = k + 10;
        slots->SaveToSlot(*live, k);
    }
    return Bytes(&slots->Slot(0), CSaveSlots::kFileSize);
}

std::string ReadMarksBytes() {
    auto marks = std::make_unique<CReadMarks>();
    marks->MarkRead("scr/old.txt", 3);
    marks->MarkRead("scr/other.txt", 9);
    return Bytes(marks->Bytes(), CReadMarks::kSize);
}

bool MarksKept(const std::string& before, const std::string& after) {
    auto a = std::make_unique<CReadMarks>(), b = std::make_unique<CReadMarks>();
    a->LoadFrom(reinterpret_cast<const uint8_t*>(before.data()), before.size());
    b->LoadFrom(reinterpret_cast<const uint8_t*>(after.data()), after.size());
    for (const char* name : {"scr/old.txt", "scr/other.txt"})
        for (int line : {3, 9})
            if (a->IsRead(name, line) && !b->IsRead(name, line)) return false;
    return true;
}

// Every whole record of `before` but the one the visit saved into, the newest mark aside.
bool SlotsKept(const std::string& before, const std::string& after, int savedSlot) {
    const size_t r = CSaveSlots::kRecordSize;
    for (size_t k = 0; k < before.size() / r && k < CSaveSlots::kSlotCount; ++k) {
        if (static_cast<int>(k) == savedSlot) continue;
        if (after.size() < (k + 1) * r) return false;
        std::string a = before.substr(k * r, r), b = after.substr(k * r, r);
        a[1] = b[1] = 0;  // slotNewest
        if (a != b) return false;
    }
    return true;
}

const char kScript[] = "#wait 1\n#end\n";

std::vector<CRow> Rows() {
    return {
        {"confing.sav", "sav/confing.sav", true,
         [] {
             ConfigRecord r = Config::Defaults();
             r.textSpeed = 0;
             r.musicVolume = 50;
             return Bytes(&r, sizeof r);
         },
         [](std::string& note) {
             Config c;
             c.Load();
             note = c.Save() ? "saved" : "not saved";
             return 0;
         },
         [](const std::string& b, const std::string& a) { return PrefixKept(b, a, sizeof(ConfigRecord)); }},
        {"global.sav", "sav/global.sav", true,
         [] {
             GlobalData g;
             g.SetFlag(7, 1);
             g.SetVariable(900, 2);
             return Bytes(g.Bytes(), GlobalData::kSize);
         },
         [](std::string& note) {
             auto g = std::make_unique<GlobalData>();
             g->LoadGlobalData();
             g->SetFlag(8, 1);
             note = g->SaveGlobalData() ? "saved" : "not saved";
             return 0;
         },
         [](const std::string& b, const std::string& a) {
             // Flag 8 is this visit's; everything else of the record stays.
             std::string before = b.substr(0, GlobalData::kSize);
             if (before.size() > 8) before[8] = a.size() > 8 ? a[8] : before[8];
             return PrefixKept(before, a, GlobalData::kSize);
         }},
        {"savedata.sav", CSaveSlots::kPath, true, SaveFileBytes,
         [](std::string& note) {
             auto slots = std::make_unique<CSaveSlots>();
             slots->ReadSlots();
             const bool saved = slots->SaveAndWrite(*Live(), 29);
             // The screen shows what the file holds.
             if (!saved && slots->Slot(29).slotUsed != 0) return 20;
             slots->WriteOnClose();
             note = saved ? "saved" : "not saved";
             return 0;
         },
         [](const std::string& b, const std::string& a) { return SlotsKept(b, a, 29); }},
        {"quick.sav", CQuickSlot::kPath, true,
         [] {
             auto s = Live();
             s->slotUsed = 1;
             return Bytes(s.get(), CSaveSlots::kRecordSize);
         },
         [](std::string& note) {
             auto out = std::make_unique<GameState>();
             const ESlotProblem p = CQuickSlot::Read(*out);
             // F5 replaces the quick save by design: a whole record or the old file, never half.
             const bool saved = CQuickSlot::Save(*Live());
             note = std::string(p == ESlotProblem::None ? "loaded" : "not loaded") +
                    (saved ? ", saved" : ", not saved");
             return 0;
         },
         [](const std::string& b, const std::string& a) {
             return a == b || a.size() == CSaveSlots::kRecordSize;
         }},
        {"Read.sav", CReadMarks::kPath, true, ReadMarksBytes,
         [](std::string& note) {
             auto marks = std::make_unique<CReadMarks>();
             marks->LoadReadMarks();
             marks->MarkRead("scr/new.txt", 1);
             note = marks->SaveReadMarks() ? "saved" : "not saved";
             return 0;
         },
         MarksKept},
        {"tovel.ini", CEngineSettings::kPath, true,
         [] { return std::string("scaling = pixel\nfuture_option = 5\n"); },
         [](std::string& note) {
             CEngineSettings s;
             s.Load();
             s.fullScreenDepth = 16;
             note = s.Save() ? "saved" : "not saved";
             return 0;
         },
         [](const std::string& b, const std::string& a) {
             CEngineSettings before, after;
             before.Parse(b);
             after.Parse(a);
             after.fullScreenDepth = before.fullScreenDepth;
             return a == b || after == before;
         }},
        {"game text", game_text::kFile, false,
         [] { return std::string("heroine.1 = A\nslot.summary.label3 = B\n"); },
         [](std::string& note) {
             CGameText t;
             const bool found = t.Load();
             note = found                 ? "read, " + std::to_string(t.Size()) + " texts"
                    : t.Failure().empty() ? "blank texts"
                                          : "blank texts (" + t.Failure() + ")";
             return 0;
         },
         nullptr},
        {"dic_word.txt", CWordList::kFile, false,
         [] { return std::string("#a\n#content_title A\n#content none\n\nword\nname\ntext\n##\n#end\n"); },
         [](std::string& note) {
             CWordList list;
             list.Load();
             note = std::to_string(list.Count()) + " entries";
             return list.Count() <= CWordList::kMaxEntries ? 0 : 21;
         },
         nullptr},
        {"archive scr.dat", "scr.dat", false,
         [] {
             return BuildArchive({{"begin.txt", kScript}});
         },
         [](std::string& note) {
             auto reader = std::make_unique<CScriptReader>();
             const bool opened = reader->Open("scr/begin.txt");
             int lines = 0;
             auto line = std::make_unique<CScriptLine>();
             while (opened && reader->ReadLine(*line)) ++lines;
             note = opened ? std::to_string(lines) + " lines" : "script not found";
             return 0;
         },
         nullptr},
    };
}

// Puts the case's file (or what stands in its place) at `path`; the sound bytes are `good`.
void Arrange(ECase c, const std::string& path, const std::string& good) {
    const fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    switch (c) {
        case ECase::Missing:
            break;
        case ECase::Empty:
            WriteFileBytes(p, "");
            break;
        case ECase::CutShort:
            WriteFileBytes(p, good.substr(0, good.size() / 2 + 1));
            break;
        case ECase::Oversized:
            WriteFileBytes(p, good + std::string(2 * 1024 * 1024, 'x'));
            break;
        case ECase::Folder:
            fs::create_directories(p / "inner");
            break;
        case ECase::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
            break;
        case ECase::LinkLoop:
            fs::create_symlink(p.filename(), p);
            break;
        case ECase::DanglingLink:
            // To a file not there yet, in a folder that is: a write creates it through the link.
            fs::create_symlink(p.filename().string() + ".target", p);
            break;
        case ECase::Unreadable:
            WriteFileBytes(p, good);
            ASSERT_EQ(::chmod(path.c_str(), 0222), 0);  // writable, not readable
            break;
        case ECase::Unwritable:
            WriteFileBytes(p, good);
            ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
            break;
        case ECase::FullDisk:
            WriteFileBytes(p, good);
            ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
            break;
    }
}

class GameFilesTest : public CPlatformTest {
  protected:
    GameFilesTest() { TempDir(); }
};

TEST_F(GameFilesTest, EveryFileAgainstEveryFault) {
    OpenToEveryone(TempDir().string());
    std::map<std::string, std::map<std::string, std::string>> table;
    int skipped = 0;
    for (const CRow& row : Rows()) {
        const std::string good = row.good();
        for (const auto& [c, caseName] : kCases) {
            SCOPED_TRACE(std::string(row.name) + " / " + caseName);
            // A fresh game folder, open to the other user: the data, a script, and the file's case.
            const fs::path folder = TempDir() / (std::string(row.name) + "-" + caseName);
            fs::create_directories(folder);
            fs::current_path(folder);
            // The script the slots name, as a plain file unless the archive holding it is the row.
            fs::create_directories("scr");
            if (std::string(row.path) != "scr.dat") WriteFileBytes("scr/begin.txt", kScript);
            fs::create_directories("sav");
            Arrange(c, row.path, good);
            for (const char* f : {".", "sav", "scr"}) OpenToEveryone(f);
            const std::string before =
                fs::is_regular_file(fs::symlink_status(row.path)) ? ReadFileBytes(row.path) : "";
            const fs::file_type typeBefore = fs::symlink_status(row.path).type();

            CChildLimits limits;
            limits.seconds = 10;
            limits.otherUser = c == ECase::Unreadable;
            if (c == ECase::FullDisk) limits.fileSizeLimit = 16;
            const size_t boxes = platform.MessageBoxes().size();
            const CChildResult child = RunChild(limits, [&](std::string& report) {
                std::string note;
                const int status = row.visit(note);
                std::string said;
                for (size_t i = boxes; i < platform.MessageBoxes().size(); ++i) {
                    std::string text = platform.MessageBoxes()[i].text;
                    text = text.substr(0, text.find('\n'));
                    said += (said.empty() ? "" : " + ") + text;
                }
                report = note + (said.empty() ? "" : "; said: " + said);
                return status;
            });
            fs::current_path(TempDir());
            if (!child.ran) {
                table[row.name][caseName] = "skipped (no other user)";
                ++skipped;
                fs::remove_all(folder);
                continue;
            }
            // Ended by itself, in time, without a crash, and content with what it did.
            EXPECT_EQ(child.Describe(), "exit 0") << child.report;
            const fs::path file = folder / row.path;
            ::chmod(file.c_str(), 0644);
            if (!before.empty() && row.written) {
                EXPECT_TRUE(row.kept(before, ReadFileBytes(file))) << "older data lost: " << child.report;
            }
            if (!row.written && typeBefore != fs::file_type::not_found) {
                EXPECT_EQ(fs::symlink_status(file).type(), typeBefore);
                if (!before.empty()) {
                    EXPECT_EQ(ReadFileBytes(file), before);
                }
            }
            if (typeBefore == fs::file_type::directory || typeBefore == fs::file_type::fifo ||
                c == ECase::LinkLoop) {
                EXPECT_EQ(fs::symlink_status(file).type(), typeBefore) << "replaced";
            }
            // What failed is said: a message, or for the quick save the failed save the notice reports.
            const bool said = child.report.find("said:") != std::string::npos ||
                              (row.path == std::string(CQuickSlot::kPath) &&
                               child.report.find("not saved") != std::string::npos);
            if (row.written && SomethingFails(c)) {
                EXPECT_TRUE(said) << child.report;
            }
            if (row.written && !SomethingFails(c) && c != ECase::CutShort) {
                EXPECT_FALSE(said) << child.report;
            }
            table[row.name][caseName] = child.exited && child.status == 0 ? child.report : child.Describe();
            ::chmod(folder.c_str(), 0755);
            fs::remove_all(folder);
        }
    }
    std::ostringstream out;
    for (const CRow& row : Rows()) {
        out << "== " << row.name << " (" << row.path << ")\n";
        for (const auto& [c, caseName] : kCases)
            out << "  " << caseName << ": " << table[row.name][caseName] << "\n";
    }
    std::cout << out.str();
    if (skipped) std::cout << skipped << " cases skipped: no unprivileged user to drop to\n";
}

}  // namespace
