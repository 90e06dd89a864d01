// The music room: what is unlocked, the list and the buttons, play, pause, resume, track changes,
// continuous play and leaving.
#include <gtest/gtest.h>

#include "ReplayMusicTest.h"
#include "gallery/MusicRoomScene.h"
#include "media/SoundManager.h"
#include "shell/Application.h"
#include "sound/OggTestFiles.h"

using namespace replaymusicfixture;
using M = CMusicRoomScene;

namespace {

int Flag(int track) {
    return M::kFirstTrackFlag + track;
}

// The middle of a button and of a list entry.
int ButtonX(int b) {
    const int xs[M::kButtons] = {160, 208, 256, 304, 352, 448};
    return xs[b] + kButtonWidth / 2;
}
constexpr int kButtonMidY = 530 + kButtonFrame / 2;
int ListY(int track) {
    return 86 + 25 * track + kListFrame / 2;
}
constexpr int kListMidX = 50 + kListWidth / 2;

class MusicRoomTest : public CReplayMusicTest {
  protected:
    M* Room() { return dynamic_cast<M*>(app->CurrentScene()); }
    void ClickButton(int b) {
        Click(ButtonX(b), kButtonMidY);
        Frames(1);
    }
    void ClickTrack(int t) {
        Click(kListMidX, ListY(t));
        Frames(1);
    }
    // Selecting another track while one plays (or is paused) starts the new one at once; while stopped
    // it only selects.
    void SelectWhile(bool paused) {
        StartAt(kSceneMusicRoom, {Flag(0), Flag(6), Flag(9)});
        ASSERT_TRUE(Room());
        ClickButton(M::kContinuous);
        if (paused) ClickButton(M::kPlayPause);
        ASSERT_EQ(Room()->PlayState(), paused ? M::kPaused : M::kPlaying);
        ClickTrack(9);
        EXPECT_EQ(Room()->CurrentTrack(), 9);
        EXPECT_EQ(Room()->PlayState(), M::kPlaying);
        EXPECT_FALSE(Room()->Continuous());
        EXPECT_EQ(SoundEvents(M::kMusicChannel, "load", "snd/bgm10.ogg"), 1);
        EXPECT_EQ(Room()->RemainingMs(), TrackLengthMs(9));
        EXPECT_EQ(FrameOf(M::ListLayer(9)), 2);
        EXPECT_EQ(FrameOf(M::ListLayer(0)), 0);
        ClickButton(M::kStop);
        ClickTrack(6);
        EXPECT_EQ(Room()->CurrentTrack(), 6);
        EXPECT_EQ(Room()->PlayState(), M::kStopped);
        EXPECT_EQ(SoundEvents(M::kMusicChannel, "load", "snd/bgm07.ogg"), 0);
    }
    // Leaving with the return button or the right button: the music fades out over a second, the
    // room's layers go, and the screen that called the room comes back.
    void LeaveBy(bool right) {
        Start();
        SetCutEffectIfMissing(*app);
        app->GetGlobalData()->SetFlag(Flag(4), 1);
        app->CallScene(kSceneSystemMenu);
        Frames(1);
        app->CallScene(kSceneMusicRoom);
        Frames(2);
        ASSERT_TRUE(Room());
        ClickButton(M::kPlayPause);
        if (right)
            RightClick(400, 300);
        else
            Click(ButtonX(M::kReturn), kButtonMidY);
        Frames(2);
        EXPECT_EQ(app->CurrentSceneId(), kSceneSystemMenu);
        EXPECT_EQ(M::State(), 0);
        EXPECT_EQ(SoundEvents(M::kMusicChannel, "fadeout"), 1);
        EXPECT_EQ(app->Sound()->FadeState(M::kMusicChannel), 2);
        for (int n : {501, 590, 530, 535, 510, 511, 512, 513, 514, 515}) EXPECT_FALSE(HasPicture(n)) << n;
        EXPECT_TRUE(HasPicture(999));
    }
};

TEST_F(MusicRoomTest, WithNoTrackOnlyStopAndReturnWork) {
    StartAt(kSceneMusicRoom);
    ASSERT_TRUE(Room());
    EXPECT_EQ(M::State(), 20);
    EXPECT_TRUE(Room()->NoTracks());
    for (int t = 0; t < M::kTracks; ++t) EXPECT_FALSE(HasPicture(M::ListLayer(t))) << t;
    EXPECT_FALSE(HasPicture(M::kTitleLayer));
    for (int b = 0; b < M::kButtons; ++b) EXPECT_TRUE(HasPicture(M::ButtonLayer(b))) << b;
    EXPECT_TRUE(HasPicture(501));
    EXPECT_TRUE(HasPicture(590));
    EXPECT_TRUE(HasPicture(999));
    for (int b : {M::kPrevious, M::kPlayPause, M::kNext, M::kContinuous}) ClickButton(b);
    EXPECT_EQ(Room()->PlayState(), M::kStopped);
    EXPECT_FALSE(Room()->Continuous());
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "load"), 0);
    EXPECT_EQ(SoundEvents(M::kClickChannel, "play"), 0);
    // Stop acts (the music channel fades, silently), return leaves.
    ClickButton(M::kStop);
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "fadeout"), 1);
    EXPECT_EQ(SoundEvents(M::kClickChannel, "play"), 0);
    ClickButton(M::kReturn);
    EXPECT_NE(app->CurrentSceneId(), kSceneMusicRoom);
    EXPECT_EQ(M::State(), 0);
}

