#pragma once
// The 30 save slots, all kept in "sav/savedata.sav": 30 records of 312580 bytes, each a byte copy of
// GameState whose first 28 bytes serve as the slot header (slotUsed, slotNewest, the date of the save).
// No file header, no checksum. Each save and load screen holds its own set, read when the screen is
// made.
//
// Saves are never lost: a save is written at once rather than when the screen closes (so a crash
// cannot lose it), every write goes through a temporary file renamed over the old one, a file that
// could not be read whole is not overwritten by a visit that saves nothing, and a slot is checked
// before it is loaded (the file has no version or checksum).
#include <cstddef>
#include <memory>
#include <string>

#include "story/GameState.h"

// Why a slot cannot be loaded.
enum class ESlotProblem {
    None,
    Empty,             // slotUsed is 0: there is no game in the slot (any value but 0 or 1 is damage)
    UnterminatedText,  // a text field does not end within its field
    BadFlagByte,       // a byte that holds 0 or 1 holds something else
    BadCallStack,      // the return stack's entries are not one unbroken run from the first
    BadChoice,         // the choice count lies outside 0-6
    BadLayer,          // a layer shown without a picture
    BadChannel,        // a sound recorded on a channel that never records one
    MissingScript,     // the current script or a caller's script cannot be opened
    BadLine,           // a line position outside its script
    MissingTarget,     // an option of the pending choice names a script or label that is not there
    Unreadable,        // the file exists but could not be read (the reason has been shown)
};

class CSaveSlots {
  public:
    static constexpr int kSlotCount = 30;
    static constexpr size_t kRecordSize = sizeof(GameState);
    static constexpr size_t kFileSize = kRecordSize * kSlotCount;
    static constexpr const char* kFolder = "sav";
    static constexpr const char* kPath = "sav/savedata.sav";

    // Every slot holds the values of a new game (so slotUsed 0); nothing is read yet.
    CSaveSlots();
    CSaveSlots(const CSaveSlots&) = delete;
    CSaveSlots& operator=(const CSaveSlots&) = delete;

    // Every slot is set to the values of a new game, then the file's whole records are read into the
    // slots in order. A missing file leaves every slot empty; a short one fills the slots its whole
    // records cover (a record cut short stays empty: half of it would be a damaged game). A file that
    // exists but cannot be read whole leaves every slot empty, says so ("セーブデータ（sav/savedata.sav）
    // を読み込めませんでした。" with the reason) and is never written over (see WriteSlots).
    void ReadSlots();
    // Creates "sav" when missing and writes the 30 records atomically; refused when the file could not
    // be read. On failure shows
    // "セーブデータの書き込みに失敗しました。" (caption "アプリケーションエラー"), leaves the old file as it
    // was, and answers false.
    bool WriteSlots();

    // The save screen's click on slot k: copies the live record into the slot, stamps the local date
    // (month 1-12, day, hour, minute; left as copied when the platform has no date), steps scriptLine
    // back by one when no message is on screen (loading then runs the interrupted command again), and
    // makes slot k the one newest slot. Nothing is written: see SaveAndWrite.
    void SaveToSlot(const GameState& live, int k);
    // What SaveToSlot puts into a slot, apart from which slot is the newest: the live record with the
    // date of the save and the scriptLine rule, marked used and newest.
    static void StampRecord(const GameState& live, GameState& record);
    // SaveToSlot, then WriteSlots at once, so that the save survives a crash before the screen closes.
    // Answers whether the file was written; when it was not (the failure's message is shown), the
    // slots are put back as they were, so that they show what the file holds.
    bool SaveAndWrite(const GameState& live, int k);
    // What the save screen calls when it closes: writes when a save of this visit is not in the file
    // yet, or when there is no file at all (a fresh installation gets its 30 empty slots). A file that
    // could not be read whole is not replaced by a visit that saved nothing. Answers false only when a
    // write was needed and failed.
    bool WriteOnClose();

    // Checks slot k for a game that can be loaded (see ESlotProblem). The scripts it names must open,
    // and every option of a pending choice must lead somewhere.
    ESlotProblem ValidateSlot(int k) const;
    static ESlotProblem ValidateRecord(const GameState& record);
    // The load screen's choice of slot k: when the slot passes ValidateSlot, copies all of it (header
    // included) over the live record and answers true. An empty slot does nothing; a damaged one shows
    // "セーブデータが壊れているため、ロードできません。" (caption "エラー"); either way the live record
    // is untouched and the answer is false.
    bool LoadFromSlot(int k, GameState& live) const;

    const GameState& Slot(int k) const { return m_Slots[k]; }
    GameState& Slot(int k) { return m_Slots[k]; }
    static bool ValidIndex(int k) { return k >= 0 && k < kSlotCount; }
    // A save was made that is not in the file yet.
    bool Dirty() const { return m_Dirty; }
    // The file existed when the slots were read (whatever it held).
    bool FileExisted() const { return m_FileExisted; }
    // The file held all 30 records.
    bool FileComplete() const { return m_FileComplete; }
    // The file exists but could not be read (no permission, a read error, not a regular file): it is
    // never written over.
    bool FileUnread() const { return m_FileUnread; }

  private:
    std::unique_ptr<GameState[]> m_Slots;
    bool m_Dirty = false;
    bool m_FileExisted = false;
    bool m_FileComplete = false;
    bool m_FileUnread = false;
};
