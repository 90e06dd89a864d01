#pragma once
// The SDL window: the 800 x 600 game area scaled with its aspect kept (letterboxed) into a resizable
// window or the full screen, the menu bar drawn above it in windowed mode (over its top in full screen),
// input turned into window messages with mouse positions mapped back to game coordinates, and the
// presented picture.
#include <SDL.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Gamepad.h"
#include "platform/PictureScaler.h"
#include "platform/Platform.h"
#include "platform/WindowInput.h"

class CMessageBoxView;
class CPlatformFonts;
class CPlatformFont;

class CSdlWindow : public CPlatformWindow {
  public:
    explicit CSdlWindow(CPlatformFonts* fonts);
    ~CSdlWindow() override;

    bool RegisterClass(const std::string&) override { return true; }
    void Create(const std::string& titleSjis) override;
    void SetFullScreenStyle(bool fullScreen) override;
    bool LoadMenu() override { return true; }
    void AttachMenu(bool attached) override;
    void SetMenuItemEnabled(uint32_t commandId, bool enabled) override;
    void DrawMenuBar() override { m_MenuDirty = true; }
    int MenuBarHeight() const override { return kMenuHeight; }
    void ClientOrigin(int& x, int& y) const override;
    bool PeekMessage(CPlatformMessage& message) override;
    void PostMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;
    void PostQuitMessage(int exitCode) override;
    void EndFrame() override;
    void RunAboutBox(const CAboutBox& box) override;
    void SetCursor(ECursor cursor) override;
    void CursorPos(int& x, int& y) const override;
    void SetNotice(const std::string& textSjis) override;
    // Waits for an event (without taking it) or the time, whichever comes first.
    void Rest(uint32_t ms) override;
    void SetScaling(EScaling scaling) override;

    // Shows a drawn box modally inside the window (in a small window of its own before the game's
    // window exists) and returns its answer.
    EMsgBoxResult RunBox(CMessageBoxView& view);

    SDL_Window* Handle() const { return m_Window; }
    // The presented picture: rows of 800 0x00RRGGBB pixels.
    uint32_t* Frame() { return m_Frame.data(); }
    // The frame changed: it is uploaded and the window painted at the end of the frame.
    // Rows first..last (inclusive) changed: they are uploaded and the window painted at the end of the frame.
    void FrameChanged(int first = 0, int last = 599);

    static constexpr int kMenuHeight = 19;

  private:
    struct MenuItem {
        uint32_t id;        // 0 for the popup title
        std::string label;  // Shift-JIS
        bool inPopup;
        SDL_Rect rect{};  // where it is drawn, in window pixels
    };
    void Render();
    // Draws the game's picture and the menu bar without presenting them.
    void PaintScene();
    void ToPixels(int wx, int wy, int& px, int& py) const;
    CMenuBarArea MenuBarArea() const;
    void LayoutMenu();
    void DrawText(const std::string& sjis, int x, int y, SDL_Color colour);
    // A menu label drawn once into a texture, kept while the renderer lives.
    struct LabelTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    const LabelTexture& Label(const std::string& sjis, SDL_Color colour);
    // The game rectangle inside the window, in window pixels.
    SDL_Rect GameRect() const;
    bool ToGame(int wx, int wy, int& gx, int& gy) const;
    // Menu clicks: true when the click belonged to the menu.
    bool MenuClick(int wx, int wy);
    bool MenuBarVisible() const { return m_MenuAttached; }
    int MenuTop() const;
    bool Translate(const SDL_Event& e, CPlatformMessage& out);
    // Game controllers: plugged in and out while the game runs; the first one drives the pointer.
    void PadEvent(const SDL_Event& e);
    void PadTick();
    void PostAll(const std::vector<CPlatformMessage>& messages);
    // Draws the game picture into the game rectangle by the scaling mode.
    void DrawGame(const SDL_Rect& g);
    // The same with the picture scaled on the processor.
    void DrawScaled(const SDL_Rect& g);

    CPlatformFonts* m_Fonts;
    std::unique_ptr<CPlatformFont> m_MenuFont;
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Texture = nullptr;
    SDL_Cursor* m_Arrow = nullptr;
    SDL_Cursor* m_Hand = nullptr;
    std::vector<uint32_t> m_Frame = std::vector<uint32_t>(800 * 600, 0);
    // Rows of m_Frame a copy has not taken yet: the texture of the picture, the processor's scaled one.
    struct RowSpan {
        int first = 0, last = 599;
        bool stale = true;
        void Add(int a, int b);
    };
    RowSpan m_TextureRows, m_ScaledRows;
    // SDL's software renderer scales on the processor: the picture is scaled here instead, where a change
    // of a few rows costs a few rows (CPictureScaler), and copied to the window as it is.
    bool m_ScaleOnProcessor = false;
    CPictureScaler m_Scaler;
    std::vector<uint32_t> m_Scaled;
    SDL_Texture* m_ScaledTexture = nullptr;
    int m_ScaledW = 0, m_ScaledH = 0;
    EScaling m_ScaledMode = EScaling::Sharp;
    std::map<std::pair<std::string, uint32_t>, LabelTexture> m_Labels;  // by text and colour
    EScaling m_Scaling = EScaling::Sharp;
    SDL_Texture* m_SharpTexture = nullptr;  // the whole-pixel blow-up of sharp scaling
    int m_SharpFactor = 0;
    std::string m_Title;  // UTF-8
    SDL_GameController* m_Pad = nullptr;
    SDL_JoystickID m_PadId = -1;
    CGamepadMapper m_PadMap;
    uint32_t m_PadTicked = 0;
    bool m_Dirty = true;
    bool m_FullScreen = false;
    bool m_MenuAttached = false;
    bool m_MenuDirty = true;
    bool m_PopupOpen = false;
    bool m_Enabled[7] = {};
    std::vector<MenuItem> m_Items;
    bool m_BarHeld[8] = {};  // per mouse button: its press went to the menu bar, so its release does too
    bool m_TerminateSent = false;
    std::deque<CPlatformMessage> m_Posted;
    uint32_t m_LastRender = 0;
};
