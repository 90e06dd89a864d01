#include "ui/MainMenuScene.h"

#include "base/Encoding.h"
#include "base/System.h"
#include "media/LayerTable.h"
#include "shell/Application.h"
#include "story/GameState.h"

namespace {

constexpr int kBackgroundLayer = 999;
constexpr int kPageTitleLayer = 481;
constexpr int kDecorationLayer = 482;
constexpr int kHoverChannel = 50;
constexpr int kClickChannel = 51;
constexpr int kFadeEffect = 5;
// The black ground of the story's backdrop.
constexpr int kGroundLayer = 90;

const char kMarker[] = "interface/mainmenu/tutorial02.bmp";
const char kColumnFrame[] = "interface/mainmenu/tutorial04.bmp";
// One full-width space: how the menus blank the help window.
const char kBlank[] = "　";

struct CItemDef {
    const char* bitmap;
    const char* help;
};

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

int CMainMenuScene::s_State = 0;
uint32_t CMainMenuScene::s_TimerStart = 0;

CMainMenuScene::CMainMenuScene(CApplication* app) : CScene(app) {
    m_Left = std::make_unique<CMenuSet>(app);
    Configure(*m_Left, 64, 110, 503, kLeftItems, 6);
    for (int c = 0; c < kColumns; ++c) {
        m_Columns[c] = std::make_unique<CSubMenuSet>(app);
        const CColumnDef& d = kColumnDefs[c];
        Configure(*m_Columns[c], 336, d.y, d.base, d.items, d.count);
        m_Columns[c]->SetFrameBitmap(kColumnFrame);
    }
}

CMainMenuScene::~CMainMenuScene() = default;

uint32_t CMainMenuScene::Elapsed() {
    return TimeGetTime() - s_TimerStart;
}

void CMainMenuScene::ResetTimer() {
    s_TimerStart = TimeGetTime();
}

void CMainMenuScene::BlankHelp() {
    const std::string blank = Utf8ToSjis(kBlank);
    m_App->ShowHelp(blank, blank);
}

void CMainMenuScene::HoverSound() {
    m_App->PlaySound(kHoverChannel, false, 0, 0);
}

void CMainMenuScene::ClickSound() {
    m_App->PlaySound(kClickChannel, false, 0, 0);
}

void CMainMenuScene::OnIdle(HWindow) {
    RunSequence();
    Update();
    UpdateTimers();
}

void CMainMenuScene::Update() {
    m_Left->Update();
    for (auto& column : m_Columns) column->Update();
}

void CMainMenuScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    GameState* state = m_App->GetGameState();
    switch (s_State) {
        case 0:
            m_App->layerMode = false;
            m_App->effectInPlainMode = true;
            m_App->helpWindowVisible = true;
            BlankHelp();
            if (layers) {
                layers->fullRedraw = true;
                // The background and the decoration are kept from the title screen or an earlier visit.
                if (!layers->Layer(kBackgroundLayer).surface) {
                    layers->LoadLayer(kBackgroundLayer, "interface/title/bg.bmp", false, false);
                    layers->ShowLayer(kBackgroundLayer, 0, 0);
                }
                if (!layers->Layer(kPageTitleLayer).surface) {
                    layers->LoadLayer(kPageTitleLayer, "interface/mainmenu/page_title.bmp", true, false);
                    layers->MoveTo(kPageTitleLayer, 0, 18);
                    layers->ShowLayer(kPageTitleLayer, 0, 0);
                }
                if (!layers->Layer(kDecorationLayer).surface) {
                    layers->LoadLayer(kDecorationLayer, "interface/mainmenu/tutorial01.bmp", true, false);
                    layers->MoveTo(kDecorationLayer, 20, 104);
                    layers->ShowLayer(kDecorationLayer, kFadeEffect, 700);
                }
            }
            m_App->LoadSound(kHoverChannel, "snd/sys/se01.ogg");
            m_App->LoadSound(kClickChannel, "snd/sys/se02.ogg");
            if (!m_App->WindowEffect()) m_App->StartWindowEffect();
            ResetTimer();
            s_State = 5;
            break;
        case 5:
            if (Elapsed() >= 300) s_State = 10;
            break;
        case 10:
            m_Left->Show();
            s_State = 20;
            break;
        case 20:
            break;
        case 100:
            BlankHelp();
            m_Columns[kStart]->SetFrame(0, 2);
            ClickSound();
            m_App->helpWindowVisible = false;
            if (state) state->Reset();
            s_State = 110;
            break;
        case 200:
            // The main story without the prologue: scripts test flag 1000; the state is not reset.
            if (state) state->flags[gs::kFlagMainStory] = 1;
            BlankHelp();
            m_Columns[kStart]->SetFrame(1, 2);
            ClickSound();
            m_App->helpWindowVisible = false;
            s_State = 110;
            break;
        case 110:
            if (layers) {
                layers->HideLayer(kPageTitleLayer, kFadeEffect, 800);
                layers->HideLayer(kDecorationLayer, kFadeEffect, 800);
            }
            for (int i = 0; i < CMenuSet::kMaxItems; ++i) {
                m_Left->HoverLeave(i);
                for (auto& column : m_Columns) column->HoverLeave(i);
            }
            m_Left->Hide();
            for (auto& column : m_Columns) column->Hide();
            ResetTimer();
            s_State = 120;
            break;
        case 120:
            if (Elapsed() >= 2000) s_State = 130;
            break;
        case 130:
            m_App->DeleteWindowEffect();
            m_App->effectInPlainMode = false;
            if (layers) layers->HideLayer(kBackgroundLayer, kFadeEffect, 1000);
            ResetTimer();
            s_State = 140;
            break;
        case 140:
            if (Elapsed() < 1100) break;
            m_App->layerMode = true;
            if (layers) {
                layers->fullRedraw = false;
                layers->CreateBackdropLayer(kGroundLayer, 800, 600, false, false);
                layers->ShowBackdropLayer(kGroundLayer);
                layers->StartTransition(1, 0);
            }
            m_App->RecreateMessageWindow();
            if (state) {
                state->windowName[0] = '\0';
                state->windowText[0] = '\0';
            }
            s_State = 150;
            break;
        case 150:
            s_State = 0;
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
            const int item = s_State / 100 - 4;
            static const int kScenes[] = {kSceneCgGallery, kSceneReplayGallery, kSceneSwimsuitGallery,
                                          kSceneMusicRoom};
            ChooseScreenItem(*m_Columns[kExtras], item);
            if (s_State == 700) {
                m_App->DeleteWindowEffect();
                m_App->effectInPlainMode = false;
            }
            s_State = 0;
            m_App->CallScene(kScenes[item]);
            break;
        }
        case 800:
            ClickSound();
            m_Columns[kQuitColumn]->SetFrame(1, 2);
            // The left column keeps its markers.
            for (auto& column : m_Columns)
                for (int i = 0; i < CMenuSet::kMaxItems; ++i) column->HoverLeave(i);
            s_State = 810;
            break;
        case 810:
            for (auto& column : m_Columns) column->Hide();
            ResetTimer();
            s_State = 820;
            break;
        case 820:
            if (Elapsed() >= 1000) s_State = 830;
            break;
        case 830:
            s_State = 0;
            if (CMainWindow* w = m_App->MainWindow()) w->PostMessage(wm::Destroy);
            break;
        case 900:
        case 1000: {
            const int item = s_State == 900 ? 0 : 1;
            ChooseScreenItem(*m_Columns[kDictionary], item);
            if (state) state->flags[gs::kFlagReturnToStory] = 0;
            s_State = 0;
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
    if (CLayerTable* layers = m_App->Layers()) {
        layers->ReleaseLayer(kPageTitleLayer);
        layers->ReleaseLayer(kDecorationLayer);
    }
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
        const int c = column->HitTest(x, y);
        for (int i = 0; i < CMenuSet::kMaxItems; ++i) {
            if (i == c) {
                any = true;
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
    if (!any) m_LastColumnItem = -1;
}

void CMainMenuScene::OnMouseMove(HWindow, int x, int y) {
    if (s_State != 20) return;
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
        if (m_LastLeft == 1 || m_LastLeft == 3) m_LastLeft = -1;
    }
    HoverColumns(x, y);
}

void CMainMenuScene::OnLButtonDown(HWindow, int x, int y) {
    if (s_State != 20) return;
    int next = s_State;
    const int left = m_Left->HitTest(x, y);
    if (left == 1) {
        ClickSound();
        m_App->OpenLoad();
    } else if (left == 3) {
        ClickSound();
        m_App->OpenSetup();
    }
    const int start = m_Columns[kStart]->HitTest(x, y);
    if (start == 0) next = 100;
    if (start == 1) next = 200;
    const int extra = m_Columns[kExtras]->HitTest(x, y);
    if (extra >= 0 && extra <= 3) next = 400 + 100 * extra;
    CSubMenuSet& quit = *m_Columns[kQuitColumn];
    const int q = quit.HitTest(x, y);
    if (q == 0) {
        // Continue: only the quit column closes.
        BlankHelp();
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
    s_State = next;
}
