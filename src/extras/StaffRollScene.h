#pragma once
// The staff roll (SceneId 9), called by the story's #ending: twenty credit pictures scroll up the right
// half over the ending music while a slideshow of eight ending pictures plays on the left, each first in
// grey and then cross-faded into colour. At the end the ending music counts as heard (global flag 610)
// and the story goes on after #ending. A player who has completed the story once may skip with a click.
#include <cstdint>

#include "base/Geometry.h"
#include "extras/StaffRollTables.h"
#include "ui/TimedScene.h"

class CStaffRollScene : public CTimedScene<CStaffRollScene> {
  public:
    // The ending theme the roll plays (and whose music-room entry it unlocks).
    static constexpr const char* kThemeFile = "snd/bgm10.ogg";
    // The states of the credit sequence: entering, showing the first credit, waiting after credit k
    // (kAfterCredit + k), the wait for the last credit to leave after the music's fade, the end and the
    // return.
    enum : int {
        kEnter = 0,
        kShowCredit = 100,
        kAfterCredit = 200,
        kCreditsLeaving = 310,
        kLastPause = 320,
        kEnd = 430,
        kReturn = 440,
    };
    // The slideshow's own states.
    enum : int {
        kSlideStart = 0,
        kSlideFirstWait = 1,
        kSlideGrey = 2,
        kSlideColour = 3,
        kSlideGone = 4,
        kSlideDone = 5
    };

    explicit CStaffRollScene(CApplication* app);

    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void RunSequence() override;
    void Update() override;
    void UpdateTimers() override;

    int Variant() const { return m_Variant; }
    int SlideState() const { return m_SlideState; }
    int Slot() const { return m_Slot; }
    bool CreditActive(int item) const { return m_Credits[item].active; }
    const CRect& CreditRect(int item) const { return m_Credits[item].rect; }

  private:
    struct CCredit {
        bool active = false;
        CRect rect;
    };
    void Enter();
    void ShowCredit(int item);
    void End();
    void Skip();
    void ShowGrey(int slot);
    void ShowColour(int slot);
    bool HoldsPicture(int layer) const;

    int m_Variant = 1;
    CCredit m_Credits[staffroll::kCredits];
    uint32_t m_ScrollTimer = 0;
    bool m_FirstScroll = true;
    int m_SlideState = kSlideStart;
    uint32_t m_SlideTimer = 0;
    int m_Slot = 0;
    bool m_Replaced = false;
};
