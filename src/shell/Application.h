#pragma once
// The one application object: it owns the window, the settings, the global data, the scenes and the
// overlays, and turns every frame into: run the focused screen, compose the back buffer, switch scenes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "media/Surface.h"
#include "resources/GameText.h"
#include "save/GlobalData.h"
#include "shell/Config.h"
#include "shell/MainWindow.h"
#include "shell/Scene.h"

class CAlphaSurface;
class CHelpWindow;
class CInputRouter;
class CMessageBack;
class CMessageWindow;
class CSoundDevice;
class CSoundManager;
class CLayerTable;
class CSurface;
struct GameState;

enum EOverlay {
    kOverlaySetup = 0,
    kOverlaySystemMenu = 1,
    kOverlayLoad = 2,
    kOverlaySave = 3,
    kOverlayCount = 4
};

// The two small picture buttons at the top of the story screen.
enum EPictureButton { kButtonZoom = 0, kButtonSuke = 1, kPictureButtonCount = 2 };

// A picture on the screen with the part of it that is shown and where.
struct CScreenButton {
    CSurface* image = nullptr;
    CRect source;
    CRect dest;
    int frame = 0;
    bool visible = false;  // picture buttons only; the bar has one byte for all six
};

// Makes the scene of an id, or none for an id that has no screen.
using SceneFactory = CScene* (*)(CApplication* app, int id);

class CApplication : public CHelpSink {
  public:
    explicit CApplication(const CEntryArgs& args);
    ~CApplication() override;
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    int Run() { return m_MainWindow->RunMessageLoop(); }

    // Scenes.
    void CallScene(int id);
    void ReturnToPreviousScene();
    void PerformSceneSwitch();
    CScene* CurrentScene() const { return m_SceneHolder ? m_SceneHolder->scene : nullptr; }
    int CurrentSceneId() const { return m_SceneHolder ? m_SceneHolder->currentId : 0; }
    int PreviousSceneId() const { return m_SceneHolder ? m_SceneHolder->previousId : 0; }
    // The factory used by PerformSceneSwitch and the overlays (tests give their own).
    static void SetSceneFactory(SceneFactory factory);
    static CScene* CreateScene(CApplication* app, int id);

    // Overlays: opening makes the overlay the target at once; closing marks it for deletion next frame.
    void OpenSetup();
    void CloseSetup();
    void OpenSystemMenu();
    void CloseSystemMenu();
    void OpenLoad();
    void CloseLoad();
    void OpenSave();
    void CloseSave();
    bool OverlayOpen(EOverlay which) const { return m_Overlays[which].open; }
    CScene* Overlay(EOverlay which) const { return m_Overlays[which].scene; }
    bool AnyOverlayOpen() const;

    // The frame (the router's OnIdle) and its parts.
    void RunFrame();
    void ComposeFrame();
    void AdvanceText();
    int SetScreenMode(int mode);
    void ApplyConfig();
    void ReturnToTitle();
    void StartSkip();
    void StopSkip();
    // Fills the back buffer white, presents it, waits 100 ms, composes and presents again.
    void FlashWhite();

    // Sound: the channels of the sound manager, for scenes that need only the application.
    // Loads "x.ogg" as Ogg Vorbis and "x.wav" as a wave file (the extension exactly so, lower case, at
    // the very end); any other path gets ".ogg" appended and is loaded as Ogg Vorbis.
    void LoadSound(int channel, const std::string& path);
    void ReleaseSound(int channel);
    // Channels 0-98: channel 99 keeps the silent sound.
    void ReleaseAllSounds();
    // how 0: play; 1: fade in over `timeMs`; anything else does nothing.
    void PlaySound(int channel, bool loop, int how, uint32_t timeMs);
    // how 0: fade out over 66 ms; 1: over `timeMs`; anything else does nothing.
    void StopSound(int channel, int how, uint32_t timeMs);
    // Plays a stopped channel on from where it stopped (a stream loops).
    void ResumeSound(int channel);
    CSoundDevice* SoundDevice() const { return m_SoundDevice.get(); }
    CSoundManager* Sound() const { return m_Sound.get(); }

