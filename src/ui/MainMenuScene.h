#pragma once
// The main menu (SceneId 5): six items in a left column; hovering one opens a second column beside it
// (start with or without the prologue, the four extras, the two dictionaries, continue or quit) and a
// click starts the chosen screen. Help lines appear in the help window over the message backing.
#include <memory>

#include "ui/MenuSet.h"
#include "ui/TimedScene.h"

class CMainMenuScene : public CTimedScene<CMainMenuScene> {
  public:
    enum EColumn { kStart = 0, kExtras = 1, kQuitColumn = 2, kDictionary = 3, kColumns = 4 };

    explicit CMainMenuScene(CApplication* app);
    ~CMainMenuScene() override;

    void OnMouseMove(HWindow, int x, int y) override;
    void OnLButtonDown(HWindow, int x, int y) override;
    void RunSequence() override;
    void Update() override;

    // Observations.
    CMenuSet& Left() { return *m_Left; }
    CSubMenuSet& Column(EColumn c) { return *m_Columns[c]; }
    int LastLeft() const { return m_LastLeft; }
    int LastColumnItem() const { return m_LastColumnItem; }

  private:
    void BlankHelp();
    void HoverSound();
    void ClickSound();
    // The row of the hover table for left item h (0-5).
    void HoverLeftItem(int h);
    void HoverColumns(int x, int y);
    // The common start of the extras and dictionary paths: help blanked, the item chosen, the click
    // sound, the help window off, the page title and decoration released.
    void ChooseScreenItem(CSubMenuSet& column, int item);

    std::unique_ptr<CMenuSet> m_Left;
    std::unique_ptr<CSubMenuSet> m_Columns[kColumns];
    int m_LastLeft = -1;
    int m_LastColumnItem = -1;
};
