#pragma once
// The quick slot of F5 and F9: one record of the save-slot layout in a file of its own, so that the 30
// slots of "savedata.sav" are never touched by it. Saved and checked by the save screen's rules (the
// date, the scriptLine rule, the atomic write, the check before loading).
#include <memory>

#include "save/SaveSlots.h"

class CQuickSlot {
  public:
    static constexpr const char* kPath = "sav/quick.sav";

    // Stamps the live record and writes it atomically (creating "sav"). False when it could not be
    // written; the old file is then as it was.
    static bool Save(const GameState& live);
    // Reads and checks the record: None, with the record copied into `out`, when it can be loaded; Empty
    // when there is no quick save; another problem when the file is damaged (a file of another length
    // reports UnterminatedText); Unreadable, after saying why, when it exists but cannot be read. `out`
    // is untouched unless the answer is None.
    static ESlotProblem Read(GameState& out);
};
