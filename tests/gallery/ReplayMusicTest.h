#pragma once
// Tests of the music room and the scene replay gallery: an application on the headless platform in a
// small game folder of their pictures and sounds; the two real screens, recording scenes for every
// other id.
#include <string>

#include "media/LayerTable.h"
#include "support/AppHarness.h"

namespace replaymusicfixture {

// The frame height of the music room's buttons and list pictures (three frames each).
constexpr int kButtonWidth = 40;
constexpr int kPauseWidth = 44;
constexpr int kButtonFrame = 40;
constexpr int kListWidth = 220;
constexpr int kListFrame = 24;
// The replay gallery's pictures: menu items of three frames, thumbnails of two, the counter's digits.
constexpr int kMenuWidth = 160;
constexpr int kMenuFrame = 32;
constexpr int kThumbWidth = 100;
constexpr int kThumbFrame = 75;
constexpr int kDigitWidth = 8;
// The tracks' lengths in the fixture: track i lasts 1000 + 100 i ms at 22050 Hz.
uint32_t TrackLengthMs(int track);

}  // namespace replaymusicfixture

class CReplayMusicTest : public CAppTest {
  protected:
    CReplayMusicTest();
    // Builds the application, sets the global flags given and enters the scene (first frame run).
    CApplication& StartAt(int scene, std::initializer_list<int> globalFlags = {});
    CLayerTable& Layers() { return *app->Layers(); }
    const CLayerTable::CLayer& Layer(int n) { return app->Layers()->Layer(n); }
    bool HasPicture(int n) { return Layer(n).surface != nullptr; }
    // The frame the three-frame picture of layer n shows (by its source rectangle).
    int FrameOf(int n);
    // The height of the picture of layer n (0 when empty).
    int PictureHeight(int n);
    void Move(int x, int y);
    void Click(int x, int y);
    void RightClick(int x, int y);
    template <typename Pred>
    bool RunUntil(Pred done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Frames(1)) return done();
        }
        return done();
    }
    uint32_t Now();
    void SetFrameMs(uint32_t ms);
    int SoundEvents(int channel, const std::string& op, const std::string& file = "");
    // The help window's two lines (Shift-JIS).
    std::string HelpLine(int line);
    // Replaces a music track by one of `ms` milliseconds (at 11025 Hz mono).
    void WriteTrack(int track, uint32_t ms);
};
