#include "shell/Application.h"

#include "base/Encoding.h"
#include "base/System.h"
#include "base/Timer.h"
#include "media/Display.h"
#include "media/LayerTable.h"
#include "media/SoundDevice.h"
#include "media/SoundManager.h"
#include "media/Surface.h"
#include "shell/InputRouter.h"
#include "shell/SceneFactory.h"
#include "story/GameState.h"
#include "text/MessageBack.h"
#include "text/MessageWindow.h"
#include "ui/MenuSet.h"

namespace {

// The pause after a screen-mode switch before the surfaces are rebuilt.
constexpr uint32_t kModeSwitchPause = 350;
// The white flash.
constexpr uint32_t kFlashMs = 100;

const char* const kOverlayNames[kOverlayCount] = {"setup", "sysmenu", "load", "save"};

// The yellow of the second message window (0x00BBGGRR).
constexpr uint32_t kWindow2Colour = 0x00FFFF;

// The text window area restored each frame.
constexpr int kTextStripTop = 456;

const CRect kWholeScreen{0, 0, 800, 600};
// The black ground of the screens: releasing it makes it black again.
constexpr int kGroundLayer = 90;

}  // namespace

SceneFactory CApplication::s_Factory = nullptr;

void CApplication::SetSceneFactory(SceneFactory factory) {
    s_Factory = factory;
}

CApplication::CApplication(const CEntryArgs& args) {
    // 1. The settings.
    m_Config.Load();
    // 2. Members are cleared by their initialisers; the text speed comes from the settings.
    textSpeed = m_Config.Record().textSpeed;
    // 3.
    m_SurfaceDepth = CSystem::Platform().Display().DesktopBitsPerPixel();
    // 4. The window, on the display hardware unless the settings ask for software emulation.
    m_MainWindow = std::make_unique<CMainWindow>(args, m_Config.Record().softwareDisplay == 0);
    m_MainWindow->Create();
    // 5-6. The sound device (a missing one leaves the game silent after one message) and the channels.
    m_SoundDevice = std::make_unique<CSoundDevice>(m_Config.Record().soundQuality != 0);
    m_Sound = std::make_unique<CSoundManager>(*m_SoundDevice);
    // 7. The text windows.
    instantText = m_Config.Record().textSpeed == 0;
    m_MessageWindow.reset(MakeMessageWindow());
    if (CDisplay* display = m_MainWindow->GetDisplay()) {
        m_MessageWindow2 = std::make_unique<CMessageWindow>(display, CreationDepth());
        m_MessageWindow2->SetTextColor(kWindow2Colour);
        m_HelpWindow = std::make_unique<CHelpWindow>(display, CreationDepth());
        m_HelpWindow->SetMessage("", "");
    }
    // 8.
    m_SceneHolder = std::make_unique<CSceneHolder>();
    // 9.
    if (CDisplay* display = m_MainWindow->GetDisplay()) m_ComposeSurface = display->CreateSurface(800, 600);
    // 10.
    m_GameState = std::make_unique<GameState>();
    m_GameState->Reset();
    m_GlobalData = std::make_unique<GlobalData>();
    m_GlobalData->LoadGlobalData();
    // The game's texts for the engine's own screens (blank when the game has none).
    m_GameText.Load();
    if (!m_GameText.Failure().empty())
        MessageBoxU8(std::string("ゲームのテキスト（") + game_text::kFile + "）を読み込めませんでした。\n" +
                         m_GameText.Failure() + "。\n画面の説明は空白になります。",
                     "アプリケーションエラー");
    // 11.
    if (CDisplay* display = m_MainWindow->GetDisplay())
        m_Layers = std::make_unique<CLayerTable>(display, m_SurfaceDepth);
    // 12.
    m_InputRouter = std::make_unique<CInputRouter>(m_MainWindow.get(), this);
    m_MainWindow->AttachRouter(m_InputRouter.get());
    // 13.
    m_SurfaceDepth = 0;
    m_MainWindow->SetRenderEnabled(true);
    CallScene(kSceneLogo);
    // 14.
    ApplyConfig();
    // 15.
    m_MainWindow->SetMenus({.returnToTitle = false,
                            .quit = true,
                            .save = false,
                            .load = true,
                            .skipToChoice = false,
                            .setup = true,
                            .about = true});
}

