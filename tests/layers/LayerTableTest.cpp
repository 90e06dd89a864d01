/*
 * Tests the layer table on its own: the step length rule, the effect table, drawing order and
 * rectangle clipping. It also covers per-layer show and hide transitions driven by the platform
 * clock, and full-screen transitions including rule transitions. Installed test effects (wipes
 * with a chosen type and range, and cumulative bands) record in their drawn vector each progress
 * value they are drawn at. Tests advance the headless clock, call Draw and check layer state,
 * progress, screen pixels and Draw's boolean result.
 */
#include "layers/LayerTableFixture.h"

using namespace layer_test;

class LayerTableTest : public CLayerTableFixture {
  protected:
    // Hands the effect to the table, which takes ownership, and returns a raw pointer so the test
    // can still read what the effect recorded.
    template <class T>
    T* Install(int number, std::unique_ptr<T> effect) {
        T* raw = effect.get();
        table->SetEffect(number, std::move(effect));
        return raw;
    }
    void Advance(uint32_t ms) { platform.Clock().Advance(ms); }
    uint32_t At(int x, int y) const { return Pixel(*screen, x, y); }
    int Depth() const { return screen->Depth(); }
    // A layer of one colour, shown at the next frame.
    void SolidLayer(int n, int x, int y, int w, int h, uint32_t colour) {
        // CreateLayer replaces any surface at that number, so calling this again with the same
        // number recolours the layer. ShowLayer with effect 0 asks for a show at the next frame.
        table->CreateLayer(n, w, h, false, false);
        table->Layer(n).surface->Fill(0, 0, w, h, colour);
        table->MoveTo(n, x, y);
        table->ShowLayer(n, 0, 0);
    }
};

// ---- the step length rule

struct StepCase {
    int duration;
    int stepLength;
};

class StepLengthTest : public ::testing::TestWithParam<StepCase> {};

// The cases follow duration / 256 rounded down with a floor of 1: 1000 gives 3, 511 gives 1, and 0
// and negatives give 1.
TEST_P(StepLengthTest, DurationGivesStepLength) {
    EXPECT_EQ(CLayerTable::StepLength(GetParam().duration), GetParam().stepLength);
}

INSTANTIATE_TEST_SUITE_P(Durations, StepLengthTest,
                         ::testing::Values(StepCase{200, 1}, StepCase{2560, 10}, StepCase{0, 1},
                                           StepCase{-40, 1}, StepCase{299, 1}, StepCase{300, 1},
                                           StepCase{511, 1}, StepCase{512, 2}, StepCase{1000, 3}));

// ---- construction and the effect table

TEST_F(LayerTableTest, StartsEmptyWithBlackPreviousPictureAndEffectsOn) {
    Build();
    EXPECT_TRUE(table->effectsEnabled);
    EXPECT_FALSE(table->fullRedraw);
    EXPECT_EQ(table->Backdrop(), nullptr);
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenIdle);
    // Every slot starts empty, including 0, the ground number 90 and 999.
    for (int n : {0, 90, 999}) EXPECT_EQ(table->Layer(n).surface, nullptr);
    ASSERT_NE(table->PreviousPicture(), nullptr);
    EXPECT_EQ(table->PreviousPicture()->Width(), 800);
    // The previous picture is an 800 x 600 surface whose pixels start at zero.
    EXPECT_EQ(Pixel(*table->PreviousPicture(), 400, 300), 0u);
    // Empty entries and numbers outside the 70 entries have no effect.
    for (int n : {0, 1, 24, 25, -1, 70, 1000}) EXPECT_EQ(table->Effect(n), nullptr) << n;
    // 69 is the last entry that takes an effect. SetEffect at 70 is ignored and Effect(70) stays
    // null.
    Install(69, std::make_unique<CTestWipe>(0, 256));
    EXPECT_NE(table->Effect(69), nullptr);
    table->SetEffect(70, std::make_unique<CTestWipe>(0, 256));
    EXPECT_EQ(table->Effect(70), nullptr);
}

// ---- drawing order and rectangles

