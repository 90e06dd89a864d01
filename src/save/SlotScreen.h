#pragma once
// The save screen (SceneId 12) and the load screen (SceneId 11): overlays over the current scene that show
// the 30 save slots in five pages of six rows. A column of five page items and a back item sits on the
// left; the page under the pointer is drawn (no click needed) and stays until another page item is
// hovered. A click on a row saves the live game into that slot, or loads the slot and restarts the story
// from it. Both screens are the same class template and differ only in the title strip, the click on a
// row and the load sequence.
#include <memory>
#include <string>

#include "save/SaveSlots.h"
#include "shell/Config.h"
#include "ui/MenuSet.h"
#include "ui/ScreenMode.h"
#include "ui/TimedScene.h"

template <class Derived>
class CSlotScreen : public CTimedScene<Derived> {
  public:
    static constexpr int kRows = 6;
    static constexpr int kPages = 5;
    static constexpr int kBackItem = 5;
    // Row r's area (edges included): x 201-801, y 98 + 56 r to 146 + 56 r.
    static constexpr int kRowLeft = 201, kRowRight = 801, kRowTop = 98, kRowHeight = 48, kRowPitch = 56;
    // Picture slots of the page: per row r, nine row pictures from 240 + 9 r and sixteen digit and mark
    // pictures from 140 + 16 r; the page help picture; the background, title strip and decoration.
    static constexpr int kRowPictureBase = 240, kRowPictures = 9;
    static constexpr int kDigitBase = 140, kDigitPictures = 16;
    static constexpr int kPageHelpLayer = 239;
    static constexpr int kBackgroundLayer = 299, kTitleLayer = 298, kDecorationLayer = 297;
    static constexpr int kBlackLayer = 300;
    static constexpr int kMenuBase = 110;
    // Sound channels: hover on a page item, back or load chosen, row hovered, save or load clicked.
    static constexpr int kPageSound = 58, kLeaveSound = 59, kRowSound = 60, kClickSound = 61;

    CSlotScreen(CApplication* app, bool save);
    ~CSlotScreen() override;

    void OnMouseMove(HWindow, int x, int y) override;
    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void RunSequence() override;
    void Update() override;

    // Observations.
    CSaveSlots& Slots() { return m_Slots; }
    CMenuSet& Menu() { return *m_Menu; }
    int Page() const { return m_Page; }
    int HoveredRow() const { return m_HoveredRow; }
    bool PageDrawn() const { return m_PageDrawn; }
    int RowFrame(int r) const { return m_RowFrame[r]; }
    int ChosenSlot() const { return m_Chosen; }
    // The row under (x, y), -1 for none.
    static int RowAt(int x, int y);
    // The help window's two lines (Shift-JIS) for slot k of these slots.
    void SlotSummary(int k, std::string& nameLine, std::string& textLine) const;

    void DrawPage(int p);
    void ReleasePage();

  protected:
    using Base = CTimedScene<Derived>;
    // Sets the frame of every picture of row r; answers whether a picture changed.
    bool SetRowFrame(int r, int frame);
    void PutDigit(int layer, const char* set, int digit, int x, int y);
    // A two-place number: the tens place blank when it is 0 unless `both`.
    void PutNumber(int layer, const char* set, int value, int x, int y, bool both);
    void HoverPages(int x, int y);
    void HoverRows(int x, int y);
    void LeaveScreen();
    void RunLoading();

    bool m_Save;
    CSaveSlots m_Slots;
    std::unique_ptr<CMenuSet> m_Menu;
    int m_Page = -1;
    int m_HoveredRow = -1;
    bool m_PageDrawn = false;
    int m_RowFrame[kRows] = {};
    int m_LastMenuItem = -1;
    int m_Chosen = -1;
    // What the screen gives back when it leaves.
    CScreenState m_Saved;
    bool m_SavedViewButtons[2] = {};
    bool m_CreatedBacking = false;
};

class CSaveScreen : public CSlotScreen<CSaveScreen> {
  public:
    explicit CSaveScreen(CApplication* app) : CSlotScreen(app, true) {}
};

class CLoadScreen : public CSlotScreen<CLoadScreen> {
  public:
    explicit CLoadScreen(CApplication* app) : CSlotScreen(app, false) {}
};

extern template class CSlotScreen<CSaveScreen>;
extern template class CSlotScreen<CLoadScreen>;
