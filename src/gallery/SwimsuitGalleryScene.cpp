/*
 * Supplies the swimsuit gallery's part of CPictureGallery. It sets its page title on entry and
 * builds the heroine column with a fixed return help line. Each heroine gets one grid of
 * gallery::kCostumes thumbnails, unlocked by the global swimsuit flags, and the viewer opens on
 * that heroine's costume pictures starting at the clicked entry. Hover lights the item under the
 * pointer and rebuilds the grid only when the hovered heroine changes.
 */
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

CSwimsuitGalleryScene::CSwimsuitGalleryScene(CApplication* app) : CPictureGallery(app) {
    m_Main = std::make_unique<CMenuSet>(*this);
    if (app) gallery::ConfigureHeroineColumn(*app, *m_Main, kHelpKey, kReturnHelp);
}

CSwimsuitGalleryScene::~CSwimsuitGalleryScene() = default;

void CSwimsuitGalleryScene::Enter() {
    gallery::EnterGalleryScreen(*m_App, kPageTitle);
}

// Before the viewer takes the screen, the column is hidden and the four heroine items lose their
// hover.
void CSwimsuitGalleryScene::CloseMenus() {
    m_Main->Hide();
    for (int i = 0; i < 4; ++i) m_Main->HoverLeave(i);
}

// State 200 released the grid, so the heroine hovered before the viewer gets her hover back and a
// freshly built grid.
void CSwimsuitGalleryScene::RestoreHover() {
    if (m_Hovered >= 0 && m_Hovered < 4) {
        m_Main->HoverEnter(m_Hovered);
        BuildGrid(m_Hovered);
    }
}

void CSwimsuitGalleryScene::BuildGrid(int heroine) {
    CThumbnailGrid& grid = NewGrid();
    m_App->ShowHelp("", "");
    const GlobalData* global = m_App->GetGlobalData();
    for (int j = 0; j < gallery::kCostumes; ++j) {
        if (global && global->Flag(gd::FlagSwimsuit(heroine, j)))
            grid.SetUnlocked(j, gallery::CostumeThumbnail(heroine, j), 1, 1);
        else
            grid.SetLocked(j);
    }
    grid.Draw();
}

// The base class opens the viewer only while a heroine (0 to 3) is hovered, so m_Hovered indexes
// her costumes. With no global data the viewer starts with no pictures.
void CSwimsuitGalleryScene::OpenViewerAt(int first) {
    CCgViewer& viewer = NewViewer();
    if (const GlobalData* global = m_App->GetGlobalData())
        for (const CViewerPicture& p : gallery::CostumePictures(m_Hovered, first, *global))
            viewer.AddPicture(p);
    viewer.Start();
}

// Walks every item of the column, the return item included.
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

void CSwimsuitGalleryScene::Hover(int x, int y) {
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
        // On the return item the last heroine's grid is dropped, not kept.
        m_Grid.reset();
        m_App->PlaySound(gallery::kHoverChannel, false, 0, 0);
        m_Hovered = h;
    } else {
        // A heroine stays lit, and her grid stays, while the pointer goes over to the grid.
        m_Main->SetFrame(kReturnItem, 0);
        m_Main->HoverLeave(kReturnItem);
        // Forgetting only the return item lets the next hover on it light it again, while a
        // hovered heroine is kept.
        if (m_Hovered == kReturnItem) m_Hovered = -1;
    }
}
