// The notice screen: its sequence and timing, the reveals in the seeded order, the shuffle's rules over
// minutes of virtual time, the click that leads to the title, and a change of the display's depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "EndingTest.h"
#include "extras/NoticeScene.h"

namespace {

using N = CNoticeScene;
constexpr int kFirstScreen = 530, kDim = 520;

class NoticeTest : public CEndingTest {
  protected:
    CNoticeScene* Notice() { return dynamic_cast<CNoticeScene*>(app->CurrentScene()); }
    void Enter() {
        StartAt(kSceneNotice);
        ASSERT_NE(Notice(), nullptr);
    }
    bool RunToState(int state) {
        return RunUntil([&] { return N::State() == state; });
    }
    // The file number of the picture a screen shows now (by its colour), -1 for none of them.
    int ScreenFile(int s) {
        const uint32_t c = LayerPixel(kFirstScreen + s, 100, 75);
        for (int n = 0; n <= 27; ++n)
            if (c == KokuchiColour(n)) return n;
        return -1;
    }
    // The order of the reveals: screen by screen, the index it showed first.
    std::vector<int> RevealOrder() {
        std::vector<int> screens;
        int seen = 0;
        RunUntil([&] {
            for (int k = seen + 1; k <= Notice()->Revealed(); ++k)
                for (int s = 0; s < N::kScreens; ++s)
                    if (Notice()->Shown(s) == k) screens.push_back(s);
            seen = Notice()->Revealed();
            return seen == N::kScreens;
        });
        return screens;
    }
};

// The wall: sixteen 200 x 150 screens in a 4 x 4 grid over the black backdrop, first the still picture
// for 1.5 s, then noise for 1 s with the hiss, then a reveal every 350 ms.
TEST_F(NoticeTest, TheWallStartsStillThenNoiseThenRevealsEvery350Ms) {
    SetFrameMs(25);
    Enter();
    ASSERT_TRUE(RunToState(N::kStillWait));
    EXPECT_FALSE(app->layerMode);
    EXPECT_TRUE(Layers().fullRedraw);
    EXPECT_EQ(SoundEvents(9, "load", "snd/sys/noise.ogg"), 1);
    for (int s = 0; s < N::kScreens; ++s) {
        EXPECT_EQ(Layers().Layer(kFirstScreen + s).dest,
                  (CRect{200 * (s % 4), 150 * (s / 4), 200 * (s % 4) + 200, 150 * (s / 4) + 150}))
            << s;
        EXPECT_EQ(ScreenFile(s), 0) << "the still picture " << s;
    }
    const uint32_t still = Now();
    ASSERT_TRUE(RunUntil([&] { return SoundEvents(9, "play") == 1; }));
    EXPECT_NEAR(static_cast<int>(Now() - still), 1500, 30);
    Frames(1);
    std::set<int> frames;
    for (int i = 0; i < 3; ++i) {
        frames.insert(ScreenFile(5));
        Frames(1);
    }
    EXPECT_EQ(frames, (std::set<int>{1, 2, 3})) << "the three noise frames in turn";
    const uint32_t noise = Now();
    ASSERT_TRUE(RunUntil([&] { return SoundEvents(9, "fadeout") == 1; }));
    EXPECT_NEAR(static_cast<int>(Now() - noise), 1000, 100);
    std::vector<uint32_t> times;
    int seen = 0;
    RunUntil([&] {
        if (Notice()->Revealed() != seen) {
            seen = Notice()->Revealed();
            times.push_back(Now());
        }
        return seen == N::kScreens;
    });
    ASSERT_EQ(times.size(), 16u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 350u);
    EXPECT_EQ(SoundEvents(9, "stop"), 1) << "the hiss stops before the sixteenth";
    EXPECT_EQ(SoundEvents(9, "release"), 1);
}

// Every screen is chosen exactly once, each showing the number of its turn; the order is the same on
// every visit (the generator is seeded with 1 at entry).
TEST_F(NoticeTest, EveryScreenIsRevealedOnceInTheSameOrderEveryVisit) {
    SetFrameMs(50);
    Enter();
    const std::vector<int> first = RevealOrder();
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 16u);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(Notice()->Shown(first[k]), k + 1);
        EXPECT_FALSE(Notice()->Noise(first[k]));
        // Picture index k + 1 is file 004 ... 019.
        EXPECT_EQ(ScreenFile(first[k]), k + 4);
    }
    // A second visit: the generator is drawn from in between.
    for (int i = 0; i < 37; ++i) GameRand();
    app->CallScene(kSceneStory);
    Frames(1);
    N::ResetClassState();
    app->CallScene(kSceneNotice);
    Frames(1);
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(RevealOrder(), first);
}

