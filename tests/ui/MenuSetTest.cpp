// Menu sets on the layer table: the appearing and leaving sequences, gliding, hit tests and markers.
#include <memory>

#include "UiTest.h"
#include "ui/MenuSet.h"

namespace {

constexpr int kBase = 503;
constexpr int kX = 64, kY = 110, kPitch = 40, kSlide = 64;

class MenuSetTest : public CUiTest {
  protected:
    void SetUp() override {
        CApplication::SetSceneFactory(nullptr);  // no scene draws into the layers
        StartAt(kSceneLogo);
        Frames(1);
    }
    std::unique_ptr<CMenuSet> MakeSet(int count = 6) {
        auto set = std::make_unique<CMenuSet>(app->Layers(), app.get());
        Configure(*set, count, kY, kBase);
        return set;
    }
    std::unique_ptr<CSubMenuSet> MakeSubSet(int count, int y, int base) {
        auto set = std::make_unique<CSubMenuSet>(app->Layers(), app.get());
        Configure(*set, count, y, base);
        set->SetPosition(336, y, kPitch);
        set->SetFrameBitmap("interface/mainmenu/tutorial04.bmp");
        return set;
    }
    void Configure(CMenuSet& set, int count, int y, int base) {
        set.SetPosition(kX, y, kPitch);
        set.SetBaseLayer(base);
        set.SetCount(count);
        set.SetSlide(kSlide);
        for (int i = 0; i < count; ++i) {
            char name[48];
            std::snprintf(name, sizeof name, "interface/mainmenu/menu%02d.bmp", i + 1);
            set.SetItem(i, name, 0, "ヘルプ");
        }
        set.SetMarker("interface/mainmenu/tutorial02.bmp");
    }
    // One frame of a set: its Update, then the application's frame (which advances the clock).
    void Step(CMenuSet& set, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            set.Update();
            Frames(1);
        }
    }
    int ItemsLoaded(const CMenuSet& set) {
        int n = 0;
        for (int i = 0; i < set.Count(); ++i) n += HasPicture(set.BaseLayer() + i);
        return n;
    }
    int Left(const CMenuSet& set, int i) {
        int l, t, r, b;
        set.ItemRect(i, l, t, r, b);
        return l;
    }
};

TEST_F(MenuSetTest, SixItemsStartOneEverySecondFrameWithinTwelveFrames) {
    auto set = MakeSet();
    set->Show();
    const int expected[12] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6};
    for (int f = 0; f < 12; ++f) {
        set->Update();
        EXPECT_EQ(ItemsLoaded(*set), expected[f]) << "frame " << f + 1;
        Frames(1);
    }
    EXPECT_FALSE(set->Showing());
    // Items fade in with the cross-fade over 1300 ms, start at x - slide and show frame 0.
    for (int i = 0; i < 6; ++i) {
        const auto& layer = Layer(kBase + i);
        EXPECT_EQ(layer.stepLength, 1300 / 256);
        EXPECT_EQ(layer.source.top, 0);
        EXPECT_EQ(layer.source.Height(), menufixture::kItemHeight / 3);
        EXPECT_EQ(layer.dest.top, kY + i * kPitch);
        EXPECT_EQ(layer.dest.Height(), menufixture::kItemHeight / 3);
        EXPECT_TRUE(set->Gliding(i) || Left(*set, i) == kX);
    }
    // A second Show while showing is ignored; one after the sequence starts it again.
    set->Show();
    EXPECT_TRUE(set->Showing());
}

