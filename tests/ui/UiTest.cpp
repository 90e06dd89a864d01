#include "UiTest.h"

#include "media/Effect.h"
#include "shell/InputRouter.h"
#include "support/PlayRun.h"
#include "ui/LogoScene.h"
#include "ui/MainMenuScene.h"
#include "ui/TitleScene.h"

namespace {

CScene* MenuFactory(CApplication* app, int id) {
    switch (id) {
        case kSceneLogo:
            return new CLogoScene(app);
        case kSceneTitle:
            return new CTitleScene(app);
        case kSceneMainMenu:
            return new CMainMenuScene(app);
        case 4:
        case 8:
        case 14:
            return nullptr;
        default:
            return id >= 1 && id <= 21 ? new CRecordingScene(app, id) : nullptr;
    }
}

// A cross-fade stand-in for builds whose effect table has none yet: draws the new picture whole.
class CCutEffect : public CEffect {
  public:
    int GetType() const override { return kEffectTimed; }
    bool Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect, int) override {
        dest.Blit(src, destRect, srcRect, false);
        return true;
    }
};

}  // namespace

CUiTest::CUiTest() {
    menufixture::WriteGameFolder(TempDir());
    CApplication::SetSceneFactory(MenuFactory);
    // The sequence states are the classes' own and outlive a test's application.
    CLogoScene::ResetClassState();
    CTitleScene::ResetClassState();
    CMainMenuScene::ResetClassState();
}

CUiTest::~CUiTest() = default;

CApplication& CUiTest::StartAt(int scene) {
    Start();
    if (app->Layers() && !app->Layers()->Effect(5))
        app->Layers()->SetEffect(5, std::make_unique<CCutEffect>());
    if (scene != kSceneLogo) app->CallScene(scene);
    return *app;
}

void CUiTest::Move(int x, int y) {
    app->InputRouter()->OnMouseMove(app->MainWindow(), x, y);
}

void CUiTest::Click(int x, int y) {
    app->InputRouter()->OnLButtonDown(app->MainWindow(), x, y);
    app->InputRouter()->OnLButtonUp(app->MainWindow(), x, y);
}

void CUiTest::RightClick(int x, int y) {
    app->InputRouter()->OnRButtonDown(app->MainWindow(), x, y);
    app->InputRouter()->OnRButtonUp(app->MainWindow(), x, y);
}

int CUiTest::SoundEvents(int channel, const std::string& op, const std::string& file) {
    int count = 0;
    for (const std::string& line : platform.Events()) {
        if (CPlayResult::StrField(line, "ev") != "sound") continue;
        if (CPlayResult::IntField(line, "ch") != channel || CPlayResult::StrField(line, "op") != op) continue;
        if (!file.empty() && CPlayResult::StrField(line, "file") != file) continue;
        ++count;
    }
    return count;
}
