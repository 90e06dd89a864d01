/*
 * Owns the 800 by 600 game window, its display surfaces, its menu and its message loop. RunFrame
 * passes all pending platform messages to DispatchMessage, which hands each one to the router and
 * then to CDefaultHandler. It then runs one idle frame through both and rests as long as the
 * router's hint allows. Present copies the back buffer to the primary surface, at most once per
 * kPresentInterval. Menu enable states live in m_MenuEnabled and reach the platform menu when it
 * is reloaded or when UpdateMenuState sees a change. SetScreenMode switches between window and
 * full screen by rebuilding the surfaces and attaching or removing the menu.
 */
#include "shell/MainWindow.h"

#include <algorithm>

#include "base/Encoding.h"
#include "base/System.h"
#include "media/Display.h"
#include "media/Surface.h"

const char* const kProductTitle = "Tovel";

namespace {

// Present pacing: at most one present reaches the screen per this many milliseconds.
constexpr uint32_t kPresentInterval = 16;
// The strip at the top left of a full screen that brings the menu bar back (inclusive bounds).
constexpr int kMenuStripRight = 570;

}  // namespace

CMainWindow::CMainWindow(const CEntryArgs& args, bool hardwareDisplay)
    : m_Args(args), m_PlatformWindow(&CSystem::Platform().Window()), m_HardwareDisplay(hardwareDisplay) {
    m_DefaultHandler = std::make_unique<CDefaultHandler>(this);
    m_DesktopDepth = CSystem::Platform().Display().DesktopBitsPerPixel();
}

// The window goes back to mode 0 before the menu is removed. Surfaces are released before the
// display is reset, because they are released through it. The router is not deleted here.
CMainWindow::~CMainWindow() {
    if (m_Created) {
        if (m_ScreenMode != 0) SetScreenMode(0);
        RemoveMenu();
    }
    ReleaseSurfaces();
    m_Display.reset();
    // The application detaches and deletes its router before; a router still attached is not ours.
    m_Router = nullptr;
    m_DefaultHandler.reset();
}

bool CMainWindow::RegisterWindowClass() {
    return m_PlatformWindow->RegisterClass(kProductTitle);
}

void CMainWindow::Create() {
    // Registration failure goes to FatalError before any window creation is tried.
    if (!RegisterWindowClass())
        FatalError("ウィンドウのレジスタへの登録に失敗しました", "アプリケーションエラー");
    CreateMainWindow();
}

void CMainWindow::CreateMainWindow() {
    m_PlatformWindow->Create(kProductTitle);
    m_PlatformWindow->SetFullScreenStyle(false);
    m_Created = true;
    int x = 0, y = 0;
    m_PlatformWindow->ClientOrigin(x, y);
    // The client rect is always 800 by 600 from the client origin, the size the back buffer is
    // created at.
    m_ClientRect = {x, y, x + 800, y + 600};
    m_Display = std::make_unique<CDisplay>(m_HardwareDisplay);
    CreateSurfaces();
    ReloadMenu();
}

void CMainWindow::CreateSurfaces() {
    m_Primary = m_Display->CreatePrimary();
    m_BackBuffer = m_Display->CreateSurface(800, 600);
}

void CMainWindow::ReleaseSurfaces() {
    // Safe to call twice: pointers are nulled, and the back buffer is released before the primary.
    if (!m_Display) return;
    if (m_BackBuffer) m_Display->ReleaseSurface(m_BackBuffer);
    if (m_Primary) m_Display->ReleaseSurface(m_Primary);
    m_BackBuffer = nullptr;
    m_Primary = nullptr;
}