TEST_F(LayerTableTest, LowerNumberIsDrawnOverHigher) {
    Build();
    SolidLayer(6, 50, 50, 100, 100, kBlue);
    SolidLayer(5, 0, 0, 100, 100, kRed);
    // fullRedraw makes Draw repaint every shown layer, higher numbers first, and return true.
    table->fullRedraw = true;
    EXPECT_TRUE(table->Draw(*screen));
    EXPECT_EQ(At(75, 75), Raw(kRed));  // the overlap
    EXPECT_EQ(At(25, 25), Raw(kRed));
    EXPECT_EQ(At(125, 125), Raw(kBlue));
    // Swapping the numbers swaps the picture.
    SolidLayer(5, 50, 50, 100, 100, kBlue);
    SolidLayer(6, 0, 0, 100, 100, kRed);
    table->Draw(*screen);
    EXPECT_EQ(At(75, 75), Raw(kBlue));
}

TEST_F(LayerTableTest, MoveToLeftOfTheScreenCutsTheLeftColumns) {
    Build();
    CImageRegistry::Coded("coded.bmp", 100, 50);
    table->LoadLayer(3, "coded.bmp", false, false);
    // A negative x clips the dest to 0 and moves the source right by the same 20 columns: dest
    // {0,10,80,60}, source {20,0,100,50}.
    table->MoveTo(3, -20, 10);
    EXPECT_EQ(table->Layer(3).dest, (CRect{0, 10, 80, 60}));
    EXPECT_EQ(table->Layer(3).source, (CRect{20, 0, 100, 50}));
    screen->Fill(0, 0, 800, 600, kMarker);
    table->ShowLayer(3, 0, 0);
    table->fullRedraw = true;
    table->Draw(*screen);
    for (int y : {0, 25, 49})
        for (int x : {0, 1, 40, 79}) {
            // Red carries the picture's column, green its row.
            EXPECT_EQ(At(x, 10 + y), Raw(0x800000u | static_cast<uint32_t>(y) << 8 | (x + 20)))
                << x << "," << y;
        }
    // Column 80 is just past the clipped 80-column dest, and row 9 just above it.
    EXPECT_EQ(At(80, 10), Raw(kMarker));
    EXPECT_EQ(At(0, 9), Raw(kMarker));
}

struct DestCase {
    const char* name;
    int how;  // 0 SetDestRect, 1 MoveTo, 2 SetDestXYWH
    int a, b, c, d;
    // Expected rectangles as left, top, right, bottom.
    CRect dest;
    CRect source;
};

class DestRectTest : public LayerTableTest, public ::testing::WithParamInterface<DestCase> {};

TEST_P(DestRectTest, NegativeEdgesMoveTheSource) {
    const DestCase& c = GetParam();
    Build();
    table->CreateLayer(1, 100, 50, false, false);
    if (c.how == 0) table->SetDestRect(1, c.a, c.b, c.c, c.d);
    if (c.how == 1) table->MoveTo(1, c.a, c.b);
    if (c.how == 2) table->SetDestXYWH(1, c.a, c.b, c.c, c.d);
    EXPECT_EQ(table->Layer(1).dest, c.dest);
    EXPECT_EQ(table->Layer(1).source, c.source);
}

// Only left and top edges are clipped. The right edge case keeps its full 100 x 50 past the 800 x
// 600 screen. In the rect case SetDestRect(-30,0,70,50) gives dest {0,0,70,50} and a source that
// starts at column 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestRectTest,
    ::testing::Values(DestCase{"plain", 1, 30, 40, 0, 0, {30, 40, 130, 90}, {0, 0, 100, 50}},
                      DestCase{"left", 1, -20, 10, 0, 0, {0, 10, 80, 60}, {20, 0, 100, 50}},
                      DestCase{"top", 1, 5, -7, 0, 0, {5, 0, 105, 43}, {0, 7, 100, 50}},
                      DestCase{"both", 2, -10, -5, 100, 50, {0, 0, 90, 45}, {10, 5, 100, 50}},
                      DestCase{"rect", 0, -30, 0, 70, 50, {0, 0, 70, 50}, {30, 0, 100, 50}},
                      DestCase{"right edge", 1, 750, 580, 0, 0, {750, 580, 850, 630}, {0, 0, 100, 50}}),
    [](const auto& info) {
        // Test names may not contain spaces, so they become underscores.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(LayerTableTest, SourceOperationsKeepOrSetTheSize) {
    Build();
    table->CreateLayer(2, 100, 50, false, true);
    EXPECT_TRUE(table->Layer(2).colourKey);
    // SetSourceRect(10,10,40,30) gives a 30 x 20 source, and MoveSource keeps that size at (50,5).
    table->SetSourceRect(2, 10, 10, 40, 30);
    table->MoveSource(2, 50, 5);
    EXPECT_EQ(table->Layer(2).source, (CRect{50, 5, 80, 25}));
    table->SetSourceXYWH(2, 1, 2, 3, 4);
    EXPECT_EQ(table->Layer(2).source, (CRect{1, 2, 4, 6}));
    // Alpha layers never take the colour key.
    table->CreateLayer(3, 10, 10, true, true);
    EXPECT_FALSE(table->Layer(3).colourKey);
    EXPECT_NE(table->Layer(3).surface->GetAlphaMap(), nullptr);
}