// Item 0 glides 64 pixels in 512 ms whatever the frame length that divides into 8 ms steps; with 12 ms
// frames the remainder below a step is dropped every frame, so a pixel a frame.
struct GlideCase {
    uint32_t frameMs;
    uint32_t item0Ms;
};
class MenuSetGlideTest : public MenuSetTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(MenuSetGlideTest, ItemsReachTheirFinalXAfterSlideTimesEightMs) {
    SetFrameMs(GetParam().frameMs);
    auto set = MakeSet();
    set->Show();
    uint32_t started[6] = {}, arrived[6] = {};
    bool seen[6] = {}, done[6] = {};
    for (int f = 0; f < 2000 && !done[5]; ++f) {
        set->Update();
        for (int i = 0; i < 6; ++i) {
            if (!seen[i] && HasPicture(kBase + i)) {
                seen[i] = true;
                started[i] = Now();
                // The start position is x - slide; it may already have moved in its first frame.
                EXPECT_LE(Left(*set, i), kX - kSlide + static_cast<int>(GetParam().frameMs / 8));
            }
            if (seen[i] && !done[i] && Left(*set, i) == kX) {
                done[i] = true;
                arrived[i] = Now();
            }
            EXPECT_LE(Left(*set, i), kX);
            if (seen[i]) {
                EXPECT_EQ(Layer(kBase + i).dest.left, Left(*set, i));
            }
        }
        Frames(1);
    }
    ASSERT_TRUE(done[5]);
    EXPECT_EQ(arrived[0] - started[0], GetParam().item0Ms);
    for (int i = 1; i < 6; ++i) EXPECT_LE(arrived[i] - started[i], GetParam().item0Ms) << i;
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(set->Gliding(i));
    // Width is kept while gliding.
    int l, t, r, b;
    set->ItemRect(3, l, t, r, b);
    EXPECT_EQ(r - l, menufixture::kItemWidth);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, MenuSetGlideTest,
                         ::testing::Values(GlideCase{16, 512}, GlideCase{8, 512}, GlideCase{12, 768}));

TEST_F(MenuSetTest, HitTestTakesTheHigherItemOnTheSharedBorderAndIncludesEdges) {
    auto set = MakeSet();
    set->SetItem(3, "interface/mainmenu/missing.bmp");
    set->Show();
    Step(*set, 60);
    struct Case {
        int x, y, item;
    } cases[] = {
        {100, 130, 0}, {kX, kY, 0},   {kX + 200, kY, 0}, {kX + 201, kY, -1}, {kX - 1, kY, -1},
        {100, 150, 1}, {100, 149, 0}, {100, 190, 2},     {100, 230, 2},      {100, 231, -1},
        {100, 270, 4}, {100, 210, 2}, {100, 350, 5},     {100, 351, -1},     {100, 109, -1},
    };
    // Item 3 has no picture: its area answers the item below or -1, never 3.
    for (const Case& c : cases) EXPECT_EQ(set->HitTest(c.x, c.y), c.item) << c.x << "," << c.y;
    EXPECT_EQ(set->HitTest(100, 250), -1);
}

TEST_F(MenuSetTest, MovingFromItemTwoToThreeStartsBothMarkerFadesInOneFrame) {
    auto set = MakeSet();
    set->Show();
    Step(*set, 60);
    set->HoverEnter(2);
    EXPECT_TRUE(HasPicture(kBase + 12));
    Step(*set, 60);  // past 800 ms: the hover flag has cleared, the marker stays
    EXPECT_FALSE(set->Hovered(2));
    EXPECT_TRUE(HasPicture(kBase + 12));

    const uint32_t t = Now();
    set->HoverLeave(2);
    set->HoverEnter(3);
    const auto& out = Layer(kBase + 12);
    const auto& in = Layer(kBase + 13);
    EXPECT_EQ(out.state, CLayerTable::kLayerVanishing);
    EXPECT_EQ(in.state, CLayerTable::kLayerAppearing);
    EXPECT_EQ(out.timer, t);
    EXPECT_EQ(in.timer, t);
    EXPECT_EQ(in.stepLength, 700 / 256);
    EXPECT_EQ(in.dest.left, kX - 32);
    EXPECT_EQ(in.dest.top, kY + 15 + 3 * kPitch);
    EXPECT_TRUE(set->Hovered(3));
    EXPECT_TRUE(set->LeaveFlag(2));

    // A second HoverEnter while the flag is set does not start the fade again.
    CSurface* marker = in.surface;
    Step(*set, 10);
    set->HoverEnter(3);
    EXPECT_EQ(Layer(kBase + 13).surface, marker);
    // The flags hold until more than 799 ms have passed.
    while (Now() - t < 799) Step(*set);
    set->Update();
    EXPECT_EQ(Now() - t, 800u);  // 16 ms frames: the first Update past 799 ms
    EXPECT_FALSE(set->Hovered(3));
    EXPECT_FALSE(set->LeaveFlag(2));
}

TEST_F(MenuSetTest, FlagsHoldFor800Ms) {
    SetFrameMs(1);
    auto set = MakeSet();
    set->Show();
    Step(*set, 700);
    const uint32_t t = Now();
    set->HoverEnter(1);
    while (Now() - t < 799) Step(*set);
    set->Update();
    EXPECT_TRUE(set->Hovered(1)) << "at 799 ms";
    Frames(1);
    set->Update();
    EXPECT_FALSE(set->Hovered(1)) << "at 800 ms";
}

