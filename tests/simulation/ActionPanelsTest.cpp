// The action screen's trust and neta panels and its time bar on the picture layers.
#include <gtest/gtest.h>

#include <string>

#include "media/LayerTable.h"
#include "simulation/ActionPanels.h"
#include "story/GameState.h"
#include "support/AppHarness.h"
#include "support/TestPictures.h"

namespace {

// Writes every picture the panels and the time bar load, starts the application and turns on layer
// effects. It also gives each of the four heroines trust level 1 and 7 trust points in a local
// GameState, which the tests pass to the panels.
class ActionPanelsTest : public CAppTest {
  protected:
    void SetUp() override {
        const std::string a = "interface/action/";
        auto red = [](int, int) { return 0x0000FFu; };
        for (int k = 1; k <= 4; ++k) {
            WritePicture(a + "sin_name" + std::to_string(k) + ".bmp", 20, 10, red, 255);
            WritePicture(a + "netap_name" + std::to_string(k) + ".bmp", 20, 10, red, 255);
        }
        for (int l = 1; l <= 5; ++l) WritePicture(a + "sin_" + std::to_string(l) + ".bmp", 20, 10, red, 255);
        WritePicture(a + "sin_g.bmp", 100, 8, red);
        WritePicture(a + "sinyou_g.bmp", 120, 30, red, 255);
        WritePicture(a + "netap_p1.bmp", 6, 6, red, 255);
        WritePicture(a + "netap_p2.bmp", 6, 6, red, 255);
        WritePicture(a + "netap_g.bmp", 200, 30, red, 255);
        for (const char* n : {"t_bar", "t_gassyuku", "t_nichi", "t_ji", "t_gozen", "t_gogo", "t_yakan"})
            WritePicture(a + n + ".bmp", 16, 16, red, 255);
        for (int d = 0; d < 10; ++d) WritePicture(a + "t_0" + std::to_string(d) + ".bmp", 16, 16, red, 255);
        Start();
        Frames(1);
        SetCutEffectIfMissing(*app);
        layers = app->Layers();
        layers->effectsEnabled = true;
        for (int k = 0; k < 4; ++k) {
            state.vars[gs::VarTrustLevel(k)] = 1;
            state.vars[gs::VarTrustPoints(k)] = 7;
        }
    }
    // Shorthand for layer n of the application's layer table.
    const CLayerTable::CLayer& L(int n) { return layers->Layer(n); }
    // Every layer of the range holds a picture and fades in or out over `ms`.
    void ExpectFading(int first, int last, int state, int ms) {
        for (int n = first; n <= last; ++n) {
            // Layers without a picture are skipped, so an empty gauge or an undrawn pip does not
            // fail the fade check.
            if (!L(n).surface) continue;
            EXPECT_EQ(L(n).state, state) << n;
            EXPECT_EQ(L(n).stepLength, CLayerTable::StepLength(ms)) << n;
        }
    }
    CLayerTable* layers = nullptr;
    GameState state{};
};

TEST_F(ActionPanelsTest, TrustPanelFadesInOnceAndOutOnce) {
    state.vars[gs::VarTrustLevel(2)] = 3;   // heroine 2: 7 x 100 / 36 = 19
    state.vars[gs::VarTrustPoints(1)] = 0;  // heroine 1: a gauge of width 0
    CStatsPanels panels;
    panels.ShowTrustPanel(*layers, state);
    EXPECT_TRUE(panels.TrustShown());
    for (int k = 0; k < 4; ++k) {
        // The rows are 40 pixels apart from 280, so heroine 3's row is at 400.
        const int y = 280 + 40 * k;
        EXPECT_EQ(L(801 + 4 * k).dest.left, 586) << k;
        EXPECT_EQ(L(802 + 4 * k).dest.left, 730) << k;
        EXPECT_EQ(L(804 + 4 * k).dest.left, 584) << k;
        EXPECT_EQ(L(804 + 4 * k).dest.top, y) << k;
    }
    // Each heroine owns four layers from 801 + 4k, and 803 is heroine 0's gauge. At level 1 with 7
    // points it is 7 x 100 / 14 = 50 wide, so it spans 597 to 647.
    EXPECT_EQ(L(803).dest, (CRect{597, 295, 597 + 7 * 100 / 14, 303}));
    // Layer 811 = 801 + 4 x 2 + 2 is heroine 2's gauge, narrower at level 3.
    EXPECT_EQ(L(811).source.Width(), 19);
    // Layer 807 is heroine 1's gauge: a width of 0 leaves the layer with no picture.
    EXPECT_EQ(L(807).surface, nullptr);
    ExpectFading(801, 816, CLayerTable::kLayerAppearing, 900);
    // A second show is no new fade, even after the values changed.
    for (int i = 0; i < 10; ++i) Frames(1);
    // The fade is part-way after ten frames; its progress is recorded to show the second call does
    // not restart it.
    const int progress = L(801).progress;
    state.vars[gs::VarTrustPoints(0)] = 13;
    panels.ShowTrustPanel(*layers, state);
    EXPECT_EQ(L(801).progress, progress);
    // Still 50 and not 13 x 100 / 14 = 92: a panel already shown is not redrawn with the new
    // points.
    EXPECT_EQ(L(803).source.Width(), 7 * 100 / 14);

    panels.HideTrustPanel(*layers);
    EXPECT_FALSE(panels.TrustShown());
    // The vanishing fade is shorter than the appearing one: 700 ms against 900.
    ExpectFading(801, 816, CLayerTable::kLayerVanishing, 700);
    EXPECT_TRUE(L(801).surface != nullptr);  // released at the end of its fade
    // Hiding a hidden panel does nothing: the fades go on where they are.
    for (int i = 0; i < 3; ++i) Frames(1);
    const int vanishing = L(804).progress;
    panels.HideTrustPanel(*layers);
    // Layer 804 is used here because 801 stays checked above; either would show a restarted fade.
    EXPECT_EQ(L(804).progress, vanishing);
}

TEST_F(ActionPanelsTest, NetaPanelUsesItsTwelveLayersARow) {
    // The values cover no pips (0), every pip (10) and two partial rows.
    const int neta[4] = {0, 10, 3, 7};
    for (int k = 0; k < 4; ++k) state.vars[gs::VarNeta(k)] = neta[k];
    CStatsPanels panels;
    panels.HideNetaPanel(*layers);  // hidden already: nothing
    panels.ShowNetaPanel(*layers, state);
    EXPECT_TRUE(panels.NetaShown());
    EXPECT_FALSE(panels.TrustShown());
    // Heroine k takes layers 720 + 12k to 731 + 12k: the name first, pips 10 down to 1 in between,
    // the frame last. Heroine 3 therefore ends at 767.
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(L(720 + 12 * k).surface != nullptr) << k;  // name
        EXPECT_TRUE(L(731 + 12 * k).surface != nullptr) << k;  // frame
        // Pip i on 731 + 12k - i, drawn when the neta reaches it.
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(L(731 + 12 * k - i).surface != nullptr, neta[k] >= i) << k << " pip " << i;
    }
    EXPECT_EQ(L(733).dest.left, 757);  // heroine 1, pip 10, at the row's y
    EXPECT_EQ(L(733).dest.top, 320);
    EXPECT_EQ(L(742).dest.left, 664);  // heroine 1, pip 1, five lower
    EXPECT_EQ(L(742).dest.top, 325);
    ExpectFading(720, 767, CLayerTable::kLayerAppearing, 900);
    panels.HideNetaPanel(*layers);
    ExpectFading(720, 767, CLayerTable::kLayerVanishing, 700);
    // Sixty frames let the vanishing fades end, after which all 48 layers from 720 to 767 have
    // released their pictures.
    for (int i = 0; i < 60; ++i) Frames(1);
    for (int n = 720; n <= 767; ++n) EXPECT_EQ(L(n).surface, nullptr) << n;
}

