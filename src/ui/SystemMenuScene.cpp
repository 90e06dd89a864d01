/*
 * Runs the in-game system menu as a state machine. State 0 hides the picture buttons, saves the
 * menus and picture mode, loads sounds and pictures, shows the main column and fades in a veil,
 * and state 20 then waits for input. Clicks choose the next state: 100/110 resume, 200 returns to
 * the title, 300 destroys the main window, 400 opens setup, and 500/600 open load or save. There
 * are two menu sets: a main column of five items and a three-item quit column that opens while the
 * pointer is on the quit item. The resume, title, load and save exits call GiveBack, which undoes
 * state 0's changes and releases the menu layers.
 */
#include "ui/SystemMenuScene.h"

#include "media/Backdrop.h"
#include "media/Display.h"
#include "media/LayerTable.h"
#include "resources/EngineFiles.h"
#include "shell/Application.h"
#include "story/GameState.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

namespace {

// Indexes into kPictures.
enum { kPageTitle, kDecoration };
const CScreenPicture kPictures[] = {
    {501, "interface/system/page_title.bmp", 0, 24, EKey::Alpha, 0, 0},
    {502, "interface/mainmenu/tutorial01.bmp", 20, 104, EKey::Alpha, 0, 0},
};
constexpr int kVeilLayer = 0;  // of the backdrop: in front of the story's pictures
constexpr int kHoverChannel = 61;
constexpr int kClickChannel = 62;
const char* const kHoverSound = "snd/sys/se01.ogg";
const char* const kClickSound = "snd/sys/se02.ogg";
// Base layers of the two menu sets; ReleaseMenuLayers releases the layers counted from each base.
constexpr int kMainBase = 550;
constexpr int kQuitBase = 510;
// Entries of the game state's flags that are set to 1 before the load or save screen opens.
constexpr int kLoadFlag = 998;
constexpr int kSaveFlag = 997;

struct CItemDef {
    const char* bitmap;
    const char* help;
};
// Main items in the order kMainNext follows (load, save, setup, resume), with the quit item last.
const CItemDef kMainDefs[] = {
    {"interface/system/menu01.bmp", "データ画面へ移行しロードを行う。"},
    {"interface/system/menu02.bmp", "データ画面へ移行しセーブを行う。"},
    {"interface/system/menu03.bmp", "環境設定画面へ移行し環境設定の変更を行う。"},
    {"interface/system/menu04.bmp", "システム画面を終了し、ゲームを再開する。"},
    {"interface/system/menu05.bmp", "ゲームを終了します。"},
};
// Quit column items; HitTest results on this column are compared with kQuitResume, kQuitProgram
// and kQuitToTitle.
const CItemDef kQuitDefs[] = {
    {"interface/system/menu07.bmp", "ゲームを再開する。"},
    {"interface/system/menu08.bmp", "ゲームを終了します。"},
    {"interface/system/menu06.bmp", "タイトル画面へ戻ります。"},
};

// Both sets get the same slide and marker; only the position, base layer and items differ.
void Configure(CMenuSet& set, int x, int y, int base, const CItemDef* items, int count) {
    set.SetPosition(x, y, 40);
    set.SetBaseLayer(base);
    set.SetCount(count);
    set.SetSlide(64);
    for (int i = 0; i < count; ++i) set.SetItem(i, items[i].bitmap, 0, items[i].help);
    set.SetMarker("interface/mainmenu/tutorial02.bmp");
}

}  // namespace

CSystemMenuScene::CSystemMenuScene(CApplication* app) : CTimedScene(app) {
    m_Main = std::make_unique<CMenuSet>(*this);
    Configure(*m_Main, 64, 110, kMainBase, kMainDefs, 5);
    m_Quit = std::make_unique<CSubMenuSet>(*this);
    Configure(*m_Quit, 336, 270, kQuitBase, kQuitDefs, 3);
    // Only the quit set gets a frame picture.
    m_Quit->SetFrameBitmap("interface/mainmenu/tutorial04.bmp");
}

CSystemMenuScene::~CSystemMenuScene() = default;

void CSystemMenuScene::HoverSound() {
    m_App->PlaySound(kHoverChannel, false, 0, 0);
}

void CSystemMenuScene::ClickSound() {
    m_App->PlaySound(kClickChannel, false, 0, 0);
}

void CSystemMenuScene::Update() {
    // Both checks are needed because case 200 resets the two sets.
    if (m_Main) m_Main->Update();
    if (m_Quit) m_Quit->Update();
}

