#include "save/SaveSlots.h"

#include <cstring>
#include <filesystem>

#include "base/AtomicFile.h"
#include "base/System.h"
#include "resources/File.h"
#include "resources/PathLookup.h"
#include "story/ScriptBlocks.h"
#include "story/ScriptReader.h"

namespace {

template <size_t N>
bool Terminated(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

template <size_t R, size_t N>
bool AllTerminated(const char (&fields)[R][N]) {
    for (const auto& f : fields)
        if (!Terminated(f)) return false;
    return true;
}

template <size_t N>
bool ZeroOrOne(const uint8_t (&bytes)[N]) {
    for (uint8_t b : bytes)
        if (b > 1) return false;
    return true;
}

bool TextsTerminated(const GameState& s) {
    if (!Terminated(s.scriptName) || !Terminated(s.reserved) || !Terminated(s.windowName) ||
        !Terminated(s.windowText))
        return false;
    if (!AllTerminated(s.layerFile) || !AllTerminated(s.channelFile) || !AllTerminated(s.callScript) ||
        !AllTerminated(s.choicePicture) || !AllTerminated(s.choiceTarget))
        return false;
    for (int r = 0; r < GameState::kPlanRows; ++r)
        if (!AllTerminated(s.placeBackground[r]) || !AllTerminated(s.placeFigure[r])) return false;
    return true;
}

// The lines of a script as the story's reader counts them, or -1 when it cannot be opened. The script
// is looked for as the reader looks for it (plain file, archive, scrambled form), first without the
// reader's message, which would name a file the player never asked for.
int32_t ScriptLineCount(const char* name) {
    if (name[0] == '\0') return -1;
    CFile probe;
    if (!probe.Open(name) && !probe.Open(ScrambledScriptName(name))) return -1;
    probe.Close();
    auto reader = std::make_unique<CScriptReader>();
    if (!reader->Open(name)) return -1;
    auto line = std::make_unique<CScriptLine>();
    while (reader->ReadLine(*line)) {
    }
    return reader->LineCount();
}

// Whether a pick of every option of the pending choice lands somewhere. A script target must open; a
// label must be found by the search the jump itself makes: from the line after the #select line (the
// loaded story stands before it and steps over it), forward to the end or an #end, then once from the
// start.
bool ChoiceTargetsFound(const GameState& s) {
    if (!s.choicePending) return true;
    for (int i = 0; i < s.choiceCount; ++i) {
        const char* target = s.choiceTarget[i];
        if (target[0] == '\0') return false;
        if (!s.choiceToLabel) {
            if (ScriptLineCount(target) < 0) return false;
            continue;
        }
        auto reader = std::make_unique<CScriptReader>();
        if (!reader->Open(s.scriptName)) return false;
        reader->SeekToLine(s.scriptLine);
        auto scratch = std::make_unique<CScriptLine>();
        reader->ReadLine(*scratch);
        int32_t linesRead = 0;
        if (!SearchLabel(*reader, *scratch, target, linesRead)) return false;
    }
    return true;
}

// The commands that leave the story for another scene may stand one line past the script's last
// (#ending resumes after itself).
constexpr int32_t kLinePastEnd = 1;

}  // namespace

CSaveSlots::CSaveSlots() : m_Slots(std::make_unique<GameState[]>(kSlotCount)) {
    for (int k = 0; k < kSlotCount; ++k) m_Slots[k].Reset();
}

void CSaveSlots::ReadSlots() {
    for (int k = 0; k < kSlotCount; ++k) m_Slots[k].Reset();
    m_Dirty = false;
    const CFileReadResult read = ReadFileGuarded(kPath, m_Slots.get(), kFileSize);
    m_FileExisted = read.state != EFileRead::Missing;
    m_FileUnread = read.ExistsUnread();
    if (m_FileUnread) {
        // Whatever a failed read left in the slots is not a game.
        for (int k = 0; k < kSlotCount; ++k) m_Slots[k].Reset();
        ReportUnreadFile("セーブデータ", kPath, read);
    }
    const size_t bytes = read.size;
    const size_t whole = bytes / kRecordSize;
    if (whole < kSlotCount && bytes % kRecordSize != 0) m_Slots[whole].Reset();
    m_FileComplete = bytes == kFileSize;
}

bool CSaveSlots::WriteSlots() {
    EnsureFolder(kFolder);
    // A file that could not be read holds saves this set does not know: writing would lose them.
    if (m_FileUnread || !WriteFileAtomically(kPath, m_Slots.get(), kFileSize)) {
        MessageBoxU8("セーブデータの書き込みに失敗しました。", "アプリケーションエラー");
        return false;
    }
    m_Dirty = false;
    m_FileExisted = true;
    m_FileComplete = true;
    return true;
}

void CSaveSlots::SaveToSlot(const GameState& live, int k) {
    if (!ValidIndex(k)) return;
    for (int i = 0; i < kSlotCount; ++i) m_Slots[i].slotNewest = 0;
    StampRecord(live, m_Slots[k]);
    m_Dirty = true;
}

void CSaveSlots::StampRecord(const GameState& live, GameState& slot) {
    std::memcpy(&slot, &live, kRecordSize);
    CLocalTime now;
    if (GetLocalTime(now)) {
        slot.saveMonth = now.month;
        slot.saveDay = now.day;
        slot.saveHour = now.hour;
        slot.saveMinute = now.minute;
    }
    // Without a message on screen the story stood inside a command; loading runs that line again.
    if (slot.windowText[0] == '\0' && slot.scriptLine > 0) --slot.scriptLine;
    slot.slotUsed = 1;
    slot.slotNewest = 1;
}

bool CSaveSlots::SaveAndWrite(const GameState& live, int k) {
    if (!ValidIndex(k)) return false;
    // What the file holds, to go back to when it cannot be written: the screen shows what is on disk.
    auto before = std::make_unique<GameState>();
    std::memcpy(before.get(), &m_Slots[k], kRecordSize);
    uint8_t newest[kSlotCount];
    for (int i = 0; i < kSlotCount; ++i) newest[i] = m_Slots[i].slotNewest;
    const bool dirty = m_Dirty;
    SaveToSlot(live, k);
    if (WriteSlots()) return true;
    std::memcpy(&m_Slots[k], before.get(), kRecordSize);
    for (int i = 0; i < kSlotCount; ++i) m_Slots[i].slotNewest = newest[i];
    m_Dirty = dirty;
    return false;
}

bool CSaveSlots::WriteOnClose() {
    if (m_Dirty || !m_FileExisted) return WriteSlots();
    return true;
}

ESlotProblem CSaveSlots::ValidateSlot(int k) const {
    if (!ValidIndex(k)) return ESlotProblem::Empty;
    return ValidateRecord(m_Slots[k]);
}

ESlotProblem CSaveSlots::ValidateRecord(const GameState& s) {
    if (s.slotUsed == 0) return ESlotProblem::Empty;
    if (s.slotUsed != 1) return ESlotProblem::BadFlagByte;
    if (!TextsTerminated(s)) return ESlotProblem::UnterminatedText;
    if (!ZeroOrOne(s.layerShown) || !ZeroOrOne(s.layerAlpha) || !ZeroOrOne(s.channelLooping) ||
        !ZeroOrOne(s.callUsed) || s.choicePending > 1 || s.choiceToLabel > 1)
        return ESlotProblem::BadFlagByte;
    // #call takes the lowest free entry and #end frees the highest used one, so the entries in use are
    // always entries 0 to depth - 1.
    int depth = 0;
    while (depth < GameState::kCallDepth && s.callUsed[depth]) ++depth;
    for (int i = depth; i < GameState::kCallDepth; ++i)
        if (s.callUsed[i]) return ESlotProblem::BadCallStack;
    if (s.choiceCount < 0 || s.choiceCount > GameState::kChoiceCount) return ESlotProblem::BadChoice;
    for (int b = 0; b < GameState::kLayerCount; ++b)
        if (s.layerShown[b] && s.layerFile[b][0] == '\0') return ESlotProblem::BadLayer;
    // The story records the sounds of channels 1-10 only.
    for (int ch = 0; ch < GameState::kChannelCount; ++ch)
        if (s.channelLooping[ch] && (ch < 1 || ch > 10)) return ESlotProblem::BadChannel;
    // Last, the scripts, which are read from the data.
    const int32_t lines = ScriptLineCount(s.scriptName);
    if (lines < 0) return ESlotProblem::MissingScript;
    if (s.scriptLine < 0 || s.scriptLine > lines + kLinePastEnd) return ESlotProblem::BadLine;
    for (int i = 0; i < depth; ++i) {
        const int32_t callerLines = ScriptLineCount(s.callScript[i]);
        if (callerLines < 0) return ESlotProblem::MissingScript;
        if (s.callLine[i] < 0 || s.callLine[i] > callerLines) return ESlotProblem::BadLine;
    }
    if (!ChoiceTargetsFound(s)) return ESlotProblem::MissingTarget;
    return ESlotProblem::None;
}

bool CSaveSlots::LoadFromSlot(int k, GameState& live) const {
    const ESlotProblem problem = ValidateSlot(k);
    if (problem == ESlotProblem::Empty) return false;
    if (problem != ESlotProblem::None) {
        MessageBoxU8("セーブデータが壊れているため、ロードできません。", "エラー", EMsgBoxButtons::Ok,
                     EMsgBoxIcon::None, true);
        return false;
    }
    std::memcpy(&live, &m_Slots[k], kRecordSize);
    return true;
}
