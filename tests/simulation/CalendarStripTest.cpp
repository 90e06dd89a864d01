#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/Display.h"
#include "media/LayerTable.h"
#include "save/GlobalData.h"
#include "shell/MainWindow.h"
#include "simulation/CalendarControls.h"
#include "simulation/CalendarStrip.h"
#include "support/AppHarness.h"
#include "support/TestPictures.h"

namespace {

TEST(CalendarStripScroll, ByDayReachesBothClampsAndStays) {
    CCalendarStrip strip;
    strip.viewDay = 7;
    strip.viewHour = 14;
    for (int i = 0; i < 20; ++i) strip.ScrollBack(CCalendarStrip::kUnitDay);
    EXPECT_EQ(strip.viewDay, 1);
    EXPECT_EQ(strip.viewHour, 21);
    for (int i = 0; i < 20; ++i) strip.ScrollForward(CCalendarStrip::kUnitDay);
    EXPECT_EQ(strip.viewDay, 13);
    EXPECT_EQ(strip.viewHour, 21);
}

TEST(CalendarStripScroll, StepsAndClamps) {
    struct {
        int day, hour;
        bool forward;
        int unit, wantDay, wantHour;
    } cases[] = {
        {2, 8, false, CCalendarStrip::kUnitBlock, 1, 21},  // block back from day 2 hour 8 is clamped
        {3, 13, false, CCalendarStrip::kUnitBlock, 3, 8},   {3, 9, false, CCalendarStrip::kUnitBlock, 2, 19},
        {3, 8, false, CCalendarStrip::kUnitHour, 2, 21},    {2, 8, false, CCalendarStrip::kUnitHour, 1, 21},
        {2, 9, false, CCalendarStrip::kUnitHour, 2, 8},     {3, 13, false, CCalendarStrip::kUnitHour, 3, 11},
        {3, 18, true, CCalendarStrip::kUnitBlock, 4, 8},    {3, 16, true, CCalendarStrip::kUnitBlock, 3, 21},
        {13, 18, true, CCalendarStrip::kUnitBlock, 13, 21}, {12, 19, true, CCalendarStrip::kUnitBlock, 13, 9},
        {13, 20, true, CCalendarStrip::kUnitHour, 13, 21},  {13, 21, true, CCalendarStrip::kUnitHour, 13, 21},
        {3, 11, true, CCalendarStrip::kUnitHour, 3, 13},
    };
    for (const auto& c : cases) {
        CCalendarStrip strip;
        strip.viewDay = c.day;
        strip.viewHour = c.hour;
        if (c.forward)
            strip.ScrollForward(c.unit);
        else
            strip.ScrollBack(c.unit);
        EXPECT_EQ(strip.viewDay, c.wantDay) << c.day << " " << c.hour << " " << c.forward << c.unit;
        EXPECT_EQ(strip.viewHour, c.wantHour) << c.day << " " << c.hour << " " << c.forward << c.unit;
    }
}

TEST(CalendarStripColumns, LeftmostColumnAtTheFirstView) {
    int day[24], hour[24];
    CCalendarStrip::Columns(1, 21, day, hour);
    EXPECT_EQ(day[0], 0);
    EXPECT_EQ(hour[0], 8);
    EXPECT_EQ(day[11], 0);
    EXPECT_EQ(hour[11], 21);
    EXPECT_EQ(day[12], 1);
    EXPECT_EQ(hour[23], 21);
    CCalendarStrip::Columns(0, 21, day, hour);
    EXPECT_EQ(day[11], -1);  // left of day index 0
    EXPECT_EQ(day[12], 0);
}

// The strip drawn on the headless display at 32 bits, probed on its layer.
class CalendarStripDrawTest : public CAppTest {
  protected:
    static constexpr uint32_t kPanel = 0x404040, kLabel = 0x00FFFF, kPlate8 = 0x0000FF, kPlate1 = 0x00FF00;
    void WriteStripPictures() {
        const std::string a = "interface/action/";
        WritePicture(a + "panel01.bmp", 50, 100, [](int, int) { return kPanel; });
        WritePicture(a + "panel02.bmp", 700, 100, [](int, int) { return kPanel; });
        WritePicture(a + "panel03.bmp", 50, 100, [](int, int) { return kPanel; });
        for (int h : {8, 9, 10, 11, 13, 14, 15, 16, 18, 19, 20, 21}) {
            char name[32];
            std::snprintf(name, sizeof name, "time%02d.bmp", h);
            WritePicture(a + name, 28, 15, [](int, int) { return kLabel; });
        }
        // Date pictures: four columns, each a different shade of blue-green, so the cut part shows.
        for (int d = 1; d <= 14; ++d)
            for (char p : {'a', 'b', 'c'}) {
                char name[32];
                std::snprintf(name, sizeof name, "date_%02d%c.bmp", d, p);
                WritePicture(a + name, 112, 15, [](int x, int) { return 0x100000u * (1 + x / 28) + 0x80; });
            }
        for (int i = 1; i <= 8; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "plate%02d.bmp", i);
            WritePicture(a + name, 28, 16, [i](int, int) {
                return i == 8 ? kPlate8 : i == 1 ? kPlate1 : 0x808080u;
            });
        }
    }
    // The strip's pixel at (x, y) as 0x00BBGGRR.
    uint32_t At(int x, int y) {
        CSurface* s = app->Layers()->Layer(CCalendarStrip::kLayer).surface;
        uint32_t v = 0;
        std::memcpy(&v, s->Row(y) + 4 * x, 4);
        return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
    }
};

