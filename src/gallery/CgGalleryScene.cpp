#include "gallery/CgGalleryScene.h"

#include "gallery/GalleryScreen.h"
#include "gallery/GalleryTables.h"
#include "media/LayerTable.h"
#include "shell/Application.h"
#include "ui/ScreenMode.h"

namespace {

constexpr const char* kPageTitle = "interface/appreciation/page_title_cg.bmp";
constexpr const char* kHelpKey = "gallery.cg.help";
constexpr const char* kReturnHelp = "ＣＧ鑑賞を終了しメインメニューへ戻ります。";
constexpr int kPageY[4] = {110, 150, 190, 230};
constexpr int kPageBase[4] = {507, 529, 551, 573};

}  // namespace

CCgGalleryScene::CCgGalleryScene(CApplication* app) : CTimedScene(app) {
    CLayerTable* layers = app ? app->Layers() : nullptr;
    m_Main = std::make_unique<CMenuSet>(layers, app);
    if (app) gallery::ConfigureHeroineColumn(*app, *m_Main, kHelpKey, kReturnHelp);
    for (int c = 0; c < 4; ++c) {
        auto& set = m_Pages[c];
        set = std::make_unique<CSubMenuSet>(layers, app);
        set->SetPosition(248, kPageY[c], 40);
        set->SetBaseLayer(kPageBase[c]);
        set->SetCount(2);
        set->SetSlide(64);
        set->SetItem(0, "interface/appreciation/menu06.bmp");
        set->SetItem(1, "interface/appreciation/menu07.bmp");
        set->SetMarker("interface/appreciation/tutorial02.bmp");
        set->SetFrameBitmap("interface/mainmenu/tutorial04.bmp");
    }
}

CCgGalleryScene::~CCgGalleryScene() = default;

void CCgGalleryScene::Update() {
    m_Main->Update();
    for (auto& set : m_Pages) set->Update();
}

void CCgGalleryScene::Enter() {
    gallery::EnterGalleryScreen(*m_App, kPageTitle);
}

void CCgGalleryScene::RunSequence() {
    switch (State()) {
        case 0:
            Enter();
            SetState(10);
            break;
        case 10:
            m_Main->Show();
            SetState(20);
            break;
        case 100:
            BlankHelp(*m_App);
            m_Main->SetFrame(kReturnItem, 2);
            m_App->PlaySound(gallery::kDecideChannel, false, 0, 0);
            StartWaitIn(110);
            break;
        case 110:
            AfterWait(500, 120);
            break;
        case 120:
            m_Grid.reset();
            BlankHelp(*m_App);
            gallery::ReleasePageTitle(*m_App);
            SetState(0);
            m_App->CallScene(kSceneMainMenu);
            break;
        case 200:
            BlankHelp(*m_App);
            m_App->PlaySound(gallery::kDecideChannel, false, 0, 0);
            m_App->ReleaseLayer(gallery::kBackgroundLayer);
            gallery::ReleasePageTitle(*m_App);
            m_Grid.reset();
            CloseMenus();
            m_App->effectInPlainMode = false;
            SetState(210);
            break;
        case 300: {
            if (m_Viewer) m_Viewer->Close();
            m_Viewer.reset();
            Enter();
            m_Main->Show();
            const int c = m_Hovered;
            if (c >= 0 && c < 4) {
                Highlight(c);
                m_Pages[c]->Show();
                const int p = m_Page[c];
                if (p >= 0) {
                    m_Pages[c]->SetFrame(p, 1);
                    m_Pages[c]->HoverEnter(p);
                    BuildGrid(c, p);
                }
            }
            SetState(0);
            break;
        }
        default:
            break;
    }
}

void CCgGalleryScene::CloseMenus() {
    m_Main->Update();
    m_Main->Hide();
    for (int i = 0; i < m_Main->Count(); ++i) {
        m_Main->HoverLeave(i);
        m_Main->SetFrame(i, 0);
    }
    for (auto& set : m_Pages) {
        set->Update();
        set->Hide();
        for (int i = 0; i < set->Count(); ++i) {
            set->HoverLeave(i);
            set->SetFrame(i, 0);
        }
    }
}

