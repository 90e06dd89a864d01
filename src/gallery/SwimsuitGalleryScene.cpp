#include "gallery/SwimsuitGalleryScene.h"

#include "gallery/GalleryScreen.h"
#include "gallery/GalleryTables.h"
#include "media/LayerTable.h"
#include "shell/Application.h"
#include "ui/ScreenMode.h"

namespace {

constexpr const char* kPageTitle = "interface/appreciation/page_title_swimmingsuit.bmp";
constexpr const char* kHelpKey = "gallery.swimsuit.help";
constexpr const char* kReturnHelp = "スクール水着・体操服鑑賞を終了しメインメニューへ戻ります。";

}  // namespace

CSwimsuitGalleryScene::CSwimsuitGalleryScene(CApplication* app) : CTimedScene(app) {
    m_Main = std::make_unique<CMenuSet>(app ? app->Layers() : nullptr, app);
    if (app) gallery::ConfigureHeroineColumn(*app, *m_Main, kHelpKey, kReturnHelp);
}

CSwimsuitGalleryScene::~CSwimsuitGalleryScene() = default;

void CSwimsuitGalleryScene::Update() {
    m_Main->Update();
}

void CSwimsuitGalleryScene::RunSequence() {
    switch (State()) {
        case 0:
            gallery::EnterGalleryScreen(*m_App, kPageTitle);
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
            if (Elapsed() > 499) SetState(120);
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
            m_Main->Hide();
            for (int i = 0; i < 4; ++i) m_Main->HoverLeave(i);
            m_App->effectInPlainMode = false;
            SetState(210);
            break;
        case 300:
            if (m_Viewer) m_Viewer->Close();
            m_Viewer.reset();
            gallery::EnterGalleryScreen(*m_App, kPageTitle);
            m_Main->Show();
            if (m_Hovered >= 0 && m_Hovered < 4) {
                m_Main->HoverEnter(m_Hovered);
                BuildGrid(m_Hovered);
            }
            SetState(0);
            break;
        default:
            break;
    }
}

void CSwimsuitGalleryScene::BuildGrid(int heroine) {
    m_Grid.reset();
    m_Grid = std::make_unique<CThumbnailGrid>(m_App->Layers());
    ++m_GridsBuilt;
    m_App->ShowHelp("", "");
    const GlobalData* global = m_App->GetGlobalData();
    for (int j = 0; j < gallery::kCostumes; ++j) {
        if (global && global->Flag(gd::FlagSwimsuit(heroine, j)))
            m_Grid->SetUnlocked(j, gallery::CostumeThumbnail(heroine, j), 1, 1);
        else
            m_Grid->SetLocked(j);
    }
    m_Grid->Draw();
}

void CSwimsuitGalleryScene::OpenViewer(int heroine, int first) {
    m_Viewer.reset();
    m_Viewer = std::make_unique<CCgViewer>(m_App->Layers());
    if (const GlobalData* global = m_App->GetGlobalData())
        for (const CViewerPicture& p : gallery::CostumePictures(heroine, first, *global))
            m_Viewer->AddPicture(p);
    m_Viewer->Start();
}

void CSwimsuitGalleryScene::Highlight(int item) {
    for (int i = 0; i < m_Main->Count(); ++i) {
        if (i == item) {
            m_Main->SetFrame(i, 1);
            m_Main->HoverEnter(i);
        } else {
            m_Main->SetFrame(i, 0);
            m_Main->HoverLeave(i);
        }
    }
}

void CSwimsuitGalleryScene::OnMouseMove(HWindow, int x, int y) {
    if (State() == 210) {
        if (m_Viewer) m_Viewer->OnMouseMove(x, y);
        return;
    }
    if (State() != 20) return;
    if (m_Grid) m_Grid->Hover(x, y);
    const int h = m_Main->HitTest(x, y);
    if (h >= 0 && h < 4) {
        if (h == m_Hovered) return;
        // The grid first: it empties the help window, which then shows her line.
        BuildGrid(h);
        Highlight(h);
        m_App->PlaySound(gallery::kHoverChannel, false, 0, 0);
        m_Hovered = h;
    } else if (h == kReturnItem) {
        if (h == m_Hovered) return;
        Highlight(h);
        m_Grid.reset();
        m_App->PlaySound(gallery::kHoverChannel, false, 0, 0);
        m_Hovered = h;
    } else {
        // A heroine stays lit, and her grid stays, while the pointer goes over to the grid.
        m_Main->SetFrame(kReturnItem, 0);
        m_Main->HoverLeave(kReturnItem);
        if (m_Hovered == kReturnItem) m_Hovered = -1;
    }
}

void CSwimsuitGalleryScene::OnLButtonDown(HWindow, int x, int y) {
    if (State() == 210) {
        if (m_Viewer && m_Viewer->OnClick(x, y)) SetState(300);
        return;
    }
    if (State() != 20) return;
    const int e = m_Grid ? m_Grid->HitTest(x, y) : -1;
    if (e >= 0 && m_Hovered >= 0 && m_Hovered < 4) {
        m_App->helpWindowVisible = false;
        OpenViewer(m_Hovered, e);
        SetState(200);
        return;
    }
    if (m_Main->HitTest(x, y) == kReturnItem) SetState(100);
}

void CSwimsuitGalleryScene::OnRButtonDown(HWindow, int, int) {
    if (State() == 20)
        SetState(120);
    else if (State() == 210)
        SetState(300);
}
