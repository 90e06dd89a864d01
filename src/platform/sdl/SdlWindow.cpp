/*
 * Runs the game's window on SDL the way a Win32 message loop would, turning SDL events into
 * Windows-style messages. PeekMessage serves a terminating signal first, then the queue of posted
 * messages, then SDL events. The game writes an 800×600 frame and marks the changed rows with
 * FrameChanged. Render uploads only those rows and draws the picture letterboxed to 4:3 by
 * GameRect, scaled by the renderer or, with SDL's software renderer, on the processor through
 * m_Scaler. A menu bar with one popup is drawn over the picture and hit-tested in the same output
 * pixels, and the gamepad is fed through m_PadMap into mouse and key messages. Create must run
 * first; EndFrame, called once per frame, ticks the pad and repaints only when something is marked
 * dirty.
 */
#include "platform/sdl/SdlWindow.h"

#include <algorithm>

#include "base/Encoding.h"
#include "platform/MessageBoxView.h"
#include "platform/fonts/Fonts.h"
#include "platform/sdl/SdlModalBox.h"
#include "platform/sdl/SdlSignals.h"

namespace {

// The menu bar: the popup "ファイル" with two commands, then five commands on the bar itself.
struct MenuText {
    // Command id queued when the item is clicked; 0 marks the popup's title, which only opens and
    // closes the popup and is always drawn enabled.
    uint32_t id;
    const char* utf8;
    // True for entries stacked in the dropdown under the bar rather than laid along the bar.
    bool inPopup;
};
// Order matters: LayoutMenu lays bar entries left to right and popup entries top to bottom in this
// order, and ids 40001–40007 index m_Enabled as id − 40001.
const MenuText kMenu[] = {
    {0, "ファイル", false},     {40001, "タイトルに戻る", true},  {40002, "ゲーム終了", true},
    {40003, "セーブ", false},   {40004, "ロード", false},         {40005, "次の選択肢まで進む", false},
    {40006, "環境設定", false}, {40007, "バージョン情報", false},
};

constexpr SDL_Color kBarColour = {240, 240, 240, 255};
constexpr SDL_Color kTextColour = {0, 0, 0, 255};
constexpr SDL_Color kGrayColour = {160, 160, 160, 255};
// Bar items get this padding on each side of their text, popup items twice as much (see LayoutMenu
// and PaintScene).
constexpr int kItemPad = 8;
constexpr int kPopupItemHeight = 22;

// Windows virtual-key codes for SDL keys (0 when the game has no use for the key).
uint32_t VirtualKey(SDL_Keycode k) {
    // SDL letter keycodes are lowercase ASCII, so the offset gives the uppercase code: SDLK_c
    // becomes 'C' (67). Digits keep their ASCII codes.
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    // F1–F12 map to 112–123 in order, so F10 is 112 + 9 = 121, the value Translate checks for a
    // system key.
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_SPACE:
            return 32;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_HOME:
            return 36;
        case SDLK_END:
            return 35;
        case SDLK_DELETE:
            return 46;
        default:
            // Unmapped keys give 0, which both Translate and RunBox's pass-on drop.
            return 0;
    }
}

// The renderer draws through a GL whose rasterizer runs on the processor (Mesa's llvmpipe, softpipe,
// the classic software rasterizer).
bool RasterizesOnProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Any renderer not named opengl, opengles2 or opengles answers false without touching GL.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name != "opengl" && name != "opengles2" && name != "opengles") return false;
    using GetString = const unsigned char* (*)(unsigned);
    // glGetString is looked up through SDL instead of being linked, and it needs the GL renderer's
    // context to be current, which holds right after SDL_CreateRenderer in Create.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* text = getString(kGlRenderer);
    if (!text) return false;
    const std::string gl = reinterpret_cast<const char*>(text);
    // A substring match, so a renderer string that merely contains one of these names, with
    // version text around it, still counts.
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}
}  // namespace

CSdlWindow::CSdlWindow(CPlatformFonts* fonts) : m_Fonts(fonts) {
    // Labels are stored in Shift-JIS, the form passed to the font's Measure and Render; rects stay
    // empty until LayoutMenu runs at the end of Create.
    for (const auto& m : kMenu) m_Items.push_back({m.id, Utf8ToSjis(m.utf8), m.inPopup, {}});
}

CSdlWindow::~CSdlWindow() {
    if (m_Pad) SDL_GameControllerClose(m_Pad);
    // Every texture is destroyed before SDL_DestroyRenderer, which frees the textures it owns and
    // would leave these pointers dangling; the renderer in turn goes before its window.
    for (auto& [key, label] : m_Labels)
        if (label.texture) SDL_DestroyTexture(label.texture);
    if (m_SharpTexture) SDL_DestroyTexture(m_SharpTexture);
    if (m_ScaledTexture) SDL_DestroyTexture(m_ScaledTexture);
    if (m_Texture) SDL_DestroyTexture(m_Texture);
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Window) SDL_DestroyWindow(m_Window);
    if (m_Arrow) SDL_FreeCursor(m_Arrow);
    if (m_Hand) SDL_FreeCursor(m_Hand);
}