TEST_F(LayerTableTest, LayersWithoutTransitionAreDrawnOnlyInFullRedrawOrScreenTransitions) {
    Build();
    SolidLayer(4, 0, 0, 50, 50, kRed);
    table->Draw(*screen);  // the show at the next frame
    screen->Fill(0, 0, 800, 600, kMarker);
    // With no transition and no full redraw, a layer already shown is not drawn again and Draw
    // returns false.
    EXPECT_FALSE(table->Draw(*screen));
    EXPECT_EQ(At(10, 10), Raw(kMarker));
    table->StartTransition(0, 0);  // a cut redraws everything once
    EXPECT_TRUE(table->Draw(*screen));
    EXPECT_EQ(At(10, 10), Raw(kRed));
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenIdle);
}

TEST_F(LayerTableTest, ColourKeyOfTheLayerIsHonoured) {
    Build();
    // With the key on, the green right half is skipped and the marker shows through.
    table->CreateLayer(1, 20, 20, false, true);
    table->Layer(1).surface->Fill(0, 0, 20, 20, kGreen);
    table->Layer(1).surface->Fill(0, 0, 10, 20, kRed);
    table->ShowLayer(1, 0, 0);
    screen->Fill(0, 0, 800, 600, kMarker);
    table->Draw(*screen);
    EXPECT_EQ(At(5, 5), Raw(kRed));
    EXPECT_EQ(At(15, 5), Raw(kMarker));
}

// ---- layer transitions

TEST_F(LayerTableTest, ShowWithEffectsDisabledShowsAtTheNextFrame) {
    Build();
    auto* wipe = Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    // With effects disabled, a show with an effect becomes kLayerShowNext. The next Draw draws the
    // layer and makes it visible, and the wipe is never called.
    table->effectsEnabled = false;
    SolidLayer(8, 0, 0, 100, 100, kRed);
    table->ShowLayer(8, 5, 1000);
    EXPECT_EQ(table->Layer(8).state, CLayerTable::kLayerShowNext);
    EXPECT_FALSE(table->Layer(8).visible);
    EXPECT_FALSE(table->Draw(*screen));
    EXPECT_EQ(At(50, 50), Raw(kRed));
    EXPECT_TRUE(table->Layer(8).visible);
    EXPECT_EQ(table->Layer(8).state, CLayerTable::kLayerIdle);
    EXPECT_TRUE(wipe->drawn.empty());
    // With effects on the same call fades.
    table->effectsEnabled = true;
    table->ShowLayer(8, 5, 1000);
    EXPECT_EQ(table->Layer(8).state, CLayerTable::kLayerAppearing);
}

TEST_F(LayerTableTest, NumbersWithoutEffectShowAndHideAtOnce) {
    Build();
    Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    // Number 30 is emptied. The list mixes it with numbers that never take an effect (0, 1, 24,
    // 25) and numbers outside the table.
    table->SetEffect(30, nullptr);  // an entry left empty
    for (int effect : {0, 1, 24, 25, 30, -1, 70, 500}) {
        SCOPED_TRACE(effect);
        SolidLayer(1, 0, 0, 10, 10, kRed);
        table->ShowLayer(1, effect, 1000);
        EXPECT_EQ(table->Layer(1).state, CLayerTable::kLayerShowNext);
        table->HideLayer(1, effect, 1000);
        // A hide without an effect releases the surface at once.
        EXPECT_EQ(table->Layer(1).surface, nullptr);
        EXPECT_EQ(table->Layer(1).state, CLayerTable::kLayerIdle);
        // For each of these numbers StartTransition returns false and falls back to a cut.
        EXPECT_FALSE(table->StartTransition(effect, 1000));
        EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenCut);
    }
}

