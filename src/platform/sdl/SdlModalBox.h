#pragma once
// Runs a drawn message box (CMessageBoxView) modally on an SDL window: the box lies centred over the
// given area, takes the keyboard and the pointer, and the window keeps being redrawn under it (exposes,
// resizes) while the game's frames wait, as under a modal box of the game's system. A window closed
// while the box is open, or a terminating signal, closes the box with its close answer.
#include <SDL.h>

#include <functional>

#include "platform/MessageBoxView.h"

struct CSdlModalHost {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Draws what lies under the box, without presenting; may be empty.
    std::function<void()> paintBackground;
    // The area the box is centred on, in renderer pixels; the whole output when empty.
    std::function<SDL_Rect()> area;
    // Events the box does not use and the window may want afterwards (keys released meanwhile).
    std::function<void(const SDL_Event&)> passOn;
};

EMsgBoxResult RunSdlModalBox(const CSdlModalHost& host, CMessageBoxView& view);

// A box before the game's window exists: a small window of its own, titled with the caption. Without
// any display the box cannot be shown and answers as a closed box does.
EMsgBoxResult RunSdlStandaloneBox(CMessageBoxView& view);