void CSdlWindow::Create(const std::string& titleSjis) {
    // The UTF-8 title is kept in m_Title so SetNotice can append to it later.
    std::string title = SjisToUtf8(titleSjis);
    m_Title = title;
    // The window starts at 800×600 for the game plus kMenuHeight for the bar strip, so the picture
    // is drawn 1:1 below the bar.
    m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800,
                                600 + kMenuHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!m_Window) return;
    // The smallest window is half the game size, still with the full bar height on top.
    SDL_SetWindowMinimumSize(m_Window, 400, 300 + kMenuHeight);
    m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED);
    // A GL that rasterizes on the processor (a machine without a graphics driver, a virtual display)
    // costs far more per picture than SDL's own software renderer writing straight to the window:
    // that one is taken instead, unless the user chose a renderer.
    const bool swap = m_Renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && RasterizesOnProcessor(m_Renderer);
    if (swap) {
        SDL_DestroyRenderer(m_Renderer);
        m_Renderer = nullptr;
    }
    if (!m_Renderer) {
        // The window's own pixels, not a GL texture standing in for them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
    }
    // Should the software renderer fail where GL worked, GL it is.
    if (!m_Renderer && swap) m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED);
    // m_ScaleOnProcessor sends any picture not exactly 800×600 through DrawScaled, which scales on
    // the processor instead of in SDL_RenderCopy.
    if (m_Renderer) {
        SDL_RendererInfo info;
        m_ScaleOnProcessor =
            SDL_GetRendererInfo(m_Renderer, &info) == 0 && info.name && std::string(info.name) == "software";
        // The hint is read when a texture is created, so it must come before m_Texture; DrawGame
        // still sets each texture's scale mode explicitly.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // The texture keeps the frame's fixed 800×600 ARGB size; only the rectangle it is drawn
        // into follows the window.
        m_Texture =
            SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 800, 600);
        // Marks rows 0–599 stale, so the first paint uploads the whole frame.
        FrameChanged(0, 599);
    }
    m_Arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    m_Hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    // A null m_MenuFont is allowed: LayoutMenu then estimates widths and Label makes no textures,
    // so the bar shows no text.
    if (m_Fonts) {
        CFontRequest req;
        req.faceSjis = Utf8ToSjis("ＭＳ ゴシック");
        req.height = 14;
        req.weight = 400;
        m_MenuFont = m_Fonts->CreateFont(req);
    }
    // Runs after the font is made because item widths come from it.
    LayoutMenu();
}

void CSdlWindow::SetFullScreenStyle(bool fullScreen) {
    // The mode is stored even with no window, since GameRect reads it to decide whether the bar
    // gets its own strip.
    m_FullScreen = fullScreen;
    if (!m_Window) return;
    // Full screen takes the desktop's mode, so the output size changes and GameRect recomputes the
    // letterbox; leaving it restores the 800×600-plus-bar size, centred.
    SDL_SetWindowFullscreen(m_Window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) {
        SDL_SetWindowSize(m_Window, 800, 600 + kMenuHeight);
        SDL_SetWindowPosition(m_Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    m_Dirty = true;
}

void CSdlWindow::AttachMenu(bool attached) {
    // Either way any open popup is closed and both the bar and the picture are marked for repaint.
    m_MenuAttached = attached;
    m_PopupOpen = false;
    m_MenuDirty = true;
    m_Dirty = true;
}

void CSdlWindow::SetMenuItemEnabled(uint32_t commandId, bool enabled) {
    // Only ids 40001–40007 are stored, at index id − 40001; other ids are ignored.
    if (commandId >= 40001 && commandId <= 40007) m_Enabled[commandId - 40001] = enabled;
}

void CSdlWindow::ClientOrigin(int& x, int& y) const {
    x = 0;
    y = 0;
    if (m_Window) SDL_GetWindowPosition(m_Window, &x, &y);
    // The picture's offset inside the output is added to the window's screen position, so the
    // origin is the top-left of the game picture, not of the window.
    SDL_Rect g = GameRect();
    x += g.x;
    y += g.y;
}

int CSdlWindow::MenuTop() const {
    return 0;
}

SDL_Rect CSdlWindow::GameRect() const {
    int w = 800, h = 600 + kMenuHeight;
    if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &w, &h);
    // Windowed, the menu bar takes its strip above the game area; in full screen it lies over it.
    int top = m_FullScreen ? 0 : kMenuHeight;
    // max(1, …) keeps the height positive even when the output is no taller than the bar.
    int availH = std::max(1, h - top);
    // Fits 4:3 by width first, then by height if that is too tall. For example, full screen at
    // 1920×1080 gives gh = 1440 > 1080, so gh = 1080, gw = 1440, x = 240, y = 0; windowed at
    // 800×(600 + kMenuHeight) gives 800×600 at y = kMenuHeight.
    int gw = w, gh = w * 3 / 4;
    if (gh > availH) {
        gh = availH;
        gw = availH * 4 / 3;
    }
    return {(w - gw) / 2, top + (availH - gh) / 2, gw, gh};
}

bool CSdlWindow::ToGame(int wx, int wy, int& gx, int& gy) const {
    SDL_Rect g = GameRect();
    if (g.w <= 0 || g.h <= 0) return false;
    // Mouse coordinates come in window points; the renderer may work in more pixels (high density).
    int ww = 1, wh = 1, ow = 1, oh = 1;
    if (m_Window) SDL_GetWindowSize(m_Window, &ww, &wh);
    if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &ow, &oh);
    // For example, on a display with twice the density, a window 800 points wide has a 1600-pixel
    // output, so wx 100 becomes px 200 before the hit test.
    int px = wx * ow / std::max(1, ww), py = wy * oh / std::max(1, wh);
    if (px < g.x || py < g.y || px >= g.x + g.w || py >= g.y + g.h) return false;
    // The right and bottom edges are excluded above, so gx stays within 0–799 and gy within 0–599.
    gx = (px - g.x) * 800 / g.w;
    gy = (py - g.y) * 600 / g.h;
    return true;
}