TEST_F(LayerTableTest, FadeInFollowsTheClock) {
    Build();
    auto* wipe = Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    screen->Fill(0, 0, 800, 600, kMarker);
    table->CreateLayer(7, 256, 10, false, false);
    table->Layer(7).surface->Fill(0, 0, 256, 10, kRed);
    table->MoveTo(7, 100, 100);
    table->ShowLayer(7, 5, 2560);  // 10 ms a step
    EXPECT_EQ(table->Layer(7).stepLength, 10);
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(7).progress, 0);
    // 95 ms is nine whole 10 ms steps, so progress is 9.
    Advance(95);
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(7).progress, 9);
    // The wipe at 9 of 256 copied the first 9 columns.
    EXPECT_EQ(At(108, 105), Raw(kRed));
    EXPECT_EQ(At(109, 105), Raw(kMarker));
    // A step sets the timer to the frame's time: the five milliseconds past the step do not count.
    Advance(5);
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(7).progress, 9);
    // 5 + 1280 = 1285 ms since the last step: 128 steps, so progress is 137. The 5 ms remainder is
    // dropped again.
    Advance(1280);
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(7).progress, 137);
    EXPECT_EQ(At(236, 105), Raw(kRed));
    EXPECT_EQ(At(237, 105), Raw(kMarker));
    EXPECT_EQ(table->Layer(7).state, CLayerTable::kLayerAppearing);
    // 118 more steps reach 255, and the layer stays appearing until progress reaches 256.
    Advance(1180);
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(7).progress, 255);
    EXPECT_EQ(table->Layer(7).state, CLayerTable::kLayerAppearing);
    Advance(10);
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(7).progress, 256);
    EXPECT_EQ(table->Layer(7).state, CLayerTable::kLayerIdle);
    EXPECT_TRUE(table->Layer(7).visible);
    EXPECT_EQ(At(355, 105), Raw(kRed));
    // One draw per Draw call at that frame's progress, including the repeated 9.
    EXPECT_EQ(wipe->drawn, (std::vector<int>{0, 9, 9, 137, 255, 256}));
}

TEST_F(LayerTableTest, FadeOutReleasesTheLayerAtTheEnd) {
    Build();
    auto* wipe = Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    SolidLayer(2, 0, 0, 256, 4, kRed);
    table->Draw(*screen);
    // A hide starts at 256 and counts down. StepLength(200) is 1 ms a step.
    table->HideLayer(2, 5, 200);
    EXPECT_EQ(table->Layer(2).state, CLayerTable::kLayerVanishing);
    EXPECT_EQ(table->Layer(2).progress, 256);
    Advance(100);
    table->Draw(*screen);
    // 100 ms is 100 steps, so progress falls from 256 to 156.
    EXPECT_EQ(table->Layer(2).progress, 156);
    EXPECT_NE(table->Layer(2).surface, nullptr);
    // 300 ms is past the end. Progress stops at 0, the surface is released and the layer hidden.
    Advance(300);
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(2).surface, nullptr);
    EXPECT_FALSE(table->Layer(2).visible);
    EXPECT_EQ(table->Layer(2).state, CLayerTable::kLayerIdle);
    // The last step is drawn at 0, never below.
    EXPECT_EQ(wipe->drawn.back(), 0);
}

TEST_F(LayerTableTest, FadingLayerWithDifferentSizesWaitsUndrawnAndKeepsItsProgress) {
    Build();
    auto* wipe = Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    screen->Fill(0, 0, 800, 600, kMarker);
    table->CreateLayer(4, 256, 8, false, false);
    table->Layer(4).surface->Fill(0, 0, 256, 8, kRed);
    table->ShowLayer(4, 5, 200);
    Advance(50);
    table->Draw(*screen);
    ASSERT_EQ(table->Layer(4).progress, 50);
    // Dest and source now differ in width, so the fade pauses: no drawing and no progress.
    table->SetDestXYWH(4, 0, 0, 128, 8);  // half the width of the source
    screen->Fill(0, 0, 800, 600, kMarker);
    for (int i = 0; i < 3; ++i) {
        Advance(30);
        table->Draw(*screen);
    }
    EXPECT_EQ(table->Layer(4).progress, 50);
    EXPECT_EQ(table->Layer(4).state, CLayerTable::kLayerAppearing);
    EXPECT_EQ(At(0, 0), Raw(kMarker));
    // Only the first Draw, at progress 50, reached the wipe.
    EXPECT_EQ(wipe->drawn.size(), 1u);
    // A source past the surface's edge waits the same way.
    table->SetDestXYWH(4, 0, 0, 256, 8);
    // A 256-column source starting at column 10 runs past the 256-column surface.
    table->SetSourceXYWH(4, 10, 0, 256, 8);
    Advance(10);
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(4).progress, 50);
    // Sizes agree again: the fade goes on, with the time that passed meanwhile.
    table->SetSourceXYWH(4, 0, 0, 256, 8);
    // The timer was not reset while the fade waited. The 100 ms since the step at 50 count at
    // once: 50 + 100 = 150.
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(4).progress, 150);
    EXPECT_EQ(At(0, 0), Raw(kRed));
}

