#include "shell/PlayerKeys.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/AtomicFile.h"
#include "base/Encoding.h"
#include "base/System.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "save/QuickSlot.h"
#include "shell/Application.h"
#include "story/GameState.h"
#include "text/MessageWindow.h"
#include "text/PlainText.h"
#include "ui/ScreenMode.h"

namespace {

constexpr const char* kScreenshotFolder = "sav/screenshots";

int FullScreenDepthOf(int mode) {
    return mode == 15 ? 16 : mode;
}

}  // namespace

CPlayerKeys::CPlayerKeys(CApplication* app) : m_App(app) {
    m_FileExisted = m_Settings.Load();
    // What the file holds: the file is written back at the end when the settings differ from it.
    m_Read = m_Settings;
    // A game configured for full screen names the depth to come back to.
    const int configured = FullScreenDepthOf(m_App->GetConfig().Record().screenMode);
    if (configured == 16 || configured == 24 || configured == 32) m_Settings.fullScreenDepth = configured;
    if (CMainWindow* w = m_App->MainWindow()) w->Platform().SetScaling(m_Settings.scaling);
}

CPlayerKeys::~CPlayerKeys() {
    if (!m_FileExisted || !(m_Settings == m_Read)) m_Settings.Save();
}

bool CPlayerKeys::KeyDown(uint32_t key) {
    switch (key) {
        case vk::Control:
            if (!m_CtrlHeld) m_CtrlMessage = CurrentMessage();
            m_CtrlHeld = true;
            return false;  // Ctrl stays the game's key
        case playerkey::kC:
            if (!m_CtrlHeld) return false;
            CopyMessage();
            return true;
        case playerkey::kF5:
            QuickSave();
            return true;
        case playerkey::kF9:
            QuickLoad();
            return true;
        case playerkey::kF11:
            ToggleFullScreen();
            return true;
        case playerkey::kF12:
            Screenshot();
            return true;
        default:
            return false;
    }
}

void CPlayerKeys::KeyUp(uint32_t key) {
    if (key == vk::Control) {
        m_CtrlHeld = false;
        m_CtrlMessage.clear();
    }
}

bool CPlayerKeys::SysKeyDown(uint32_t key) {
    if (key != vk::Return) return false;
    ToggleFullScreen();
    return true;
}

void CPlayerKeys::Notice(const char* utf8) {
    const std::string text = Utf8ToSjis(utf8);
    CSystem::Platform().Event("notice", CEventFields().Str("text", text));
    if (CMainWindow* w = m_App->MainWindow()) w->Platform().SetNotice(text);
    m_NoticeShown = true;
    m_NoticeTimer.Restart();
}

void CPlayerKeys::Idle() {
    if (m_NoticeShown && m_NoticeTimer.Elapsed() >= kNoticeMs) {
        m_NoticeShown = false;
        if (CMainWindow* w = m_App->MainWindow()) w->Platform().SetNotice("");
    }
    // While skipping, pages fly by: a reading tool would only see a flood.
    if (!m_Settings.copyMessages || m_App->skipMode) return;
    const std::string message = CurrentMessage();
    if (message.empty() || message == m_LastCopied) return;
    m_LastCopied = message;
    CSystem::Platform().SetClipboardText(message);
}

uint32_t CPlayerKeys::RestMs() const {
    const CApplication& a = *m_App;
    if (!a.messageShowing || a.textState < 1 || a.textState > 3) return 0;
    if (a.skipMode || a.switchPending || a.AnyOverlayOpen()) return 0;
    if (a.Layers() && a.Layers()->TransitionState() != CLayerTable::kScreenIdle) return 0;
    // Auto-advance turns the page on its clock, fades step every frame: they keep the present interval.
    bool busy = m_App->GetConfig().Record().autoAdvance != 0;
    if (const CSoundManager* sound = a.Sound())
        for (int ch = 0; ch < CSoundManager::kChannels && !busy; ++ch) busy = sound->FadeState(ch) != 0;
    if (busy || !a.MessageWindow()) return kMaxRestMs;
    return std::clamp<uint32_t>(a.MessageWindow()->MsToNextMarkFrame(), 1, kMarkRestMs);
}

std::string CPlayerKeys::CurrentMessage() const {
    const GameState* state = m_App->GetGameState();
    if (!state || !m_App->messageShowing || state->windowText[0] == '\0') return std::string();
    return PlainMessage(state->windowName, state->windowText);
}

bool CPlayerKeys::CopyMessage() {
    std::string message = m_CtrlMessage.empty() ? CurrentMessage() : m_CtrlMessage;
    if (message.empty()) return false;
    if (!CSystem::Platform().SetClipboardText(message)) return false;
    Notice("メッセージをクリップボードにコピーしました");
    return true;
}