void CSdlWindow::LayoutMenu() {
    // Two passes: the first lays bar items left to right and finds the widest popup label, the
    // second stacks popup items below the bar at x 0, all at that common width.
    int x = 0;
    int popupY = kMenuHeight;
    int popupW = 0;
    for (auto& item : m_Items) {
        int textW =
            m_MenuFont ? m_MenuFont->Measure(item.label).width : static_cast<int>(item.label.size()) * 7;
        if (item.inPopup) {
            popupW = std::max(popupW, textW + 4 * kItemPad);
        } else {
            item.rect = {x, 0, textW + 2 * kItemPad, kMenuHeight};
            x += item.rect.w;
        }
    }
    for (auto& item : m_Items) {
        if (!item.inPopup) continue;
        item.rect = {0, popupY, popupW, kPopupItemHeight};
        popupY += kPopupItemHeight;
    }
}

const CSdlWindow::LabelTexture& CSdlWindow::Label(const std::string& sjis, SDL_Color colour) {
    // The cache key is the text plus the colour packed as 0xRRGGBB, so one label drawn in black
    // and in gray makes two textures.
    const uint32_t rgb = (uint32_t(colour.r) << 16) | (uint32_t(colour.g) << 8) | colour.b;
    auto [it, added] = m_Labels.try_emplace({sjis, rgb});
    LabelTexture& label = it->second;
    // Only a newly added entry is rendered. An entry already present is returned as it is,
    // including one made without a font or renderer or whose render failed: it keeps a null
    // texture and is not retried.
    if (!added || !m_MenuFont || !m_Renderer) return label;
    // Rendering the text each time the window is painted cost as much as the rest of a paint.
    CTextExtent e = m_MenuFont->Measure(sjis);
    if (e.width <= 0 || e.height <= 0) return label;
    // The font writes one coverage byte per pixel, with a pitch of e.width. Each byte becomes the
    // alpha of a pixel in the label's colour, so 255 gives opaque text and 0 a transparent pixel.
    std::vector<uint8_t> coverage(static_cast<size_t>(e.width) * e.height);
    m_MenuFont->Render(sjis, coverage.data(), e.width, e.height, e.width);
    std::vector<uint32_t> argb(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) argb[i] = (uint32_t(coverage[i]) << 24) | rgb;
    // The surface borrows argb without copying it, so the texture is made from it before argb goes
    // out of scope.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), e.width, e.height, 32, e.width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return label;
    label.texture = SDL_CreateTextureFromSurface(m_Renderer, s);
    SDL_FreeSurface(s);
    if (!label.texture) return label;
    // Blending lets the coverage alpha show the bar or popup colour behind the glyph edges.
    SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    label.w = e.width;
    label.h = e.height;
    return label;
}

void CSdlWindow::DrawText(const std::string& sjis, int x, int y, SDL_Color colour) {
    const LabelTexture& label = Label(sjis, colour);
    if (!label.texture) return;
    // Drawn at the texture's own size, without scaling.
    SDL_Rect dst = {x, y, label.w, label.h};
    SDL_RenderCopy(m_Renderer, label.texture, nullptr, &dst);
}