TEST_F(ActionPanelsTest, TimeBarDigitsByDayAndHour) {
    // Tens digits appear only from 10 up (day 9 has none, day 10 has one; hour 8 has none, hour 12
    // has one). The period picture follows the hour: 8, 14 and 21 pick three different pictures,
    // and 12 picks none, leaving layer 488 empty.
    struct {
        int day, hour;
        bool dayTens, hourTens;
        const char* period;
    } cases[] = {{9, 8, false, false, "t_gozen"},
                 {10, 14, true, true, "t_gogo"},
                 {13, 21, true, true, "t_yakan"},
                 {1, 12, false, true, nullptr}};
    for (const auto& c : cases) {
        // A fresh bar for each case; Release at the end empties 485 to 493, so no case sees the
        // previous one's layers.
        CTimeBar bar;
        bar.Draw(*layers, c.day, c.hour);
        EXPECT_EQ(L(489).surface != nullptr, c.dayTens) << c.day;
        EXPECT_EQ(L(491).surface != nullptr, c.hourTens) << c.hour;
        EXPECT_EQ(L(488).surface != nullptr, c.period != nullptr) << c.hour;
        for (int n : {485, 486, 487, 490, 492, 493}) EXPECT_TRUE(L(n).surface != nullptr) << n;
        EXPECT_EQ(L(493).dest.top, 32);
        EXPECT_EQ(L(490).dest.left, 144);
        EXPECT_EQ(L(492).dest.left, 332);
        // The bar is shown at once instead of fading in like the panels.
        EXPECT_EQ(L(485).state, CLayerTable::kLayerShowNext);  // at once
        bar.Release(*layers);
        for (int n = 485; n <= 493; ++n) EXPECT_EQ(L(n).surface, nullptr) << n;
    }
}

}  // namespace
