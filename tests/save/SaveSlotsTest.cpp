#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/Encoding.h"
#include "resources/ArchiveBuilder.h"
#include "resources/File.h"
#include "save/SaveSlots.h"
#include "story/GameState.h"
#include "support/ChildRun.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kRecord = CSaveSlots::kRecordSize;

// Ten lines: a save may stand anywhere from line 0 to line 11 (one past the end).
const char* const kBegin =
    "#bg black\n#wait 10\nLine three\n#wait 10\n#wait 10\n#wait 10\n#wait 10\n#wait 10\n#wait 10\n#end\n";

class SaveSlotsTest : public CPlatformTest {
  protected:
    SaveSlotsTest() : live(std::make_unique<GameState>()) {
        TempDir();
        SetSecondDataRoot("");
        Write("scr/begin.txt", kBegin);
        Write("scr/sub.txt", "#wait 1\n#end\n");
        live->Reset();
        live->scriptLine = 5;
        live->vars[1] = 3;
        live->vars[2] = 13;
        live->flags[2] = 1;
        live->layerShown[90] = 1;
        GameState::CopyField(live->layerFile[90], "bg/bg001.bmp");
        live->channelLooping[1] = 1;
        GameState::CopyField(live->channelFile[1], "snd/bgm01.ogg");
        GameState::CopyField(live->windowName, Utf8ToSjis("茉莉").c_str());
        GameState::CopyField(live->windowText, Utf8ToSjis("おはよう").c_str());
    }

    static void Write(const std::string& path, const std::string& bytes) {
        const fs::path p(path);
        if (p.has_parent_path()) fs::create_directories(p.parent_path());
        WriteFileBytes(p, bytes);
    }

    int MessagesWith(const std::string& caption, const std::string& text) const {
        int n = 0;
        for (const auto& m : platform.MessageBoxes()) n += m.caption == caption && m.text == text;
        return n;
    }

    std::unique_ptr<GameState> live;
};

bool SameRecord(const GameState& a, const GameState& b) {
    return std::memcmp(&a, &b, kRecord) == 0;
}

TEST_F(SaveSlotsTest, AFreshInstallationHasThirtyEmptySlotsAndLeavingCreatesTheFile) {
    CSaveSlots slots;
    slots.ReadSlots();
    EXPECT_FALSE(slots.FileExisted());
    auto fresh = std::make_unique<GameState>();
    fresh->Reset();
    for (int k = 0; k < CSaveSlots::kSlotCount; ++k) {
        EXPECT_EQ(slots.Slot(k).slotUsed, 0) << k;
        EXPECT_TRUE(SameRecord(slots.Slot(k), *fresh)) << k;
    }
    EXPECT_FALSE(slots.Dirty());
    // Leaving the save screen without saving still creates the file: 30 empty records.
    ASSERT_TRUE(slots.WriteOnClose());
    const std::string bytes = ReadFileBytes(CSaveSlots::kPath);
    ASSERT_EQ(bytes.size(), 30u * 312580u);
    for (int k = 0; k < CSaveSlots::kSlotCount; ++k)
        EXPECT_EQ(std::memcmp(bytes.data() + kRecord * k, fresh.get(), kRecord), 0) << k;
    EXPECT_TRUE(NoTemporaryInSav());
    EXPECT_TRUE(platform.MessageBoxes().empty());
    // A second visit that saves nothing leaves the file as it is.
    const auto written = fs::last_write_time(CSaveSlots::kPath);
    CSaveSlots again;
    again.ReadSlots();
    EXPECT_TRUE(again.FileComplete());
    ASSERT_TRUE(again.WriteOnClose());
    EXPECT_EQ(fs::last_write_time(CSaveSlots::kPath), written);
}