void CSdlWindow::RowSpan::Add(int a, int b) {
    // Rows are clamped to 0–599, b is kept at least a, and the result is merged with any pending
    // span. For example, Add(10, 20) then Add(300, 310) leaves 10–310 stale, so the rows between
    // are uploaded too.
    a = std::clamp(a, 0, 599);
    b = std::clamp(b, a, 599);
    first = stale ? std::min(first, a) : a;
    last = stale ? std::max(last, b) : b;
    stale = true;
}

void CSdlWindow::FrameChanged(int first, int last) {
    // There are two spans because the GPU texture and the processor-scaled copy are refreshed by
    // different paths, and a given paint uses only one of them. Each span keeps its rows until its
    // own path consumes them.
    m_TextureRows.Add(first, last);
    m_ScaledRows.Add(first, last);
    m_Dirty = true;
}

void CSdlWindow::Render() {
    if (!m_Renderer) return;
    PaintScene();
    SDL_RenderPresent(m_Renderer);
    // Both flags are cleared after the present, so EndFrame skips painting until FrameChanged, a
    // window event, the menu or a setting marks something dirty again.
    m_Dirty = false;
    m_MenuDirty = false;
}

void CSdlWindow::PaintScene() {
    const SDL_Rect g = GameRect();
    int ow = 800, oh = 600;
    SDL_GetRendererOutputSize(m_Renderer, &ow, &oh);
    // Black around the picture; the picture covers the rest (clearing everything cost a full-screen fill).
    const SDL_Rect borders[4] = {{0, 0, ow, g.y},
                                 {0, g.y + g.h, ow, oh - g.y - g.h},
                                 {0, g.y, g.x, g.h},
                                 {g.x + g.w, g.y, ow - g.x - g.w, g.h}};
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    for (const SDL_Rect& b : borders)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(m_Renderer, &b);
    // The processor path is taken only when scaling is needed; at exactly 800×600 the texture is
    // copied 1:1 whatever the renderer.
    if (m_ScaleOnProcessor && (g.w != 800 || g.h != 600)) {
        DrawScaled(g);
    } else if (m_Texture) {
        if (m_TextureRows.stale) {
            // Only the rows that changed: at a click wait that is the mark's few rows.
            const RowSpan& r = m_TextureRows;
            const SDL_Rect rows = {0, r.first, 800, r.last - r.first + 1};
            // The source starts at row r.first of m_Frame, whose rows are 800 pixels of 4 bytes
            // each.
            SDL_UpdateTexture(m_Texture, &rows, &m_Frame[static_cast<size_t>(r.first) * 800], 800 * 4);
            m_TextureRows.stale = false;
        }
        DrawGame(g);
    }
    // The bar is drawn after the picture, so in full screen, where GameRect starts at 0, it covers
    // the top of the picture.
    if (MenuBarVisible()) {
        int w = 800, h = 600;
        SDL_GetRendererOutputSize(m_Renderer, &w, &h);
        SDL_Rect bar = {0, 0, w, kMenuHeight};
        SDL_SetRenderDrawColor(m_Renderer, kBarColour.r, kBarColour.g, kBarColour.b, 255);
        SDL_RenderFillRect(m_Renderer, &bar);
        for (const auto& item : m_Items) {
            if (item.inPopup) continue;
            // The popup title (id 0) is never grayed; bar commands follow m_Enabled.
            bool enabled = item.id == 0 || m_Enabled[item.id - 40001];
            if (item.id == 0 && m_PopupOpen) {
                SDL_SetRenderDrawColor(m_Renderer, 200, 210, 230, 255);
                SDL_RenderFillRect(m_Renderer, &item.rect);
            }
            DrawText(item.label, item.rect.x + kItemPad, 2, enabled ? kTextColour : kGrayColour);
        }
        if (m_PopupOpen) {
            for (const auto& item : m_Items) {
                if (!item.inPopup) continue;
                SDL_SetRenderDrawColor(m_Renderer, kBarColour.r, kBarColour.g, kBarColour.b, 255);
                // Each popup item is filled and outlined on its own, so the stack reads as a
                // bordered list over the picture.
                SDL_RenderFillRect(m_Renderer, &item.rect);
                SDL_SetRenderDrawColor(m_Renderer, 128, 128, 128, 255);
                SDL_RenderDrawRect(m_Renderer, &item.rect);
                bool enabled = m_Enabled[item.id - 40001];
                DrawText(item.label, item.rect.x + 2 * kItemPad, item.rect.y + 4,
                         enabled ? kTextColour : kGrayColour);
            }
        }
    }
}