void CCgGalleryScene::BuildGrid(int category, int page) {
    m_Grid.reset();
    m_Grid = std::make_unique<CThumbnailGrid>(m_App->Layers());
    ++m_GridsBuilt;
    m_App->ShowHelp("", "");
    const GlobalData* global = m_App->GetGlobalData();
    for (int e = 0; e < gallery::CgEntryCount(category, page); ++e) {
        const gallery::CCgEntry* entry = gallery::CgEntry(category, page, e);
        const int seen = global ? gallery::CgSeenCount(*entry, *global) : 0;
        if (seen > 0)
            m_Grid->SetUnlocked(e, gallery::CgThumbnailPath(*entry), seen,
                                entry->lastFlag - entry->firstFlag + 1);
        else
            m_Grid->SetLocked(e);
    }
    m_Grid->Draw();
}

void CCgGalleryScene::OpenViewer(int category, int page, int entry) {
    BlankHelp(*m_App);
    m_Viewer.reset();
    m_Viewer = std::make_unique<CCgViewer>(m_App->Layers());
    const gallery::CCgEntry* e = gallery::CgEntry(category, page, entry);
    const GlobalData* global = m_App->GetGlobalData();
    if (e && global)
        for (const CViewerPicture& p : gallery::CgPictures(*e, *global)) m_Viewer->AddPicture(p);
    m_Viewer->Start();
}

void CCgGalleryScene::Highlight(int item) {
    for (int i = 0; i < m_Main->Count(); ++i) {
        if (i == item) {
            m_Main->HoverEnter(i);
            m_Main->SetFrame(i, 1);
        } else {
            m_Main->HoverLeave(i);
            m_Main->SetFrame(i, 0);
        }
    }
}

void CCgGalleryScene::HoverMain(int x, int y) {
    const int c = m_Main->HitTest(x, y);
    if (c >= 0 && c < 4) {
        if (c == m_Hovered) return;
        Highlight(c);
        for (int s = 0; s < 4; ++s) {
            if (s == c)
                m_Pages[s]->Show();
            else
                m_Pages[s]->Hide();
            for (int i = 0; i < m_Pages[s]->Count(); ++i) {
                m_Pages[s]->HoverLeave(i);
                m_Pages[s]->SetFrame(i, 0);
            }
            m_Page[s] = -1;
        }
        m_Grid.reset();
        m_App->PlaySound(gallery::kHoverChannel, false, 0, 0);
        m_Hovered = c;
    } else if (c == kReturnItem) {
        if (c == m_Hovered) return;
        Highlight(c);
        for (auto& set : m_Pages) set->Hide();
        m_Grid.reset();
        m_App->PlaySound(gallery::kHoverChannel, false, 0, 0);
        m_Hovered = c;
    } else {
        m_Main->HoverLeave(kReturnItem);
        m_Main->SetFrame(kReturnItem, 0);
        if (m_Hovered == kReturnItem) m_Hovered = -1;
    }
}

void CCgGalleryScene::HoverPages(int x, int y) {
    const int c = m_Hovered;
    if (c < 0 || c >= 4) return;
    CSubMenuSet& set = *m_Pages[c];
    const int p = set.HitTest(x, y);
    if (p < 0 || p > 1 || p == m_Page[c]) return;
    set.SetFrame(p, 1);
    set.HoverEnter(p);
    set.SetFrame(1 - p, 0);
    set.HoverLeave(1 - p);
    m_App->PlaySound(gallery::kHoverChannel, false, 0, 0);
    BuildGrid(c, p);
    m_Page[c] = p;
}

void CCgGalleryScene::OnMouseMove(HWindow, int x, int y) {
    if (State() == 210) {
        if (m_Viewer) m_Viewer->OnMouseMove(x, y);
        return;
    }
    if (State() != 20) return;
    if (m_Grid) m_Grid->Hover(x, y);
    HoverMain(x, y);
    HoverPages(x, y);
}

void CCgGalleryScene::OnLButtonDown(HWindow, int x, int y) {
    if (State() == 210) {
        if (m_Viewer && m_Viewer->OnClick(x, y)) SetState(300);
        return;
    }
    if (State() != 20) return;
    const int e = m_Grid ? m_Grid->HitTest(x, y) : -1;
    if (e >= 0 && m_Hovered >= 0 && m_Hovered < 4) {
        m_App->helpWindowVisible = false;
        OpenViewer(m_Hovered, m_Page[m_Hovered], e);
        SetState(200);
        return;
    }
    if (m_Main->HitTest(x, y) == kReturnItem) SetState(100);
}

void CCgGalleryScene::OnRButtonDown(HWindow, int, int) {
    if (State() == 20)
        SetState(120);
    else if (State() == 210)
        SetState(300);
}
