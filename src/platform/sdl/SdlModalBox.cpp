/*
 * Shows a drawn message box modally on an SDL renderer and turns SDL key and pointer events into
 * calls on the box view. RunSdlModalBox keeps one streaming texture the size of the box and
 * repaints the background and the box only after an event has marked the picture dirty. It loops
 * until the view has an answer, or until a terminate request or a window close makes the view
 * close. RunSdlStandaloneBox makes its own window and software renderer, passes them with no
 * background, area or pass-on handlers, and frees them afterwards.
 */
#include "platform/sdl/SdlModalBox.h"

#include <algorithm>
#include <vector>

#include "base/Encoding.h"
#include "platform/sdl/SdlSignals.h"

namespace {

// Maps a pressed key to a box key, or returns false for keys the box ignores. Only the arrows and
// Tab pass while auto-repeating, so holding them keeps moving the focus.
bool BoxKey(const SDL_KeyboardEvent& k, EBoxKey& key) {
    bool repeatable = false;
    switch (k.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = EBoxKey::Enter;
            break;
        case SDLK_ESCAPE:
            key = EBoxKey::Escape;
            break;
        case SDLK_SPACE:
            key = EBoxKey::Space;
            break;
        case SDLK_LEFT:
        case SDLK_UP:
            key = EBoxKey::Left;
            repeatable = true;
            break;
        case SDLK_RIGHT:
        case SDLK_DOWN:
            key = EBoxKey::Right;
            repeatable = true;
            break;
        case SDLK_TAB:
            key = (k.keysym.mod & KMOD_SHIFT) ? EBoxKey::BackTab : EBoxKey::Tab;
            repeatable = true;
            break;
        default:
            return false;
    }
    // A held Enter or Escape answers once, not the next box too.
    return repeatable || !k.repeat;
}

}  // namespace

EMsgBoxResult RunSdlModalBox(const CSdlModalHost& host, CMessageBoxView& view) {
    SDL_Texture* texture = SDL_CreateTexture(host.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, view.Width(), view.Height());
    // Without a texture nothing can be drawn, so the box closes at once and returns its close
    // answer.
    if (!texture) {
        view.Close();
        return view.Answer();
    }
    // No blending, so the box's pixels replace whatever the background painted, whatever their
    // alpha byte.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    std::vector<uint32_t> pixels(static_cast<size_t>(view.Width()) * view.Height());
    // The box's place in renderer pixels. Its x and y are set on each redraw, and toBox subtracts
    // them to make pointer positions relative to the box.
    SDL_Rect box{0, 0, view.Width(), view.Height()};
    bool dirty = true;

    // Pointer positions come in window points; the renderer may have more pixels (high density).
    auto toBox = [&](int wx, int wy, int& bx, int& by) {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(host.window, &ww, &wh);
        SDL_GetRendererOutputSize(host.renderer, &ow, &oh);
        // Example: a window 800 points wide with a 1600-pixel output maps x 100 to 200, minus
        // box.x. The max(1, ...) guards against a zero window size.
        bx = wx * ow / std::max(1, ww) - box.x;
        by = wy * oh / std::max(1, wh) - box.y;
    };

    while (!view.Answered()) {
        if (TerminateRequested()) {
            view.Close();
            break;
        }
        if (dirty) {
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(host.renderer, &ow, &oh);
            SDL_Rect area = host.area ? host.area() : SDL_Rect{0, 0, ow, oh};
            // Centres the box on the area but keeps it inside the output, and a box wider than the
            // output is pinned at 0. Example: an area 800 wide at 0 and a box 300 wide give x =
            // 250.
            box.x = std::clamp(area.x + (area.w - box.w) / 2, 0, std::max(0, ow - box.w));
            box.y = std::clamp(area.y + (area.h - box.h) / 2, 0, std::max(0, oh - box.h));
            // The view's pitch is counted in pixels, while the texture's pitch is in bytes, four
            // per pixel.
            view.Render(pixels.data(), view.Width());
            SDL_UpdateTexture(texture, nullptr, pixels.data(), view.Width() * 4);
            SDL_SetRenderDrawColor(host.renderer, 0, 0, 0, 255);
            SDL_RenderClear(host.renderer);
            if (host.paintBackground) host.paintBackground();
            SDL_RenderCopy(host.renderer, texture, nullptr, &box);
            SDL_RenderPresent(host.renderer);
            dirty = false;
        }
        SDL_Event e;
        // Waits at most 100 ms so a terminate request is noticed even when no events arrive. The
        // loop then handles every queued event before drawing once.
        if (!SDL_WaitEventTimeout(&e, 100)) continue;
        do {
            int bx = 0, by = 0;
            switch (e.type) {
                case SDL_QUIT:
                    view.Close();
                    break;
                case SDL_WINDOWEVENT:
                    // Any other window event, such as an expose or a resize, forces a redraw.
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                        view.Close();
                    else
                        dirty = true;
                    break;
                case SDL_KEYDOWN: {
                    EBoxKey key;
                    if (BoxKey(e.key, key)) {
                        view.OnKey(key);
                        dirty = true;
                    }
                    break;
                }
                case SDL_KEYUP:
                    if (host.passOn) host.passOn(e);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    toBox(e.button.x, e.button.y, bx, by);
                    view.OnPointerDown(bx, by);
                    dirty = true;
                    break;
                case SDL_MOUSEMOTION:
                    // Motion is passed on only while Pressed() is not negative.
                    if (view.Pressed() < 0) break;
                    toBox(e.motion.x, e.motion.y, bx, by);
                    view.OnPointerMove(bx, by);
                    dirty = true;
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    toBox(e.button.x, e.button.y, bx, by);
                    view.OnPointerUp(bx, by);
                    dirty = true;
                    break;
                default:
                    break;
            }
        } while (!view.Answered() && SDL_PollEvent(&e));
    }
    SDL_DestroyTexture(texture);
    return view.Answer();
}

EMsgBoxResult RunSdlStandaloneBox(CMessageBoxView& view) {
    // The caption goes into the window title instead of being drawn inside the box.
    view.SetCaptionShown(false);
    std::string title = SjisToUtf8(view.Caption());
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          view.Width(), view.Height(), SDL_WINDOW_SHOWN);
    // Without a window or without a renderer, the box closes at once and gives its close answer.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    EMsgBoxResult answer;
    if (renderer) {
        answer = RunSdlModalBox({window, renderer, {}, {}, {}}, view);
    } else {
        view.Close();
        answer = view.Answer();
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    return answer;
}