void CSystemMenuScene::MakeVeil() {
    CLayerTable* layers = m_App->Layers();
    CMainWindow* window = m_App->MainWindow();
    CDisplay* display = window ? window->GetDisplay() : nullptr;
    if (!layers || !display) return;
    const CSurface* back = window->GetBackBuffer();
    // Without a back buffer the depth is taken as 32; 15- and 16-bit displays get their own veil
    // alpha.
    const int depth = back ? back->Depth() : 32;
    const uint32_t a = depth == 15 || depth == 16 ? kVeilAlpha16 : kVeilAlpha;
    // A black picture over the story whose opacity comes from a grey surface.
    CSurface* grey = display->CreateSurface(800, 600);
    // The veil is a backdrop layer, so ReleaseMenuLayers removes it with ReleaseBackdropLayer.
    layers->CreateBackdropLayer(kVeilLayer, 800, 600, true, false);
    CSurface* veil = layers->Backdrop() ? layers->Backdrop()->Layer(kVeilLayer).surface : nullptr;
    if (grey && veil) {
        grey->Fill(0, 0, 800, 600, a | a << 8 | a << 16);
        veil->AlphaFromSurface(*grey);
    }
    layers->ShowBackdropLayer(kVeilLayer);
    // Transition 5 over kVeilMs brings the veil in; the grey surface is released only after its
    // alpha has been copied.
    layers->StartTransition(5, kVeilMs);
    display->ReleaseSurface(grey);
}

// Releases both sets' layers, the veil and the two fixed pictures; GiveBack calls this after
// restoring the buttons and menus.
void CSystemMenuScene::ReleaseMenuLayers() {
    CLayerTable* layers = m_App->Layers();
    for (int n = kMainBase; n < kMainBase + CMenuSet::kLayers; ++n) m_App->ReleaseLayer(n);
    for (int n = kQuitBase; n <= kQuitBase + CMenuSet::kLayers; ++n) m_App->ReleaseLayer(n);
    if (layers) layers->ReleaseBackdropLayer(kVeilLayer);
    ReleasePicture(layers, kPictures[kPageTitle]);
    ReleasePicture(layers, kPictures[kDecoration]);
}

void CSystemMenuScene::GiveBack() {
    for (int b = 0; b < kPictureButtonCount; ++b)
        m_App->ShowPictureButton(static_cast<EPictureButton>(b), m_SavedButtons[b]);
    SetMenus(*m_App, m_SavedMenus);
    ReleaseMenuLayers();
}

void CSystemMenuScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    GameState* state = m_App->GetGameState();
    switch (State()) {
        case 0:
            for (int b = 0; b < kPictureButtonCount; ++b) {
                m_SavedButtons[b] = m_App->PictureButton(static_cast<EPictureButton>(b)).visible;
                m_App->ShowPictureButton(static_cast<EPictureButton>(b), false);
            }
            m_SavedPictureMode = m_App->pictureMode;
            m_App->ReleaseLargePicture();
            // The menus are saved before EnterScreenMode replaces them, so GiveBack can put them
            // back.
            m_SavedMenus = CurrentMenus(*m_App);
            EnterScreenMode(*m_App, EScreenMode::PlainWithHelp, screenmenus::kOverlay);
            BlankHelp(*m_App);
            // The window effect is started only when none is running.
            if (!m_App->WindowEffect()) m_App->StartWindowEffect();
            m_App->LoadSound(kHoverChannel, kHoverSound);
            m_App->LoadSound(kClickChannel, kClickSound);
            PutPictures(layers, kPictures);
            m_Main->Show();
            MakeVeil();
            SetState(10);
            break;
        case 10:
            // State 10 passes straight to 20 on the next step.
            SetState(20);
            break;
        case 20:
            break;
        case 100:
            // Resume: GiveBack first, then on the next step the bare layer mode and a transition
            // before the menu closes.
            GiveBack();
            SetState(110);
            break;
        case 110:
            EnterScreenMode(*m_App, EScreenMode::LayersBare);
            if (layers) layers->StartTransition(1, 0);
            SetState(0);
            m_App->CloseSystemMenu();
            m_App->pictureMode = m_SavedPictureMode;
            break;
        case 200:
            // The sets go first: the return to the title replaces the layer table they draw on.
            GiveBack();
            m_Main.reset();
            m_Quit.reset();
            m_App->CloseSystemMenu();
            SetState(0);
            m_App->ReturnToTitle();
            break;
        case 300:
            // Posts a destroy message to the main window. State 310 has no case, so the scene
            // idles after this.
            if (CMainWindow* w = m_App->MainWindow()) w->PostMessage(wm::Destroy);
            SetState(310);
            break;
        case 400:
            // Opening the setup screen sends this menu back to its start; it goes on where it was.
            m_App->OpenSetup();
            SetState(20);
            break;
        case 500:
        case 600: {
            // Load and save share this exit: the matching game flag is set to 1 before the screen
            // opens.
            const bool load = State() == 500;
            GiveBack();
            if (state) state->flags[load ? kLoadFlag : kSaveFlag] = 1;
            SetState(0);
            if (load)
                m_App->OpenLoad();
            else
                m_App->OpenSave();
            m_App->pictureMode = m_SavedPictureMode;
            break;
        }
        default:
            break;
    }
}

