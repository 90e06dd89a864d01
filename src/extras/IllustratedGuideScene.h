#pragma once
// The illustrated guide (SceneId 19): a small picture book of a contents page and fifteen pages, paged
// with previous and next buttons, with a button to the word dictionary. It opens on the page in GameState
// variable 999 (0: the contents), which a term's link of the dictionary sets; flag 999 decides the way
// back (the story, else the main menu). The pictures' places are fixed; the words are the game's
// (extras/GuideText.h).
#include <memory>

#include "ui/TimedScene.h"

class CIllustratedGuideScene : public CTimedScene<CIllustratedGuideScene> {
  public:
    static constexpr int kPages = 15;
    static constexpr int kContentsRows = 42;
    static constexpr int kVisibleRows = 10;
    static constexpr int kLastFirstRow = kContentsRows - kVisibleRows;
    static constexpr int kContentsLayer = 530;
    static constexpr int kThumbLayer = 513;
    static constexpr int kTensLayer = 548;
    static constexpr int kUnitsLayer = 549;
    static constexpr int kFirstPageLayer = 515;  // page k in layer 514 + k

    struct CContentsRow {
        int indent, link, page;
    };
    static const CContentsRow kRows[kContentsRows];

    explicit CIllustratedGuideScene(CApplication* app);
    ~CIllustratedGuideScene() override;

    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void OnLButtonUp(HWindow, int x, int y) override;
    void OnMouseMove(HWindow, int x, int y) override;
    void OnMouseWheel(HWindow, int direction) override;
    void OnDisplayModeChanged(int depth) override;
    void RunSequence() override;
    void UpdateTimers() override;

    // Contents rows first ... first + 9 drawn into the contents layer.
    void ShowContents(int first);
    void PlaceGuideThumb();
    // Page k composed into its layer and shown with its transition.
    void ShowPage(int k);

    int CurrentPage() const { return m_Page; }
    int TargetPage() const { return m_Target; }
    int FirstRow() const { return m_FirstRow; }
    bool HandCursor() const { return m_Hand; }

  private:
    void ComposePage(int k);
    void ShowDigits();
    void PointAtButtons(int x, int y);
    int RowAt(int x, int y) const;
    void SetHand(bool hand);
    void ReleaseControls(bool background, bool pagesAtOnce);
    void Leave();

    int m_Page = -1;
    int m_Target = 0;
    int m_HoveredButton = -1;
    int m_FirstRow = 0;
    int m_HoveredScroll = -1;
    bool m_Dragging = false;
    bool m_Hand = false;
};
