// The simulation's displays as presented, at 32 and 16 bits: the calendar strip with its controls
// scrolled so that date labels are cut at both edges, probed on synthetic pictures; and the sample game's
// own pictures (time bar, trust and neta panels, strip and controls) over a background, written to
// build/.../shots for looking at and checked for what must be visible.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "media/LayerTable.h"
#include "save/GlobalData.h"
#include "shell/MainWindow.h"
#include "simulation/ActionPanels.h"
#include "simulation/CalendarControls.h"
#include "story/GameState.h"
#include "support/AppHarness.h"
#include "support/TestPictures.h"

namespace {

// 0x00BBGGRR (as the pictures are written) to the presented 0x00RRGGBB.
constexpr uint32_t Rgb(uint32_t colorref) {
    return (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
}
int Channel(uint32_t p, int shift) {
    return static_cast<int>(p >> shift & 0xFF);
}
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}

class SimulationShotTest : public CAppTest, public ::testing::WithParamInterface<int> {
  protected:
    uint32_t At(int x, int y) { return platform.Display().ScreenPixel(x, y); }
    void Expect(int x, int y, uint32_t colorref) {
        const int tolerance = GetParam() == 32 ? 1 : 8;
        EXPECT_TRUE(Near(At(x, y), Rgb(colorref), tolerance))
            << std::hex << At(x, y) << " wanted " << Rgb(colorref) << std::dec << " at " << x << ", " << y;
    }
    void Shot(const std::string& name) {
        const std::string dir = std::string(TOVEL_BINARY_DIR) + "/shots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(platform.WriteScreenshot(dir + "/" + name + "_" + std::to_string(GetParam()) + ".png"));
    }
    void StartAt() {
        platform.SetDesktopDepth(GetParam());
        Start();
        Frames(1);
        app->GetGlobalData()->ResetGlobalData();
        // As the action screen draws: the whole layer table every frame.
        app->layerMode = false;
        app->Layers()->fullRedraw = true;
        controls = std::make_unique<CCalendarControls>(app->Layers(), app->MainWindow()->GetDisplay(),
                                                       app->GetGlobalData(), [](int) {});
    }
    std::unique_ptr<CCalendarControls> controls;
};

// Synthetic pictures: panels grey, hour labels cyan, date labels in four shades (one a column), plates
// blue (8) and green (1); arrow and button frames in three greys inside a margin of the key colour.
TEST_P(SimulationShotTest, StripCutAtBothEdgesWithItsControls) {
    constexpr uint32_t kPanel = 0x404040, kLabel = 0xFFFF00, kPlate8 = 0xFF0000, kPlate1 = 0x00C000;
    const std::string a = "interface/action/";
    WritePicture(a + "panel01.bmp", 50, 100, [](int, int) { return kPanel; });
    WritePicture(a + "panel02.bmp", 700, 100, [](int, int) { return kPanel; });
    WritePicture(a + "panel03.bmp", 50, 100, [](int, int) { return kPanel; });
    for (int h : {8, 9, 10, 11, 13, 14, 15, 16, 18, 19, 20, 21}) {
        char name[32];
        std::snprintf(name, sizeof name, "time%02d.bmp", h);
        WritePicture(a + name, 28, 15, [](int, int) { return kLabel; });
    }
    for (int d = 1; d <= 14; ++d)
        for (char p : {'a', 'b', 'c'}) {
            char name[32];
            std::snprintf(name, sizeof name, "date_%02d%c.bmp", d, p);
            WritePicture(a + name, 112, 15, [](int x, int) { return 0x200000u * (1 + x / 28) + 0x80; });
        }
    for (int i = 1; i <= 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "plate%02d.bmp", i);
        WritePicture(a + name, 28, 16, [i](int, int) { return i == 1 ? kPlate1 : kPlate8; });
    }
    // Frames 0x505050, 0x909090, 0xD0D0D0 inside a border of 2 pixels in the key colour, pure green.
    auto frames = [](int fh, int w) {
        return [fh, w](int x, int y) {
            const int f = y / fh, in = y % fh;
            if (x < 2 || x >= w - 2 || in < 2 || in >= fh - 2) return 0x00FF00u;  // the key
            return 0x404040u * static_cast<uint32_t>(f) + 0x505050u;
        };
    };
    WritePicture(a + "return.bmp", 32, 90, frames(30, 32));
    WritePicture(a + "send.bmp", 32, 90, frames(30, 32));
    for (const char* b : {"button01.bmp", "button02.bmp", "button03.bmp"})
        WritePicture(a + b, 56, 72, frames(24, 56));
    constexpr uint32_t kBack = 0x306090;
    WritePicture("bg.bmp", 800, 600, [](int, int) { return kBack; });
    StartAt();
    app->Layers()->LoadAndShowLayer(999, "bg.bmp", false, false, 0, 0);
    app->GetGlobalData()->SetVariable(gd::VarCalendarCell(1, 1, 2), 1);  // day index 1, 9:00, heroine 2
    app->GetGlobalData()->SetVariable(gd::kVarScrollUnit, CCalendarStrip::kUnitHour);
    controls->LoadControls();
    // From the first view, two hours on: the rightmost column is day index 2 at 9:00, so the last block
    // has two columns and the leftmost block (day index 0, 10:00 and 11:00) is cut by the left edge.
    controls->ResetView(1);
    controls->DrawStrip();
    controls->OnLButtonDown(40, 460);
    for (int i = 0; i < 2; ++i) controls->ScrollCalendar();
    controls->OnLButtonUp();
    controls->OnMouseMove(740, 530);  // over the day button
    ASSERT_EQ(controls->strip.viewDay, 2);
    ASSERT_EQ(controls->strip.viewHour, 9);
    Frames(2);
    Shot("calendar_strip");
    const int top = 500, P = 50, g = 28;
    Expect(10, 590, kPanel);
    Expect(P + 5, top + 20, kLabel);
    // Left edge: the last two quarters of day index 0's morning picture; then its afternoon whole.
    Expect(P + 3, top + 5, 0x600080);
    Expect(P + g + 3, top + 5, 0x800080);
    Expect(P + 2 * g + 3, top + 5, 0x200080);
    // Right edge: the first two quarters of day index 2's morning.
    Expect(P + 22 * g + 3, top + 5, 0x200080);
    Expect(P + 23 * g + 3, top + 5, 0x400080);
    // Plates: afternoon cells (columns 2-5 are day index 0, 13-16) hold plate 8; the cell of day index 1
    // at 9:00 (column 13 ... counted from the left: 2 + 4 + 4 + 1 = 11) heroine 2 plate 1.
    for (int k = 0; k < 4; ++k) Expect(P + 2 * g + 5, top + 32 + 16 * k + 5, kPlate8);
    Expect(P + 11 * g + 5, top + 32 + 32 + 5, kPlate1);
    // The controls in front: the right arrow under the pointer no more (frame 1 after the release, the
    // pointer went on), the day button under the pointer, the hour button selected; the black border is
    // see-through.
    Expect(40, 470, 0x505050);  // the right arrow back to normal after the move
    Expect(10, 470, 0x505050);
    Expect(745, 488, 0xD0D0D0);  // hour: selected
    Expect(745, 512, 0x505050);  // block
    Expect(745, 536, 0x909090);  // day: under the pointer
    Expect(736, 479, kBack);     // the keyed border shows what lies behind
    Expect(1, 470, kBack);
}