CApplication::~CApplication() {
    m_Config.Save();
    for (int i = 0; i < kOverlayCount; ++i) {
        delete m_Overlays[i].scene;
        m_Overlays[i] = {};
    }
    for (int i = 0; i < kPictureButtonCount; ++i) ReleasePictureButton(static_cast<EPictureButton>(i));
    ReleaseLargePicture();
    // The bar's pictures go with the picture buttons, while the display still exists.
    ReleaseConversationBar();
    if (m_MainWindow) m_MainWindow->AttachRouter(nullptr);
    m_InputRouter.reset();
    m_SceneHolder.reset();
    m_Layers.reset();
    // The channels go before their device; the backing with the windows.
    m_Sound.reset();
    m_MessageWindow.reset();
    m_MessageWindow2.reset();
    m_HelpWindow.reset();
    m_WindowEffect.reset();
    m_SoundDevice.reset();
    if (m_ComposeSurface && m_MainWindow && m_MainWindow->GetDisplay())
        m_MainWindow->GetDisplay()->ReleaseSurface(m_ComposeSurface);
    m_ComposeSurface = nullptr;
    m_MainWindow.reset();
    m_GameState.reset();
    if (m_GlobalData) m_GlobalData->SaveGlobalData();
    m_GlobalData.reset();
}

// ---- scenes

CScene* CApplication::CreateScene(CApplication* app, int id) {
    if (id == kSceneMainMenu && app && app->m_MainWindow) {
        CMainWindow* w = app->m_MainWindow.get();
        w->SetMenus(kTitleMenus);
    }
    return s_Factory ? s_Factory(app, id) : GameSceneFactory(app, id);
}

void CApplication::CallScene(int id) {
    m_SceneHolder->previousId = m_SceneHolder->currentId;
    m_SceneHolder->currentId = id;
    m_InputRouter->target = nullptr;
    switchPending = true;
}

void CApplication::ReturnToPreviousScene() {
    std::swap(m_SceneHolder->previousId, m_SceneHolder->currentId);
    m_InputRouter->target = nullptr;
    switchPending = true;
}

void CApplication::PerformSceneSwitch() {
    delete m_SceneHolder->scene;
    m_SceneHolder->scene = nullptr;
    CSystem::Platform().Event("scene", CEventFields().Int("id", m_SceneHolder->currentId));
    m_SceneHolder->scene = CreateScene(this, m_SceneHolder->currentId);
    m_InputRouter->target = m_SceneHolder->scene;
    switchPending = false;
}

// ---- overlays

bool CApplication::AnyOverlayOpen() const {
    for (const auto& o : m_Overlays)
        if (o.open) return true;
    return false;
}

void CApplication::TraceOverlay(EOverlay which, bool open) {
    CSystem::Platform().Event("overlay",
                              CEventFields().Str("which", kOverlayNames[which]).Int("open", open ? 1 : 0));
}

void CApplication::DeleteOverlay(EOverlay which) {
    if (m_InputRouter && m_InputRouter->target == m_Overlays[which].scene) m_InputRouter->target = nullptr;
    delete m_Overlays[which].scene;
    m_Overlays[which].scene = nullptr;
}

void CApplication::OpenOverlay(EOverlay which, int sceneId) {
    // An old object of the slot (closed, waiting for deletion) goes first.
    if (m_Overlays[which].scene) {
        DeleteOverlay(which);
        m_Overlays[which].deletePending = false;
    }
    CScene* scene = CreateScene(this, sceneId);
    // A screen that cannot be made does not open: an open overlay without an object would hold the game
    // with nothing to close it.
    if (!scene) return;
    m_Overlays[which].scene = scene;
    m_InputRouter->target = scene;
    m_Overlays[which].open = true;
    TraceOverlay(which, true);
}

void CApplication::CloseOverlay(EOverlay which, CMessageHandler* newTarget) {
    if (!m_Overlays[which].open) return;
    m_InputRouter->target = newTarget;
    m_Overlays[which].open = false;
    m_Overlays[which].deletePending = true;
    TraceOverlay(which, false);
}

void CApplication::OpenSetup() {
    if (m_Overlays[kOverlaySystemMenu].open && m_Overlays[kOverlaySystemMenu].scene)
        m_Overlays[kOverlaySystemMenu].scene->ResetSequence();
    OpenOverlay(kOverlaySetup, kSceneSetup);
}

void CApplication::CloseSetup() {
    CMessageHandler* target =
        m_Overlays[kOverlaySystemMenu].open ? m_Overlays[kOverlaySystemMenu].scene : m_SceneHolder->scene;
    CloseOverlay(kOverlaySetup, target);
}

