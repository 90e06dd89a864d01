#pragma once
// Menu-screen tests: an application on the headless platform in a fixture folder of the menu pictures
// and sounds, the game's logo, title and main menu scenes, and recording scenes for every other id.
#include <string>

#include "MenuFixture.h"
#include "media/LayerTable.h"
#include "support/AppHarness.h"

class CUiTest : public CAppTest {
  protected:
    CUiTest();
    ~CUiTest() override;
    // Builds the application and, when `scene` is not the logo, asks for that scene before the first
    // frame (so only it is made).
    CApplication& StartAt(int scene);
    CLayerTable& Layers() { return *app->Layers(); }
    const CLayerTable::CLayer& Layer(int n) { return app->Layers()->Layer(n); }
    bool HasPicture(int n) { return Layer(n).surface != nullptr; }
    uint32_t Now() { return platform.Clock().Milliseconds(); }
    void SetFrameMs(uint32_t ms) { platform.Window().SetFrameMs(ms); }
    // Input through the router, as the window delivers it.
    void Move(int x, int y);
    void Click(int x, int y);
    void RightClick(int x, int y);
    // Runs frames until `done` holds (true) or `maxFrames` passed (false).
    template <typename Pred>
    bool RunUntil(Pred done, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Frames(1)) return done();
        }
        return done();
    }
    // Sound events of a channel with that operation ("load", "play", "release").
    int SoundEvents(int channel, const std::string& op, const std::string& file = "");
};