void CMainWindow::ReloadMenu() {
    // The old menu is detached first so a reload never stacks menus; if the load fails, no menu is
    // attached and m_MenuAttached stays false.
    if (m_MenuAttached) {
        m_PlatformWindow->AttachMenu(false);
        m_MenuAttached = false;
        m_PlatformWindow->DrawMenuBar();
    }
    bool loaded = m_PlatformWindow->LoadMenu();
    if (!loaded) MessageBoxU8("メニューの作成が失敗しました。", "アプリケーションエラー");
    if (loaded) {
        // A freshly loaded menu is all gray: the enable bytes the screens set are applied at once, since
        // no screen sets them again for a menu that comes back (leaving full screen, the strip).
        for (int i = 0; i < menu::kCount; ++i)
            m_PlatformWindow->SetMenuItemEnabled(menu::kFirst + i, m_MenuEnabled[i]);
        m_PlatformWindow->AttachMenu(true);
        m_MenuAttached = true;
    }
    m_PlatformWindow->DrawMenuBar();
}

void CMainWindow::RemoveMenu() {
    if (!m_MenuAttached) return;
    m_PlatformWindow->AttachMenu(false);
    m_MenuAttached = false;
    m_PlatformWindow->DrawMenuBar();
}

void CMainWindow::SetMenuEnabled(uint32_t commandId, bool enabled) {
    // Ids outside [kFirst, kFirst + kCount) are ignored. This only records the state;
    // UpdateMenuState or ReloadMenu applies it.
    if (commandId < menu::kFirst || commandId >= menu::kFirst + menu::kCount) return;
    m_MenuEnabled[commandId - menu::kFirst] = enabled;
    m_MenuChanged = true;
}

void CMainWindow::SetMenus(const CMenuStates& states) {
    SetMenuEnabled(menu::kReturnToTitle, states.returnToTitle);
    SetMenuEnabled(menu::kQuit, states.quit);
    SetMenuEnabled(menu::kSave, states.save);
    SetMenuEnabled(menu::kLoad, states.load);
    SetMenuEnabled(menu::kSkipToChoice, states.skipToChoice);
    SetMenuEnabled(menu::kSetup, states.setup);
    SetMenuEnabled(menu::kAbout, states.about);
}

bool CMainWindow::MenuEnabled(uint32_t commandId) const {
    return commandId >= menu::kFirst && commandId < menu::kFirst + menu::kCount &&
           m_MenuEnabled[commandId - menu::kFirst];
}

void CMainWindow::UpdateMenuState() {
    // The flag is cleared even with no menu attached; ReloadMenu applies the bytes when the menu
    // returns.
    if (!m_MenuChanged) return;
    m_MenuChanged = false;
    if (!m_MenuAttached) return;
    for (int i = 0; i < menu::kCount; ++i)
        m_PlatformWindow->SetMenuItemEnabled(menu::kFirst + i, m_MenuEnabled[i]);
    m_PlatformWindow->DrawMenuBar();
}

void CMainWindow::Present(int x, int y, int width, int height) {
    // The first call only creates and starts the timer and shows nothing. Later calls return until
    // 16 ms have passed: at 10 ms nothing is presented, at 17 ms it presents and restarts the
    // timer. A failed present turns rendering off and marks the surface lost.
    if (!m_PresentTimer) {
        m_PresentTimer = std::make_unique<CTimer>();
        m_PresentTimer->Restart();
        return;
    }
    if (m_PresentTimer->Elapsed() < kPresentInterval) return;
    if (m_Primary && m_BackBuffer) {
        if (!m_Primary->Present(*m_BackBuffer, x, y, width, height)) {
            m_RenderEnabled = false;
            m_SurfaceLost = true;
        }
    }
    m_PresentTimer->Restart();
}