TEST_F(CalendarStripDrawTest, FreshCalendarLabelsDatesAndPlates) {
    WriteStripPictures();
    Start();
    Frames(1);
    GlobalData& global = *app->GetGlobalData();
    global.ResetGlobalData();
    // Day index 1, hour 8 (column 12 at the first view): heroine 0 a 9, heroine 1 a -1, heroine 2 plate 1.
    global.SetVariable(gd::VarCalendarCell(1, 0, 0), 9);
    global.SetVariable(gd::VarCalendarCell(1, 0, 1), -1);
    global.SetVariable(gd::VarCalendarCell(1, 0, 2), 1);
    CCalendarStrip strip;
    strip.Draw(*app->MainWindow()->GetDisplay(), *app->Layers(), global);
    ASSERT_TRUE(strip.shown);
    const CSurface* s = app->Layers()->Layer(CCalendarStrip::kLayer).surface;
    ASSERT_TRUE(s);
    ASSERT_EQ(s->Depth(), 32);
    EXPECT_EQ(s->Width(), 800);
    EXPECT_EQ(s->Height(), 100);
    EXPECT_EQ(app->Layers()->Layer(CCalendarStrip::kLayer).dest.top, 500);
    EXPECT_EQ(At(10, 90), kPanel);
    EXPECT_EQ(At(50 + 5, 20), kLabel);  // hour labels from x 50, y 17
    // Every afternoon cell (columns 4-7 and 16-19) holds plate 8.
    for (int c : {4, 5, 6, 7, 16, 17, 18, 19})
        for (int k = 0; k < 4; ++k) EXPECT_EQ(At(50 + 28 * c + 3, 32 + 16 * k + 3), kPlate8) << c << " " << k;
    // A 9 and a -1 draw nothing; plate 1 is drawn.
    EXPECT_EQ(At(50 + 28 * 12 + 3, 32 + 3), kPanel);
    EXPECT_EQ(At(50 + 28 * 12 + 3, 48 + 3), kPanel);
    EXPECT_EQ(At(50 + 28 * 12 + 3, 64 + 3), kPlate1);
    // Whole date pictures: the first block's four columns show the picture's four shades.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(At(50 + 28 * c + 3, 5), 0x100000u * (1 + c) + 0x80) << c;

    // The view at day index 2 hour 8: column 0 is day index 0 hour 9, so the left edge cuts the first
    // morning block after three columns, which show the right part of its picture (shades 2-4); the
    // rightmost block has one column, the left part (shade 1).
    strip.viewDay = 2;
    strip.viewHour = 8;
    strip.Draw(*app->MainWindow()->GetDisplay(), *app->Layers(), global);
    EXPECT_EQ(At(50 + 3, 5), 0x200080u);
    EXPECT_EQ(At(50 + 28 * 2 + 3, 5), 0x400080u);
    EXPECT_EQ(At(50 + 28 * 3 + 3, 5), 0x100080u);  // day index 0, 13:00: a whole afternoon block
    EXPECT_EQ(At(50 + 28 * 23 + 3, 5), 0x100080u);
    strip.Release(*app->Layers());
    EXPECT_FALSE(strip.shown);
    EXPECT_EQ(app->Layers()->Layer(CCalendarStrip::kLayer).surface, nullptr);
}

