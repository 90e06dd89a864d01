// The staff roll: the variant from the heroines' flags, the slideshow's pictures and its timing, the
// credits' scrolling on the virtual clock, the skip, and the end (flag 610, back to the story).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndingTest.h"
#include "extras/StaffRollScene.h"
#include "extras/StaffRollTables.h"
#include "save/GlobalData.h"
#include "story/GameState.h"

namespace {

constexpr int kGrey = 510, kColour = 511, kFirstCredit = 540;

class StaffRollTest : public CEndingTest {
  protected:
    CStaffRollScene* Roll() { return dynamic_cast<CStaffRollScene*>(app->CurrentScene()); }
    // Sets the story's heroine flags (1-4) before the roll is entered.
    void SetHeroineFlags(std::initializer_list<int> heroines) {
        for (int k : heroines) app->GetGameState()->flags[gs::FlagOut(k)] = 1;
    }
    // Builds the application with the story in front, so that the roll is entered afterwards.
    void StartStory() {
        Start();
        SetCutEffectIfMissing(*app);
        app->CallScene(kSceneStory);
        Frames(1);
    }
    void EnterRoll() {
        app->CallScene(kSceneStaffRoll);
        Frames(2);  // the switch, then the roll's first frame
    }
    // Runs until the slideshow shows `slot`'s first picture, then until the colour step; returns the
    // pictures of layers 510 and 511 seen at the two moments.
    struct CSlotSeen {
        std::string grey, colourFront, colourBack;
    };
    CSlotSeen RunSlot(int slot) {
        CSlotSeen seen;
        EXPECT_TRUE(RunUntil([&] {
            return Roll() && Roll()->Slot() == slot && Roll()->SlideState() == CStaffRollScene::kSlideGrey;
        }));
        seen.grey = PictureOf(kGrey);
        EXPECT_TRUE(RunUntil([&] { return Roll()->SlideState() != CStaffRollScene::kSlideGrey; }));
        seen.colourFront = PictureOf(kGrey);
        seen.colourBack = PictureOf(kColour);
        return seen;
    }
};

// The variant table as a whole: every set of flags gives its own variant.
TEST(StaffRollTables, EveryFlagSetHasItsVariant) {
    struct CCase {
        std::vector<int> flags;  // heroines 0-3 (flags 1-4)
        int variant;
    };
    const CCase cases[] = {{{}, 1},         {{0}, 2},        {{2}, 3},        {{1}, 4},
                           {{3}, 5},        {{0, 2}, 6},     {{0, 1}, 7},     {{0, 3}, 8},
                           {{1, 2}, 9},     {{2, 3}, 10},    {{1, 3}, 11},    {{0, 1, 2}, 12},
                           {{0, 2, 3}, 13}, {{0, 1, 3}, 14}, {{1, 2, 3}, 15}, {{0, 1, 2, 3}, 16}};
    std::vector<bool> seen(17, false);
    for (const CCase& c : cases) {
        unsigned mask = 0;
        for (int k : c.flags) mask |= 1u << k;
        EXPECT_EQ(staffroll::VariantOf(mask), c.variant) << "mask " << mask;
        seen[staffroll::VariantOf(mask)] = true;
    }
    for (int v = 1; v <= 16; ++v) EXPECT_TRUE(seen[v]) << v;
}

TEST(StaffRollTables, EverySlideNameHasAnUnlockRange) {
    for (int v = 1; v <= staffroll::kVariants; ++v)
        for (int s = 0; s < staffroll::kSlots; ++s) {
            int first = 0, last = 0;
            EXPECT_TRUE(staffroll::SlideRange(staffroll::SlideName(v, s), first, last)) << v << " " << s;
            EXPECT_LE(first, last);
        }
    GlobalData global;
    EXPECT_FALSE(staffroll::SlideUnlocked(global, "sio205_0"));
    for (int f : {114, 120}) {
        global.ResetGlobalData();
        global.SetFlag(f, 1);
        EXPECT_TRUE(staffroll::SlideUnlocked(global, "sio205_0")) << f;
    }
    global.ResetGlobalData();
    for (int f : {113, 121}) global.SetFlag(f, 1);
    EXPECT_FALSE(staffroll::SlideUnlocked(global, "sio205_0")) << "the range is inclusive and no wider";
    EXPECT_EQ(staffroll::GreyPicture("mat002_0"), "interface/staff/mat002_0g.bmp");
    EXPECT_EQ(staffroll::ColourPicture("mat002_0"), "interface/staff/mat002_0.bmp");
    EXPECT_EQ(staffroll::CreditPicture(19), "interface/staff/material20.bmp");
}

// No flag: variant 1, two pictures of each heroine; only flag 2: variant 4, eight of heroine 1.
TEST_F(StaffRollTest, TheVariantFollowsTheHeroineFlags) {
    struct CCase {
        std::vector<int> heroines;
        int variant;
        std::vector<int> perHeroine;  // slides of mat, sio, yos, nag
    };
    for (const CCase& c : {CCase{{}, 1, {2, 2, 2, 2}}, CCase{{1}, 4, {0, 8, 0, 0}}}) {
        CStaffRollScene::ResetClassState();
        app.reset();
        StartStory();
        for (int k : c.heroines) app->GetGameState()->flags[gs::FlagOut(k)] = 1;
        EnterRoll();
        ASSERT_NE(Roll(), nullptr);
        Frames(1);
        EXPECT_EQ(Roll()->Variant(), c.variant);
        std::vector<int> count(4, 0);
        const char* prefixes[4] = {"mat", "sio", "yos", "nag"};
        for (int s = 0; s < staffroll::kSlots; ++s)
            for (int k = 0; k < 4; ++k)
                count[k] += std::string(staffroll::SlideName(c.variant, s)).rfind(prefixes[k], 0) == 0;
        EXPECT_EQ(count, c.perHeroine);
    }
}

// Fresh global data: every slot shows its fixed picture in layer 510, never a colour picture, and each
// slot comes 13.8 s after the one before, the first 1 s after the first frame.
TEST_F(StaffRollTest, WithFreshGlobalDataEverySlotShowsItsFixedPicture) {
    StartStory();
    SetFrameMs(200);
    EnterRoll();
    const uint32_t entered = Now();
    std::vector<uint32_t> shown;
    for (int s = 0; s < staffroll::kSlots; ++s) {
        const CSlotSeen seen = RunSlot(s);
        shown.push_back(Now());
        EXPECT_EQ(seen.grey, staffroll::FixedPicture(s)) << s;
        EXPECT_EQ(seen.colourFront, staffroll::FixedPicture(s)) << "a fixed picture stays " << s;
        EXPECT_EQ(seen.colourBack, "") << "no colour phase " << s;
    }
    EXPECT_NEAR(static_cast<int>(shown[0] - entered), 1000 + 4500, 250);
    for (int s = 1; s < staffroll::kSlots; ++s)
        EXPECT_NEAR(static_cast<int>(shown[s] - shown[s - 1]), 13800, 250);
    EXPECT_TRUE(RunUntil([&] { return Roll()->SlideState() == CStaffRollScene::kSlideDone; }));
    EXPECT_TRUE(RunUntil([&] { return !HasPicture(kGrey); }, 100)) << "the last picture fades away";
    EXPECT_FALSE(HasPicture(kColour));
}

// Global flag 116 lies in sio205_0's range: slot 4 of variant 1 shows its grey picture, then its
// colour picture behind the fading grey one; the locked slots keep their fixed pictures.
TEST_F(StaffRollTest, AnUnlockedSlotShowsGreyThenColour) {
    StartStory();
    app->GetGlobalData()->SetFlag(116, 1);
    SetFrameMs(200);
    EnterRoll();
    for (int s = 0; s <= 4; ++s) {
        const CSlotSeen seen = RunSlot(s);
        if (s == 4) {
            EXPECT_EQ(seen.grey, "interface/staff/sio205_0g.bmp");
            EXPECT_EQ(seen.colourBack, "interface/staff/sio205_0.bmp");
            EXPECT_EQ(Layers().Layer(kColour).dest, (CRect{32, 126, 352, 366}));
        } else {
            EXPECT_EQ(seen.grey, staffroll::FixedPicture(s));
            EXPECT_EQ(seen.colourBack, "");
        }
    }
}

// One pixel per 19 ms with no slideshow picture, per 22 ms with one; measured with 1 ms frames. Longer
// frames drop what is left of a step.
TEST_F(StaffRollTest, TheCreditsScrollOnePixelPerStep) {
    StartStory();
    SetFrameMs(1);
    EnterRoll();
    ASSERT_TRUE(RunUntil([&] { return HasPicture(kFirstCredit); }, 10));
    const int top0 = Roll()->CreditRect(0).top;
    EXPECT_EQ(top0, 454);
    // Before the first slide (1 s): every 19th frame moves it by one.
    const uint32_t t0 = Now();
    std::vector<uint32_t> moves;
    int last = top0;
    RunUntil([&] {
        const int top = Roll()->CreditRect(0).top;
        if (top != last) {
            EXPECT_EQ(top, last - 1);
            moves.push_back(Now() - t0);
            last = top;
        }
        return moves.size() >= 30;
    });
    ASSERT_EQ(moves.size(), 30u);
    for (size_t i = 1; i < moves.size(); ++i) EXPECT_EQ(moves[i] - moves[i - 1], 19u) << i;
    // With a slideshow picture on the screen: 22 ms per pixel.
    ASSERT_TRUE(RunUntil([&] { return HasPicture(kGrey); }, 2000));
    moves.clear();
    Frames(30);
    last = Roll()->CreditRect(0).top;
    RunUntil([&] {
        const int top = Roll()->CreditRect(0).top;
        if (top != last) {
            moves.push_back(Now());
            last = top;
        }
        return moves.size() >= 20;
    });
    ASSERT_EQ(moves.size(), 20u);
    for (size_t i = 1; i < moves.size(); ++i) EXPECT_EQ(moves[i] - moves[i - 1], 22u) << i;
    // 30 ms frames: each moves one pixel (19 ms), the other 11 ms are dropped, not carried.
    app.reset();
    CStaffRollScene::ResetClassState();
    StartStory();
    SetFrameMs(30);
    EnterRoll();
    ASSERT_TRUE(RunUntil([&] { return HasPicture(kFirstCredit); }, 10));
    Frames(1);
    const int before = Roll()->CreditRect(0).top;
    Frames(20);
    EXPECT_EQ(before - Roll()->CreditRect(0).top, 20) << "600 ms at 19 ms a step would be 31 with a carry";
}

// A credit reaching the top is cut from above: its destination starts at 0 and its source at the rows
// still to be shown; when its bottom passes 0 the layer is released.
TEST_F(StaffRollTest, ACreditIsCutAtTheTopAndReleased) {
    StartStory();
    SetFrameMs(100);
    EnterRoll();
    ASSERT_TRUE(RunUntil([&] { return HasPicture(kFirstCredit); }, 10));
    const int h = Roll()->CreditRect(0).Height();
    ASSERT_TRUE(RunUntil([&] { return Roll()->CreditRect(0).bottom < h - 10; }));
    const auto& layer = Layers().Layer(kFirstCredit);
    EXPECT_EQ(layer.dest.top, 0);
    EXPECT_EQ(layer.dest.bottom, Roll()->CreditRect(0).bottom);
    EXPECT_EQ(layer.source.top, h - layer.dest.bottom);
    EXPECT_EQ(layer.source.bottom, h);
    EXPECT_TRUE(RunUntil([&] { return !Roll()->CreditActive(0); }));
    EXPECT_FALSE(HasPicture(kFirstCredit));
}

// Played through: the credits come at their waits, the music fades 5.5 s after the last, and once every
// credit has left the roll marks its music heard and returns to the story in layer mode.
TEST_F(StaffRollTest, PlayedThroughItSetsFlag610AndReturnsToTheStory) {
    StartStory();
    SetFrameMs(250);
    EnterRoll();
    EXPECT_EQ(SoundEvents(3, "load", "snd/bgm10.ogg"), 1);
    EXPECT_EQ(SoundEvents(3, "play"), 1);
    EXPECT_FALSE(app->layerMode);
    EXPECT_TRUE(Layers().fullRedraw);
    EXPECT_EQ(PictureOf(560), "interface/staff/bg.bmp");
    EXPECT_EQ(Layers().Layer(530).dest, (CRect{0, 0, 800, 11}));
    EXPECT_EQ(Layers().Layer(531).dest, (CRect{0, 456, 800, 600}));
    EXPECT_EQ(Layers().Layer(535).dest, (CRect{0, 11, 800, 51}));
    EXPECT_EQ(Layers().Layer(536).dest, (CRect{0, 416, 800, 456}));
    const uint32_t t0 = Now();
    std::vector<uint32_t> starts;
    for (int k = 0; k < staffroll::kCredits; ++k) {
        ASSERT_TRUE(RunUntil([&] { return Roll()->CreditActive(k); })) << k;
        starts.push_back(Now() - t0);
        EXPECT_EQ(Layers().Layer(kFirstCredit + k).dest.left, k == 19 ? 504 : 384);
    }
    // Each wait counts from the frame its credit came in; the frames divide every wait exactly.
    for (int k = 1; k < staffroll::kCredits; ++k)
        EXPECT_EQ(starts[k] - starts[k - 1], staffroll::CreditWait(k - 1)) << k;
    EXPECT_EQ(starts[19] - starts[0], 110000u);
    ASSERT_TRUE(RunUntil([&] { return SoundEvents(3, "fadeout") > 0; }));
    EXPECT_EQ(Now() - t0 - starts[19], 5500u);
    EXPECT_EQ(app->GetGlobalData()->Flag(gd::kFlagEndingMusic), 0);
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneStory; }));
    EXPECT_EQ(app->GetGlobalData()->Flag(gd::kFlagEndingMusic), 1);
    EXPECT_TRUE(app->layerMode);
    EXPECT_FALSE(Layers().fullRedraw);
    for (int n : {510, 511, 530, 531, 535, 536, 560}) EXPECT_FALSE(HasPicture(n)) << n;
    for (int k = 0; k < 20; ++k) EXPECT_FALSE(HasPicture(kFirstCredit + k)) << k;
    EXPECT_EQ(CStaffRollScene::State(), 0) << "a later roll starts afresh";
    // About two minutes in all.
    EXPECT_GT(Now() - t0, 115000u);
    EXPECT_LT(Now() - t0, 130000u);
}

