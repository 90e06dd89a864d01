#include "DesktopBox.h"

#include <SDL.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

namespace {
// The drivers that never show a box; SDL would otherwise still try X11 when DISPLAY is set.
bool DriverHasNoBoxes() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// Whether the locale that setlocale(LC_ALL, "") takes from the environment (as SDL's box does) is
// installed and encodes UTF-8.
bool EnvironmentLocaleIsUtf8() {
    const locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return false;
    const char* codeset = ::nl_langinfo_l(CODESET, loc);
    const bool utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
    ::freelocale(loc);
    return utf8;
}
}  // namespace

bool EnsureUtf8Locale() {
    if (EnvironmentLocaleIsUtf8()) return true;
    const locale_t loc = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return false;
    ::freelocale(loc);
    // SDL's box reads the locale from the environment.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    return EnvironmentLocaleIsUtf8();
}

bool ShowDesktopBox(const std::string& caption, const std::string& text) {
    // SDL shows this box before (and without) SDL_Init; it returns once the box is closed.
    return !DriverHasNoBoxes() &&
           SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) == 0;
}