bool CMainWindow::SetScreenMode(int mode) {
    // Surfaces are released before the mode change. If SetMode fails, false is returned with no
    // surfaces and m_ScreenMode unchanged.
    ReleaseSurfaces();
    if (!m_Display || !m_Display->SetMode(mode)) return false;
    m_ScreenMode = mode;
    if (mode == 0) {
        ReloadMenu();
        m_PlatformWindow->SetFullScreenStyle(false);
    } else {
        RemoveMenu();
        m_PlatformWindow->SetFullScreenStyle(true);
    }
    int x = 0, y = 0;
    m_PlatformWindow->ClientOrigin(x, y);
    m_ClientRect = {x, y, x + 800, y + 600};
    // Surfaces take the display's format in every mode: the desktop's when windowed, the mode's in full
    // screen (a 15 or 16 full-screen mode gives the display's own sixteen-bit format).
    CreateSurfaces();
    // A primary that is lost right after creation also gives false, with no surfaces, though
    // m_ScreenMode already holds the new mode.
    if (m_Primary && m_Primary->IsLost()) {
        ReleaseSurfaces();
        return false;
    }
    return true;
}

void CMainWindow::PostMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
    m_PlatformWindow->PostMessage(message, wParam, lParam);
}

void CMainWindow::DispatchMessage(const CPlatformMessage& m) {
    CMessageHandler* handlers[2] = {m_Router, m_DefaultHandler.get()};
    // Coordinates are packed in lParam, x in the low 16 bits and y in the high 16 bits, read as
    // unsigned values. For Paint, wParam carries left and top and lParam right and bottom.
    int x = m.lParam & 0xFFFF;
    int y = (static_cast<uint32_t>(m.lParam) >> 16) & 0xFFFF;
    for (CMessageHandler* h : handlers) {
        // A handler may end the program or switch the router; re-read the default each time.
        if (!h) continue;
        switch (m.message) {
            case wm::Destroy:
                h->OnDestroy(this);
                break;
            case wm::Move:
                h->OnMove(this, m.lParam, &m_ClientRect);
                break;
            case wm::Paint:
                // Only the default handler paints.
                if (h == m_DefaultHandler.get())
                    h->OnPaint(this, m.wParam & 0xFFFF, (m.wParam >> 16) & 0xFFFF, x, y);
                break;
            case wm::Close:
                h->OnClose(this);
                break;
            case wm::KeyDown:
                h->OnKeyDown(this, m.wParam);
                break;
            case wm::KeyUp:
                h->OnKeyUp(this, m.wParam);
                break;
            case wm::SysKeyDown:
                h->OnSysKeyDown(this, m.wParam);
                break;
            case wm::SysKeyUp:
                h->OnSysKeyUp(this, m.wParam);
                break;
            case wm::Command:
                h->OnCommand(this, m.wParam);
                break;
            case wm::MouseMove:
                h->OnMouseMove(this, x, y);
                break;
            case wm::LButtonDown:
                h->OnLButtonDown(this, x, y);
                break;
            case wm::LButtonUp:
                h->OnLButtonUp(this, x, y);
                break;
            case wm::RButtonDown:
                h->OnRButtonDown(this, x, y);
                break;
            case wm::RButtonUp:
                h->OnRButtonUp(this, x, y);
                break;
            case wm::MouseWheel:
                // Only the sign is kept: a negative wParam gives -1, anything else 1.
                h->OnMouseWheel(this, static_cast<int32_t>(m.wParam) < 0 ? -1 : 1);
                break;
            case wm::MciNotify:
                h->OnMciNotify();
                break;
            default:
                // Returning leaves the loop, so an unhandled message reaches neither handler.
                return;  // the system's default handling: nothing of ours
        }
    }
}

int CMainWindow::RunMessageLoop() {
    int exitCode = 0;
    while (RunFrame(exitCode)) {
    }
    return exitCode;
}