void CSdlWindow::DrawGame(const SDL_Rect& g) {
    // IntegerScale judges the picture size; when it holds, nearest neighbour alone keeps pixels
    // square.
    const bool exact = IntegerScale(g.w, g.h);
    // Whole-number scales and the pixel mode are nearest neighbour alone, the smooth mode linear alone.
    if (exact || m_Scaling != EScaling::Sharp) {
        SDL_SetTextureScaleMode(
            m_Texture, exact || m_Scaling == EScaling::Pixel ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &g);
        return;
    }
    // Sharp: blown up by whole pixels (nearest), then brought to the size with one linear step.
    const int k = SharpPrescale(g.w, g.h);
    // The texture is rebuilt only when the factor changes or none exists. Without render-target
    // support it stays null and is retried on each sharp paint.
    if (k != m_SharpFactor || !m_SharpTexture) {
        if (m_SharpTexture) SDL_DestroyTexture(m_SharpTexture);
        m_SharpTexture = SDL_RenderTargetSupported(m_Renderer)
                             ? SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_TARGET, 800 * k, 600 * k)
                             : nullptr;
        m_SharpFactor = k;
    }
    // k = 1, a missing target texture or a failed switch to it all fall back to a single linear
    // copy.
    if (k == 1 || !m_SharpTexture || SDL_SetRenderTarget(m_Renderer, m_SharpTexture) != 0) {
        SDL_SetTextureScaleMode(m_Texture, SDL_ScaleModeLinear);
        SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &g);
        return;
    }
    SDL_SetTextureScaleMode(m_Texture, SDL_ScaleModeNearest);
    // A null destination fills the whole target, so the frame is blown up to exactly 800·k ×
    // 600·k.
    SDL_RenderCopy(m_Renderer, m_Texture, nullptr, nullptr);
    // Output goes back to the window before the final copy; otherwise the sharp texture would be
    // drawn into itself.
    SDL_SetRenderTarget(m_Renderer, nullptr);
    SDL_SetTextureScaleMode(m_SharpTexture, SDL_ScaleModeLinear);
    SDL_RenderCopy(m_Renderer, m_SharpTexture, nullptr, &g);
}

void CSdlWindow::DrawScaled(const SDL_Rect& g) {
    // The buffer, texture and scaler are rebuilt whenever the size or scaling mode changes, and
    // all 600 rows are marked so the new buffer is filled entirely.
    if (!m_ScaledTexture || g.w != m_ScaledW || g.h != m_ScaledH || m_Scaling != m_ScaledMode) {
        if (m_ScaledTexture) SDL_DestroyTexture(m_ScaledTexture);
        m_ScaledTexture =
            SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, g.w, g.h);
        m_ScaledW = g.w;
        m_ScaledH = g.h;
        m_ScaledMode = m_Scaling;
        m_Scaled.assign(static_cast<size_t>(g.w) * g.h, 0);
        m_Scaler.Configure(800, 600, g.w, g.h, m_Scaling);
        m_ScaledRows.Add(0, 599);
    }
    if (!m_ScaledTexture) return;
    if (m_ScaledRows.stale) {
        int first = 0, last = 0;
        // Scale gets the stale source rows and reports through first and last which destination
        // rows it wrote; only those rows are uploaded. The span is cleared whether or not it
        // returns true.
        if (m_Scaler.Scale(m_Frame.data(), 800, m_ScaledRows.first, m_ScaledRows.last, m_Scaled.data(), g.w,
                           first, last)) {
            const SDL_Rect rows = {0, first, g.w, last - first + 1};
            SDL_UpdateTexture(m_ScaledTexture, &rows, &m_Scaled[static_cast<size_t>(first) * g.w], g.w * 4);
        }
        m_ScaledRows.stale = false;
    }
    SDL_RenderCopy(m_Renderer, m_ScaledTexture, nullptr, &g);
}

void CSdlWindow::SetNotice(const std::string& textSjis) {
    if (!m_Window) return;
    // An empty notice restores the plain title; otherwise the notice follows the title after an em
    // dash.
    const std::string title = textSjis.empty() ? m_Title : m_Title + " — " + SjisToUtf8(textSjis);
    SDL_SetWindowTitle(m_Window, title.c_str());
}

void CSdlWindow::Rest(uint32_t ms) {
    // Returns at once while posted messages wait, because PeekMessage serves them without SDL
    // events. A zero wait returns at once too.
    if (!m_Posted.empty() || ms == 0) return;
    // Returns at once when an event is waiting; the event stays for PeekMessage.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
}

void CSdlWindow::SetScaling(EScaling scaling) {
    // Only marks the picture dirty: DrawGame reads m_Scaling on each paint, and DrawScaled notices
    // the change through m_ScaledMode.
    m_Scaling = scaling;
    m_Dirty = true;
}