void CApplication::OpenSystemMenu() {
    if (pictureMode) return;
    OpenOverlay(kOverlaySystemMenu, kSceneSystemMenu);
}

void CApplication::CloseSystemMenu() {
    CloseOverlay(kOverlaySystemMenu, m_SceneHolder->scene);
}

void CApplication::OpenLoad() {
    OpenOverlay(kOverlayLoad, kSceneLoad);
}

void CApplication::CloseLoad() {
    CloseOverlay(kOverlayLoad, m_SceneHolder->scene);
    if (m_Overlays[kOverlaySystemMenu].open) CloseSystemMenu();
}

void CApplication::OpenSave() {
    OpenOverlay(kOverlaySave, kSceneSave);
}

void CApplication::CloseSave() {
    CloseOverlay(kOverlaySave, m_SceneHolder->scene);
    if (m_Overlays[kOverlaySystemMenu].open) CloseSystemMenu();
}

// ---- the frame

void CApplication::RunFrame() {
    const auto deleteClosedOverlays = [this] {
        for (int i = 0; i < kOverlayCount; ++i) {
            if (m_Overlays[i].deletePending) {
                m_Overlays[i].deletePending = false;
                DeleteOverlay(static_cast<EOverlay>(i));
            }
        }
    };
    // 1. Overlays closed since the last frame go now.
    deleteClosedOverlays();
    // 2. The focused screen.
    if (m_InputRouter->target) m_InputRouter->target->OnIdle(m_MainWindow.get());
    // 3. Held Ctrl skips whenever a message is shown, also one that comes after a transition, a choice or
    // another scene; skipping advances the text every frame.
    if (!AnyOverlayOpen()) {
        if (m_InputRouter->ctrlHeld && messageShowing && !skipMode) StartSkip();
        if (skipMode) AdvanceText();
    }
    // 4. A lost display comes back in windowed mode, or the program ends.
    if (m_MainWindow->SurfaceLost()) {
        if (SetScreenMode(0) == -1) {
            m_MainWindow->PostMessage(wm::Destroy);
        } else {
            m_MainWindow->SetSurfaceLost(false);
            m_MainWindow->SetRenderEnabled(true);
        }
    }
    // Screens that closed in this frame leave nothing for its picture. An overlay goes whole: its menu
    // sets, pictures and what it gives back in its destructor are gone or back before the picture of what
    // comes next is composed. A scene switched away stays until after this picture (its last), but its
    // menu sets go now: their leaving fades run only while the scene runs.
    deleteClosedOverlays();
    if (switchPending && !AnyOverlayOpen()) CMenuSet::ReleaseSetsOf(CurrentScene());
    // 5.
    ComposeFrame();
    // 6.
    if (!AnyOverlayOpen() && switchPending) PerformSceneSwitch();
    // 7.
    m_MainWindow->UpdateMenuState();
}

void CApplication::AdvanceText() {
    switch (textState) {
        case 0:
            // Still typing: the click completes the page.
            if (m_MessageWindow) m_MessageWindow->Click();
            break;
        case 1:
        case 2:
            // At a marker the click steps over it; after a page it turns to the next one.
            if (m_MessageWindow) m_MessageWindow->Click();
            textState = 0;
            break;
        case 3:
            messageShowing = false;
            textState = 0;
            break;
        default:
            break;
    }
}

void CApplication::ComposeFrame() {
    // 1. Fades advance even while nothing is drawn.
    if (m_Sound) m_Sound->Update();
    // 2.
    if (!frameEnabled) return;
    CSurface* back = m_MainWindow->GetBackBuffer();
    if (!back) return;
    if (pictureMode)
        ComposePictureMode(*back);  // 3.
    else if (layerMode)
        ComposeLayerMode(*back);  // 4.
    else
        ComposePlainMode(*back);  // 5.
    // 7.
    if (!textHidden) DrawButtons(*back);
}