bool CMainWindow::RunFrame(int& exitCode) {
    // Every waiting message is handled before a frame runs. Quit ends the loop with its wParam as
    // the exit code, and no frame runs.
    while (m_PlatformWindow->PeekMessage(m_Message)) {
        if (m_Message.message == wm::Quit) {
            exitCode = static_cast<int>(m_Message.wParam);
            return false;
        }
        DispatchMessage(m_Message);
    }
    // No message waiting: one frame. The router runs the scene and composes, the default handler presents.
    if (m_Router) m_Router->OnIdle(this);
    if (m_DefaultHandler) m_DefaultHandler->OnIdle(this);
    m_PlatformWindow->EndFrame();
    // A game that waits rests until something can change. A short rest ends by the next present slot,
    // so that a change is shown when it would have been; a longer one is past the slot anyway.
    uint32_t rest = m_RestHint ? m_RestHint() : 0;
    // E.g. a hint of 10 with 12 ms elapsed rests min(10, 16 - 12) = 4 ms; with 16 ms elapsed it
    // does not rest; a hint of 30 stays 30.
    if (rest > 0 && rest <= kPresentInterval && m_PresentTimer) {
        const uint32_t elapsed = m_PresentTimer->Elapsed();
        rest = elapsed >= kPresentInterval ? 0 : std::min(rest, kPresentInterval - elapsed);
    }
    if (rest > 0) m_PlatformWindow->Rest(rest);
    return true;
}

void CMainWindow::RunAboutBox() {
    CAboutBox box;
    // Japanese text is converted with Utf8ToSjis before it reaches the platform's about box.
    box.title = Utf8ToSjis("バージョン情報");
    box.lines = {std::string(kProductTitle) + Utf8ToSjis("　"),
                 Utf8ToSjis("日本語アドベンチャーゲームエンジン"), "Ver. 2.0.5 Release",
                 Utf8ToSjis("Tovel 開発チーム")};
    m_PlatformWindow->RunAboutBox(box);
}

// ---- default handler

void CDefaultHandler::OnMove(HWindow, int32_t, CClientRect* client) {
    // The client rect is rebuilt from the new origin at the fixed 800 by 600 size.
    int x = 0, y = 0;
    m_Window->Platform().ClientOrigin(x, y);
    if (client) *client = {x, y, x + 800, y + 600};
}

void CDefaultHandler::OnClose(HWindow) {
    // Destroy is posted only after OK. OnDestroy then posts the quit message, which ends RunFrame.
    if (MessageBoxU8("ゲームを終了しますか？", kProductTitle, EMsgBoxButtons::OkCancel, EMsgBoxIcon::Question,
                     true) == EMsgBoxResult::Ok)
        m_Window->PostMessage(wm::Destroy);
}

void CDefaultHandler::OnDestroy(HWindow) {
    m_Window->Platform().PostQuitMessage(0);
}

void CDefaultHandler::OnPaint(HWindow, int left, int top, int right, int bottom) {
    m_Window->Present(left, top, right - left, bottom - top);
}

void CDefaultHandler::OnMouseMove(HWindow, int x, int y) {
    // Full screen only. With no menu, a move inside the strip (x 0 to 570, y 0 to the bar height,
    // inclusive) brings the menu back; otherwise the menu is removed.
    if (m_Window->ScreenMode() == 0) return;
    int barHeight = m_Window->Platform().MenuBarHeight();
    if (!m_Window->HasMenu() && x >= 0 && x <= kMenuStripRight && y >= 0 && y <= barHeight) {
        m_Window->ReloadMenu();
    } else {
        m_Window->RemoveMenu();
    }
}

void CDefaultHandler::OnSysKeyDown(HWindow, uint32_t key) {
    // Alt+F4 posts Destroy directly, without the question OnClose asks.
    if (key == vk::F4) m_Window->PostMessage(wm::Destroy);
}

void CDefaultHandler::OnIdle(HWindow) {
    // Presents the whole 800 by 600 frame each idle; once a failed present turns rendering off,
    // this stops presenting.
    if (m_Window->RenderEnabled()) m_Window->Present(0, 0, 800, 600);
}

void CDefaultHandler::OnCommand(HWindow, uint32_t wParam) {
    switch (wParam & 0xFFFF) {
        case menu::kQuit:
            // Posting Close sends Quit through the same question as the window's close button.
            m_Window->PostMessage(wm::Close);
            break;
        case menu::kAbout:
            m_Window->RunAboutBox();
            break;
        default:
            break;
    }
}