TEST_F(SaveSlotsTest, OnlyTheSlotWrittenLastIsNewest) {
    CSaveSlots slots;
    slots.ReadSlots();
    slots.SaveToSlot(*live, 3);
    EXPECT_EQ(slots.Slot(3).slotNewest, 1);
    slots.SaveToSlot(*live, 7);
    ASSERT_TRUE(slots.WriteSlots());
    CSaveSlots read;
    read.ReadSlots();
    for (const CSaveSlots* s : {&slots, &read}) {
        int newest = 0;
        for (int k = 0; k < CSaveSlots::kSlotCount; ++k) {
            newest += s->Slot(k).slotNewest;
            EXPECT_EQ(s->Slot(k).slotUsed, k == 3 || k == 7 ? 1 : 0) << k;
        }
        EXPECT_EQ(newest, 1);
        EXPECT_EQ(s->Slot(7).slotNewest, 1);
        EXPECT_EQ(s->Slot(3).slotNewest, 0);
    }
    // Slots out of range change nothing.
    slots.SaveToSlot(*live, -1);
    slots.SaveToSlot(*live, 30);
    EXPECT_EQ(slots.Slot(7).slotNewest, 1);
}

TEST_F(SaveSlotsTest, ASaveCopiesTheRecordAndStepsBackWithoutAMessage) {
    const struct {
        const char* text;  // the message on screen, UTF-8 ("" none)
        int32_t line;
        int32_t stored;
    } cases[] = {
        {"おはよう", 5, 5},  // a message on screen: the position after it
        {"", 5, 4},          // none (a pause, the calendar): the command runs again on loading
        {"", 0, 0},          // never below the start
        {"おはよう", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.line));
        GameState::CopyField(live->windowText, Utf8ToSjis(c.text).c_str());
        live->scriptLine = c.line;
        auto before = std::make_unique<GameState>(*live);
        CSaveSlots slots;
        slots.SaveToSlot(*live, 12);
        EXPECT_TRUE(SameRecord(*live, *before));  // the live record is only read
        GameState& slot = slots.Slot(12);
        EXPECT_EQ(slot.scriptLine, c.stored);
        // Apart from the header and the position, the slot is the live record byte for byte.
        auto expected = std::make_unique<GameState>(*live);
        expected->slotUsed = 1;
        expected->slotNewest = 1;
        expected->scriptLine = c.stored;
        for (int32_t GameState::*f :
             {&GameState::saveMonth, &GameState::saveDay, &GameState::saveHour, &GameState::saveMinute})
            (*expected).*f = slot.*f;
        EXPECT_TRUE(SameRecord(slot, *expected));
        // Year and second are never stamped.
        EXPECT_EQ(slot.saveYear, live->saveYear);
        EXPECT_EQ(slot.saveSecond, live->saveSecond);
    }
}

