#pragma once
// The updater's one use of the system: a message box on the desktop without a window of its own. It is
// compiled into tovel_update alone, which links nothing else of the platform layer or the game.
#include <string>

// Shows the box (UTF-8 texts) and returns once it is closed; false when no box could be shown (no display,
// or SDL_VIDEODRIVER names a driver without boxes: dummy, offscreen).
bool ShowDesktopBox(const std::string& caption, const std::string& text);