TEST_F(MusicRoomTest, UnlockedTracksAreListedAndTheFirstIsCurrent) {
    StartAt(kSceneMusicRoom, {Flag(3), Flag(7)});
    ASSERT_TRUE(Room());
    EXPECT_FALSE(Room()->NoTracks());
    for (int t = 0; t < M::kTracks; ++t) EXPECT_EQ(HasPicture(M::ListLayer(t)), t == 3 || t == 7) << t;
    EXPECT_EQ(Room()->CurrentTrack(), 3);
    EXPECT_EQ(FrameOf(M::ListLayer(3)), 2);
    EXPECT_EQ(FrameOf(M::ListLayer(7)), 0);
    EXPECT_EQ(Layer(M::ListLayer(7)).dest.top, 86 + 25 * 7);
    EXPECT_EQ(Layer(M::ListLayer(7)).dest.left, 50);
    EXPECT_EQ(Layer(M::ListLayer(7)).dest.bottom - Layer(M::ListLayer(7)).dest.top, kListFrame);
    ASSERT_TRUE(HasPicture(M::kTitleLayer));
    EXPECT_EQ(Layer(M::kTitleLayer).dest.left, 58);
    EXPECT_EQ(Layer(M::kTitleLayer).dest.top, 485);
    // Nothing plays until asked; the four effect channels are loaded.
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "load"), 0);
    for (int c = 60; c <= 63; ++c) EXPECT_EQ(SoundEvents(c, "load"), 1) << c;
}

TEST_F(MusicRoomTest, NextAndPreviousSkipLockedTracksAndWrap) {
    struct Case {
        int start;
        int button;
        int expected;
    };
    const Case cases[] = {{7, M::kNext, 3}, {3, M::kNext, 7}, {3, M::kPrevious, 7}, {7, M::kPrevious, 3}};
    StartAt(kSceneMusicRoom, {Flag(3), Flag(7)});
    ASSERT_TRUE(Room());
    for (const Case& c : cases) {
        ClickTrack(c.start);
        ASSERT_EQ(Room()->CurrentTrack(), c.start);
        ClickButton(c.button);
        EXPECT_EQ(Room()->CurrentTrack(), c.expected) << c.start << " " << c.button;
        EXPECT_EQ(FrameOf(M::ListLayer(c.expected)), 2);
        EXPECT_EQ(FrameOf(M::ListLayer(c.start)), 0);
        // Stopped before, stopped after.
        EXPECT_EQ(Room()->PlayState(), M::kStopped);
    }
    EXPECT_EQ(SoundEvents(M::kClickChannel, "play"), 4);
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "load"), 0);
}

TEST_F(MusicRoomTest, OneTrackIsItsOwnNextAndPrevious) {
    StartAt(kSceneMusicRoom, {Flag(12)});
    ASSERT_TRUE(Room());
    EXPECT_EQ(Room()->CurrentTrack(), 12);
    ClickButton(M::kNext);
    EXPECT_EQ(Room()->CurrentTrack(), 12);
    ClickButton(M::kPrevious);
    EXPECT_EQ(Room()->CurrentTrack(), 12);
}