void CApplication::ComposeLayerMode(CSurface& back) {
    if (m_Layers) {
        if (m_Layers->CumulativeTransition() && m_ComposeSurface) {
            // Each step of a cumulative effect draws over the last: they build up in composeSurface,
            // which the text and the buttons never touch.
            m_Layers->Draw(*m_ComposeSurface);
            back.Blit(*m_ComposeSurface, kWholeScreen, kWholeScreen, false);
        } else if (m_Layers->Draw(back) && m_ComposeSurface) {
            // composeSurface keeps the last complete composition.
            m_ComposeSurface->Blit(back, kWholeScreen, kWholeScreen, false);
        }
    }
    // Outside full-screen transitions the layers draw only what changed; the strips that the text
    // window and the buttons cover every frame come back from the kept composition, so that the
    // translucent backing and the text are blended onto the picture, never onto last frame's.
    if (m_ComposeSurface && (!m_Layers || m_Layers->TransitionState() == CLayerTable::kScreenIdle)) {
        const CRect top{0, 0, 800, TopStripBottom()};
        const CRect bottom{0, kTextStripTop, 800, 600};
        back.Blit(*m_ComposeSurface, top, top, false);
        back.Blit(*m_ComposeSurface, bottom, bottom, false);
    }
    if (!textHidden) {
        DrawWindowEffectInFrame(back);
        DrawMessageWindows(back);
    }
}

void CApplication::ComposePlainMode(CSurface& back) {
    if (m_Layers) m_Layers->Draw(back);
    // The scene's backing and the help line go over the layers.
    if (effectInPlainMode && m_WindowEffect) DrawWindowEffectInFrame(back);
    if (helpWindowVisible) DrawHelpWindow(back);
}

// ---- layers

void CApplication::CreateLayer(int n, int width, int height, bool alpha, bool colourKey) {
    if (m_Layers) m_Layers->CreateLayer(n, width, height, alpha, colourKey);
}

void CApplication::LoadLayer(int n, const std::string& fileName, bool alpha, bool colourKey) {
    if (m_Layers) m_Layers->LoadLayer(n, fileName, alpha, colourKey);
}

void CApplication::ShowLayer(int n, int effect, int duration) {
    if (m_Layers) m_Layers->ShowLayer(n, effect, duration);
}

void CApplication::MoveTo(int n, int x, int y) {
    if (m_Layers) m_Layers->MoveTo(n, x, y);
}

void CApplication::SetSourceRect(int n, int left, int top, int right, int bottom) {
    if (m_Layers) m_Layers->SetSourceRect(n, left, top, right, bottom);
}

void CApplication::SetDestRect(int n, int left, int top, int right, int bottom) {
    if (m_Layers) m_Layers->SetDestRect(n, left, top, right, bottom);
}

void CApplication::ReleaseLayer(int n) {
    if (!m_Layers) return;
    if (n != kGroundLayer) {
        m_Layers->ReleaseLayer(n);
        return;
    }
    m_Layers->CreateLayer(kGroundLayer, 800, 600, false, false);
    m_Layers->ShowLayer(kGroundLayer, 0, 0);
}

void CApplication::ReleaseAllLayers() {
    if (m_Layers) m_Layers->ReleaseAllLayers();
}

int CApplication::SetScreenMode(int mode) {
    frameEnabled = false;
    static const int kChain1516[] = {24, 32, 0};
    static const int kChain24[] = {32, 16, 0};
    static const int kChain32[] = {24, 16, 0};
    int entered = -1;
    if (m_MainWindow->SetScreenMode(mode)) {
        entered = mode;
    } else {
        const int* chain = nullptr;
        int count = 0;
        if (mode == 15 || mode == 16) chain = kChain1516, count = 3;
        if (mode == 24) chain = kChain24, count = 3;
        if (mode == 32) chain = kChain32, count = 3;
        for (int i = 0; i < count; ++i) {
            if (m_MainWindow->SetScreenMode(chain[i])) {
                entered = chain[i];
                break;
            }
        }
    }
    if (entered == -1) {
        // The frame stays off: there are no surfaces to draw into until a mode is entered.
        return -1;
    }
    int depth = entered == 0 ? m_MainWindow->DesktopDepth() : entered;
    CSystem::Platform().Clock().Wait(kModeSwitchPause);
    // 5. Every owner of surfaces remakes them at the new depth.
    if (m_ComposeSurface) m_ComposeSurface->Restore(depth);
    if (m_Layers) m_Layers->DepthChanged(depth);
    if (m_MessageWindow) m_MessageWindow->DepthChanged(depth);
    if (m_MessageWindow2) m_MessageWindow2->DepthChanged(depth);
    if (m_HelpWindow) m_HelpWindow->DepthChanged(depth);
    if (m_WindowEffect) m_WindowEffect->DepthChanged(depth);
    for (CScreenButton& b : m_PictureButtons)
        if (b.image) b.image->Restore(depth);
    if (CScene* scene = CurrentScene()) scene->OnDisplayModeChanged(depth);
    // 6. The bar is loaded anew at the new depth.
    LoadConversationBar(m_BarRecollection);
    if (skipMode) SetButtonFrame(0, 2);
    // 7. The large picture comes back from its file, with its characters drawn onto it again.
    if (m_LargePicture) {
        m_LargePicture->Restore(depth);
        DrawLargePictureCharacters();
    }
    frameEnabled = true;
    return entered;
}

