#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/Encoding.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBoxView.h"
#include "platform/PixelConvert.h"
#include "platform/Png.h"
#include "platform/audio/Audio.h"
#include "platform/fonts/Fonts.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlModalBox.h"
#include "platform/sdl/SdlSignals.h"
#include "platform/sdl/SdlWindow.h"

// ---- clock

uint32_t CSdlClock::Milliseconds() {
    return SDL_GetTicks();
}

bool CSdlClock::LocalTime(CLocalTime& out) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return false;
    out = CLocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
    return true;
}

void CSdlClock::Wait(uint32_t ms) {
    uint32_t start = SDL_GetTicks();
    while (SDL_GetTicks() - start < ms) SDL_Delay(1);
}

// ---- display

int CSdlDisplay::DesktopBitsPerPixel() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
    int bytes = SDL_BYTESPERPIXEL(mode.format);
    // The screen reports bits per pixel as stored: a four-byte format is 32 bits, as GDI says.
    if (bytes >= 4) return 32;
    if (bytes == 3) return 24;
    if (bytes == 2) return 16;
    return SDL_BITSPERPIXEL(mode.format);
}

int CSdlDisplay::DesktopFormatDepth() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && SDL_BITSPERPIXEL(mode.format) == 15) return 15;
    int bpp = DesktopBitsPerPixel();
    return bpp < 16 ? 16 : bpp;
}

bool CSdlDisplay::CreateDevice(bool) {
    return m_Window.Handle() != nullptr;
}

bool CSdlDisplay::SetMode(int mode) {
    // Full screen shows the game area scaled to the display; the depth of the mode is the format of the
    // game's surfaces, and the presenter converts it for the screen.
    if (mode != 0 && mode != 16 && mode != 24 && mode != 32) return false;
    m_Mode = mode;
    return true;
}

bool CSdlDisplay::Present(const uint8_t* pixels, int pitch, int depth, int x, int y, int w, int h) {
    // The game presents every frame; only the rows that changed since the last present are converted,
    // and the window is painted only when one did. The rows are compared in the game's own format.
    x = std::clamp(x, 0, 800);
    y = std::clamp(y, 0, 600);
    w = std::clamp(w, 0, 800 - x);
    h = std::clamp(h, 0, 600 - y);
    if (!pixels || w == 0 || h == 0) return true;
    const int bpp = depth == 32 ? 4 : depth == 24 ? 3 : 2;
    if (depth != m_SourceDepth) {
        std::fill(m_Source.begin(), m_Source.end(), 0);
        m_SourceDepth = depth;
        m_SourceValid = false;
    }
    int first = 600, last = -1;
    for (int row = y; row < y + h; ++row) {
        const uint8_t* src = pixels + static_cast<size_t>(row) * pitch + static_cast<size_t>(x) * bpp;
        uint8_t* kept = &m_Source[static_cast<size_t>(row) * kSourcePitch + static_cast<size_t>(x) * bpp];
        const size_t bytes = static_cast<size_t>(w) * bpp;
        if (m_SourceValid && std::memcmp(src, kept, bytes) == 0) continue;
        std::memcpy(kept, src, bytes);
        ConvertToRgb32(pixels, pitch, depth, x, row, w, 1, m_Window.Frame(), 800, 600);
        first = std::min(first, row);
        last = row;
    }
    // A part presented alone leaves the rest of the kept rows as they were, which stay right.
    m_SourceValid = m_SourceValid || (x == 0 && y == 0 && w == 800 && h == 600);
    if (last >= 0) m_Window.FrameChanged(first, last);
    return true;
}

bool CSdlDisplay::SavePresentedPicture(const std::string& path) {
    return WritePngRgb32(path, m_Window.Frame(), 800, 600);
}

// ---- platform

bool IsInvisibleVideoDriver(const char* name) {
    for (const char* invisible : {"offscreen", "dummy", "evdev"})
        if (SDL_strcasecmp(name, invisible) == 0) return true;
    return false;
}

CSdlPlatform::CSdlPlatform() = default;

CSdlPlatform::~CSdlPlatform() {
    m_Audio.reset();
    m_Display.reset();
    m_Window.reset();
    m_Fonts.reset();
    if (m_LockFd >= 0) ReleaseInstanceLock(m_LockFd);
    if (m_Started) SDL_Quit();
}

bool CSdlPlatform::Init() {
    InstallTerminateHandlers();
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tovel: cannot start the video system: %s\n", SDL_GetError());
        std::fprintf(stderr, "tovel: the game needs a graphical session (X11 or Wayland)\n");
        return false;
    }
    m_Started = true;
    // Game controllers are welcome but not needed: without the subsystem the pad stays unused.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Without a display SDL falls back to drivers that show nothing; the game would run unseen and hold
    // the single-instance lock.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || IsInvisibleVideoDriver(driver)) {
        std::fprintf(stderr,
                     "tovel: no display to show the game on (video driver \"%s\"); start it in a graphical "
                     "session (X11 or Wayland, with DISPLAY or WAYLAND_DISPLAY set)\n",
                     driver ? driver : "none");
        return false;
    }
    m_Random.Seed(SDL_GetTicks() ^ static_cast<uint32_t>(SDL_GetPerformanceCounter()));
    m_Fonts = std::make_unique<CFontEngine>();
    m_Window = std::make_unique<CSdlWindow>(m_Fonts.get());
    m_Display = std::make_unique<CSdlDisplay>(*m_Window);
    m_Audio = CreateSdlAudio();
    return true;
}

CPlatformWindow& CSdlPlatform::Window() {
    return *m_Window;
}

CPlatformFonts& CSdlPlatform::Fonts() {
    return *m_Fonts;
}

EMsgBoxResult CSdlPlatform::MessageBox(const std::string& textSjis, const std::string& captionSjis,
                                       EMsgBoxButtons buttons, EMsgBoxIcon icon, bool) {
    CMessageBoxView view(m_Fonts.get(), textSjis, captionSjis, buttons, icon);
    // Before the game's window exists (start-up errors) the box gets a small window of its own, and the
    // message goes to standard error as well, where it stays when no window can be made.
    if (!m_Window || !m_Window->Handle())
        std::fprintf(stderr, "%s: %s\n", SjisToUtf8(captionSjis).c_str(), SjisToUtf8(textSjis).c_str());
    if (!m_Window) return RunSdlStandaloneBox(view);
    return m_Window->RunBox(view);
}

void CSdlPlatform::Terminate(int exitCode) {
    std::fflush(stderr);
    std::_Exit(exitCode & 0xFF);
}

bool CSdlPlatform::SetClipboardText(const std::string& utf8) {
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

bool CSdlPlatform::AcquireInstanceLock(const std::string& name) {
    if (m_LockFd >= 0) return true;
    bool other = false;
    m_LockFd = AcquireInstanceLockFile("", name, &other);
    // A lock file that cannot be made for another reason does not stop the game.
    return m_LockFd >= 0 || !other;
}
