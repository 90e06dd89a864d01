// A save slot and its check before loading: patches over a sound slot (one standing before a choice of
// a script in the fuzz folder) reach every check, the scripts and the label search included. A slot
// the check passes must load into the live record unchanged, and its texts must end in their fields.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzPlatform.h"
#include "save/SaveSlots.h"

namespace {

const char kScript[] =
    "#label top\n#wait 1\n#select\n#label after\n#end\n#label orphan\n#call scr/b.txt\n#end\n";

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    static CFuzzPlatform platform;
    EnterFuzzFolder();
    std::filesystem::create_directories("scr");
    std::ofstream("scr/a.txt", std::ios::binary) << kScript;
    std::ofstream("scr/b.txt", std::ios::binary) << "#wait 1\n#end\n";
}

void SoundSlot(GameState& s) {
    s.Reset();
    s.slotUsed = 1;
    GameState::CopyField(s.scriptName, "scr/a.txt");
    s.scriptLine = 2;
    s.choicePending = 1;
    s.choiceToLabel = 1;
    s.choiceCount = 2;
    GameState::CopyField(s.choiceTarget[0], "after");
    GameState::CopyField(s.choiceTarget[1], "top");
    s.callUsed[0] = 1;
    GameState::CopyField(s.callScript[0], "scr/b.txt");
    s.callLine[0] = 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    auto slot = std::make_unique<GameState>();
    SoundSlot(*slot);
    // Patches: a 3-byte offset into the record, a length byte, then that many bytes.
    uint8_t* record = reinterpret_cast<uint8_t*>(slot.get());
    while (size >= 4) {
        const size_t offset = (data[0] | data[1] << 8 | data[2] << 16) % CSaveSlots::kRecordSize;
        size_t length = data[3];
        data += 4;
        size -= 4;
        length = std::min({length, size, CSaveSlots::kRecordSize - offset});
        std::memcpy(record + offset, data, length);
        data += length;
        size -= length;
    }
    try {
        const ESlotProblem problem = CSaveSlots::ValidateRecord(*slot);
        if (problem == ESlotProblem::None) {
            if (slot->slotUsed != 1 || !std::memchr(slot->scriptName, 0, sizeof slot->scriptName) ||
                slot->choiceCount < 0 || slot->choiceCount > GameState::kChoiceCount)
                __builtin_trap();
            CSaveSlots slots;
            std::memcpy(&slots.Slot(0), slot.get(), CSaveSlots::kRecordSize);
            auto live = std::make_unique<GameState>();
            live->Reset();
            if (!slots.LoadFromSlot(0, *live) ||
                std::memcmp(live.get(), slot.get(), CSaveSlots::kRecordSize) != 0)
                __builtin_trap();
        }
    } catch (const CFatalStop&) {
        __builtin_trap();  // the check itself must never end the game
    }
    return 0;
}