TEST_F(SaveSlotsTest, ASaveIsStampedWithTheLocalDate) {
    const struct {
        CLocalTime start;  // the date at virtual millisecond 0
        uint32_t later;    // virtual milliseconds until the save
        int month, day, hour, minute;
    } cases[] = {
        {{2026, 12, 31, 23, 59, 0}, 0, 12, 31, 23, 59},   // the last minute of the year
        {{2026, 12, 31, 23, 59, 30}, 40000, 1, 1, 0, 0},  // the clock runs on into the new year
        {{2027, 3, 5, 9, 4, 0}, 0, 3, 5, 9, 4},
        {{2028, 2, 29, 0, 0, 0}, 59999, 2, 29, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
        platform.Clock().Set(0);
        ASSERT_TRUE(platform.Clock().SetStartDate(c.start));
        platform.Clock().Advance(c.later);
        CSaveSlots slots;
        slots.SaveToSlot(*live, 1);
        const GameState& slot = slots.Slot(1);
        EXPECT_EQ(slot.saveMonth, c.month);
        EXPECT_EQ(slot.saveDay, c.day);
        EXPECT_EQ(slot.saveHour, c.hour);
        EXPECT_EQ(slot.saveMinute, c.minute);
        // Year and second are never stamped: they keep what the live record holds (2003 and 59).
        EXPECT_EQ(slot.saveYear, 2003);
        EXPECT_EQ(slot.saveSecond, 59);
    }
}

TEST_F(SaveSlotsTest, WithoutADateTheCopiedValuesStay) {
    platform.Clock().SetDateUnavailable();
    live->saveMonth = 7;
    live->saveDay = 8;
    live->saveHour = 9;
    live->saveMinute = 10;
    CSaveSlots slots;
    slots.SaveToSlot(*live, 0);
    const GameState& slot = slots.Slot(0);
    EXPECT_EQ(slot.saveMonth, 7);
    EXPECT_EQ(slot.saveDay, 8);
    EXPECT_EQ(slot.saveHour, 9);
    EXPECT_EQ(slot.saveMinute, 10);
    EXPECT_EQ(slot.slotUsed, 1);
}

TEST_F(SaveSlotsTest, ASaveIsInTheFileBeforeTheScreenCloses) {
    {
        CSaveSlots slots;
        slots.ReadSlots();
        ASSERT_TRUE(slots.SaveAndWrite(*live, 4));
        EXPECT_FALSE(slots.Dirty());
        // The program is killed here: the screen never closes, WriteOnClose is never called.
    }
    ASSERT_EQ(fs::file_size(CSaveSlots::kPath), CSaveSlots::kFileSize);
    CSaveSlots read;
    read.ReadSlots();
    EXPECT_EQ(read.Slot(4).slotUsed, 1);
    EXPECT_EQ(read.Slot(4).slotNewest, 1);
    EXPECT_EQ(read.Slot(4).vars[1], 3);
    EXPECT_STREQ(read.Slot(4).windowText, live->windowText);
    EXPECT_TRUE(NoTemporaryInSav());
}

TEST_F(SaveSlotsTest, AFailedWriteShowsTheMessageAndKeepsThePreviousFile) {
    const std::string failure = "セーブデータの書き込みに失敗しました。";
    const struct {
        const char* name;
        std::function<void()> block;
    } cases[] = {
        // The old file is read-only for the game; it stays.
        {"read-only", [] { fs::permissions(CSaveSlots::kPath, fs::perms::owner_read); }},
        // The slot file itself is a folder: the rename over it fails.
        {"target", [] { fs::create_directories(std::string(CSaveSlots::kPath) + "/x"); }},
        // "sav" is a plain file: nothing can be made in it.
        {"folder", [] { Write(CSaveSlots::kFolder, "not a folder"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(CSaveSlots::kFolder, ec);
        std::string previous;
        if (std::string(c.name) == "read-only") {
            CSaveSlots first;
            first.ReadSlots();
            ASSERT_TRUE(first.SaveAndWrite(*live, 0));
            previous = ReadFileBytes(CSaveSlots::kPath);
            ASSERT_EQ(previous.size(), CSaveSlots::kFileSize);
        }
        c.block();
        const std::string folderBefore =
            fs::is_regular_file(CSaveSlots::kFolder) ? ReadFileBytes(CSaveSlots::kFolder) : std::string();
        const int shown = MessagesWith("アプリケーションエラー", failure);
        CSaveSlots slots;
        slots.ReadSlots();
        live->vars[1] = 9;
        EXPECT_FALSE(slots.SaveAndWrite(*live, 5));
        EXPECT_EQ(MessagesWith("アプリケーションエラー", failure), shown + 1);
        // The slots show what the file holds: the save that failed is not among them.
        EXPECT_FALSE(slots.Dirty());
        EXPECT_EQ(slots.Slot(5).slotUsed, 0);
        if (!previous.empty()) {
            EXPECT_EQ(ReadFileBytes(CSaveSlots::kPath), previous);
        }
        if (!folderBefore.empty()) {
            EXPECT_EQ(ReadFileBytes(CSaveSlots::kFolder), folderBefore);
        }
        // Closing the screen writes only where there was no file at all (the thirty empty slots of a
        // fresh installation), and says so again when that fails.
        const bool none = std::string(c.name) == "folder";
        EXPECT_EQ(slots.WriteOnClose(), !none);
        EXPECT_EQ(MessagesWith("アプリケーションエラー", failure), shown + (none ? 2 : 1));
        if (!previous.empty()) {
            EXPECT_EQ(ReadFileBytes(CSaveSlots::kPath), previous);
            fs::permissions(CSaveSlots::kPath, fs::perms::owner_read | fs::perms::owner_write);
        }
        live->vars[1] = 3;
    }
}

// A record edited as the damage describes it, and saved through the file.
struct CDamage {
    const char* name;
    std::function<void(GameState&)> edit;
};

TEST_F(SaveSlotsTest, ADamagedSlotIsRefusedAndTheLiveRecordStays) {
    const CDamage cases[] = {
        {"window text without its zero", [](GameState& s) { std::memset(s.windowText, 'a', 1024); }},
        {"script name without its zero", [](GameState& s) { std::memset(s.scriptName, 'a', 256); }},
        {"layer picture without its zero", [](GameState& s) { std::memset(s.layerFile[3], 'b', 512); }},
        {"plan picture without its zero", [](GameState& s) { std::memset(s.placeFigure[3][22], 'c', 1024); }},
        {"a script that does not exist",
         [](GameState& s) { GameState::CopyField(s.scriptName, "scr/nothing.txt"); }},
        {"no script at all", [](GameState& s) { s.scriptName[0] = '\0'; }},
        {"a caller's script that does not exist",
         [](GameState& s) {
             s.callUsed[0] = 1;
             GameState::CopyField(s.callScript[0], "scr/gone.txt");
         }},
        // The ten return-stack entries are the whole stack: what a depth of 11 comes to in the record is
        // a use byte that is not 0 or 1, or entries in use above an empty one.
        {"call depth byte 11", [](GameState& s) { s.callUsed[0] = 11; }},
        {"call stack with a hole",
         [](GameState& s) {
             for (int i = 0; i < 10; ++i) {
                 s.callUsed[i] = i != 3;
                 GameState::CopyField(s.callScript[i], "scr/sub.txt");
             }
         }},
        {"line before the start", [](GameState& s) { s.scriptLine = -1; }},
        {"line past the script", [](GameState& s) { s.scriptLine = 12; }},
        {"caller's line past its script",
         [](GameState& s) {
             s.callUsed[0] = 1;
             GameState::CopyField(s.callScript[0], "scr/sub.txt");
             s.callLine[0] = 3;
         }},
        {"choice count 7", [](GameState& s) { s.choiceCount = 7; }},
        {"choice count -1", [](GameState& s) { s.choiceCount = -1; }},
        {"choice byte 2", [](GameState& s) { s.choicePending = 2; }},
        {"layer shown byte 2", [](GameState& s) { s.layerShown[10] = 2; }},
        {"layer shown without a picture", [](GameState& s) { s.layerShown[70] = 1; }},
        {"sound recorded on channel 0", [](GameState& s) { s.channelLooping[0] = 1; }},
        {"sound recorded on channel 11", [](GameState& s) { s.channelLooping[11] = 1; }},
        {"looping byte 7", [](GameState& s) { s.channelLooping[2] = 7; }},
        // Anything but 0 (empty) or 1 in the used byte is damage, not a game.
        {"used byte 2", [](GameState& s) { s.slotUsed = 2; }},
        {"used byte 255", [](GameState& s) { s.slotUsed = 255; }},
    };
    const std::string refusal = "セーブデータが壊れているため、ロードできません。";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(CSaveSlots::kFolder, ec);
        {
            CSaveSlots slots;
            slots.ReadSlots();
            slots.SaveToSlot(*live, 9);
            c.edit(slots.Slot(9));
            ASSERT_TRUE(slots.WriteSlots());
        }
        CSaveSlots slots;
        slots.ReadSlots();
        EXPECT_NE(slots.ValidateSlot(9), ESlotProblem::None);
        auto current = std::make_unique<GameState>();
        current->Reset();
        current->vars[500] = 77;
        const auto before = std::make_unique<GameState>(*current);
        const int shown = MessagesWith("エラー", refusal);
        const size_t boxes = platform.MessageBoxes().size();
        EXPECT_FALSE(slots.LoadFromSlot(9, *current));
        EXPECT_TRUE(SameRecord(*current, *before));
        EXPECT_EQ(MessagesWith("エラー", refusal), shown + 1);
        // Only the refusal: never the script opener's own message.
        EXPECT_EQ(platform.MessageBoxes().size(), boxes + 1);
    }
}

TEST_F(SaveSlotsTest, AGoodSlotLoadsWholeHeaderIncluded) {
    // The callers' scripts and the current one may come from scr.dat or a scrambled file.
    fs::remove("scr/sub.txt");
    Write("scr.dat", BuildArchive({{"sub.txt", "#wait 1\n#wait 1\n#end\n"}}));
    std::string scrambled = kBegin;
    for (char& ch : scrambled) ch = static_cast<char>(static_cast<uint8_t>(ch) + kScriptScramble);
    fs::remove("scr/begin.txt");
    Write("scr/begin.scr", scrambled);
    live->callUsed[0] = 1;
    GameState::CopyField(live->callScript[0], "scr/sub.txt");
    live->callLine[0] = 3;  // one line of sub.txt is the last
    live->choicePending = 1;
    live->choiceCount = 6;
    for (int i = 0; i < 6; ++i) GameState::CopyField(live->choiceTarget[i], "scr/sub.txt");
    const int32_t lines[] = {0, 5, 10, 11};  // from the start to one past the last line
    for (int32_t line : lines) {
        SCOPED_TRACE(line);
        live->scriptLine = line;
        CSaveSlots slots;
        slots.SaveToSlot(*live, 0);
        ASSERT_TRUE(slots.WriteSlots());
        CSaveSlots read;
        read.ReadSlots();
        ASSERT_EQ(read.ValidateSlot(0), ESlotProblem::None);
        auto current = std::make_unique<GameState>();
        current->Reset();
        ASSERT_TRUE(read.LoadFromSlot(0, *current));
        EXPECT_TRUE(SameRecord(*current, read.Slot(0)));
        EXPECT_EQ(current->slotUsed, 1);  // copied, meaningless in the live record
        EXPECT_EQ(current->slotNewest, 1);
        EXPECT_EQ(current->scriptLine, line);
    }
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

TEST_F(SaveSlotsTest, LoadingAnEmptySlotDoesNothing) {
    CSaveSlots slots;
    slots.ReadSlots();
    const auto before = std::make_unique<GameState>(*live);
    for (int k : {0, 29, -1, 30}) {
        EXPECT_EQ(slots.ValidateSlot(k), ESlotProblem::Empty);
        EXPECT_FALSE(slots.LoadFromSlot(k, *live));
    }
    EXPECT_TRUE(SameRecord(*live, *before));
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

TEST_F(SaveSlotsTest, AShortFileFillsWholeSlotsAndIsNotOverwrittenByAVisitThatSavesNothing) {
    std::string file;
    {
        CSaveSlots slots;
        slots.SaveToSlot(*live, 0);
        live->vars[1] = 4;
        slots.SaveToSlot(*live, 1);
        live->vars[1] = 5;
        slots.SaveToSlot(*live, 2);
        ASSERT_TRUE(slots.WriteSlots());
        // Two records and the first half of the third survive.
        file = ReadFileBytes(CSaveSlots::kPath).substr(0, 2 * kRecord + kRecord / 2);
        fs::resize_file(CSaveSlots::kPath, file.size());
    }
    CSaveSlots slots;
    slots.ReadSlots();
    EXPECT_TRUE(slots.FileExisted());
    EXPECT_FALSE(slots.FileComplete());
    EXPECT_EQ(slots.Slot(0).slotUsed, 1);
    EXPECT_EQ(slots.Slot(0).vars[1], 3);
    EXPECT_EQ(slots.Slot(1).vars[1], 4);
    // The half record would be half a game: its slot stays empty.
    EXPECT_EQ(slots.Slot(2).slotUsed, 0);
    EXPECT_EQ(slots.Slot(2).vars[1], 1);
    // Leaving without a save keeps the file as it was, so what it still holds can be rescued.
    ASSERT_TRUE(slots.WriteOnClose());
    EXPECT_EQ(ReadFileBytes(CSaveSlots::kPath), file);
    // A save writes all thirty, keeping the slots that were read.
    live->vars[1] = 6;
    ASSERT_TRUE(slots.SaveAndWrite(*live, 20));
    CSaveSlots read;
    read.ReadSlots();
    EXPECT_TRUE(read.FileComplete());
    EXPECT_EQ(read.Slot(0).vars[1], 3);
    EXPECT_EQ(read.Slot(1).vars[1], 4);
    EXPECT_EQ(read.Slot(2).slotUsed, 0);
    EXPECT_EQ(read.Slot(20).vars[1], 6);
    EXPECT_EQ(read.Slot(1).slotNewest, 0);
    EXPECT_EQ(read.Slot(20).slotNewest, 1);
}

TEST_F(SaveSlotsTest, AFileThatCannotBeReadIsReportedAndNeverReplaced) {
    // A folder or a pipe in the file's place, a loop of links: never read (a pipe would wait for
    // ever), reported, and never replaced, neither by a visit that saves nothing nor by a save.
    const std::string unread = "を読み込めませんでした";
    const std::string failure = "セーブデータの書き込みに失敗しました。";
    for (const char* what : {"folder", "pipe", "link loop"}) {
        SCOPED_TRACE(what);
        std::error_code ec;
        fs::remove_all(CSaveSlots::kFolder, ec);
        fs::create_directories(CSaveSlots::kFolder);
        const std::string w = what;
        if (w == "pipe") {
            ASSERT_EQ(::mkfifo(CSaveSlots::kPath, 0644), 0);
        }
        if (w == "folder") fs::create_directories(CSaveSlots::kPath);
        if (w == "link loop") {
            fs::create_symlink("savedata.sav", CSaveSlots::kPath);  // a link to itself
        }
        const size_t boxes = platform.MessageBoxes().size();
        const int failures = MessagesWith("アプリケーションエラー", failure);
        CSaveSlots slots;
        slots.ReadSlots();
        EXPECT_TRUE(slots.FileExisted());
        EXPECT_TRUE(slots.FileUnread());
        EXPECT_FALSE(slots.FileComplete());
        for (int k = 0; k < CSaveSlots::kSlotCount; ++k) EXPECT_EQ(slots.Slot(k).slotUsed, 0);
        ASSERT_EQ(platform.MessageBoxes().size(), boxes + 1);
        EXPECT_NE(platform.MessageBoxes().back().text.find(unread), std::string::npos);
        EXPECT_NE(platform.MessageBoxes().back().text.find(CSaveSlots::kPath), std::string::npos);
        EXPECT_TRUE(slots.WriteOnClose());
        EXPECT_FALSE(slots.SaveAndWrite(*live, 3));
        EXPECT_EQ(MessagesWith("アプリケーションエラー", failure), failures + 1);
        EXPECT_EQ(slots.Slot(3).slotUsed, 0);  // the screen shows what the file holds: nothing known
        EXPECT_TRUE(slots.WriteOnClose());
        const fs::file_status st = fs::symlink_status(CSaveSlots::kPath);
        EXPECT_EQ(st.type(), w == "pipe"     ? fs::file_type::fifo
                             : w == "folder" ? fs::file_type::directory
                                             : fs::file_type::symlink);
    }
}

// A file that cannot be read holds saves: it is reported and never replaced by the thirty slots of
// this visit. A read error (here: a link to a file whose reads fail, /proc/self/mem at offset 0) and a
// file without read permission, which the superuser reads all the same: that case runs in a child that
// has given up the superuser's rights.
TEST_F(SaveSlotsTest, AnUnreadableFileKeepsEverySave) {
    const std::string unread = "を読み込めませんでした";
    auto readAndSave = [&] {
        const size_t boxes = platform.MessageBoxes().size();
        CSaveSlots slots;
        slots.ReadSlots();
        if (!slots.FileUnread() || slots.Slot(0).slotUsed != 0) return 10;
        if (platform.MessageBoxes().size() != boxes + 1 ||
            platform.MessageBoxes().back().text.find(unread) == std::string::npos)
            return 11;
        if (slots.SaveAndWrite(*live, 0)) return 12;
        if (!slots.WriteOnClose()) return 13;
        return platform.MessageBoxes().size() == boxes + 2 ? 0 : 14;  // and the write failure
    };
    fs::create_directories(CSaveSlots::kFolder);
    fs::create_symlink("/proc/self/mem", CSaveSlots::kPath);
    EXPECT_EQ(readAndSave(), 0) << "read error";
    fs::remove(CSaveSlots::kPath);

    {
        CSaveSlots slots;
        slots.ReadSlots();
        for (int k = 0; k < CSaveSlots::kSlotCount; ++k) slots.SaveToSlot(*live, k);
        ASSERT_TRUE(slots.WriteSlots());
    }
    const std::string before = ReadFileBytes(CSaveSlots::kPath);
    // Writable but not readable, in folders open to all: the writer alone would replace it.
    ASSERT_EQ(::chmod(CSaveSlots::kPath, 0222), 0);
    OpenToEveryone(".");
    OpenToEveryone(CSaveSlots::kFolder);
    CChildLimits limits;
    limits.otherUser = true;
    const CChildResult child = RunChild(limits, readAndSave);
    if (!child.ran) GTEST_SKIP() << "no unprivileged user to drop to";
    EXPECT_EQ(child.Describe(), "exit 0") << "no read permission";
    ASSERT_EQ(::chmod(CSaveSlots::kPath, 0644), 0);
    EXPECT_EQ(ReadFileBytes(CSaveSlots::kPath), before);
}

// A failed write leaves the slot as the file holds it: no save is drawn that is not on disk.
TEST_F(SaveSlotsTest, AFailedSaveLeavesTheSlotsAsTheFileHoldsThem) {
    CSaveSlots slots;
    slots.ReadSlots();
    ASSERT_TRUE(slots.SaveAndWrite(*live, 2));
    ASSERT_EQ(::chmod(CSaveSlots::kPath, 0444), 0);  // read-only for the game, whoever runs it
    live->vars[1] = 8;
    EXPECT_FALSE(slots.SaveAndWrite(*live, 4));
    EXPECT_EQ(slots.Slot(4).slotUsed, 0);
    EXPECT_EQ(slots.Slot(4).slotNewest, 0);
    EXPECT_EQ(slots.Slot(2).slotNewest, 1);  // the "new" mark stays where the file has it
    EXPECT_FALSE(slots.Dirty());
    CSaveSlots disk;
    disk.ReadSlots();
    for (int k = 0; k < CSaveSlots::kSlotCount; ++k)
        EXPECT_TRUE(SameRecord(disk.Slot(k), slots.Slot(k))) << k;
    ASSERT_EQ(::chmod(CSaveSlots::kPath, 0644), 0);
}

// With a choice on screen, every option must lead somewhere when picked: a script that opens, or a
// label that the jump's own search finds from the line after the #select line.
TEST_F(SaveSlotsTest, AChoiceWhoseTargetIsGoneIsDamage) {
    Write("scr/pick.txt",
          "#label top\n"       // 0
          "#wait 1\n"          // 1
          "#select\n"          // 2: the save stands before it
          "#label after\n"     // 3
          "#end\n"             // 4
          "#label orphan\n");  // 5: after an #end both ways: the search never reaches it
    const struct {
        const char* name;
        bool toLabel;
        const char* target;
        ESlotProblem want;
    } cases[] = {
        {"label after the select", true, "after", ESlotProblem::None},
        {"label before it (found from the start)", true, "top", ESlotProblem::None},
        {"label past an #end", true, "orphan", ESlotProblem::MissingTarget},
        {"label that is not there", true, "nowhere", ESlotProblem::MissingTarget},
        {"empty label", true, "", ESlotProblem::MissingTarget},
        {"script that exists", false, "scr/sub.txt", ESlotProblem::None},
        {"script that is not there", false, "scr/gone.txt", ESlotProblem::MissingTarget},
        {"empty script", false, "", ESlotProblem::MissingTarget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<GameState>(*live);
        s->slotUsed = 1;
        GameState::CopyField(s->scriptName, "scr/pick.txt");
        s->scriptLine = 2;
        s->windowText[0] = '\0';
        s->choicePending = 1;
        s->choiceToLabel = c.toLabel ? 1 : 0;
        s->choiceCount = 2;
        // The damage is in the second option; the first is sound.
        GameState::CopyField(s->choiceTarget[0], c.toLabel ? "after" : "scr/sub.txt");
        GameState::CopyField(s->choiceTarget[1], c.target);
        EXPECT_EQ(CSaveSlots::ValidateRecord(*s), c.want);
        // The same targets without a choice on screen are never jumped to.
        s->choicePending = 0;
        EXPECT_EQ(CSaveSlots::ValidateRecord(*s), ESlotProblem::None);
    }
    EXPECT_TRUE(platform.MessageBoxes().empty());  // the check opens scripts without the opener's message
}

}  // namespace
