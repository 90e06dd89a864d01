/*
 * Runs the main menu: a left column of six items, four item columns that open beside it, and a
 * state machine in RunSequence. State 20 is idle, and only in it do the mouse handlers hover and
 * choose items. A click sets a state that fades the menu and starts the story, calls a gallery,
 * dictionary or guide scene, or closes the window. m_LastLeft and m_LastColumnItem keep the hover
 * sound from repeating while the mouse stays on one item.
 */
#include "ui/MainMenuScene.h"

#include "media/LayerTable.h"
#include "resources/EngineFiles.h"
#include "shell/Application.h"
#include "shell/Presentation.h"
#include "story/GameState.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

namespace {

constexpr int kFadeEffect = 5;
// The background and the decoration are kept from the title screen or an earlier visit.
enum { kBackground, kPageTitle, kDecoration };
const CScreenPicture kPictures[] = {
    {999, "interface/title/bg.bmp", 0, 0, EKey::None, 0, 0},
    {481, "interface/mainmenu/page_title.bmp", 0, 18, EKey::Alpha, 0, 0},
    {482, "interface/mainmenu/tutorial01.bmp", 20, 104, EKey::Alpha, kFadeEffect, 700},
};
constexpr int kHoverChannel = 50;
constexpr int kClickChannel = 51;
const char* const kHoverSound = "snd/sys/se01.ogg";
const char* const kClickSound = "snd/sys/se02.ogg";

const char kMarker[] = "interface/mainmenu/tutorial02.bmp";
const char kColumnFrame[] = "interface/mainmenu/tutorial04.bmp";

struct CItemDef {
    const char* bitmap;
    const char* help;
};

// The index of an item here is what HitTest returns and what kColumnOfLeft and the mouse handlers
// test: 1 load, 3 setup, 5 quit.
const CItemDef kLeftItems[] = {
    {"interface/mainmenu/menu01.bmp", "ゲームを最初から開始することが出来る。"},
    {"interface/mainmenu/menu02.bmp", "データのロードを実行し、続きからゲームを再開することが出来る。"},
    {"interface/mainmenu/menu03.bmp", "各種のおまけを楽しむことが出来る。"},
    {"interface/mainmenu/menu04.bmp", "プレイ環境を設定することが出来る。"},
    {"interface/mainmenu/menu14.bmp", ""},
    {"interface/mainmenu/menu05.bmp", "ゲームを終了することが出来る。"},
};
const CItemDef kStartItems[] = {
    {"interface/mainmenu/menu06.bmp", "プロローグからゲームを開始ことが出来る。"},
    {"interface/mainmenu/menu07.bmp", "プロローグを省略し、本編からゲームを開始することが出来る。"},
};
const CItemDef kExtrasItems[] = {
    {"interface/mainmenu/menu08.bmp", "ゲーム中で見たイベントＣＧを鑑賞することが出来る。"},
    {"interface/mainmenu/menu09.bmp", "ゲーム中で見たシーンを回想することが出来る。"},
    {"interface/mainmenu/menu10.bmp", "ゲーム中で見た体操服・水着姿を鑑賞することが出来る。"},
    {"interface/mainmenu/menu11.bmp", "ゲーム中に聞いた音楽を鑑賞することが出来る。"},
};
const CItemDef kDictionaryItems[] = {
    {"interface/mainmenu/menu15.bmp", ""},
    {"interface/mainmenu/menu16.bmp", ""},
};
const CItemDef kQuitItems[] = {
    {"interface/mainmenu/menu12.bmp", "ゲームを続けることが出来る。"},
    {"interface/mainmenu/menu13.bmp", "ゲームを終了しＷＩＮに戻ることが出来る。"},
};

struct CColumnDef {
    int y;
    int base;
    const CItemDef* items;
    int count;
};
// In the order of CMainMenuScene::EColumn.
const CColumnDef kColumnDefs[] = {
    {110, 533, kStartItems, 2},
    {190, 563, kExtrasItems, 4},
    {310, 593, kQuitItems, 2},
    {270, 623, kDictionaryItems, 2},
};

// The column each left item opens (-1: none).
const int kColumnOfLeft[] = {CMainMenuScene::kStart,      -1,
                             CMainMenuScene::kExtras,     -1,
                             CMainMenuScene::kDictionary, CMainMenuScene::kQuitColumn};

void Configure(CMenuSet& set, int x, int y, int base, const CItemDef* items, int count) {
    set.SetPosition(x, y, 40);
    set.SetBaseLayer(base);
    set.SetCount(count);
    set.SetSlide(64);
    for (int i = 0; i < count; ++i) set.SetItem(i, items[i].bitmap, 0, items[i].help);
    set.SetMarker(kMarker);
}

}  // namespace

