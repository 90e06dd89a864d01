#pragma once
// Tests of the staff roll and the notice screen: an application on the headless platform in a small game
// folder of their pictures (each file one flat colour, so a layer tells which picture it holds) and
// sounds; the two real screens, recording scenes for every other id.
#include <cstdint>
#include <string>

#include "media/LayerTable.h"
#include "support/AppHarness.h"

class CEndingTest : public CAppTest {
  protected:
    CEndingTest();
    // Builds the application, enters the story (a recording scene) and then `scene`, and runs the frame
    // that makes it.
    CApplication& StartAt(int scene);
    CLayerTable& Layers() { return *app->Layers(); }
    bool HasPicture(int n) { return app->Layers()->Layer(n).surface != nullptr; }
    // The file the layer's picture came from ("" when it holds none or a made one).
    std::string PictureOf(int n);
    void Click(int x, int y);
    void RightClick(int x, int y);
    void SetFrameMs(uint32_t ms) { platform.Window().SetFrameMs(ms); }
    uint32_t Now() { return platform.Clock().Milliseconds(); }
    // Runs frames until `done` holds (true) or `maxFrames` passed (false).
    template <typename Pred>
    bool RunUntil(Pred done, int maxFrames = 200000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Frames(1)) return done();
        }
        return done();
    }
    int SoundEvents(int channel, const std::string& op, const std::string& file = "");
    // The colour (0x00BBGGRR) every kokuchi picture of that file number is filled with.
    static uint32_t KokuchiColour(int fileNumber);
    // The pixel at (x, y) of the layer's surface, as a colour 0x00BBGGRR (depths 24 and 32).
    uint32_t LayerPixel(int layer, int x, int y);
};
