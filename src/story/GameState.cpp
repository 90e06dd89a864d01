/*
 * Sets up a new game's record and repairs the string fields of a record read from bytes. It also
 * copies strings into fixed fields without splitting a two-byte Shift-JIS character. Reset uses
 * CopyField to set the starting script, and it sets the clock and trust values from which the
 * story scene begins.
 */
#include "story/GameState.h"

#include <cstring>

#include "base/Encoding.h"

void GameState::Reset() {
    // The record is cleared whole, so that a slot written from it never carries bytes of an old game.
    std::memset(this, 0, sizeof *this);
    saveYear = 2003;
    saveMonth = 4;
    saveDay = 16;
    saveHour = 23;
    saveMinute = 59;
    saveSecond = 59;
    CopyField(scriptName, "scr/begin.txt");
    vars[gs::kVarDay] = 1;
    vars[gs::kVarHour] = 8;
    for (int h = 0; h < gs::kHeroineCount; ++h) {
        vars[gs::VarTrustLevel(h)] = 1;
        vars[gs::VarTrustPoints(h)] = 0;
    }
}

namespace {

template <size_t N>
void Terminate(char (&field)[N]) {
    // Only the last byte is written, so a shorter string keeps its contents, while a full
    // unterminated one loses its final byte.
    field[N - 1] = '\0';
}

}  // namespace

void GameState::TerminateStrings() {
    Terminate(scriptName);
    Terminate(reserved);
    for (auto& f : layerFile) Terminate(f);
    for (auto& f : channelFile) Terminate(f);
    for (auto& f : callScript) Terminate(f);
    for (auto& f : choicePicture) Terminate(f);
    for (auto& f : choiceTarget) Terminate(f);
    Terminate(windowName);
    Terminate(windowText);
    for (auto& row : placeBackground)
        for (auto& f : row) Terminate(f);
    for (auto& row : placeFigure)
        for (auto& f : row) Terminate(f);
}

void GameState::CopyField(char* dest, size_t capacity, const char* source) {
    if (capacity == 0) return;
    size_t length = std::strlen(source);
    // A string that fits is copied whole; only one that is too long is scanned character by
    // character.
    if (length >= capacity) {
        // Cut before the character that would not fit whole.
        size_t keep = 0;
        for (size_t i = 0; i < capacity - 1;) {
            const size_t step = IsSjisLead(static_cast<unsigned char>(source[i])) ? 2 : 1;
            // Example: with capacity 4 and source bytes lead, trail, lead, trail, the scan keeps
            // 2, because the second pair would end at 4, past the 3 usable bytes.
            if (i + step > capacity - 1) break;
            i += step;
            keep = i;
        }
        length = keep;
    }
    // memmove keeps the copy correct even if dest and source overlap.
    std::memmove(dest, source, length);
    dest[length] = '\0';
}