CMainMenuScene::CMainMenuScene(CApplication* app) : CTimedScene(app) {
    m_Left = std::make_unique<CMenuSet>(*this);
    Configure(*m_Left, 64, 110, 503, kLeftItems, 6);
    for (int c = 0; c < kColumns; ++c) {
        m_Columns[c] = std::make_unique<CSubMenuSet>(*this);
        const CColumnDef& d = kColumnDefs[c];
        // Every column stands at x 336, right of the left column at 64; only its top and layers
        // differ.
        Configure(*m_Columns[c], 336, d.y, d.base, d.items, d.count);
        m_Columns[c]->SetFrameBitmap(kColumnFrame);
    }
}

CMainMenuScene::~CMainMenuScene() = default;

void CMainMenuScene::BlankHelp() {
    ::BlankHelp(*m_App);
}

void CMainMenuScene::HoverSound() {
    m_App->PlaySound(kHoverChannel, false, 0, 0);
}

void CMainMenuScene::ClickSound() {
    m_App->PlaySound(kClickChannel, false, 0, 0);
}

void CMainMenuScene::Update() {
    m_Left->Update();
    for (auto& column : m_Columns) column->Update();
}

void CMainMenuScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    GameState* state = m_App->GetGameState();
    switch (State()) {
        case 0:
            EnterScreenMode(*m_App, EScreenMode::PlainWithHelp);
            BlankHelp();
            PutMissingPictures(layers, kPictures);
            m_App->LoadSound(kHoverChannel, kHoverSound);
            m_App->LoadSound(kClickChannel, kClickSound);
            // Started only when absent, so coming back from a gallery keeps a running effect.
            if (!m_App->WindowEffect()) m_App->StartWindowEffect();
            StartWaitIn(5);
            break;
        case 5:
            AfterWait(300, 10);
            break;
        case 10:
            m_Left->Show();
            SetState(20);
            break;
        // Idle: the mouse handlers act only here and pick the next state.
        case 20:
            break;
        case 100:
            BlankHelp();
            m_Columns[kStart]->SetFrame(0, 2);
            ClickSound();
            m_App->helpWindowVisible = false;
            // A new game from the prologue resets the game state; state 200 keeps it.
            if (state) state->Reset();
            SetState(110);
            break;
        case 200:
            // The main story without the prologue: scripts test flag 1000; the state is not reset.
            if (state) state->flags[gs::kFlagMainStory] = 1;
            BlankHelp();
            m_Columns[kStart]->SetFrame(1, 2);
            ClickSound();
            m_App->helpWindowVisible = false;
            SetState(110);
            break;
        case 110:
            // Both new-game paths meet here: page title and decoration fade over 800 ms while
            // every item loses its hover.
            HidePicture(layers, kPictures[kPageTitle], kFadeEffect, 800);
            HidePicture(layers, kPictures[kDecoration], kFadeEffect, 800);
            for (int i = 0; i < CMenuSet::kMaxItems; ++i) {
                m_Left->HoverLeave(i);
                for (auto& column : m_Columns) column->HoverLeave(i);
            }
            m_Left->Hide();
            for (auto& column : m_Columns) column->Hide();
            StartWaitIn(120);
            break;
        case 120:
            AfterWait(2000, 130);
            break;
        case 130:
            m_App->DeleteWindowEffect();
            m_App->effectInPlainMode = false;
            HidePicture(layers, kPictures[kBackground], kFadeEffect, 1000);
            StartWaitIn(140);
            break;
        case 140:
            if (!Waited(1100)) break;
            // 1100 ms covers the 1000 ms background fade.
            EnterScreenMode(*m_App, EScreenMode::Layers);
            // Whatever the extras visited before left, the story starts on the black ground.
            ResetPresentation(*m_App);
            if (state) {
                state->windowName[0] = '\0';
                state->windowText[0] = '\0';
            }
            SetState(150);
            break;
        case 150:
            // Set to 0 before the call, so coming back runs the menu setup again.
            SetState(0);
            if (state) {
                GameState::CopyField(state->scriptName, "scr/begin.txt");
                state->scriptLine = 0;
            }
            m_App->CallScene(kSceneStory);
            break;
        case 400:
        case 500:
        case 600:
        case 700: {
            // 400 gives item 0, the CG gallery; 600 gives 2, the swimsuit gallery.
            const int item = State() / 100 - 4;
            static const int kScenes[] = {kSceneCgGallery, kSceneReplayGallery, kSceneSwimsuitGallery,
                                          kSceneMusicRoom};
            ChooseScreenItem(*m_Columns[kExtras], item);
            // Only the music room also ends the window effect.
            if (State() == 700) {
                m_App->DeleteWindowEffect();
                m_App->effectInPlainMode = false;
            }
            SetState(0);
            m_App->CallScene(kScenes[item]);
            break;
        }
        case 800:
            ClickSound();
            // Frame 2 marks a chosen item, here the second quit item; frames 1 and 0 mark hovered
            // and plain items.
            m_Columns[kQuitColumn]->SetFrame(1, 2);
            // The left column keeps its markers.
            for (auto& column : m_Columns)
                for (int i = 0; i < CMenuSet::kMaxItems; ++i) column->HoverLeave(i);
            SetState(810);
            break;
        case 810:
            for (auto& column : m_Columns) column->Hide();
            StartWaitIn(820);
            break;
        case 820:
            AfterWait(1000, 830);
            break;
        case 830:
            SetState(0);
            // With no main window nothing is posted and the state stays 0.
            if (CMainWindow* w = m_App->MainWindow()) w->PostMessage(wm::Destroy);
            break;
        case 900:
        case 1000: {
            const int item = State() == 900 ? 0 : 1;
            ChooseScreenItem(*m_Columns[kDictionary], item);
            // Cleared before either dictionary screen is called.
            if (state) state->flags[gs::kFlagReturnToStory] = 0;
            SetState(0);
            m_App->CallScene(item == 0 ? kSceneDictionary : kSceneGuideDisclaimer);
            break;
        }
        default:
            break;
    }
}

