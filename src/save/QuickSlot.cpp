/*
 * Saves and reads the single quick-save record: Save stamps the live record with CSaveSlots' rules
 * and writes it atomically; Read fills a heap copy, validates it, and copies it out only when it
 * passes.
 */
#include "save/QuickSlot.h"

#include <cstring>

#include "base/AtomicFile.h"

bool CQuickSlot::Save(const GameState& live) {
    auto record = std::make_unique<GameState>();
    CSaveSlots::StampRecord(live, *record);
    EnsureFolder(CSaveSlots::kFolder);
    return WriteFileAtomically(kPath, record.get(), CSaveSlots::kRecordSize);
}

ESlotProblem CQuickSlot::Read(GameState& out) {
    auto record = std::make_unique<GameState>();
    const CFileReadResult read = ReadFileGuarded(kPath, record.get(), CSaveSlots::kRecordSize);
    if (read.state == EFileRead::Missing) return ESlotProblem::Empty;
    if (read.ExistsUnread()) {
        ReportUnreadFile("クイックセーブ", kPath, read);
        return ESlotProblem::Unreadable;
    }
    // A file not exactly one record long is refused as UnterminatedText, before any validation.
    if (read.size != CSaveSlots::kRecordSize || read.longer) return ESlotProblem::UnterminatedText;
    const ESlotProblem problem = CSaveSlots::ValidateRecord(*record);
    if (problem == ESlotProblem::None) std::memcpy(&out, record.get(), CSaveSlots::kRecordSize);
    return problem;
}
