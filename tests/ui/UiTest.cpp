/*
 * Builds the menu-test fixture. The constructor writes the menu game folder, installs a factory
 * that makes the logo, title and main menu scenes and a recording scene for any other id, and
 * resets those scenes' class-wide states. StartAt starts the application and, unless the logo is
 * wanted, calls the wanted scene before any frame runs. The input helpers send press-and-release
 * pairs straight to the input router. SoundEvents counts matching sound lines in the platform's
 * event log.
 */
#include "UiTest.h"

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
        default:
            return CreateRecordingScene(app, id);
    }
}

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
    SetCutEffectIfMissing(*app);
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

// An empty file matches every file, so only channel and operation are checked.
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