void CMainMenuScene::ChooseScreenItem(CSubMenuSet& column, int item) {
    BlankHelp();
    column.SetFrame(item, 2);
    ClickSound();
    m_App->helpWindowVisible = false;
    // Page title and decoration are released with no fade arguments; the background stays for the
    // next scene.
    ReleasePicture(m_App->Layers(), kPictures[kPageTitle]);
    ReleasePicture(m_App->Layers(), kPictures[kDecoration]);
}

void CMainMenuScene::HoverLeftItem(int h) {
    for (int i = 0; i < 6; ++i) {
        if (i == h) {
            m_Left->HoverEnter(i);
            m_Left->SetFrame(i, 1);
        } else {
            m_Left->HoverLeave(i);
            m_Left->SetFrame(i, 0);
        }
    }
    // Load and setup map to -1, so every column is hidden.
    const int open = kColumnOfLeft[h];
    for (int c = 0; c < kColumns; ++c) {
        if (c == open)
            m_Columns[c]->Show();
        else
            m_Columns[c]->Hide();
    }
    HoverSound();
}

void CMainMenuScene::HoverColumns(int x, int y) {
    bool any = false;
    for (auto& column : m_Columns) {
        // Each column is hit-tested on its own, but one m_LastColumnItem is shared by all of them.
        const int c = column->HitTest(x, y);
        for (int i = 0; i < CMenuSet::kMaxItems; ++i) {
            if (i == c) {
                any = true;
                // The sound plays only when the hovered index changes.
                if (i != m_LastColumnItem) {
                    column->HoverEnter(i);
                    column->SetFrame(i, 1);
                    HoverSound();
                    m_LastColumnItem = i;
                }
            } else {
                column->HoverLeave(i);
                column->SetFrame(i, 0);
            }
        }
    }
    // Nothing hit in any column, so the next hover plays its sound again.
    if (!any) m_LastColumnItem = -1;
}

