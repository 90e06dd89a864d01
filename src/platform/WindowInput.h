#pragma once
// Decisions a window backend takes on raw input before the game sees it, kept free of any toolkit so
// that they can be tested without a display.
#include <cstdint>

// Whether the automatic repeat of a held key reaches the game as one more key press. The keys the game
// reads act once per press (Enter toggles the text window, Space advances one message, Ctrl starts
// skipping, F4 ends the game, Escape closes); their repeats are dropped, other keys repeat as usual.
bool KeyRepeatReachesGame(uint32_t virtualKey);

// Where the menu bar lies in the window, in window pixels.
struct CMenuBarArea {
    bool shown = false;
    int width = 0;  // the bar spans the window's width from its left edge
    int height = 0;
    bool popupOpen = false;
    int popupX = 0, popupY = 0, popupW = 0, popupH = 0;
};

// Whether the pointer at (x, y) belongs to the menu bar rather than the game: over the bar's strip, or
// over its open popup, while the bar is shown. In full screen the bar lies over the picture; motion and
// clicks there are the bar's, so the game neither hides it nor takes a click meant for it.
bool MenuBarOwnsPointer(const CMenuBarArea& area, int x, int y);