// The arrows and the unit buttons: columns of three frames, each frame of its own colour.
class CalendarControlsTest : public CalendarStripDrawTest {
  protected:
    void WriteControlPictures() {
        const std::string a = "interface/action/";
        auto frames = [](int, int y) { return 0x202020u * (1 + y / 30); };
        WritePicture(a + "return.bmp", 32, 90, frames);
        WritePicture(a + "send.bmp", 32, 90, frames);
        for (const char* b : {"button01.bmp", "button02.bmp", "button03.bmp"})
            WritePicture(a + b, 60, 72, [](int, int y) { return 0x202020u * (1 + y / 24); });
    }
    // The application, its pictures and controls whose sounds are recorded.
    CCalendarControls& Begin(int unit) {
        WriteStripPictures();
        WriteControlPictures();
        Start();
        Frames(1);
        app->GetGlobalData()->ResetGlobalData();
        app->GetGlobalData()->SetVariable(gd::kVarScrollUnit, unit);
        controls = std::make_unique<CCalendarControls>(app->Layers(), app->MainWindow()->GetDisplay(),
                                                       app->GetGlobalData(),
                                                       [this](int ch) { sounds.push_back(ch); });
        controls->LoadControls();
        return *controls;
    }
    std::vector<int> Frames3() const {
        return {controls->ArrowFrame(0), controls->ArrowFrame(1), controls->UnitFrame(0),
                controls->UnitFrame(1), controls->UnitFrame(2)};
    }
    std::unique_ptr<CCalendarControls> controls;
    std::vector<int> sounds;
};

TEST_F(CalendarControlsTest, LoadPlacesTheControlsAndShowsTheSelectedUnit) {
    for (int unit : {0, 1, 2}) {
        SCOPED_TRACE(unit);
        CCalendarControls& c = Begin(unit);
        const CLayerTable& layers = *app->Layers();
        EXPECT_EQ(layers.Layer(498).dest, (CRect{0, 456, 32, 486}));
        EXPECT_EQ(layers.Layer(499).dest, (CRect{35, 456, 67, 486}));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(layers.Layer(495 + i).dest, (CRect{736, 478 + 24 * i, 796, 502 + 24 * i}));
            EXPECT_EQ(c.UnitFrame(i), i == unit ? 2 : 0);
            EXPECT_EQ(layers.Layer(495 + i).source.Height(), 24);
        }
        EXPECT_EQ(c.ArrowFrame(0), 0);
        EXPECT_EQ(c.ArrowFrame(1), 0);
        EXPECT_TRUE(sounds.empty());
        c.ReleaseControls();
        for (int n = 495; n <= 499; ++n) EXPECT_EQ(layers.Layer(n).surface, nullptr) << n;
        controls.reset();
        app.reset();
    }
}

TEST_F(CalendarControlsTest, PointerEntersArrowsAndButtons) {
    CCalendarControls& c = Begin(1);
    EXPECT_FALSE(c.OnMouseMove(400, 300));
    EXPECT_EQ(Frames3(), (std::vector<int>{0, 0, 0, 2, 0}));
    // Entering the left arrow (its right edge is inside) sounds once; moving within it is quiet.
    EXPECT_TRUE(c.OnMouseMove(32, 470));
    EXPECT_EQ(c.HoveredArrow(), 0);
    EXPECT_TRUE(c.OnMouseMove(10, 460));
    EXPECT_EQ(sounds, std::vector<int>{58});
    EXPECT_EQ(Frames3(), (std::vector<int>{1, 0, 0, 2, 0}));
    // Straight onto the right arrow: the left one back to normal.
    c.OnMouseMove(40, 460);
    EXPECT_EQ(sounds, (std::vector<int>{58, 58}));
    EXPECT_EQ(Frames3(), (std::vector<int>{0, 1, 0, 2, 0}));
    // The selected unit (block) stays selected and says nothing; the day button lights up.
    c.OnMouseMove(750, 510);
    EXPECT_EQ(c.HoveredArrow(), -1);
    EXPECT_EQ(c.HoveredUnit(), 1);
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_EQ(Frames3(), (std::vector<int>{0, 0, 0, 2, 0}));
    c.OnMouseMove(750, 530);
    EXPECT_EQ(sounds, (std::vector<int>{58, 58, 58}));
    EXPECT_EQ(Frames3(), (std::vector<int>{0, 0, 0, 2, 1}));
    EXPECT_FALSE(c.OnMouseMove(600, 300));
    EXPECT_EQ(c.HoveredUnit(), -1);
    EXPECT_EQ(Frames3(), (std::vector<int>{0, 0, 0, 2, 0}));
}