    // Text (Shift-JIS). ShowMessage opens the backing when there is none and starts the story window.
    void ShowMessage(std::string_view name, std::string_view text);
    // The second (yellow) window shows its text at once.
    void ShowMessage2(std::string_view name, std::string_view text);
    // Puts two lines into the help window, shown at once (`helpWindowVisible` is the scene's to set).
    void ShowHelp(std::string_view line1, std::string_view line2) override;
    // The backing made anew with the configured transparency and opened; and deleted.
    void StartWindowEffect();
    void DeleteWindowEffect();
    // The story window made anew with the configured speed (a new game leaves the menus so).
    void RecreateMessageWindow();
    // Drawing for scenes that compose the screen themselves. The story window draws only while
    // `messageShowing`, stores its result in `textState` and then draws the click-wait mark; the second
    // window only while `messageShowing`; the help window only while `helpWindowVisible`; the backing
    // is deleted when it reports 3.
    void DrawMessageWindow(CSurface& screen);
    void DrawMessageWindow2(CSurface& screen);
    void DrawHelpWindow(CSurface& screen);
    void DrawWindowEffect(CSurface& screen);
    CMessageWindow* MessageWindow() const { return m_MessageWindow.get(); }
    CMessageWindow* MessageWindow2() const { return m_MessageWindow2.get(); }
    CHelpWindow* HelpWindow() const { return m_HelpWindow.get(); }
    CMessageBack* WindowEffect() const { return m_WindowEffect.get(); }

    // The conversation bar: six buttons of four frames each at x 728, y 456 + 24 i. `recollection`
    // chooses the sixth button of the scene replay ("interface/recollection/button06.bmp"): it is
    // GameState flag 800, which the caller passes; a reload after a mode switch keeps the last choice.
    static constexpr int kBarButtons = 6;
    void LoadConversationBar(bool recollection);
    void ReleaseConversationBar();
    void SetButtonFrame(int i, int frame);
    const CScreenButton& BarButton(int i) const { return m_Bar[i]; }
    bool barVisible = false;

    // The picture buttons b_zoom and b_suke: three frames each, copied with the colour key.
    void LoadPictureButton(EPictureButton which);
    void ReleasePictureButton(EPictureButton which);
    void ShowPictureButton(EPictureButton which, bool visible);
    void SetPictureButtonFrame(EPictureButton which, int frame);
    const CScreenButton& PictureButton(EPictureButton which) const { return m_PictureButtons[which]; }
    // The bottom of the top strip that the per-frame overlays cover: b_suke's destination, else
    // b_zoom's, else 11 (the backing's band).
    int TopStripBottom() const;

    // The large picture of the story's zoom view: a picture of up to 1600 x 1200 that replaces the
    // layers while `pictureMode` is on, seen through an 800 x 600 window. Up to three character
    // pictures (with their alpha maps) are drawn onto it with their top edge at row 0 and their
    // horizontal centre at x 800 (centre), 440 (left) and 1160 (right); their names are kept so that
    // they can be drawn again when the display's depth changes.
    static constexpr int kLargeWidth = 1600;
    static constexpr int kLargeHeight = 1200;
    enum ELargeCharacter { kLargeCentre = 0, kLargeLeft = 1, kLargeRight = 2, kLargeCharacters = 3 };
    static constexpr int kLargeCentres[kLargeCharacters] = {800, 440, 1160};
    // Replaces the large picture by `base` (a black 1600 x 1200 picture when it cannot be loaded) with
    // the characters of the non-empty names drawn onto it, shows its top-left 800 x 600 and turns
    // `pictureMode` on.
    void BuildLargePicture(const std::string& base, const std::string (&characters)[kLargeCharacters]);
    // Releases the large picture and turns `pictureMode` off.
    void ReleaseLargePicture();
    // The window onto the large picture: (x, y)-(x + 800, y + 600), shown on the whole screen.
    void SetLargePictureView(int x, int y);
    CSurface* LargePicture() const { return m_LargePicture; }
    const CRect& LargePictureSource() const { return m_LargeSource; }
    const CRect& LargePictureDest() const { return m_LargeDest; }
    bool LargePictureHasCharacter(int i) const { return m_LargeCharacterShown[i]; }
    const char* LargePictureCharacter(int i) const { return m_LargeCharacterName[i]; }

    CMainWindow* MainWindow() const { return m_MainWindow.get(); }
    CInputRouter* InputRouter() const { return m_InputRouter.get(); }
    Config& GetConfig() { return m_Config; }
    GlobalData* GetGlobalData() { return m_GlobalData.get(); }
    GameState* GetGameState() { return m_GameState.get(); }
    // The texts the game supplies to the engine's screens ("scr/gametext.txt"), read at construction.
    const CGameText& GameText() const { return m_GameText; }
    CSurface* ComposeSurface() const { return m_ComposeSurface; }

