#include "save/QuickSlot.h"

#include <cstring>

#include "base/AtomicFile.h"
#include "resources/PathLookup.h"

bool CQuickSlot::Save(const GameState& live) {
    auto record = std::make_unique<GameState>();
    CSaveSlots::StampRecord(live, *record);
    EnsureFolder(CSaveSlots::kFolder);
    return WriteFileAtomically(kPath, record.get(), CSaveSlots::kRecordSize);
}

ESlotProblem CQuickSlot::Read(GameState& out) {
    if (!IsRegularFile(kPath)) return ESlotProblem::Empty;
    // One byte more than a record is asked for, so that a longer file is seen as what it is.
    auto buffer = std::make_unique<char[]>(CSaveSlots::kRecordSize + 1);
    const long n = ReadFilePrefix(kPath, buffer.get(), CSaveSlots::kRecordSize + 1);
    if (n < 0) return ESlotProblem::Empty;
    if (static_cast<size_t>(n) != CSaveSlots::kRecordSize) return ESlotProblem::UnterminatedText;
    auto record = std::make_unique<GameState>();
    std::memcpy(record.get(), buffer.get(), CSaveSlots::kRecordSize);
    const ESlotProblem problem = CSaveSlots::ValidateRecord(*record);
    if (problem == ESlotProblem::None) std::memcpy(&out, record.get(), CSaveSlots::kRecordSize);
    return problem;
}
