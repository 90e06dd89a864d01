/*
 * Receives each window message first, applies the reading controls, and passes the message on to
 * the current target handler. Mouse buttons, Enter, Space and Ctrl change CApplication's text
 * state (hidden text, advance, skip) only while Busy reports no overlay open. Key presses go first
 * to CPlayerKeys, which can consume them. OnIdle runs one application frame and then the player
 * keys. The rest hint set in the constructor lets the window ask CPlayerKeys how long it may
 * sleep. Menu commands reach the target first and are then acted on here.
 */
#include "shell/InputRouter.h"

#include "base/System.h"
#include "platform/Platform.h"
#include "shell/Application.h"
#include "shell/PlayerKeys.h"

CInputRouter::CInputRouter(CMainWindow* window, CApplication* app)
    : CMessageHandler(window), m_App(app), m_PlayerKeys(std::make_unique<CPlayerKeys>(app)) {
    if (window) window->SetRestHint([this] { return m_PlayerKeys->RestMs(); });
}

// The hint lambda captures this; it is cleared here, before m_PlayerKeys is destroyed, so the
// window cannot call into a freed router.
CInputRouter::~CInputRouter() {
    if (m_Window) m_Window->SetRestHint(nullptr);
}

// Handlers test this again after calling the target, because the target may open or close an
// overlay during the call.
bool CInputRouter::Busy() const {
    return m_App->AnyOverlayOpen();
}

void CInputRouter::OnMove(HWindow w, int32_t packed, CClientRect* client) {
    if (target) target->OnMove(w, packed, client);
}

void CInputRouter::OnClose(HWindow w) {
    if (target) target->OnClose(w);
}

void CInputRouter::OnDestroy(HWindow w) {
    if (target) target->OnDestroy(w);
}

// Text is unhidden before the target sees the click. The advance happens only after it, with Busy
// checked again, so a click that opens an overlay does not also advance.
void CInputRouter::OnLButtonDown(HWindow w, int x, int y) {
    if (!Busy()) m_App->textHidden = false;
    if (target) target->OnLButtonDown(w, x, y);
    if (!Busy() && m_App->messageShowing && m_App->clickAdvance) {
        m_App->useWindow2 = false;
        m_App->AdvanceText();
    }
}

// Unhides if hidden, otherwise hides only while a message is showing; the target sees the press in
// every case.
void CInputRouter::OnRButtonDown(HWindow w, int x, int y) {
    if (!Busy()) {
        if (m_App->textHidden)
            m_App->textHidden = false;
        else if (m_App->messageShowing)
            m_App->textHidden = true;
    }
    if (target) target->OnRButtonDown(w, x, y);
}

void CInputRouter::OnLButtonUp(HWindow w, int x, int y) {
    if (target) target->OnLButtonUp(w, x, y);
}

void CInputRouter::OnRButtonUp(HWindow w, int x, int y) {
    if (target) target->OnRButtonUp(w, x, y);
}

void CInputRouter::OnMouseMove(HWindow w, int x, int y) {
    if (target) target->OnMouseMove(w, x, y);
}

void CInputRouter::OnMouseWheel(HWindow w, int direction) {
    // While Ctrl is held, wheel input is swallowed and the target never sees it.
    if (ctrlHeld) return;
    if (target) target->OnMouseWheel(w, direction);
}

void CInputRouter::OnKeyDown(HWindow w, uint32_t key) {
    // A key that CPlayerKeys handles goes nowhere else, not even to the Ctrl tracking below.
    if (m_PlayerKeys->KeyDown(key)) return;
    if (key == vk::Return) {
        // Enter is the right button at (0, 0): it toggles the hidden text, and the screen sees a press.
        OnRButtonDown(w, 0, 0);
        return;
    }
    // Ctrl counts as held from its key-down to its key-up, whatever screen is open meanwhile: every frame
    // a message is shown while it is held starts skipping (CApplication::RunFrame), so the key may go
    // down during a transition, a wait or a choice. Its repeats are dropped before they get here.
    if (key == vk::Control) ctrlHeld = true;
    // The target is called even while Busy, so overlays still get their keys; the reading actions
    // after it are not.
    if (!Busy()) m_App->textHidden = false;
    if (target) target->OnKeyDown(w, key);
    if (Busy()) return;
    if (key == vk::Control) {
        if (m_App->messageShowing && !m_App->skipMode) m_App->StartSkip();
    } else if (key == vk::Space) {
        // spaceHeld gives one advance per press: repeats are ignored until a key-up, seen while no
        // overlay is open, clears it.
        if (m_App->messageShowing && !spaceHeld) {
            spaceHeld = true;
            m_App->useWindow2 = false;
            m_App->AdvanceText();
        }
    }
}

void CInputRouter::OnKeyUp(HWindow w, uint32_t key) {
    // Key-ups are always passed on. ctrlHeld clears whatever is open, but skipping stops only when
    // no overlay is open.
    m_PlayerKeys->KeyUp(key);
    if (key == vk::Control) ctrlHeld = false;
    if (!Busy()) {
        if (key == vk::Control) {
            if (m_App->skipMode) m_App->StopSkip();
        } else if (key == vk::Space) {
            spaceHeld = false;
        }
    }
    if (target) target->OnKeyUp(w, key);
}

void CInputRouter::OnSysKeyDown(HWindow w, uint32_t key) {
    if (m_PlayerKeys->SysKeyDown(key)) return;
    if (target) target->OnSysKeyDown(w, key);
}

void CInputRouter::OnSysKeyUp(HWindow w, uint32_t key) {
    if (target) target->OnSysKeyUp(w, key);
}

void CInputRouter::OnIdle(HWindow) {
    // The application's frame runs before the player keys' idle work, so that work sees the state
    // after this frame.
    m_App->RunFrame();
    m_PlayerKeys->Idle();
}

void CInputRouter::OnMciNotify() {
    if (target) target->OnMciNotify();
}

void CInputRouter::OnCommand(HWindow w, uint32_t wParam) {
    if (target) target->OnCommand(w, wParam);
    // The command id is in the low 16 bits of wParam. Each Open call is skipped when that overlay
    // is already open.
    switch (wParam & 0xFFFF) {
        case menu::kReturnToTitle:
            // Returning to the title is refused while the setup or system menu overlay is open,
            // and otherwise needs a Yes.
            if (!m_App->OverlayOpen(kOverlaySetup) && !m_App->OverlayOpen(kOverlaySystemMenu)) {
                if (MessageBoxU8("タイトルに戻ります。\nよろしいですか？", kProductTitle,
                                 EMsgBoxButtons::YesNo) == EMsgBoxResult::Yes)
                    m_App->ReturnToTitle();
            }
            break;
        case menu::kSave:
            if (!m_App->OverlayOpen(kOverlaySave)) m_App->OpenSave();
            break;
        case menu::kLoad:
            if (!m_App->OverlayOpen(kOverlayLoad)) m_App->OpenLoad();
            break;
        case menu::kSkipToChoice:
            // The change is made in the live config record, so it stays there after the skip and
            // is what Config::Save writes.
            m_App->GetConfig().Record().skipCondition = 0;
            m_App->StartSkip();
            break;
        case menu::kSetup:
            if (!m_App->OverlayOpen(kOverlaySetup)) m_App->OpenSetup();
            break;
        default:
            break;
    }
}