TEST_F(LayerTableTest, LayerShownAtTheNextFrameWaitsWhileItsSizesDisagree) {
    Build();
    table->effectsEnabled = false;  // a show is then a show at the next frame
    screen->Fill(0, 0, 800, 600, kMarker);
    SolidLayer(4, 0, 0, 64, 8, kRed);
    table->SetDestXYWH(4, 0, 0, 32, 8);  // half the width of the source
    // While dest and source sizes differ, Draw returns false and leaves the layer hidden.
    for (int i = 0; i < 3; ++i) {
        Advance(30);
        EXPECT_FALSE(table->Draw(*screen));
    }
    EXPECT_EQ(table->Layer(4).state, CLayerTable::kLayerShowNext);
    EXPECT_FALSE(table->Layer(4).visible);
    EXPECT_EQ(At(0, 0), Raw(kMarker));
    // A source past the surface's edge waits the same way.
    table->SetDestXYWH(4, 0, 0, 64, 8);
    table->SetSourceXYWH(4, 10, 0, 64, 8);
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(4).state, CLayerTable::kLayerShowNext);
    // Sizes agree again: the layer is drawn in the next frame, without a full redraw.
    table->SetSourceXYWH(4, 0, 0, 64, 8);
    // There is no full redraw here; the pending show alone draws the layer.
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(4).state, CLayerTable::kLayerIdle);
    EXPECT_TRUE(table->Layer(4).visible);
    EXPECT_EQ(At(0, 0), Raw(kRed));
}

TEST_F(LayerTableTest, CumulativeEffectLeavesTheLayerWaitingUndrawn) {
    Build();
    auto* bands = Install(2, std::make_unique<CTestBands>());
    screen->Fill(0, 0, 800, 600, kMarker);
    SolidLayer(3, 0, 0, 100, 100, kRed);
    // A cumulative effect does not run for a single layer. The layer stays appearing at progress
    // 0, hidden, and the effect is never called.
    table->ShowLayer(3, 2, 1000);
    for (int i = 0; i < 5; ++i) {
        Advance(1000);
        table->Draw(*screen);
    }
    EXPECT_EQ(table->Layer(3).state, CLayerTable::kLayerAppearing);
    EXPECT_EQ(table->Layer(3).progress, 0);
    EXPECT_FALSE(table->Layer(3).visible);
    EXPECT_TRUE(bands->drawn.empty());
    EXPECT_EQ(At(50, 50), Raw(kMarker));
}

TEST_F(LayerTableTest, EmptyLayerEndsItsTransitionAtOnce) {
    Build();
    Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    // Layer 11 has no surface, so its timed show completes at the first Draw.
    table->ShowLayer(11, 5, 1000);
    table->Draw(*screen);
    EXPECT_EQ(table->Layer(11).state, CLayerTable::kLayerIdle);
    EXPECT_TRUE(table->Layer(11).visible);
    table->HideLayer(11, 5, 1000);
    table->Draw(*screen);
    EXPECT_FALSE(table->Layer(11).visible);
    // A picture loaded later is not released by a hide left over from before.
    CImageRegistry::Solid("late.bmp", 10, 10, kRed);
    table->LoadLayer(11, "late.bmp", false, false);
    // Even 5000 ms later no earlier hide releases the new surface.
    Advance(5000);
    table->Draw(*screen);
    EXPECT_NE(table->Layer(11).surface, nullptr);
}

TEST_F(LayerTableTest, OperationsOnEmptyOrUnknownLayersAreHarmless) {
    Build();
    // -1 and 1000 are outside the table and 5 is an empty slot. Every call must return without
    // effect or failure.
    for (int n : {-1, 1000, 5}) {
        table->ShowLayer(n, 0, 0);
        table->MoveTo(n, -5, -5);
        table->SetSourceRect(n, 0, 0, 10, 10);
        table->HideLayer(n, 0, 0);
        table->ReleaseLayer(n);
        table->RestoreLayer(n);
        table->LoadLayer(n, "", false, false);
        table->CreateLayer(n, 0, 10, false, false);
    }
    // A file that does not exist leaves the layer empty.
    table->LoadLayer(5, "missing.bmp", true, false);
    EXPECT_EQ(table->Layer(5).surface, nullptr);
    EXPECT_EQ(table->Layer(1000).surface, nullptr);
    table->fullRedraw = true;
    EXPECT_TRUE(table->Draw(*screen));
}

