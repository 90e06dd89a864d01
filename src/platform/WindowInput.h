#pragma once
// Decisions a window backend takes on raw input before the game sees it, kept free of any toolkit so
// that they can be tested without a display.
#include <cstdint>

// Whether the automatic repeat of a held key reaches the game as one more key press. The keys the game
// reads act once per press (Enter toggles the text window, Space advances one message, Ctrl starts
// skipping, F4 ends the game, Escape closes), and so do the engine's F5, F9, F11 and F12; their
// repeats are dropped, other keys repeat as usual.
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

// The whole-pixel blow-up of sharp scaling for a game picture shown w x h pixels large: the smallest
// factor that reaches the size (the linear step then only shrinks, so every edge blends over at most
// one pixel), 1 when the picture is not enlarged. An integer scale is its own factor and needs no
// linear step.
int SharpPrescale(int w, int h);
// Whether w x h is the 800 x 600 picture at a whole-number scale (nearest neighbour is then exact).
bool IntegerScale(int w, int h);