void CSdlWindow::PostAll(const std::vector<CPlatformMessage>& messages) {
    for (const CPlatformMessage& m : messages) {
        if (m.message == wm::MouseMove && m_Window) {
            // The system pointer follows the pad, so that the mouse goes on from where the pad left it.
            SDL_Rect g = GameRect();
            int ww = 1, wh = 1, ow = 1, oh = 1;
            SDL_GetWindowSize(m_Window, &ww, &wh);
            if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &ow, &oh);
            // The pointer goes to the centre of the pad map's game pixel, since (2x + 1)/1600 of
            // the width is (x + 0.5)/800. For example, x = 399 in a 1600-wide picture gives 799 +
            // g.x, which is then turned from output pixels into window points.
            const int px = g.x + (2 * m_PadMap.X() + 1) * g.w / 1600;
            const int py = g.y + (2 * m_PadMap.Y() + 1) * g.h / 1200;
            SDL_WarpMouseInWindow(m_Window, px * ww / std::max(1, ow), py * wh / std::max(1, oh));
        }
        m_Posted.push_back(m);
    }
}

void CSdlWindow::PadEvent(const SDL_Event& e) {
    std::vector<CPlatformMessage> out;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Only one controller is opened; one added while another is open is left unopened.
            if (!m_Pad && (m_Pad = SDL_GameControllerOpen(e.cdevice.which)) != nullptr)
                m_PadId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_Pad));
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (m_Pad && e.cdevice.which == m_PadId) {
                SDL_GameControllerClose(m_Pad);
                m_Pad = nullptr;
                m_PadId = -1;
                // Disconnect may add messages to out; they are posted at the end with any others.
                m_PadMap.Disconnect(out);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Events from any other controller are ignored.
            if (e.cbutton.which != m_PadId) break;
            static const struct {
                uint8_t sdl;
                EPadButton pad;
            } kButtons[] = {{SDL_CONTROLLER_BUTTON_A, EPadButton::A},
                            {SDL_CONTROLLER_BUTTON_B, EPadButton::B},
                            {SDL_CONTROLLER_BUTTON_X, EPadButton::X},
                            {SDL_CONTROLLER_BUTTON_Y, EPadButton::Y},
                            {SDL_CONTROLLER_BUTTON_BACK, EPadButton::Back},
                            {SDL_CONTROLLER_BUTTON_START, EPadButton::Start},
                            {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, EPadButton::LeftShoulder},
                            {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, EPadButton::RightShoulder},
                            {SDL_CONTROLLER_BUTTON_DPAD_UP, EPadButton::Up},
                            {SDL_CONTROLLER_BUTTON_DPAD_DOWN, EPadButton::Down},
                            {SDL_CONTROLLER_BUTTON_DPAD_LEFT, EPadButton::Left},
                            {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, EPadButton::Right}};
            // A button missing from the table produces nothing.
            for (const auto& b : kButtons)
                if (b.sdl == e.cbutton.button)
                    m_PadMap.Button(b.pad, e.type == SDL_CONTROLLERBUTTONDOWN, out);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which != m_PadId) break;
            // Only the left stick reaches the map, as axis 0 for X and 1 for Y.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) m_PadMap.Axis(0, e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) m_PadMap.Axis(1, e.caxis.value);
            break;
        default:
            break;
    }
    PostAll(out);
}

void CSdlWindow::PadTick() {
    const uint32_t now = SDL_GetTicks();
    // The clock advances even with no pad, and the elapsed time is capped at 100 ms, so a long gap
    // between frames or a newly connected pad hands Tick at most 100 ms. Unsigned subtraction
    // stays correct when SDL_GetTicks wraps.
    const uint32_t ms = std::min<uint32_t>(now - m_PadTicked, 100);
    m_PadTicked = now;
    if (!m_Pad) return;
    std::vector<CPlatformMessage> out;
    m_PadMap.Tick(ms, out);
    PostAll(out);
}

void CSdlWindow::ToPixels(int wx, int wy, int& px, int& py) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    if (m_Window) SDL_GetWindowSize(m_Window, &ww, &wh);
    if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &ow, &oh);
    // Scales window points to renderer pixels the same way ToGame does; at double density both
    // coordinates double.
    px = wx * ow / std::max(1, ww);
    py = wy * oh / std::max(1, wh);
}

