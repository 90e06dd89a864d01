#pragma once
// The music room: the background music the player has already heard in the story, one list entry per
// unlocked track, and six buttons (previous, stop, play/pause, next, continuous play, return). What is
// unlocked comes only from the music flags of the global data; nothing is kept between visits, and
// leaving fades the music out and goes back to the screen that called the room.
#include <cstdint>
#include <string>

#include "ui/TimedScene.h"

class CMusicRoomScene : public CTimedScene<CMusicRoomScene> {
  public:
    static constexpr int kTracks = 13;
    // The global flag of track 0; track i is unlocked by kFirstTrackFlag + i.
    static constexpr int kFirstTrackFlag = 601;
    // The music plays on this channel; the pointer and click sounds on these.
    static constexpr int kMusicChannel = 3;
    static constexpr int kHoverChannel = 62;
    static constexpr int kClickChannel = 63;
    // Continuous play moves on this long after a track's remaining time has run out.
    static constexpr uint32_t kTrackGapMs = 380;

    enum EButton { kPrevious, kStop, kPlayPause, kNext, kContinuous, kReturn, kButtons };
    enum EPlayState { kStopped = 0, kPlaying = 1, kPaused = 2 };

    explicit CMusicRoomScene(CApplication* app);

    void RunSequence() override;
    void Update() override;
    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void OnMouseMove(HWindow, int x, int y) override;

    // The track's files: "snd/bgm01.ogg", "interface/music/n0001.bmp", "interface/music/m0001.bmp".
    static std::string TrackFile(int track);
    static std::string ListPicture(int track);
    static std::string TitlePicture(int track);
    static int ListLayer(int track) { return 531 + track; }
    static int ButtonLayer(int button) { return 510 + button; }
    static constexpr int kTitleLayer = 530;

    // The player's operations (the track given is always an unlocked one).
    void PlayPause(int track);
    void SelectTrack(int track);
    void NextTrack();
    void PreviousTrack();

    // Observations.
    bool Unlocked(int track) const;
    int CurrentTrack() const { return m_CurrentTrack; }
    int PlayState() const { return m_PlayState; }
    uint32_t RemainingMs() const { return m_RemainingMs; }
    bool Continuous() const { return m_Continuous; }
    bool NoTracks() const { return m_NoTracks; }

  private:
    void Enter();
    void Leave();
    // The first unlocked track from `track` stepping by `step` (+1 or -1) with wrap-around, `track`
    // itself last; -1 when none is unlocked.
    int FindUnlocked(int track, int step) const;
    // Makes `track` current: its list entry in frame 2, the others in frame 0.
    void MarkCurrent(int track);
    void ShowTitle(int track);
    // The play/pause button shows the play picture in frame 0, nothing plays and the music fades out.
    void StopPlaying();
    // After a track change: a track that was playing or paused ends, and the new one starts.
    void RestartIfActive();
    void SetPlayPicture(bool playing);
    void OnButton(int button);
    int ListEntryAt(int x, int y) const;
    int ButtonAt(int x, int y) const;

    int m_CurrentTrack = 0;
    int m_HoveredTrack = -1;
    int m_PlayState = kStopped;
    uint32_t m_RemainingMs = 0;
    uint32_t m_StartTime = 0;
    bool m_Continuous = false;
    bool m_NoTracks = false;
    int m_HoveredButton = -1;
};