TEST_F(LayerTableTest, ReplacingARunningEffectKeepsTheTransitionSafe) {
    Build();
    Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    SolidLayer(1, 0, 0, 10, 10, kRed);
    table->ShowLayer(1, 5, 1000);
    // The effect at 5 is replaced while layer 1 fades, and the next Draw uses the new effect.
    auto* second = Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    Advance(10);
    table->Draw(*screen);
    EXPECT_EQ(second->drawn.size(), 1u);
    // Removing the effect drops the running fade back to a show at the next frame.
    table->SetEffect(5, nullptr);
    EXPECT_EQ(table->Layer(1).state, CLayerTable::kLayerShowNext);
}

// ---- full-screen transitions

class ScreenTransitionTest : public LayerTableTest {
  protected:
    // Backdrop A (red) shown and taken as the previous picture, then backdrop B (blue) loaded.
    void TwoBackdrops() {
        CImageRegistry::Solid("a.bmp", 800, 600, kRed);
        CImageRegistry::Solid("b.bmp", 800, 600, kBlue);
        table->LoadBackdropLayer(0, "a.bmp", false, false);
        // The cut draws A and copies it into the previous picture, which later transitions draw
        // beneath their steps.
        table->StartTransition(0, 0);
        ASSERT_TRUE(table->Draw(*screen));
        ASSERT_EQ(Pixel(*table->PreviousPicture(), 10, 10), Raw(kRed));
        table->LoadBackdropLayer(0, "b.bmp", false, false);
    }
};

TEST_F(ScreenTransitionTest, CrossFadeDrawsThePreviousPictureUnderEveryStep) {
    Build();
    auto* wipe = Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    TwoBackdrops();
    SolidLayer(3, 700, 500, 50, 50, kWhite);
    // A full-screen wipe at 10 ms a step. After 1280 ms progress is 128, so the new picture covers
    // columns 0-399 and the previous picture shows from 400.
    ASSERT_TRUE(table->StartTransition(5, 2560));
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenEffect);
    Advance(1280);
    EXPECT_FALSE(table->Draw(*screen));
    EXPECT_EQ(table->TransitionProgress(), 128);
    EXPECT_EQ(At(399, 300), Raw(kBlue));
    EXPECT_EQ(At(400, 300), Raw(kRed));    // the previous picture under the step
    EXPECT_EQ(At(720, 520), Raw(kWhite));  // layers are drawn during the transition
    Advance(1280);
    // At 256 the timed transition is still open. The next step finishes it, Draw returns true and
    // the previous picture becomes the new one.
    EXPECT_FALSE(table->Draw(*screen));
    EXPECT_EQ(table->TransitionProgress(), 256);
    Advance(10);
    EXPECT_TRUE(table->Draw(*screen));
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenIdle);
    EXPECT_EQ(At(799, 0), Raw(kBlue));
    EXPECT_EQ(Pixel(*table->PreviousPicture(), 10, 10), Raw(kBlue));
    EXPECT_EQ(wipe->drawn.back(), 256);  // drawn at its end value, not past it
}

struct EndCase {
    int number;
    // The effect type given to the test wipe; the table decides by it where the transition ends.
    int type;
    int end;        // the range the test effect draws over
    int lastOpen;   // the last progress at which the transition still runs
    int lastDrawn;  // the progress the last step is drawn at (the type's end value at most)
};

class ScreenEndTest : public ScreenTransitionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ScreenEndTest, TransitionRunsToTheEndOfItsType) {
    const EndCase& c = GetParam();
    Build();
    auto* wipe = Install(c.number, std::make_unique<CTestWipe>(c.type, c.end));
    TwoBackdrops();
    ASSERT_TRUE(table->StartTransition(c.number, 2560));  // 10 ms a step
    // 10 ms a step, so lastOpen steps leave the transition running. 9 ms more is less than a step,
    // and the tenth millisecond finishes it.
    Advance(10 * c.lastOpen);
    EXPECT_FALSE(table->Draw(*screen));
    EXPECT_EQ(table->TransitionProgress(), c.lastOpen);
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenEffect);
    Advance(9);
    EXPECT_FALSE(table->Draw(*screen));
    Advance(1);
    EXPECT_TRUE(table->Draw(*screen));
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenIdle);
    EXPECT_EQ(wipe->drawn.back(), c.lastDrawn);
    EXPECT_EQ(Pixel(*table->PreviousPicture(), 0, 0), Raw(kBlue));
}

