#pragma once
// The system menu (SceneId 21), opened over the story: the story picture dimmed to half brightness, a
// column of load, save, setup, resume and quit, and beside quit a second column (resume, quit the
// program, back to the title). The menu-bar items, the picture buttons and the picture mode it finds are
// given back when it closes.
#include <memory>

#include "shell/MainWindow.h"
#include "ui/MenuSet.h"
#include "ui/TimedScene.h"

class CSystemMenuScene : public CTimedScene<CSystemMenuScene> {
  public:
    enum EMainItem { kLoad = 0, kSave = 1, kSetup = 2, kResume = 3, kQuit = 4, kMainItems = 5 };
    enum EQuitItem { kQuitResume = 0, kQuitProgram = 1, kQuitToTitle = 2, kQuitItems = 3 };
    // The veil's opacity: half, a little less where 16-bit colour would band.
    static constexpr int kVeilAlpha = 127;
    static constexpr int kVeilAlpha16 = 120;
    static constexpr int kVeilMs = 700;

    explicit CSystemMenuScene(CApplication* app);
    ~CSystemMenuScene() override;

    void RunSequence() override;
    void Update() override;
    void OnMouseMove(HWindow, int x, int y) override;
    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;

    // Observations (the sets are gone once the menu has left for the title).
    CMenuSet* Main() { return m_Main.get(); }
    CSubMenuSet* QuitColumn() { return m_Quit.get(); }
    int LastMain() const { return m_LastMain; }
    int LastQuit() const { return m_LastQuit; }

  private:
    void HoverSound();
    void ClickSound();
    void MakeVeil();
    // The menu-bar items and picture buttons as they were; the menu's layers and the veil released.
    void GiveBack();
    void ReleaseMenuLayers();

    std::unique_ptr<CMenuSet> m_Main;
    std::unique_ptr<CSubMenuSet> m_Quit;
    int m_LastMain = -1;
    int m_LastQuit = -1;
    CMenuStates m_SavedMenus;
    bool m_SavedButtons[2] = {};
    bool m_SavedPictureMode = false;
};
