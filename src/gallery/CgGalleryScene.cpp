/*
 * Builds the CG gallery on the picture-gallery base, with a main column set up by the shared
 * gallery helpers and one two-item page menu for each of the four heroines. A hover runs HoverMain
 * and then HoverPages. HoverMain picks the heroine, shows only her page menu, forgets every
 * remembered page and drops the grid. HoverPages lights a page, builds its thumbnail grid from the
 * gallery tables and the seen counts in global data, and stores that page in m_Page. RestoreHover
 * replays m_Hovered and m_Page, and OpenViewerAt reads them to find the clicked entry.
 */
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
// Index c of both tables belongs to heroine c: the y of her page menu and its base layer.
constexpr int kPageY[4] = {110, 150, 190, 230};
constexpr int kPageBase[4] = {507, 529, 551, 573};

}  // namespace

CCgGalleryScene::CCgGalleryScene(CApplication* app) : CPictureGallery(app) {
    m_Main = std::make_unique<CMenuSet>(*this);
    // Without an application the column is left unconfigured, but the page menus are still built.
    if (app) gallery::ConfigureHeroineColumn(*app, *m_Main, kHelpKey, kReturnHelp);
    for (int c = 0; c < 4; ++c) {
        auto& set = m_Pages[c];
        set = std::make_unique<CSubMenuSet>(*this);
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
    CPictureGallery::Update();
    for (auto& set : m_Pages) set->Update();
}

void CCgGalleryScene::Enter() {
    gallery::EnterGalleryScreen(*m_App, kPageTitle);
}

void CCgGalleryScene::RestoreHover() {
    // Only a heroine is restored. With the return item or nothing hovered, nothing is relit.
    const int c = m_Hovered;
    if (c >= 0 && c < 4) {
        Highlight(c);
        m_Pages[c]->Show();
        const int p = m_Page[c];
        // A page of -1 means none was chosen, so no page is lit and no grid is built.
        if (p >= 0) {
            m_Pages[c]->SetFrame(p, 1);
            m_Pages[c]->HoverEnter(p);
            BuildGrid(c, p);
        }
    }
}

void CCgGalleryScene::CloseMenus() {
    // Every item is reset to frame 0, so nothing shows as lit when the menus appear again.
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
    CThumbnailGrid& grid = NewGrid();
    m_App->ShowHelp("", "");
    const GlobalData* global = m_App->GetGlobalData();
    for (int e = 0; e < gallery::CgEntryCount(category, page); ++e) {
        const gallery::CCgEntry* entry = gallery::CgEntry(category, page, e);
        // Without global data every entry counts as unseen and is drawn locked.
        const int seen = global ? gallery::CgSeenCount(*entry, *global) : 0;
        // The counter shows seen out of the flag span, so firstFlag 10 and lastFlag 13 give a
        // total of 4.
        if (seen > 0)
            grid.SetUnlocked(e, gallery::CgThumbnailPath(*entry), seen,
                             entry->lastFlag - entry->firstFlag + 1);
        else
            grid.SetLocked(e);
    }
    grid.Draw();
}

void CCgGalleryScene::OpenViewerAt(int entry) {
    BlankHelp(*m_App);
    CCgViewer& viewer = NewViewer();
    // Expects m_Hovered to be a heroine, because it indexes m_Page with it.
    const gallery::CCgEntry* e = gallery::CgEntry(m_Hovered, m_Page[m_Hovered], entry);
    const GlobalData* global = m_App->GetGlobalData();
    // A missing entry or missing global data still starts the viewer, with no pictures.
    if (e && global)
        for (const CViewerPicture& p : gallery::CgPictures(*e, *global)) viewer.AddPicture(p);
    viewer.Start();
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
    // Hit results 0 to 3 are the heroines. kReturnItem is the return item.
    const int c = m_Main->HitTest(x, y);
    if (c >= 0 && c < 4) {
        // Hovering the same heroine again returns early, so her chosen page and grid stay as they
        // are.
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
            // Switching heroines forgets every page, so the new heroine starts with no grid.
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
    // Only items 0 and 1 count, and hovering the page already shown does not rebuild its grid.
    if (p < 0 || p > 1 || p == m_Page[c]) return;
    set.SetFrame(p, 1);
    set.HoverEnter(p);
    // 1 - p is the other of the two page items.
    set.SetFrame(1 - p, 0);
    set.HoverLeave(1 - p);
    m_App->PlaySound(gallery::kHoverChannel, false, 0, 0);
    BuildGrid(c, p);
    m_Page[c] = p;
}

void CCgGalleryScene::Hover(int x, int y) {
    HoverMain(x, y);
    HoverPages(x, y);
}