// Dimming, notices and the shuffle: no two screens ever show the same index and the same screen is never
// changed twice in a row, over three minutes; a change in the first frame after 700 ms have passed.
TEST_F(NoticeTest, TheShuffleNeverRepeatsAnIndexOrAScreen) {
    SetFrameMs(200);
    Enter();
    ASSERT_TRUE(RunToState(N::kWaitClick));
    EXPECT_TRUE(Notice()->Shuffling());
    ASSERT_TRUE(HasPicture(kDim));
    EXPECT_NE(Layers().Layer(kDim).surface->GetAlphaMap(), nullptr);
    EXPECT_EQ(Layers().Layer(kDim).surface->GetAlphaMap()[0], 127);
    EXPECT_EQ(LayerPixel(kDim, 400, 300), 0u) << "black";
    const CRect notices[7] = {{272, 16}, {8, 24}, {112, 232}, {12, 358}, {456, 408}, {16, 456}, {232, 544}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(PictureOf(101 + i), "interface/kokuchi/material0" + std::to_string(i + 1) + ".bmp");
        EXPECT_EQ(Layers().Layer(101 + i).dest.left, notices[i].left);
        EXPECT_EQ(Layers().Layer(101 + i).dest.top, notices[i].top);
    }
    std::vector<int> changed;
    std::vector<uint32_t> times;
    int shown[N::kScreens];
    for (int s = 0; s < N::kScreens; ++s) shown[s] = Notice()->Shown(s);
    int noiseSeen = 0;
    const uint32_t end = Now() + 3 * 60 * 1000;
    while (Now() < end) {
        Frames(1);
        int changes = 0;
        for (int s = 0; s < N::kScreens; ++s)
            if (Notice()->Shown(s) != shown[s]) {
                ++changes;
                changed.push_back(s);
                shown[s] = Notice()->Shown(s);
            }
        ASSERT_LE(changes, 1);
        if (changes) times.push_back(Now());
        std::set<int> indexes(shown, shown + N::kScreens);
        ASSERT_EQ(indexes.size(), 16u) << "two screens show the same index at " << Now();
        for (int s = 0; s < N::kScreens; ++s) {
            ASSERT_EQ(Notice()->Noise(s), shown[s] == 0);
            noiseSeen += shown[s] == 0;
        }
    }
    ASSERT_GT(changed.size(), 200u);
    for (size_t i = 1; i < changed.size(); ++i) ASSERT_NE(changed[i], changed[i - 1]) << i;
    for (size_t i = 1; i < times.size(); ++i)
        ASSERT_EQ(times[i] - times[i - 1], 800u) << "the first frame past 700 ms";
    EXPECT_GT(noiseSeen, 0) << "index 0 turns a screen back to noise now and then";
}

// Clicks before the wait for the click do nothing; one click then fades out (notices 800 ms, the wall
// 1300 ms), a second click does nothing, and the title follows 2.9 s after the click.
TEST_F(NoticeTest, OnlyAClickInTheLastStepLeadsToTheTitle) {
    SetFrameMs(50);
    Enter();
    for (int state : {N::kStillWait, N::kNoiseWait, N::kReveal, N::kDimming, N::kNoticesWait}) {
        ASSERT_TRUE(RunToState(state)) << state;
        Click(400, 300);
        Frames(1);
        EXPECT_NE(N::State(), N::kLeave) << state;
        EXPECT_NE(N::State(), N::kLeaveWait) << state;
    }
    ASSERT_TRUE(RunToState(N::kWaitClick));
    Frames(20);
    EXPECT_EQ(N::State(), N::kWaitClick) << "it waits";
    RightClick(400, 300);
    Frames(2);
    EXPECT_EQ(N::State(), N::kWaitClick) << "the right button does nothing";
    const uint32_t clicked = Now();
    Click(400, 300);
    Frames(2);
    EXPECT_EQ(N::State(), N::kLeaveWait);
    Click(400, 300);
    Frames(2);
    EXPECT_EQ(N::State(), N::kLeaveWait) << "a second click does nothing";
    ASSERT_TRUE(RunToState(N::kWallOffWait));
    EXPECT_NEAR(static_cast<int>(Now() - clicked), 800, 100);
    EXPECT_FALSE(Notice()->Shuffling());
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneId() == kSceneTitle; }));
    EXPECT_NEAR(static_cast<int>(Now() - clicked), 800 + 2100, 150);
    for (int n = 101; n <= 107; ++n) EXPECT_FALSE(HasPicture(n)) << n;
    for (int s = 0; s < N::kScreens; ++s) EXPECT_FALSE(HasPicture(kFirstScreen + s)) << s;
    EXPECT_FALSE(HasPicture(kDim));
    EXPECT_EQ(N::State(), 0);
}

// A change of depth: the darkening made again and shown, every screen drawn again from its index.
TEST_F(NoticeTest, ADisplayChangeRedrawsTheWall) {
    SetFrameMs(100);
    Enter();
    ASSERT_TRUE(RunToState(N::kWaitClick));
    int picture = -1;
    for (int s = 0; s < N::kScreens && picture < 0; ++s)
        if (Notice()->Shown(s) > 0) picture = s;
    ASSERT_GE(picture, 0);
    const int file = ScreenFile(picture);
    ASSERT_GT(file, 3);
    Layers().Layer(kFirstScreen + picture).surface->Fill(0, 0, 200, 150, 0);
    Layers().ReleaseLayer(kDim);
    EXPECT_EQ(ScreenFile(picture), -1);
    Notice()->OnDisplayModeChanged(32);
    EXPECT_EQ(ScreenFile(picture), file);
    ASSERT_TRUE(HasPicture(kDim));
    EXPECT_EQ(Layers().Layer(kDim).surface->GetAlphaMap()[0], 127);
}

}  // namespace