// Timed stays open at its range and draws 256. Staged and compound close one step before their
// range and draw the full range. Angle closes at 360 and never draws 361.
INSTANTIATE_TEST_SUITE_P(Types, ScreenEndTest,
                         ::testing::Values(EndCase{5, kEffectTimed, 256, 256, 256},
                                           EndCase{4, kEffectStaged, 502, 501, 502},
                                           EndCase{31, kEffectAngle, 361, 360, 360},
                                           EndCase{10, kEffectCompound, 256, 255, 256}));

TEST_F(ScreenTransitionTest, CumulativeEffectDrawsEveryStepOnceInOrderWithNothingUnderneath) {
    Build();
    auto* bands = Install(2, std::make_unique<CTestBands>());
    TwoBackdrops();
    screen->Fill(0, 0, 800, 600, kMarker);
    ASSERT_TRUE(table->StartTransition(2, 2560));
    // Effect 2 is the cumulative band effect, and CumulativeTransition reports it while it runs.
    EXPECT_TRUE(table->CumulativeTransition());
    // The pauses add up to 1192 ms. Each step must be drawn once and in order, even when one frame
    // covers many steps.
    const uint32_t pauses[] = {7, 33, 0, 150, 1000, 2};
    for (uint32_t ms : pauses) {
        Advance(ms);
        EXPECT_FALSE(table->Draw(*screen));
    }
    // 1192 ms: 119 steps, bands 0-118 drawn; the rest of the screen was never drawn over.
    EXPECT_EQ(table->TransitionProgress(), 119);
    // 119 x 600 / 257 is 277 in integer division, so row 276 lies inside the drawn bands and row
    // 278 past them.
    EXPECT_EQ(At(10, 119 * 600 / 257 - 1), Raw(kBlue));
    EXPECT_EQ(At(10, 119 * 600 / 257 + 1), Raw(kMarker));
    Advance(5000);
    EXPECT_TRUE(table->Draw(*screen));
    EXPECT_FALSE(table->CumulativeTransition());
    // All 257 steps, 0 to 256, each drawn exactly once.
    std::vector<int> expected(257);
    for (int i = 0; i < 257; ++i) expected[i] = i;
    EXPECT_EQ(bands->drawn, expected);
    EXPECT_EQ(At(10, 599), Raw(kBlue));
}

TEST_F(ScreenTransitionTest, CutsWhenEffectsAreDisabledOrTheNumberIsNoEffect) {
    Build();
    Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    TwoBackdrops();
    table->effectsEnabled = false;
    // With effects disabled StartTransition returns false and sets a cut. The cut's Draw redraws
    // fully and updates the previous picture.
    EXPECT_FALSE(table->StartTransition(5, 1000));
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenCut);
    EXPECT_TRUE(table->Draw(*screen));
    EXPECT_EQ(At(400, 300), Raw(kBlue));
    EXPECT_EQ(Pixel(*table->PreviousPicture(), 400, 300), Raw(kBlue));
    // Rule transitions fall back to a cut in the same way.
    EXPECT_FALSE(table->StartRuleTransition(24, 1000, "rule.bmp"));
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenCut);
}