bool CPlayerKeys::ToggleFullScreen() {
    // The setup screen holds its own copy of the screen mode and would put it back on OK.
    if (m_App->OverlayOpen(kOverlaySetup)) return false;
    CMainWindow* w = m_App->MainWindow();
    if (!w) return false;
    const int current = w->ScreenMode();
    if (current != 0) m_Settings.fullScreenDepth = FullScreenDepthOf(current);
    const int target = current == 0 ? m_Settings.fullScreenDepth : 0;
    // The application's switch with its fall-backs, as the setup screen's rows reach it.
    int entered = m_App->SetScreenMode(target);
    // No mode at all: the one we came from rather than a game without a picture.
    if (entered < 0) entered = m_App->SetScreenMode(current);
    m_App->GetConfig().Record().screenMode = entered < 0 ? 0 : entered;
    return entered >= 0 && entered != current;
}

bool CPlayerKeys::QuickSave() {
    CMainWindow* w = m_App->MainWindow();
    GameState* live = m_App->GetGameState();
    if (!w || !live || m_App->AnyOverlayOpen() || !w->MenuEnabled(menu::kSave)) return false;
    if (!CQuickSlot::Save(*live)) {
        Notice("クイックセーブに失敗しました");
        return false;
    }
    // As the save screen does: the settings and the data kept across playthroughs go with a save.
    m_App->GetConfig().Save();
    if (GlobalData* global = m_App->GetGlobalData()) global->SaveGlobalData();
    Notice("クイックセーブしました（F9でロード）");
    return true;
}

bool CPlayerKeys::QuickLoad() {
    CMainWindow* w = m_App->MainWindow();
    GameState* live = m_App->GetGameState();
    if (!w || !live || m_App->AnyOverlayOpen() || !w->MenuEnabled(menu::kLoad)) return false;
    const ESlotProblem problem = CQuickSlot::Read(*live);
    if (problem == ESlotProblem::Empty) {
        Notice("クイックセーブがありません");
        return false;
    }
    if (problem == ESlotProblem::Unreadable) return false;  // the reader has said why
    if (problem != ESlotProblem::None) {
        MessageBoxU8("セーブデータが壊れているため、ロードできません。", "エラー", EMsgBoxButtons::Ok,
                     EMsgBoxIcon::None, true);
        return false;
    }
    // What the load screen does once the slot is chosen, at once: everything of the running screen
    // goes, the saved pictures and music come back and the story starts again from the record.
    CApplication& app = *m_App;
    if (app.skipMode) app.StopSkip();
    app.barVisible = false;
    app.textHidden = false;
    app.RecreateMessageWindow();
    app.useWindow2 = false;
    BlankHelp(app);
    if (CScene* scene = app.CurrentScene()) scene->ResetSequence();
    app.ReleaseAllLayers();
    if (CLayerTable* layers = app.Layers()) layers->ReleaseBackdrop();
    app.ReleaseLargePicture();
    app.ReleasePictureButton(kButtonZoom);
    app.ReleasePictureButton(kButtonSuke);
    app.DeleteWindowEffect();
    app.ReleaseAllSounds();
    app.messageShowing = false;
    app.textState = 0;
    app.windowEffectRunning = false;
    app.effectInPlainMode = false;
    app.helpWindowVisible = false;
    app.RestorePresentation();
    EnterScreenMode(app, EScreenMode::Layers, screenmenus::kStory);
    if (CLayerTable* layers = app.Layers()) layers->StartTransition(1, 0);
    app.CallScene(kSceneStory);
    Notice("クイックロードしました");
    return true;
}

bool CPlayerKeys::Screenshot(std::string* pathOut) {
    CLocalTime now;
    char stem[64] = "screenshot";
    if (GetLocalTime(now))
        std::snprintf(stem, sizeof stem, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                      now.minute, now.second);
    std::string path = std::string(kScreenshotFolder) + "/" + stem + ".png";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
        path = std::string(kScreenshotFolder) + "/" + stem + "-" + std::to_string(n) + ".png";
    EnsureFolder("sav");
    EnsureFolder(kScreenshotFolder);
    const bool ok = CSystem::Platform().Display().SavePresentedPicture(path);
    CSystem::Platform().Event("screenshot", CEventFields().Str("path", path).Int("ok", ok ? 1 : 0));
    Notice(ok ? "スクリーンショットを保存しました（sav/screenshots）"
              : "スクリーンショットを保存できませんでした");
    if (pathOut) *pathOut = path;
    return ok;
}
