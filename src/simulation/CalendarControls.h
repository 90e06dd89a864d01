#pragma once
// The calendar strip with its controls, as a part a screen owns: the strip (layer 900), the two scroll
// arrows (498 left, 499 right) and the three scroll-unit buttons (495 hour, 496 block, 497 day). The
// arrows and buttons are columns of three equal frames: 0 normal, 1 under the pointer, 2 pressed (arrows)
// or selected (buttons). The selected unit is GlobalData's scroll-unit variable (word 1400).
//
// The owner forwards its pointer messages (in the states where the calendar reacts) and calls
// ScrollCalendar() once a frame; the strip moves once a frame while an arrow is held, so the frame rate
// sets the speed. Sounds go through the owner's player: channel 58 when the pointer enters an arrow or a
// button, 59 when a new unit is chosen (the owner loads those channels).
#include <functional>

#include "simulation/CalendarStrip.h"

class CDisplay;
class CLayerTable;
class GlobalData;

class CCalendarControls {
  public:
    static constexpr int kLeftArrowLayer = 498;
    static constexpr int kRightArrowLayer = 499;
    static constexpr int kFirstUnitLayer = 495;  // 495-497: hour, block, day
    static constexpr int kHoverChannel = 58;
    static constexpr int kUnitChannel = 59;
    static constexpr int kUnits = 3;
    static constexpr int kArrows = 2;

    using PlaySoundFn = std::function<void(int channel)>;

    // Nothing is loaded yet; every pointer may be null (then the calls that need it do nothing).
    CCalendarControls(CLayerTable* layers, CDisplay* display, GlobalData* global, PlaySoundFn playSound);

    // Loads the arrows (frame 0) and the unit buttons (the selected unit in frame 2, the others 0), shown
    // at once; forgets the held and hovered state.
    void LoadControls();
    void ReleaseControls();

    // The view starts with the rightmost column at 21:00 of the day after the story day (at least 1), so
    // that the strip shows the story day and the next one.
    void ResetView(int storyDay);
    // Builds the strip at the current view and shows it; releases it.
    void DrawStrip();
    void ReleaseStrip();
    // After a change of colour depth: the strip is built, not loaded, so it is built again when shown.
    void OnDisplayModeChanged();

    // Pointer messages, in game coordinates. They return whether the pointer was on an arrow or a button.
    bool OnMouseMove(int x, int y);
    bool OnLButtonDown(int x, int y);
    void OnLButtonUp();

    // Once a frame: while an arrow is held, shows it pressed, moves the view one unit and redraws.
    void ScrollCalendar();

    // The selected unit (0 hour, 1 block, 2 day); 0 without GlobalData.
    int ScrollUnit() const;
    bool Held(int arrow) const { return arrow >= 0 && arrow < kArrows && m_Held[arrow]; }
    int HoveredArrow() const { return m_HoveredArrow; }
    int HoveredUnit() const { return m_HoveredUnit; }
    // The frame a control shows now (-1 when it holds no picture).
    int ArrowFrame(int arrow) const;
    int UnitFrame(int unit) const;

    CCalendarStrip strip;

  private:
    // Whether (x, y) is inside the layer's destination rectangle: the arrows count their right and bottom
    // edges in; the unit buttons, which touch one another, do not, so a point is on one button at most.
    bool Inside(int layer, int x, int y, bool edgesIn) const;
    void SetFrame(int layer, int frame);
    int FrameOf(int layer) const;
    void Play(int channel) const;

    CLayerTable* m_Layers;
    CDisplay* m_Display;
    GlobalData* m_Global;
    PlaySoundFn m_PlaySound;
    bool m_Held[kArrows] = {false, false};
    int m_HoveredArrow = -1;
    int m_HoveredUnit = -1;
};