TEST_F(ScreenTransitionTest, RuleTransitionWaitsWhileBusyAndUsesTheRuleImage) {
    Build();
    auto rules = std::make_unique<CTestWipe>(kEffectTimed, 256);
    auto other = std::make_unique<CTestWipe>(kEffectTimed, 256);
    CTestWipe* first = rules.get();
    CTestWipe* second = other.get();
    // Kind 24 is run by rule effect 0 here.
    table->SetRuleEffect(0, std::move(rules));
    table->SetRuleEffect(1, std::move(other));
    TwoBackdrops();
    CImageRegistry::Solid("rule.bmp", 800, 600, 0x808080);
    ASSERT_TRUE(table->StartRuleTransition(24, 200, "rule.bmp"));
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenRule);
    // While the rule effect reports a cumulative type, the transition waits with no progress and
    // draws nothing.
    first->type = kEffectCumulative;  // busy
    Advance(100);
    screen->Fill(0, 0, 800, 600, kMarker);
    EXPECT_FALSE(table->Draw(*screen));
    EXPECT_EQ(table->TransitionProgress(), 0);
    EXPECT_EQ(At(0, 0), Raw(kMarker));
    first->type = kEffectTimed;
    // Back to timed, the 100 ms that passed count at once, giving progress 100.
    EXPECT_FALSE(table->Draw(*screen));
    EXPECT_EQ(table->TransitionProgress(), 100);
    EXPECT_EQ(At(311, 0), Raw(kBlue));  // 800 x 100 / 256 columns
    EXPECT_EQ(At(312, 0), Raw(kRed));
    // The rule image reaches the effect as a surface, 800 wide like the registered picture.
    ASSERT_EQ(first->rules.size(), 1u);
    EXPECT_EQ(first->rules[0]->Width(), 800);
    Advance(156);
    EXPECT_TRUE(table->Draw(*screen));
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenIdle);
    EXPECT_TRUE(second->drawn.empty());
    // Any other kind runs through the second rule effect.
    ASSERT_TRUE(table->StartRuleTransition(25, 200, "rule.bmp"));
    Advance(10);
    table->Draw(*screen);
    EXPECT_EQ(second->drawn.size(), 1u);
    // A missing rule image cuts.
    EXPECT_FALSE(table->StartRuleTransition(24, 200, "none.bmp"));
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenCut);
}

TEST_F(ScreenTransitionTest, RuleTransitionWithoutRuleEffectsCuts) {
    Build();
    // Rule effect 0 is removed, so kind 24 has nothing to run and cuts.
    table->SetRuleEffect(0, nullptr);
    CImageRegistry::Solid("rule.bmp", 800, 600, 0x808080);
    EXPECT_FALSE(table->StartRuleTransition(24, 200, "rule.bmp"));
    EXPECT_EQ(table->TransitionState(), CLayerTable::kScreenCut);
}

TEST_F(ScreenTransitionTest, FullRedrawDrawsEverythingAndRunsTheTransition) {
    Build();
    Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    TwoBackdrops();
    SolidLayer(9, 0, 0, 10, 10, kWhite);
    table->Draw(*screen);
    // fullRedraw during a transition repaints every layer and still advances the transition, here
    // to 100 at 1 ms a step. That gives 800 x 100 / 256 = 312 columns, so x 50 is blue and x 500
    // still red.
    table->fullRedraw = true;
    ASSERT_TRUE(table->StartTransition(5, 200));
    Advance(100);
    screen->Fill(0, 0, 800, 600, kMarker);
    EXPECT_TRUE(table->Draw(*screen));  // the result of a full redraw is always true
    EXPECT_EQ(table->TransitionProgress(), 100);
    EXPECT_EQ(At(5, 5), Raw(kWhite));
    EXPECT_EQ(At(50, 50), Raw(kBlue));
    EXPECT_EQ(At(500, 50), Raw(kRed));
}

TEST_F(LayerTableTest, LoadAndShowLoadsWithAlphaAndFades) {
    Build();
    Install(5, std::make_unique<CTestWipe>(kEffectTimed, 256));
    CImageRegistry::Solid("chara.bmp", 30, 40, kWhite);
    WriteFileBytes("chara.alp", std::string(30 * 40, '\x40'));
    // Loads chara.bmp with its chara.alp map, every byte 0x40, and starts effect 5 over 1000 ms.
    // StepLength(1000) is 3, and alpha clears the key.
    table->LoadAndShowLayer(6, "chara.bmp", true, true, 5, 1000);
    const CLayerTable::CLayer& layer = table->Layer(6);
    ASSERT_NE(layer.surface, nullptr);
    EXPECT_EQ(layer.source, (CRect{0, 0, 30, 40}));
    EXPECT_EQ(layer.dest, (CRect{0, 0, 30, 40}));
    EXPECT_FALSE(layer.colourKey);
    EXPECT_EQ(layer.surface->GetAlphaMap()[0], 0x40);
    EXPECT_EQ(layer.state, CLayerTable::kLayerAppearing);
    EXPECT_EQ(layer.stepLength, 3);
    // Loading again keeps the visibility and the transition; an empty name empties the layer.
    table->LoadLayer(6, "", false, false);
    EXPECT_EQ(layer.surface, nullptr);
    EXPECT_EQ(layer.state, CLayerTable::kLayerAppearing);
}
