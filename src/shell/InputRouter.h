#pragma once
// The first receiver of every window message: the reading keys (left click and Space advance the text,
// right click and Enter hide and show it, Ctrl skips while held), the menu commands, and everything else
// passed on to the screen that has the focus.
#include <memory>

#include "shell/MessageHandler.h"

class CApplication;
class CPlayerKeys;

class CInputRouter : public CMessageHandler {
  public:
    CInputRouter(CMainWindow* window, CApplication* app);
    ~CInputRouter() override;
    void OnMove(HWindow, int32_t packedPosition, CClientRect* client) override;
    void OnClose(HWindow) override;
    void OnDestroy(HWindow) override;
    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void OnLButtonUp(HWindow, int x, int y) override;
    void OnRButtonUp(HWindow, int x, int y) override;
    void OnMouseMove(HWindow, int x, int y) override;
    void OnMouseWheel(HWindow, int direction) override;
    void OnKeyDown(HWindow, uint32_t key) override;
    void OnKeyUp(HWindow, uint32_t key) override;
    void OnSysKeyDown(HWindow, uint32_t key) override;
    void OnSysKeyUp(HWindow, uint32_t key) override;
    void OnIdle(HWindow) override;
    void OnMciNotify() override;
    void OnCommand(HWindow, uint32_t wParam) override;

    // The scene or overlay that receives input; none while a switch is pending.
    CMessageHandler* target = nullptr;
    bool spaceHeld = false;
    // Ctrl is down (the gamepad's skip button holds it too); while it is, the story skips all text.
    bool ctrlHeld = false;
    // The engine's keys beyond the game (full screen, quick save, screenshots, the clipboard).
    CPlayerKeys* PlayerKeys() const { return m_PlayerKeys.get(); }

  private:
    bool Busy() const;
    CApplication* m_App;
    std::unique_ptr<CPlayerKeys> m_PlayerKeys;
};
