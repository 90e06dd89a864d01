#pragma once
// The calendar strip of the action screen: 24 consecutive hours (two days) at the bottom of the screen,
// with the hour and date labels and the plates of the calendar cells of GlobalData, scrolled by an hour,
// a block of four hours or a day. The view is the rightmost column: a day index (0-13) and an hour.
class CDisplay;
class CLayerTable;
class GlobalData;

class CCalendarStrip {
  public:
    static constexpr int kLayer = 900;
    static constexpr int kColumns = 24;
    enum EUnit { kUnitHour = 0, kUnitBlock = 1, kUnitDay = 2 };

    // The columns from the left: day index and hour of column c (0-23) for the view; day -1 and hour -1
    // left of day index 0.
    static void Columns(int viewDay, int viewHour, int (&day)[kColumns], int (&hour)[kColumns]);

    // Builds layer 900 from the panels, labels and plates for the current view and shows it at once.
    void Draw(CDisplay& display, CLayerTable& layers, const GlobalData& global);
    void Release(CLayerTable& layers);

    // One scroll step by the unit, with the clamps at day 1 hour 21 and day 13 hour 21.
    void ScrollBack(int unit);
    void ScrollForward(int unit);

    int viewDay = 1;
    int viewHour = 21;
    bool shown = false;
};