// The sample game's pictures: the time bar, the trust panel, then the neta panel, over the strip and its
// controls, on a background of the game.
TEST_P(SimulationShotTest, SampleGamePicturesLookFinished) {
#ifndef TOVEL_DEMO_DIR
    GTEST_SKIP() << "no sample game";
#else
    namespace fs = std::filesystem;
    TempDir();
    fs::copy_file(fs::path(TOVEL_DEMO_DIR) / "interface.dat", "interface.dat");
    fs::create_directories("hai");
    fs::copy_file(fs::path(TOVEL_DEMO_DIR) / "hai/b04_a.bmp", "hai/b04_a.bmp");
    StartAt();
    SetCutEffectIfMissing(*app);
    CLayerTable& layers = *app->Layers();
    layers.LoadAndShowLayer(999, "hai/b04_a.bmp", false, false, 0, 0);
    GameState state{};
    const int level[4] = {1, 2, 4, 5}, points[4] = {10, 0, 40, 0}, neta[4] = {3, 10, 0, 7};
    for (int k = 0; k < 4; ++k) {
        state.vars[gs::VarTrustLevel(k)] = level[k];
        state.vars[gs::VarTrustPoints(k)] = points[k];
        state.vars[gs::VarNeta(k)] = neta[k];
    }
    app->GetGlobalData()->SetVariable(gd::VarCalendarCell(1, 0, 0), 3);
    app->GetGlobalData()->SetVariable(gd::VarCalendarCell(1, 9, 3), 1);
    app->GetGlobalData()->SetVariable(gd::kVarScrollUnit, CCalendarStrip::kUnitBlock);
    CTimeBar bar;
    bar.Draw(layers, 10, 14);
    CStatsPanels panels;
    panels.ShowTrustPanel(layers, state);
    controls->LoadControls();
    controls->ResetView(1);
    controls->DrawStrip();
    controls->OnMouseMove(10, 470);  // the left arrow under the pointer
    for (int i = 0; i < 70; ++i) Frames(1);
    Shot("sample_trust");
    // Everything is in: the strip is not the background, the name plates and the time bar are bright.
    const uint32_t strip = At(400, 520);
    EXPECT_LT(Channel(strip, 16) + Channel(strip, 8) + Channel(strip, 0), 240) << std::hex << strip;
    int bright = 0;
    for (int x = 600; x < 700; ++x) bright += Channel(At(x, 286), 16) > 200;
    EXPECT_GT(bright, 5) << "the first name plate";
    panels.HideTrustPanel(layers);
    panels.ShowNetaPanel(layers, state);
    for (int i = 0; i < 70; ++i) Frames(1);
    Shot("sample_neta");
    EXPECT_EQ(layers.Layer(803).surface, nullptr);
    EXPECT_TRUE(layers.Layer(733).surface != nullptr);
#endif
}

INSTANTIATE_TEST_SUITE_P(Depths, SimulationShotTest, ::testing::Values(32, 16));

}  // namespace