void CMainMenuScene::OnMouseMove(HWindow, int x, int y) {
    if (State() != 20) return;
    const int h = m_Left->HitTest(x, y);
    if (h >= 0) {
        if (h != m_LastLeft) {
            HoverLeftItem(h);
            m_LastLeft = h;
        }
    } else {
        // Load and setup open no column: they go dark as soon as the mouse leaves them.
        m_Left->HoverLeave(1);
        m_Left->HoverLeave(3);
        m_Left->SetFrame(1, 0);
        m_Left->SetFrame(3, 0);
        // m_LastLeft stays on a column-opening item, so that item stays lit and its column open
        // while the mouse crosses to the column.
        if (m_LastLeft == 1 || m_LastLeft == 3) m_LastLeft = -1;
    }
    HoverColumns(x, y);
}

void CMainMenuScene::OnLButtonDown(HWindow, int x, int y) {
    if (State() != 20) return;
    // next starts at 20, so a click on nothing keeps the menu idle.
    int next = State();
    const int left = m_Left->HitTest(x, y);
    // Load and setup open at once and leave the state at 20.
    if (left == 1) {
        ClickSound();
        m_App->OpenLoad();
    } else if (left == 3) {
        ClickSound();
        m_App->OpenSetup();
    }
    // Each later hit overwrites next.
    const int start = m_Columns[kStart]->HitTest(x, y);
    if (start == 0) next = 100;
    if (start == 1) next = 200;
    const int extra = m_Columns[kExtras]->HitTest(x, y);
    // Extras item 2 gives 600.
    if (extra >= 0 && extra <= 3) next = 400 + 100 * extra;
    CSubMenuSet& quit = *m_Columns[kQuitColumn];
    const int q = quit.HitTest(x, y);
    if (q == 0) {
        // Continue: only the quit column closes.
        BlankHelp();
        // Reset so that hovering the quit item again reopens its column and plays the sound.
        m_LastLeft = -1;
        m_Left->SetFrame(5, 0);
        m_Left->HoverLeave(5);
        ClickSound();
        quit.Hide();
        quit.HoverLeave(0);
        quit.HoverLeave(1);
    } else if (q == 1) {
        next = 800;
    }
    const int dictionary = m_Columns[kDictionary]->HitTest(x, y);
    if (dictionary == 0) next = 900;
    if (dictionary == 1) next = 1000;
    SetState(next);
}

// Lists every picture, item bitmap and sound of this screen, including each column's items up to
// its count.
void MainMenuSceneFiles(CEngineFiles& out) {
    const char* const screen = "the main menu";
    for (const CScreenPicture& p : kPictures) out.push_back({p.file, screen});
    out.push_back({kMarker, screen});
    out.push_back({kColumnFrame, screen});
    for (const CItemDef& item : kLeftItems) out.push_back({item.bitmap, screen});
    for (const CColumnDef& column : kColumnDefs)
        for (int i = 0; i < column.count; ++i) out.push_back({column.items[i].bitmap, screen});
    out.push_back({kHoverSound, screen});
    out.push_back({kClickSound, screen});
}