TEST_F(MusicRoomTest, PlayPauseResumeSwapThePictureAndKeepTheRemainingTime) {
    SetFrameMs(10);
    StartAt(kSceneMusicRoom, {Flag(2)});
    ASSERT_TRUE(Room());
    const CRect& play = Layer(M::ButtonLayer(M::kPlayPause)).dest;
    EXPECT_EQ(play.right - play.left, kButtonWidth);
    ClickButton(M::kPlayPause);
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "load", "snd/bgm03.ogg"), 1);
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "play"), 1);
    EXPECT_EQ(Room()->PlayState(), M::kPlaying);
    // The length the channel reports for the file: exact to the millisecond.
    EXPECT_EQ(Room()->RemainingMs(), TrackLengthMs(2));
    EXPECT_EQ(
        Layer(M::ButtonLayer(M::kPlayPause)).dest.right - Layer(M::ButtonLayer(M::kPlayPause)).dest.left,
        kPauseWidth);
    EXPECT_EQ(FrameOf(M::ButtonLayer(M::kPlayPause)), 2);
    Frames(30);  // 300 ms
    ClickButton(M::kPlayPause);
    EXPECT_EQ(Room()->PlayState(), M::kPaused);
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "fadeout"), 1);
    EXPECT_EQ(Room()->RemainingMs(), TrackLengthMs(2) - 310);
    EXPECT_EQ(
        Layer(M::ButtonLayer(M::kPlayPause)).dest.right - Layer(M::ButtonLayer(M::kPlayPause)).dest.left,
        kButtonWidth);
    // Paused counts as active: frame 2 of the play picture.
    EXPECT_EQ(FrameOf(M::ButtonLayer(M::kPlayPause)), 2);
    Frames(50);
    EXPECT_EQ(Room()->RemainingMs(), TrackLengthMs(2) - 310);
    ClickButton(M::kPlayPause);
    EXPECT_EQ(Room()->PlayState(), M::kPlaying);
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "resume"), 1);
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "load"), 1);  // resumed, not loaded again
    EXPECT_EQ(SoundEvents(M::kClickChannel, "play"), 3);
    // Stop: the play picture in frame 0, nothing plays.
    ClickButton(M::kStop);
    EXPECT_EQ(Room()->PlayState(), M::kStopped);
    EXPECT_EQ(FrameOf(M::ButtonLayer(M::kPlayPause)), 0);
    EXPECT_EQ(
        Layer(M::ButtonLayer(M::kPlayPause)).dest.right - Layer(M::ButtonLayer(M::kPlayPause)).dest.left,
        kButtonWidth);
}

TEST_F(MusicRoomTest, PausingAfterTenSecondsOfAMinuteMovesOnFiftyPoint38SecondsAfterTheResume) {
    WriteTrack(0, 60000);
    SetFrameMs(20);
    StartAt(kSceneMusicRoom, {Flag(0), Flag(5)});
    ASSERT_TRUE(Room());
    Click(ButtonX(M::kContinuous), kButtonMidY);  // stopped: continuous play starts the current track
    const uint32_t started = Now();
    Frames(1);
    ASSERT_EQ(Room()->PlayState(), M::kPlaying);
    EXPECT_TRUE(Room()->Continuous());
    EXPECT_EQ(Room()->RemainingMs(), 60000u);
    EXPECT_EQ(FrameOf(M::ButtonLayer(M::kContinuous)), 2);
    ASSERT_TRUE(RunUntil([&] { return Now() - started >= 10000; }));
    Click(ButtonX(M::kPlayPause), kButtonMidY);
    EXPECT_EQ(Room()->RemainingMs(), 50000u);
    Frames(100);  // two seconds paused move nothing
    EXPECT_EQ(Room()->CurrentTrack(), 0);
    Click(ButtonX(M::kPlayPause), kButtonMidY);
    const uint32_t resumed = Now();
    ASSERT_TRUE(RunUntil([&] { return Room()->CurrentTrack() != 0; }, 10000));
    EXPECT_EQ(Room()->CurrentTrack(), 5);
    EXPECT_GE(Now() - resumed, 50380u);
    EXPECT_LE(Now() - resumed, 50380u + 20);  // seen after the frame it happened in
    // The next track plays from its start, and continuous play stays on.
    EXPECT_TRUE(Room()->Continuous());
    EXPECT_EQ(Room()->PlayState(), M::kPlaying);
    EXPECT_EQ(Room()->RemainingMs(), TrackLengthMs(5));
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "load", "snd/bgm06.ogg"), 1);
}

