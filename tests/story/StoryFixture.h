#pragma once
// Story scene tests: small scripts written into the temporary game folder and run by the real story scene
// on the headless backend; every other scene id gets a recording scene.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Platform.h"
#include "save/GlobalData.h"
#include "shell/SceneFactory.h"
#include "story/GameState.h"
#include "story/StoryScene.h"
#include "support/AppHarness.h"
#include "support/TestPictures.h"

inline std::string SolidBmpFile(int width, int height, uint32_t colour) {
    return MakeBmp24(width, height, [colour](int, int) { return colour; });
}

class CStoryTest : public CAppTest {
  protected:
    CStoryTest() {
        CApplication::SetSceneFactory(&Factory);
        WriteViewButtons();
        WriteConversationBar();
    }

    // The six buttons of the conversation bar the story scene loads (and the replay's sixth): 72 x 96,
    // four frames of 24 rows, frame f in kBarFrameColours[f].
    static constexpr uint32_t kBarFrameColours[4] = {0x402020, 0x804040, 0xC06060, 0x606060};
    static void WriteConversationBar() {
        for (int i = 1; i <= 6; ++i)
            WritePicture("interface/conversation/button0" + std::to_string(i) + ".bmp", 72, 96,
                         [](int, int y) { return kBarFrameColours[y / 24]; });
        WritePicture("interface/recollection/button06.bmp", 72, 96, [](int, int) { return 0x808080u; });
    }

    // The two view buttons the story scene loads: 100 x 60, three frames of 20 rows, one colour each
    // (0x00BBGGRR); the zoom button's in kViewButtonColours[0], the alternate button's in [1].
    static constexpr uint32_t kViewButtonColours[2][3] = {{0x0000C0, 0xC00000, 0xC0C0C0},
                                                          {0x000080, 0x800000, 0x808080}};
    static void WriteViewButtons() {
        const char* paths[2] = {"interface/conversation/b_zoom.bmp", "interface/conversation/b_suke.bmp"};
        for (int b = 0; b < 2; ++b)
            WritePicture(paths[b], 100, 60, [b](int, int y) { return kViewButtonColours[b][y / 20]; });
    }

    static CScene* Factory(CApplication* a, int id) {
        if (id == kSceneStory) return GameSceneFactory(a, id);
        return new CRecordingScene(a, id);
    }

    // Writes a script (the test's text is the file's bytes).
    void Script(const std::string& path, const std::string& text) { WriteFileBytes(path, text); }

    // Builds the application, lets the logo frame pass, then has the story scene built at `script`,
    // line `line`. The scene's first step runs with the next frame.
    void Begin(const std::string& script = "scr/begin.txt", int line = 0) {
        if (!app) Start();
        Frames(1);
        GameState::CopyField(State().scriptName, script.c_str());
        State().scriptLine = line;
        app->CallScene(kSceneStory);
        Frames(1);
    }

    // Dismisses the message on screen as clicks do (page by page), without running the next step.
    void Dismiss() {
        for (int guard = 0; app->messageShowing && guard < 200; ++guard) {
            app->AdvanceText();
            if (app->messageShowing) Frames(1);
        }
    }
    // Dismisses the message on screen and runs the frame of the next step.
    void Next() {
        Dismiss();
        Frames(1);
    }
    // Mouse input through the window's queue (so the cursor position follows), then one frame.
    void Post(uint32_t message, uint32_t wParam, int x, int y) {
        CScriptedInput input;
        input.time = platform.Clock().Milliseconds();
        input.message = {message, wParam, MakeLParam(x, y)};
        platform.Window().Script(std::move(input));
        Frames(1);
    }
    void Move(int x, int y) { Post(wm::MouseMove, 0, x, y); }
    void Click(int x, int y) {
        Post(wm::LButtonDown, 0, x, y);
        Post(wm::LButtonUp, 0, x, y);
    }
    // One notch of the wheel: away from the player (+1) or toward (-1).
    void Wheel(int direction) {
        Post(wm::MouseWheel, static_cast<uint32_t>(direction > 0 ? 120 : -120) << 16, 0, 0);
    }

    GameState& State() { return *app->GetGameState(); }
    GlobalData& Global() { return *app->GetGlobalData(); }
    CStoryScene* Story() { return dynamic_cast<CStoryScene*>(app->CurrentScene()); }
    int Var(int n) { return State().vars[n]; }
    size_t Boxes() const { return platform.MessageBoxes().size(); }
    std::string BoxText(size_t i) const { return platform.MessageBoxes().at(i).text; }
    std::string BoxCaption(size_t i) const { return platform.MessageBoxes().at(i).caption; }
};
