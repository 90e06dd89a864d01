#pragma once
// The action screen (SceneId 17): the planning screen of the simulation. The story's #selectplace calls
// it; the player chooses one of 23 places for each of the four hours of the coming block from a main menu
// of five items and five sub-menus, sees a preview of the place under the pointer, the heroines' panels
// and the calendar strip, then decides. The plan goes into variables 37-40, the calendar cells learn whom
// the player will meet, and the story scene is called again.
#include <memory>

#include "simulation/ActionPanels.h"
#include "simulation/ActionPlaces.h"
#include "simulation/CalendarControls.h"
#include "ui/MenuSet.h"
#include "ui/TimedScene.h"

class CActionScene : public CTimedScene<CActionScene> {
  public:
    // The command buttons: back one row, clear the plan, decide.
    enum EButton { kBack = 0, kClear = 1, kDecide = 2, kButtons = 3 };

    explicit CActionScene(CApplication* app);
    ~CActionScene() override;

    void OnLButtonDown(HWindow, int x, int y) override;
    void OnLButtonUp(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void OnMouseMove(HWindow, int x, int y) override;
    void OnDisplayModeChanged(int depth) override;
    void RunSequence() override;
    void Update() override;
    void UpdateTimers() override;

    // Observations.
    CMenuSet& Set(int s) { return *m_Sets[s]; }
    int Hovered(int s) const { return m_Hovered[s]; }
    int CurrentRow() const { return m_Row; }
    int Chosen(int row) const { return m_Chosen[row]; }
    bool Closed(int row, int flag) const { return m_Closed[row][flag] != 0; }
    int HoveredButton() const { return m_HoveredButton; }
    int ButtonFrame(int b) const;
    const CStatsPanels& Panels() const { return m_Panels; }
    CCalendarControls& Controls() { return m_Controls; }

  private:
    // Pointer rules per menu set (ActionPointer.cpp).
    void PointerOnMain(int x, int y);
    void PointerOnSchool(int x, int y);
    void PointerOnHeroines(int set, int x, int y);
    void PointerOnTown(int x, int y);
    void TrackButtons(int x, int y);
    bool ClickButton(int x, int y);
    void ChoosePlace(int x, int y);

    // Shared steps.
    void Enter(int set, int item);
    void Highlight(int set, int item);
    void Forget(int set);
    void OpenOnly(int set);
    void Preview(int place);
    void ReleasePreview();
    void ShowExplanation(int n);
    void ReleaseExplanation();
    void TakeBackRow();
    void AfterBackButton(int x, int y);
    void SetButtonFrame(int b, int frame);
    bool ItemOpen(int set, int item) const;
    void Play(int channel);

    // The sequence's steps (ActionScene.cpp).
    void EnterScreen();
    void FreshMenus();
    void AllRowsChosen();
    void Commit();
    void Leave();
    void LoadButtons();
    void LoadHourLabels();

    std::unique_ptr<CMenuSet> m_Sets[action::kSets];
    int m_Hovered[action::kSets] = {-1, -1, -1, -1, -1, -1};
    action::CClosedFlags m_Closed = {};
    int m_Chosen[action::kRows] = {action::kNoPlace, action::kNoPlace, action::kNoPlace, action::kNoPlace};
    int m_Row = 0;
    int m_HoveredButton = -1;
    CStatsPanels m_Panels;
    CTimeBar m_TimeBar;
    CCalendarControls m_Controls;
};
