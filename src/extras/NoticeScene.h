#pragma once
// The notice screen (SceneId 7), called by the story's #kokuti: a wall of sixteen television screens
// that start on a still picture, turn to hissing noise, light up one by one with a picture, then dim
// under seven notice pictures while the screens keep changing pictures at random. A click fades it all
// away and the title follows.
#include <cstdint>

#include "ui/TimedScene.h"

class CSurface;

class CNoticeScene : public CTimedScene<CNoticeScene> {
  public:
    static constexpr int kScreens = 16;
    static constexpr int kPictureCount = 24;  // index 0 is noise, 1-23 pictures
    enum : int {
        kEnter = 0,
        kMakeScreens = 10,
        kStill = 20,
        kStillWait = 30,
        kNoise = 40,
        kNoiseWait = 50,
        kStartReveals = 60,
        kReveal = 70,
        kLastReveal = 80,
        kDimming = 90,
        kNotices = 100,
        kNoticesWait = 110,
        kWaitClick = 430,
        kLeave = 440,
        kLeaveWait = 441,
        kWallOff = 442,
        kWallOffWait = 443,
        kToTitle = 450,
    };

    explicit CNoticeScene(CApplication* app);
    ~CNoticeScene() override;

    void OnLButtonDown(HWindow, int x, int y) override;
    void OnDisplayModeChanged(int depth) override;
    void ResetSequence() override;
    void RunSequence() override;
    void UpdateTimers() override;

    // For tests: what each screen shows, whether it shows noise, the order of the reveals so far.
    int Shown(int screen) const { return m_Shown[screen]; }
    bool Noise(int screen) const { return m_Noise[screen]; }
    bool Shuffling() const { return m_Shuffle; }
    int Revealed() const { return m_Revealed; }
    static int LastChanged() { return s_LastChanged; }
    // The whole run's shuffle memory back to its start (tests: it outlives the scene).
    static void ResetShuffleMemory();

  private:
    void LoadSurfaces();
    void ReleaseSurfaces();
    void ShowOnScreen(int screen, int index);
    void CopyToScreen(int screen, CSurface* picture);
    void MakeDimming();
    void Reveal();
    void Shuffle(uint32_t now);

    CSurface* m_Still = nullptr;
    CSurface* m_NoiseFrames[3] = {};
    CSurface* m_Pictures[kPictureCount] = {};  // [0] unused: index 0 is noise
    bool m_Noise[kScreens] = {};
    int m_NoiseFrame[kScreens] = {};
    int m_Shown[kScreens] = {};
    bool m_Shuffle = false;
    int m_Revealed = 0;
    // The last screen changed and the shuffle's clock last for the whole run of the program.
    static inline int s_LastChanged = -1;
    static inline bool s_ShuffleStarted = false;
    static inline uint32_t s_ShuffleTimer = 0;
};