    // The numbered picture layers and the backdrop; none only if it could not be made.
    CLayerTable* Layers() const { return m_Layers.get(); }
    // Forwarders for scenes, which need only the application. Releasing layer 90 (the black ground of
    // the screens) makes it an 800 x 600 black layer again, shown at the next frame.
    void CreateLayer(int n, int width, int height, bool alpha, bool colourKey);
    void LoadLayer(int n, const std::string& fileName, bool alpha, bool colourKey);
    void ShowLayer(int n, int effect, int duration);
    void MoveTo(int n, int x, int y);
    void SetSourceRect(int n, int left, int top, int right, int bottom);
    void SetDestRect(int n, int left, int top, int right, int bottom);
    void ReleaseLayer(int n);
    void ReleaseAllLayers();
    // Releases scene layer b of the backdrop; layer 90 becomes the black ground again (800 x 600, shown).
    void ReleaseBackdropLayer(int b);
    // After a save slot was loaded: rebuilds scene layers 0-99 from GameState (the character layers 60,
    // 65 and 70 placed from their pictures' widths, layer 90 at the origin, the others where recorded;
    // layers not shown released) and restarts the sounds of channels 1-9.
    void RestorePresentation();

    // Frame flags.
    bool frameEnabled = true;
    bool layerMode = true;
    bool effectInPlainMode = false;
    bool helpWindowVisible = false;
    bool pictureMode = false;
    bool switchPending = false;
    bool effectsAllowed = true;
    // Reading state.
    bool messageShowing = false;
    int textState = 0;
    int textSpeed = 0;
    bool instantText = false;
    bool windowEffectRunning = false;
    bool clickAdvance = true;
    bool textHidden = false;
    bool useWindow2 = false;
    bool skipMode = false;

  private:
    struct OverlaySlot {
        CScene* scene = nullptr;
        bool open = false;
        bool deletePending = false;
    };
    void OpenOverlay(EOverlay which, int sceneId);
    void CloseOverlay(EOverlay which, CMessageHandler* newTarget);
    void DeleteOverlay(EOverlay which);
    void TraceOverlay(EOverlay which, bool open);
    // The depth for surfaces made now: the desktop's during construction, then the display's.
    int CreationDepth() const;
    CMessageWindow* MakeMessageWindow();
    void TraceSound(int channel, const char* op, const std::string& file = std::string());
    // The three ways of composing the back buffer.
    void ComposePictureMode(CSurface& back);
    void ComposeLayerMode(CSurface& back);
    void ComposePlainMode(CSurface& back);
    // ComposeFrame's parts of the text.
    void DrawWindowEffectInFrame(CSurface& screen);
    void DrawMessageWindows(CSurface& screen);
    void DrawButtons(CSurface& screen);
    // Draws the kept character pictures onto the large picture (centre, right, left: the left one in
    // front, as on the layers).
    void DrawLargePictureCharacters();

    Config m_Config;
    int m_SurfaceDepth = 0;
    std::unique_ptr<CMainWindow> m_MainWindow;
    std::unique_ptr<CSoundDevice> m_SoundDevice;
    std::unique_ptr<CSoundManager> m_Sound;
    std::unique_ptr<CMessageWindow> m_MessageWindow;
    std::unique_ptr<CMessageWindow> m_MessageWindow2;
    std::unique_ptr<CHelpWindow> m_HelpWindow;
    std::unique_ptr<CMessageBack> m_WindowEffect;
    CScreenButton m_Bar[kBarButtons];
    bool m_BarRecollection = false;
    CScreenButton m_PictureButtons[kPictureButtonCount];
    CSurface* m_LargePicture = nullptr;
    CRect m_LargeSource;
    CRect m_LargeDest;
    bool m_LargeCharacterShown[kLargeCharacters] = {};
    char m_LargeCharacterName[kLargeCharacters][1024] = {};
    std::unique_ptr<CSceneHolder> m_SceneHolder;
    CSurface* m_ComposeSurface = nullptr;
    std::unique_ptr<GameState> m_GameState;
    std::unique_ptr<GlobalData> m_GlobalData;
    CGameText m_GameText;
    std::unique_ptr<CLayerTable> m_Layers;
    std::unique_ptr<CInputRouter> m_InputRouter;
    OverlaySlot m_Overlays[kOverlayCount];
    static SceneFactory s_Factory;
};