CMenuBarArea CSdlWindow::MenuBarArea() const {
    CMenuBarArea area;
    area.shown = MenuBarVisible();
    int w = 800, h = 600;
    if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &w, &h);
    area.width = w;
    area.height = kMenuHeight;
    area.popupOpen = m_PopupOpen;
    // Popup bounds run from the first popup item's top to the last one's bottom; with no popup
    // items they keep the struct's defaults.
    bool first = true;
    for (const auto& item : m_Items) {
        if (!item.inPopup) continue;
        if (first) {
            area.popupX = item.rect.x;
            area.popupY = item.rect.y;
            area.popupW = item.rect.w;
            first = false;
        }
        // For example, two 22-pixel items starting at y = kMenuHeight give popupH = 44.
        area.popupH = item.rect.y + item.rect.h - area.popupY;
    }
    return area;
}

bool CSdlWindow::MenuClick(int wx, int wy) {
    if (!MenuBarVisible()) return false;
    SDL_Point p;
    ToPixels(wx, wy, p.x, p.y);
    // Popup items are hit only while the popup is open, and the first item containing the point
    // wins.
    for (const auto& item : m_Items) {
        if (item.inPopup && !m_PopupOpen) continue;
        if (!SDL_PointInRect(&p, &item.rect)) continue;
        if (item.id == 0) {
            m_PopupOpen = !m_PopupOpen;
        } else {
            m_PopupOpen = false;
            // A grayed command does nothing, as a disabled menu item.
            if (m_Enabled[item.id - 40001]) m_Posted.push_back({0x0111, item.id, 0});
        }
        m_Dirty = true;
        return true;
    }
    if (m_PopupOpen) {
        m_PopupOpen = false;
        m_Dirty = true;
        return true;  // a click outside an open popup only closes it
    }
    // A click on empty bar space is still consumed, so it never reaches the game.
    return p.y < kMenuHeight;
}

bool CSdlWindow::Translate(const SDL_Event& e, CPlatformMessage& out) {
    int gx = 0, gy = 0, px = 0, py = 0;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            // The close button asks the quit question. SDL's own quit event is not used: signals come
            // through the terminate flag, and the last window's close is this event already.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out = {wm::Close, 0, 0};
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                // The lParam packs the window's new position from data1 and data2.
                out = {wm::Move, 0, MakeLParam(e.window.data1, e.window.data2)};
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                m_Dirty = true;
                // The size sent is always the game's 800×600, whatever the window's size.
                out = {wm::Paint, 0, MakeLParam(800, 600)};
                return true;
            }
            return false;
        case SDL_MOUSEMOTION:
            ToPixels(e.motion.x, e.motion.y, px, py);
            // Motion over the bar or the open popup is kept from the game, and so is motion
            // outside the picture.
            if (MenuBarOwnsPointer(MenuBarArea(), px, py)) return false;
            if (!ToGame(e.motion.x, e.motion.y, gx, gy)) return false;
            // The pad map learns the mouse position, so pad pointer movement carries on from where
            // the mouse left it.
            m_PadMap.SetPointer(gx, gy);
            out = {wm::MouseMove, 0, MakeLParam(gx, gy)};
            return true;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            // Controller events only feed the pad map; whatever they post arrives through
            // m_Posted, which PeekMessage checks after each Translate.
            PadEvent(e);
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Masking keeps the index below 8 for m_BarHeld.
            int button = e.button.button & 7;
            if (down) {
                ToPixels(e.button.x, e.button.y, px, py);
                bool popupWasOpen = m_PopupOpen;
                bool bar = MenuBarOwnsPointer(MenuBarArea(), px, py);
                if (e.button.button == SDL_BUTTON_LEFT && MenuClick(e.button.x, e.button.y)) bar = true;
                // A click outside an open popup only closes it.
                if (popupWasOpen) bar = true;
                // A press the bar took is remembered per button, so its release is swallowed too
                // and the game never sees an up without a down.
                m_BarHeld[button] = bar;
                if (bar) return false;
            } else if (m_BarHeld[button]) {
                m_BarHeld[button] = false;
                return false;
            }
            // Presses and releases outside the picture are dropped.
            if (!ToGame(e.button.x, e.button.y, gx, gy)) return false;
            if (e.button.button == SDL_BUTTON_LEFT)
                out = {down ? wm::LButtonDown : wm::LButtonUp, down ? 1u : 0u, MakeLParam(gx, gy)};
            else if (e.button.button == SDL_BUTTON_RIGHT)
                out = {down ? wm::RButtonDown : wm::RButtonUp, down ? 2u : 0u, MakeLParam(gx, gy)};
            else
                return false;
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.y == 0) return false;
            // Toward the user is negative, as the wheel message's delta.
            int delta =
                (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) > 0 ? 120 : -120;
            // Each event is one step of ±120, however far SDL says it scrolled, after a flipped
            // direction is turned back. For example, wheel.y = 3 gives 120. The delta goes in
            // wParam's high 16 bits, so −120 is stored there in two's complement.
            out = {wm::MouseWheel, static_cast<uint32_t>(delta) << 16, 0};
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            uint32_t key = VirtualKey(e.key.keysym.sym);
            if (key == 0) return false;
            bool down = e.type == SDL_KEYDOWN;
            // Alt combinations and F10 come as system keys, as Windows sends them.
            bool sys = (e.key.keysym.mod & KMOD_ALT) || key == 121 || key == 18;
            // Auto-repeats are dropped unless KeyRepeatReachesGame lets that key's repeats
            // through; releases are never filtered.
            if (down && e.key.repeat && !KeyRepeatReachesGame(key)) return false;
            out = {sys ? (down ? wm::SysKeyDown : wm::SysKeyUp) : (down ? wm::KeyDown : wm::KeyUp), key, 0};
            return true;
        }
        default:
            return false;
    }
}

