#include "DesktopBox.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {
// The drivers that never show a box; SDL would otherwise still try X11 when DISPLAY is set.
bool DriverHasNoBoxes() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}
}  // namespace

bool ShowDesktopBox(const std::string& caption, const std::string& text) {
    // SDL shows this box before (and without) SDL_Init; it returns once the box is closed.
    return !DriverHasNoBoxes() &&
           SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) == 0;
}