// Before the story was completed once, clicks do nothing; afterwards the first click ends the roll at
// once: pictures gone, music stopped, flag 610 set, back to the story.
TEST_F(StaffRollTest, AClickSkipsOnlyOnceTheStoryWasCompleted) {
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "completed" : "first time");
        app.reset();
        CStaffRollScene::ResetClassState();
        StartStory();
        SetFrameMs(50);
        if (completed) app->GetGlobalData()->SetFlag(gd::kFlagStoryCompleted, 1);
        EnterRoll();
        ASSERT_TRUE(RunUntil([&] { return HasPicture(kGrey); }));
        Click(400, 300);
        RightClick(400, 300);
        Frames(2);
        if (!completed) {
            EXPECT_EQ(app->CurrentSceneId(), kSceneStaffRoll);
            EXPECT_TRUE(HasPicture(kFirstCredit));
            EXPECT_TRUE(HasPicture(560));
            EXPECT_EQ(app->GetGlobalData()->Flag(gd::kFlagEndingMusic), 0);
            continue;
        }
        EXPECT_EQ(app->CurrentSceneId(), kSceneStory);
        for (int n : {510, 530, 560, kFirstCredit}) EXPECT_FALSE(HasPicture(n)) << n;
        EXPECT_EQ(app->GetGlobalData()->Flag(gd::kFlagEndingMusic), 1);
        EXPECT_EQ(SoundEvents(3, "fadeout"), 0) << "stopped without a fade";
        EXPECT_EQ(SoundEvents(3, "stop"), 1);
    }
}

}  // namespace