TEST_F(MusicRoomTest, ContinuousPlayGoesRoundTheUnlockedTracks) {
    SetFrameMs(16);
    StartAt(kSceneMusicRoom, {Flag(1), Flag(4)});
    ASSERT_TRUE(Room());
    ClickButton(M::kContinuous);
    const uint32_t started = Now();
    ASSERT_TRUE(RunUntil([&] { return Room()->CurrentTrack() == 4; }));
    const uint32_t second = Now();
    EXPECT_GE(second - started, TrackLengthMs(1) + 380);
    EXPECT_LT(second - started, TrackLengthMs(1) + 380 + 32);
    ASSERT_TRUE(RunUntil([&] { return Room()->CurrentTrack() == 1; }));
    EXPECT_GE(Now() - second, TrackLengthMs(4) + 380);
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "load", "snd/bgm02.ogg"), 2);
    EXPECT_EQ(SoundEvents(M::kMusicChannel, "load", "snd/bgm05.ogg"), 1);
    // Stop ends continuous play.
    ClickButton(M::kStop);
    EXPECT_FALSE(Room()->Continuous());
    EXPECT_EQ(FrameOf(M::ButtonLayer(M::kContinuous)), 0);
}

TEST_F(MusicRoomTest, SelectingAnotherTrackWhilePlayingStartsIt) {
    SelectWhile(false);
}

TEST_F(MusicRoomTest, SelectingAnotherTrackWhilePausedStartsIt) {
    SelectWhile(true);
}

TEST_F(MusicRoomTest, PointerFeedbackAndSounds) {
    StartAt(kSceneMusicRoom, {Flag(0), Flag(2)});
    ASSERT_TRUE(Room());
    // The current track under the pointer: no sound, it stays in frame 2.
    Move(kListMidX, ListY(0));
    EXPECT_EQ(SoundEvents(M::kHoverChannel, "play"), 0);
    EXPECT_EQ(FrameOf(M::ListLayer(0)), 2);
    Move(kListMidX, ListY(2));
    Move(kListMidX + 3, ListY(2));
    EXPECT_EQ(SoundEvents(M::kHoverChannel, "play"), 1);
    EXPECT_EQ(FrameOf(M::ListLayer(2)), 1);
    Move(ButtonX(M::kNext), kButtonMidY);
    EXPECT_EQ(SoundEvents(M::kHoverChannel, "play"), 2);
    EXPECT_EQ(FrameOf(M::ButtonLayer(M::kNext)), 1);
    EXPECT_EQ(FrameOf(M::ListLayer(2)), 0);
    // A button's right edge is outside it; a list entry's edges are inside.
    Move(160 + kButtonWidth, kButtonMidY);
    EXPECT_EQ(FrameOf(M::ButtonLayer(M::kPrevious)), 0);
    Click(50 + kListWidth, 86 + 25 * 2 + kListFrame);
    Frames(1);
    EXPECT_EQ(Room()->CurrentTrack(), 2);
}

TEST_F(MusicRoomTest, TheReturnButtonFadesTheMusicAndReturnsToTheCaller) {
    LeaveBy(false);
}

TEST_F(MusicRoomTest, TheRightButtonFadesTheMusicAndReturnsToTheCaller) {
    LeaveBy(true);
}

// The track's length is the decoded length of the file, to the millisecond, on a streaming channel (the
// music's) and on a channel that holds the whole sound alike.
TEST_F(MusicRoomTest, ChannelsReportTheDecodedLengthToTheMillisecond) {
    StartAt(kSceneMusicRoom);
    for (uint32_t ms : {2360u, 60000u, 1000u}) {
        WriteTrack(1, ms);  // whole frames at 11025 Hz
        for (int channel : {3, 40}) {
            app->LoadSound(channel, M::TrackFile(1));
            EXPECT_EQ(app->Sound()->GetDuration(channel), ms) << channel;
        }
    }
}

}  // namespace