void CApplication::ApplyConfig() {
    ConfigRecord& c = m_Config.Record();
    int entered = m_MainWindow->ScreenMode();
    if (c.screenMode != entered) entered = SetScreenMode(c.screenMode);
    if (m_WindowEffect) m_WindowEffect->SetTransparency(c.transparency);
    instantText = c.textSpeed == 0;
    textSpeed = c.textSpeed;
    if (m_MessageWindow) {
        m_MessageWindow->SetInterval(TextDelayForSpeed(c.textSpeed));
        m_MessageWindow->SetRubyDisplay(c.ruby != 0);
    }
    if (m_Layers) m_Layers->effectsEnabled = c.screenEffects != 0;
    if (m_Sound) {
        m_Sound->SetMusicVolume(c.musicVolume);
        m_Sound->SetEffectVolume(c.effectsVolume);
        m_Sound->SetVoiceVolume(c.voiceVolume);
    }
    // When no mode at all could be entered, the settings keep the windowed mode, so that the next start
    // does not ask for the same failing mode again.
    c.screenMode = entered < 0 ? 0 : entered;
}

void CApplication::ReturnToTitle() {
    ReleaseLargePicture();
    ShowPictureButton(kButtonZoom, false);
    ShowPictureButton(kButtonSuke, false);
    layerMode = false;
    if (m_Layers) m_Layers->fullRedraw = true;
    if (m_GameState) m_GameState->Reset();
    useWindow2 = false;
    if (m_HelpWindow) m_HelpWindow->SetMessage("", "");
    helpWindowVisible = false;
    if (CScene* scene = CurrentScene()) {
        scene->ResetSequence();
        // Its menu sets hold the layer table that is replaced here.
        CMenuSet::ReleaseSetsOf(scene);
    }
    if (m_Layers) {
        m_Layers->ReleaseAllLayers();
        // The new table keeps drawing everything, as the title screens need, and takes the effects
        // setting: a table fresh from its constructor would have neither.
        m_Layers = std::make_unique<CLayerTable>(m_MainWindow->GetDisplay(), m_SurfaceDepth);
        m_Layers->fullRedraw = true;
        m_Layers->effectsEnabled = !skipMode && m_Config.Record().screenEffects != 0;
    }
    if (CDisplay* display = m_MainWindow->GetDisplay()) {
        if (m_ComposeSurface) display->ReleaseSurface(m_ComposeSurface);
        m_ComposeSurface = display->CreateSurface(800, 600);
    }
    DeleteWindowEffect();
    // Every channel is stopped and emptied (Release stops first), except the silent sound of channel 99:
    // releasing it too would leave every later stop without it for the rest of the run.
    ReleaseAllSounds();
    m_MessageWindow.reset(MakeMessageWindow());
    messageShowing = false;
    textState = 0;
    CallScene(kSceneTitle);
}

void CApplication::StartSkip() {
    if (m_Bar[0].image) SetButtonFrame(0, 2);
    skipMode = true;
    effectsAllowed = false;
    if (m_Layers) m_Layers->effectsEnabled = false;
}

void CApplication::StopSkip() {
    if (m_Bar[0].image) SetButtonFrame(0, 0);
    skipMode = false;
    effectsAllowed = true;
    if (m_Layers) m_Layers->effectsEnabled = m_Config.Record().screenEffects != 0;
}

void CApplication::FlashWhite() {
    CSurface* back = m_MainWindow->GetBackBuffer();
    CSurface* primary = m_MainWindow->GetPrimarySurface();
    if (back) back->Fill(0, 0, 800, 600, 0xFFFFFF);
    if (back && primary) primary->Present(*back, 0, 0, 800, 600);
    CTimer timer;
    timer.Restart();
    while (timer.Elapsed() < kFlashMs) CSystem::Platform().Clock().Wait(1);
    // A cut: the next composition draws the whole picture again over the white.
    if (m_Layers) m_Layers->StartTransition(1, 0);
    ComposeFrame();
    if (back && primary) primary->Present(*back, 0, 0, 800, 600);
}

void CApplication::RecreateMessageWindow() {
    m_MessageWindow.reset(MakeMessageWindow());
}
