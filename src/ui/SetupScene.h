#pragma once
// The setup screen (SceneId 6), opened over any screen as the setup overlay: twelve rows of settings in
// a list that scrolls by whole rows, eight at a time, a help line for whatever the pointer is over, and
// OK and Cancel. The rows (the defaults row too) edit a copy of the settings that OK hands to the
// application; the volumes are heard at once, and the effects and voice volumes are written through at
// once. Cancel puts back every setting as it was when the screen opened.
#include <array>
#include <cstdint>
#include <memory>

#include "shell/Config.h"
#include "ui/TimedScene.h"

class CTextFont;

class CSetupScene : public CTimedScene<CSetupScene> {
  public:
    static constexpr int kRows = 12;
    static constexpr int kVisibleRows = 8;
    static constexpr int kMaxScroll = kRows - kVisibleRows;
    // The arrows' states (they pick the row of the arrow picture's grid).
    enum EArrowState { kArrowNormal = 0, kArrowHovered = 1, kArrowUnavailable = 2 };
    enum EArrow { kUp = 0, kDown = 1 };

    explicit CSetupScene(CApplication* app);
    ~CSetupScene() override;

    void RunSequence() override;
    void UpdateTimers() override;
    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void OnMouseWheel(HWindow, int direction) override;
    void OnMouseMove(HWindow, int x, int y) override;

    // Observations.
    int Scroll() const { return m_Scroll; }
    const ConfigRecord& Copy() const { return m_Copy; }
    int ArrowState(int arrow) const { return m_Arrow[arrow].state; }
    int ArrowStep(int arrow) const { return m_Arrow[arrow].step; }
    // The help line shown: 0 none, 1-12 the rows, 13 Cancel, 14 OK.
    int Help() const { return m_Help; }
    // 0 none, 1 OK, 2 Cancel.
    int ButtonHover() const { return m_ButtonHover; }
    // The value buttons of each row: layer, picture, x and the value it sets.
    struct CValueButton {
        int layer;
        const char* file;
        int x;
        int value;
    };
    static int RowY(int row, int scroll) { return 104 + 44 * (row - scroll); }
    static bool RowVisible(int row, int scroll) { return row >= scroll && row < scroll + kVisibleRows; }

  private:
    struct CArrow {
        int state = kArrowNormal;
        int step = 0;
        uint32_t last = 0;
    };
    void Scrolled(int scroll);
    void RedrawRows();
    void DrawRow(int row);
    void ReleaseRow(int row);
    void SetFrame(int layer, int frame);
    void DrawArrow(int arrow);
    void SetArrowState(int arrow, int state);
    void DrawPreview();
    void ShowHelpLine(int help);
    // The hover frames, help line and arrow states for the pointer at (x, y).
    void Hover(int x, int y);
    bool Inside(int layer, int x, int y) const;
    bool RowSelected(int row, int value) const;
    int32_t* Field(int row);
    void ChooseValue(int row, int value);
    void ReleaseScreenLayers();
    void RestoreFrameFlags();

    ConfigRecord m_Copy{};
    // The settings when the screen opened: what Cancel puts back.
    ConfigRecord m_Opened{};
    int m_Scroll = 0;
    std::array<CArrow, 2> m_Arrow{};
    int m_ButtonHover = 0;
    int m_Help = -1;
    int m_MouseX = 0, m_MouseY = 0;
    std::unique_ptr<CTextFont> m_Font;
    // What the screen changes while it is open.
    bool m_SavedReturnToTitle = false, m_SavedSave = false, m_SavedLoad = false, m_SavedSetup = false;
    bool m_SavedButtons[2] = {};
    bool m_SavedLayerMode = false, m_SavedPictureMode = false, m_SavedHelpWindow = false;
};