void CSystemMenuScene::OnMouseMove(HWindow, int x, int y) {
    // Hover is tracked only while waiting in state 20 and only while both sets exist.
    if (State() != 20 || !m_Main || !m_Quit) return;
    const int h = m_Main->HitTest(x, y);
    // Work happens only when the hovered main item changes: one sound plays, then each item is set
    // to hovered or plain.
    if (h >= 0 && h != m_LastMain) {
        HoverSound();
        for (int i = 0; i < kMainItems; ++i) {
            if (i == h) {
                m_Main->HoverEnter(i);
                m_Main->SetFrame(i, 1);
            } else {
                m_Main->HoverLeave(i);
                m_Main->SetFrame(i, 0);
            }
        }
        if (h == kQuit) {
            m_Quit->Show();
        } else {
            m_Quit->Hide();
            m_LastQuit = -1;
        }
        m_LastMain = h;
    } else if (h < 0 && m_LastMain != kQuit) {
        // Off the column: everything goes dark, except after the quit item, whose column stays open
        // while the pointer crosses over to it.
        for (int i = 0; i < kMainItems; ++i) {
            m_Main->HoverLeave(i);
            m_Main->SetFrame(i, 0);
        }
        m_LastMain = -1;
        m_LastQuit = -1;
    }
    // m_LastQuit keeps the sound to one per newly hovered quit item, as m_LastMain does for the
    // main column.
    const int q = m_Quit->HitTest(x, y);
    if (q >= 0) {
        if (q != m_LastQuit) {
            HoverSound();
            for (int i = 0; i < kQuitItems; ++i) {
                if (i == q) {
                    m_Quit->HoverEnter(i);
                    m_Quit->SetFrame(i, 1);
                } else {
                    m_Quit->HoverLeave(i);
                    m_Quit->SetFrame(i, 0);
                }
            }
            m_LastQuit = q;
        }
    } else {
        // Off the quit column, every quit item is set back to plain on each move.
        for (int i = 0; i < kQuitItems; ++i) {
            m_Quit->HoverLeave(i);
            m_Quit->SetFrame(i, 0);
        }
        m_LastQuit = -1;
    }
}

void CSystemMenuScene::OnLButtonDown(HWindow, int x, int y) {
    if (State() != 20 || !m_Main || !m_Quit) return;
    // Next states for main items 0-3 (load, save, setup, resume). The quit item has no click
    // state; it only opens its column on hover.
    static const int kMainNext[] = {500, 600, 400, 100};
    const int h = m_Main->HitTest(x, y);
    if (h >= 0 && h < kQuit) {
        ClickSound();
        m_Main->SetFrame(h, 2);
        SetState(kMainNext[h]);
    }
    const int q = m_Quit->HitTest(x, y);
    // A click is tested against both columns, and a quit item's SetState comes last, so it wins.
    if (q == kQuitResume) {
        ClickSound();
        m_Quit->SetFrame(q, 2);
        SetState(100);
    } else if (q == kQuitProgram) {
        SetState(300);
    } else if (q == kQuitToTitle) {
        m_Quit->SetFrame(q, 2);
        SetState(200);
    }
}

void CSystemMenuScene::OnRButtonDown(HWindow, int, int) {
    // A right click resumes, just like the resume item.
    if (State() == 20) SetState(100);
}

// Lists the fixed pictures, every item picture and both sounds, each tagged with this screen's
// name.
void SystemMenuSceneFiles(CEngineFiles& out) {
    const char* const screen = "the system menu";
    for (const CScreenPicture& p : kPictures) out.push_back({p.file, screen});
    for (const CItemDef& item : kMainDefs) out.push_back({item.bitmap, screen});
    for (const CItemDef& item : kQuitDefs) out.push_back({item.bitmap, screen});
    out.push_back({kHoverSound, screen});
    out.push_back({kClickSound, screen});
}