TEST_F(CalendarControlsTest, ChoosingAUnitWritesTheGlobalWord) {
    CCalendarControls& c = Begin(0);
    // The selected button does nothing.
    EXPECT_TRUE(c.OnLButtonDown(740, 480));
    EXPECT_TRUE(sounds.empty());
    // The buttons touch: the row where the block button ends and the day button starts is the day
    // button's alone.
    EXPECT_TRUE(c.OnLButtonDown(795, 526));
    EXPECT_EQ(sounds, std::vector<int>{59});
    EXPECT_EQ(app->GetGlobalData()->Variable(gd::kVarScrollUnit), 2);
    EXPECT_EQ(app->GetGlobalData()->Word(1400), 2);
    EXPECT_EQ(Frames3(), (std::vector<int>{0, 0, 0, 0, 2}));
    // Outside every control (right of the buttons, below the last) nothing changes.
    EXPECT_FALSE(c.OnLButtonDown(796, 530));
    EXPECT_FALSE(c.OnLButtonDown(740, 550));
    EXPECT_EQ(c.ScrollUnit(), 2);
    EXPECT_EQ(sounds.size(), 1u);
    // The pointer on that shared row enters one button only.
    c.OnMouseMove(740, 502);
    EXPECT_EQ(c.HoveredUnit(), 1);
    EXPECT_EQ(sounds, (std::vector<int>{59, 58}));
}

TEST_F(CalendarControlsTest, HeldArrowScrollsEveryFrameUntilReleased) {
    CCalendarControls& c = Begin(CCalendarStrip::kUnitBlock);
    c.ResetView(2);
    c.strip.viewHour = 13;
    c.DrawStrip();
    ASSERT_TRUE(c.strip.shown);
    c.ScrollCalendar();  // nothing held: no move
    EXPECT_EQ(c.strip.viewDay, 2);
    EXPECT_EQ(c.strip.viewHour, 13);
    EXPECT_TRUE(c.OnLButtonDown(5, 470));
    EXPECT_TRUE(c.Held(0));
    c.ScrollCalendar();
    EXPECT_EQ(c.ArrowFrame(0), 2);
    EXPECT_EQ(c.strip.viewDay, 2);
    EXPECT_EQ(c.strip.viewHour, 8);
    c.ScrollCalendar();  // a block back from day 2 hour 8: the first view
    EXPECT_EQ(c.strip.viewDay, 1);
    EXPECT_EQ(c.strip.viewHour, 21);
    c.ScrollCalendar();
    EXPECT_EQ(c.strip.viewDay, 1);
    EXPECT_EQ(c.strip.viewHour, 21);
    c.OnLButtonUp();
    EXPECT_FALSE(c.Held(0));
    EXPECT_EQ(c.ArrowFrame(0), 1);
    // By day to the last view, the right arrow pressed while held.
    app->GetGlobalData()->SetVariable(gd::kVarScrollUnit, CCalendarStrip::kUnitDay);
    c.OnLButtonDown(60, 480);
    for (int i = 0; i < 15; ++i) c.ScrollCalendar();
    EXPECT_EQ(c.ArrowFrame(1), 2);
    EXPECT_EQ(c.strip.viewDay, 13);
    EXPECT_EQ(c.strip.viewHour, 21);
    c.OnLButtonUp();
    EXPECT_EQ(c.ArrowFrame(1), 1);
    c.OnMouseMove(400, 300);
    EXPECT_EQ(c.ArrowFrame(0), 0);
    EXPECT_EQ(c.ArrowFrame(1), 0);
    // The strip follows the view: the last column is day index 13's evening, a whole block.
    EXPECT_EQ(At(50 + 28 * 23 + 3, 5), 0x400080u);
}

TEST_F(CalendarControlsTest, ViewStartAndRebuildAfterADepthChange) {
    CCalendarControls& c = Begin(0);
    for (auto [storyDay, want] : {std::pair{-3, 1}, {0, 1}, {1, 1}, {6, 6}}) {
        c.ResetView(storyDay);
        EXPECT_EQ(c.strip.viewDay, want);
        EXPECT_EQ(c.strip.viewHour, 21);
    }
    c.ResetView(1);
    c.OnDisplayModeChanged();  // not shown: nothing built
    EXPECT_EQ(app->Layers()->Layer(CCalendarStrip::kLayer).surface, nullptr);
    app->GetGlobalData()->SetVariable(gd::VarCalendarCell(1, 0, 0), 0);
    c.DrawStrip();
    // A cell written after the strip was built shows once it is rebuilt.
    app->GetGlobalData()->SetVariable(gd::VarCalendarCell(1, 0, 0), 1);
    EXPECT_EQ(At(50 + 28 * 12 + 3, 32 + 3), kPanel);
    c.OnDisplayModeChanged();
    EXPECT_EQ(At(50 + 28 * 12 + 3, 32 + 3), kPlate1);
    c.ReleaseStrip();
    EXPECT_FALSE(c.strip.shown);
    c.OnDisplayModeChanged();
    EXPECT_EQ(app->Layers()->Layer(CCalendarStrip::kLayer).surface, nullptr);
}

}  // namespace