TEST_F(MenuSetTest, HitTestAnswersMinusOneWhileLeaving) {
    auto set = MakeSet();
    set->Show();
    Step(*set, 60);
    ASSERT_EQ(set->HitTest(100, 330), 5);
    set->Hide();
    set->Update();
    EXPECT_TRUE(set->Leaving(0));
    EXPECT_TRUE(HasPicture(kBase + 5));  // item 5 has not started to fade
    EXPECT_EQ(set->HitTest(100, 330), -1);
    EXPECT_EQ(Layer(kBase).state, CLayerTable::kLayerVanishing);
    EXPECT_EQ(Layer(kBase).stepLength, 800 / 256);
    // An item every second frame; the flag clears when the last fade starts.
    int frames = 1;
    while (set->Hiding() && frames < 50) {
        Frames(1);
        set->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 11);
    const int leftAtStart = Left(*set, 5);
    Step(*set, 100);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(HasPicture(kBase + i));
        EXPECT_FALSE(set->Leaving(i));
    }
    EXPECT_GT(Left(*set, 5), leftAtStart);  // leaving items slide right while they fade
    EXPECT_EQ(set->HitTest(100, 330), -1);
}

TEST_F(MenuSetTest, SetFrameShowsOneThirdOfThePicture) {
    auto set = MakeSet();
    set->Show();
    Step(*set, 60);
    const int third = menufixture::kItemHeight / 3;
    for (int frame = 0; frame < 3; ++frame) {
        set->SetFrame(1, frame);
        const CRect& s = Layer(kBase + 1).source;
        EXPECT_EQ(s.left, 0);
        EXPECT_EQ(s.top, third * frame);
        EXPECT_EQ(s.right, menufixture::kItemWidth);
        EXPECT_EQ(s.bottom, third * (frame + 1));
        EXPECT_EQ(set->Frame(1), frame);
    }
}

TEST_F(MenuSetTest, SubMenuSetShowsItsFramePictureAndFadesIn700Ms) {
    auto set = MakeSubSet(2, 110, 533);
    set->Show();
    set->Update();
    const auto& frame = Layer(553);
    ASSERT_TRUE(frame.surface);
    EXPECT_EQ(frame.state, CLayerTable::kLayerAppearing);
    EXPECT_EQ(frame.stepLength, 700 / 256);
    EXPECT_EQ(frame.source.left, 0);
    EXPECT_EQ(frame.source.top, 0);
    EXPECT_EQ(frame.source.right, menufixture::kFrameWidth);
    EXPECT_EQ(frame.source.bottom, menufixture::kFrameHeight / 10 * 2);
    EXPECT_EQ(frame.dest.left, 336 - 31);
    EXPECT_EQ(frame.dest.top, 110 + 3);
    EXPECT_EQ(frame.dest.Height(), frame.source.Height());
    Step(*set, 4);
    EXPECT_TRUE(HasPicture(534));
    EXPECT_EQ(Layer(533).stepLength, 700 / 256);
    Step(*set, 60);
    // Leaving: the frame goes with item 0, both over 700 ms.
    set->Hide();
    set->Update();
    EXPECT_EQ(Layer(553).state, CLayerTable::kLayerVanishing);
    EXPECT_EQ(Layer(553).stepLength, 700 / 256);
    EXPECT_EQ(Layer(533).stepLength, 700 / 256);
}

TEST_F(MenuSetTest, DestructionReleasesTheSetsLayers) {
    {
        auto set = MakeSet();
        auto sub = MakeSubSet(2, 310, 593);
        set->Show();
        sub->Show();
        for (int f = 0; f < 60; ++f) {
            set->Update();
            sub->Update();
            Frames(1);
        }
        set->HoverEnter(0);
        sub->HoverEnter(1);
        ASSERT_TRUE(HasPicture(kBase + 10));
        ASSERT_TRUE(HasPicture(593 + 20));
        Layers().LoadLayer(kBase + 20, "interface/mainmenu/menu01.bmp", false, false);
    }
    for (int n = kBase; n < kBase + 20; ++n) EXPECT_FALSE(HasPicture(n)) << n;
    for (int n = 593; n < 593 + 21; ++n) EXPECT_FALSE(HasPicture(n)) << n;
    // A plain set owns 20 layers only.
    EXPECT_TRUE(HasPicture(kBase + 20));
}

}  // namespace