bool CSdlWindow::PeekMessage(CPlatformMessage& message) {
    // A terminating signal ends the game as a confirmed quit does: the window is destroyed, the game
    // saves what it saves at its end and exits with 0.
    if (TerminateRequested() && !m_TerminateSent) {
        m_TerminateSent = true;
        message = {wm::Destroy, 0, 0};
        return true;
    }
    if (!m_Posted.empty()) {
        // Posted messages come before SDL events, in the order they were posted.
        message = m_Posted.front();
        m_Posted.pop_front();
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Events are drained until one translates. One that doesn't may still have posted messages
        // (pad, menu), and those are served before polling further.
        if (Translate(e, message)) return true;
        if (!m_Posted.empty()) {
            message = m_Posted.front();
            m_Posted.pop_front();
            return true;
        }
    }
    return false;
}

void CSdlWindow::PostMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
    m_Posted.push_back({message, wParam, lParam});
}

void CSdlWindow::PostQuitMessage(int exitCode) {
    // The exit code travels in wParam.
    m_Posted.push_back({wm::Quit, static_cast<uint32_t>(exitCode), 0});
}

void CSdlWindow::EndFrame() {
    // The pad ticks before painting, so anything it posts is ready for the next PeekMessage.
    PadTick();
    if (m_Dirty || m_MenuDirty) Render();
    // The game runs its frames back to back; a millisecond's rest per frame keeps a core free without
    // touching the timing, which is measured on the clock.
    SDL_Delay(1);
}

void CSdlWindow::RunAboutBox(const CAboutBox& box) {
    CMessageBoxView view(m_Fonts, box);
    RunBox(view);
}

EMsgBoxResult CSdlWindow::RunBox(CMessageBoxView& view) {
    // Without a window or renderer the box runs on its own, outside this window.
    if (!m_Window || !m_Renderer) return RunSdlStandaloneBox(view);
    // An open popup is closed first, since paintBackground repaints the scene behind the box and
    // would show it.
    if (m_PopupOpen) {
        m_PopupOpen = false;
        m_Dirty = true;
    }
    CSdlModalHost host;
    host.window = m_Window;
    host.renderer = m_Renderer;
    // The modal loop repaints the game behind the box through paintBackground and gets the
    // picture's rectangle through area.
    host.paintBackground = [this] { PaintScene(); };
    host.area = [this] { return GameRect(); };
    // Keys released while the box was open reach the game afterwards, so that a held Ctrl or Space
    // does not stay held for it.
    host.passOn = [this](const SDL_Event& e) {
        // Only key releases with a mapped virtual key are queued; everything else the box receives
        // is dropped.
        uint32_t key = e.type == SDL_KEYUP ? VirtualKey(e.key.keysym.sym) : 0;
        if (key != 0) m_Posted.push_back({wm::KeyUp, key, 0});
    };
    EMsgBoxResult answer = RunSdlModalBox(host, view);
    // A full repaint is forced and every bar-held mark cleared, since the box may have taken the
    // releases of presses made before it opened.
    m_Dirty = true;
    for (bool& held : m_BarHeld) held = false;
    return answer;
}

void CSdlWindow::SetCursor(ECursor cursor) {
    // When a system cursor could not be created, the call leaves the current cursor as it is.
    SDL_Cursor* c = cursor == ECursor::Hand ? m_Hand : m_Arrow;
    if (c) SDL_SetCursor(c);
}

void CSdlWindow::CursorPos(int& x, int& y) const {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    x = y = 0;
    if (!ToGame(wx, wy, x, y)) {
        // Outside the game area: the nearest edge, as a captured pointer would report.
        SDL_Rect g = GameRect();
        // For example, a pointer left of the picture makes wx − g.x negative, so x clamps to 0.
        x = std::clamp((wx - g.x) * 800 / std::max(1, g.w), 0, 799);
        y = std::clamp((wy - g.y) * 600 / std::max(1, g.h), 0, 599);
    }
}
