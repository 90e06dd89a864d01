#pragma once
// The updater's one use of the system: a message box on the desktop without a window of its own. It is
// compiled into tovel_update alone, which links nothing else of the platform layer or the game.
#include <string>

// Shows the box (UTF-8 texts, drawn in the process's locale) and returns once it is closed; false when no
// box could be shown (no display, or SDL_VIDEODRIVER names a driver without boxes: dummy, offscreen).
bool ShowDesktopBox(const std::string& caption, const std::string& text);

// Makes sure the box draws in a UTF-8 locale: when the one the environment names is not (LANG unset, or a
// locale that is not installed), LC_ALL is set to C.UTF-8 where that is installed. Answers whether a
// UTF-8 locale is now in force for the box.
bool EnsureUtf8Locale();
