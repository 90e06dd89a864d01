/*
 * Sets up scene tests. The fixture installs a scene factory that builds recording scenes for a
 * fixed table of ids, hooks the headless audio to the window's end of frame, and makes the
 * application only when Start is called. Each recording scene appends one text line per call to a
 * static log shared by all instances. Tests drive the message loop with Frames and then read the
 * log, and the destructor undoes the setup with the application going first.
 */
#include "support/AppHarness.h"

#include "media/Effect.h"
#include "media/LayerTable.h"
#include "support/TestPictures.h"

// Shared by every recording scene across a test and cleared by each CAppTest constructor, so lines
// from an earlier test never show up.
std::vector<std::string> CRecordingScene::log;

// Scans the table linearly and returns null for an id not in it, such as 4.
CScene* CreateRecordingScene(CApplication* app, int id) {
    static const int kIds[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21};
    for (int known : kIds)
        if (known == id) return new CRecordingScene(app, id);
    return nullptr;
}

namespace {
class CCutEffect : public CEffect {
  public:
    int GetType() const override { return kEffectTimed; }
    bool Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect, int) override {
        dest.Blit(src, destRect, srcRect, false);
        return true;
    }
};
}  // namespace

void SetCutEffectIfMissing(CApplication& app) {
    // Only fills an empty slot 5, so an effect the application or test has already set is kept,
    // and it does nothing without a layer table.
    if (app.Layers() && !app.Layers()->Effect(5)) app.Layers()->SetEffect(5, std::make_unique<CCutEffect>());
}

CRecordingScene::CRecordingScene(CApplication* app, int sceneId) : CScene(app), id(sceneId) {
    log.push_back("ctor " + std::to_string(id));
}
CRecordingScene::~CRecordingScene() {
    log.push_back("dtor " + std::to_string(id));
}
void CRecordingScene::OnLButtonDown(HWindow, int x, int y) {
    log.push_back("lbd " + std::to_string(x) + " " + std::to_string(y));
}
void CRecordingScene::OnRButtonDown(HWindow, int x, int y) {
    log.push_back("rbd " + std::to_string(x) + " " + std::to_string(y));
}
void CRecordingScene::OnKeyDown(HWindow, uint32_t key) {
    log.push_back("key " + std::to_string(key));
}
void CRecordingScene::OnKeyUp(HWindow, uint32_t key) {
    log.push_back("keyup " + std::to_string(key));
}
void CRecordingScene::OnMouseWheel(HWindow, int d) {
    log.push_back("wheel " + std::to_string(d));
}
void CRecordingScene::OnIdle(HWindow) {
    log.push_back("idle " + std::to_string(id));
}
void CRecordingScene::OnCommand(HWindow, uint32_t w) {
    log.push_back("cmd " + std::to_string(w));
}
void CRecordingScene::OnDisplayModeChanged(int depth) {
    log.push_back("mode " + std::to_string(depth));
}
void CRecordingScene::ResetSequence() {
    log.push_back("reset " + std::to_string(id));
}

CAppTest::CAppTest() {
    CRecordingScene::log.clear();
    CApplication::SetSceneFactory(CreateRecordingScene);
    platform.SetAudio(&audio);
    // After every frame the audio is mixed up to the current clock, so sound timing follows the
    // frames run.
    platform.Window().onEndFrame = [this] { audio.Pump(); };
    TempDir();
    // The message windows load their click-wait mark at construction.
    WriteMarkPicture();
}

CAppTest::~CAppTest() {
    // The application goes first, so scene destructors still log, and the end-frame hook, audio
    // and factory are still in place while it shuts down.
    app.reset();
    platform.Window().onEndFrame = nullptr;
    platform.SetAudio(nullptr);
    CApplication::SetSceneFactory(nullptr);
}

CApplication& CAppTest::Start() {
    app = std::make_unique<CApplication>(CEntryArgs{});
    return *app;
}

bool CAppTest::Frames(int count) {
    for (int i = 0; i < count; ++i)
        if (!app->MainWindow()->RunFrame(exitCode)) return false;
    return true;
}
