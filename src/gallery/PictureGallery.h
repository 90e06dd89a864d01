#pragma once
// What the event-picture gallery and the swimsuit gallery share: the column of four heroines and the
// return item, a grid of thumbnails and a viewer opened from it, and the steps around them:
//   0 enter, 10 show the column, 20 input;
//   100 the return item chosen (frame 2, the decide sound), 110 half a second, 120 the main menu
//       (a right click goes there at once), with nothing of the viewer left on the backdrop;
//   200 a thumbnail chosen: the screen is cleared for the viewer, 210 the viewer has the input;
//   300 the viewer closed: the screen again, with the heroine (and page) the pointer was on.
// Each gallery supplies its grids, its viewer's pictures and its menus:
//   void Enter();                         the background, page title and decoration
//   void Hover(int x, int y);             input state: the pointer moved
//   void OpenViewerAt(int entry);         a click on an unlocked thumbnail of the current grid
//   void CloseMenus();                    state 200: the menus away before the viewer
//   void RestoreHover();                  state 300: the hovered heroine's items and grid again
#include <memory>

#include "gallery/CgViewer.h"
#include "gallery/GalleryScreen.h"
#include "gallery/ThumbnailGrid.h"
#include "shell/Application.h"
#include "ui/MenuSet.h"
#include "ui/ScreenMode.h"
#include "ui/TimedScene.h"

template <class Derived>
class CPictureGallery : public CTimedScene<Derived> {
    using Base = CTimedScene<Derived>;

  public:
    static constexpr int kReturnItem = 4;

    explicit CPictureGallery(CApplication* app) : Base(app) {}

    void OnMouseMove(HWindow, int x, int y) override {
        if (Base::State() == 210) {
            if (m_Viewer) m_Viewer->OnMouseMove(x, y);
            return;
        }
        if (Base::State() != 20) return;
        if (m_Grid) m_Grid->Hover(x, y);
        Self().Hover(x, y);
    }
    void OnLButtonDown(HWindow, int x, int y) override {
        if (Base::State() == 210) {
            if (m_Viewer && m_Viewer->OnClick(x, y)) Base::SetState(300);
            return;
        }
        if (Base::State() != 20) return;
        const int e = m_Grid ? m_Grid->HitTest(x, y) : -1;
        if (e >= 0 && m_Hovered >= 0 && m_Hovered < 4) {
            this->m_App->helpWindowVisible = false;
            Self().OpenViewerAt(e);
            Base::SetState(200);
            return;
        }
        if (m_Main->HitTest(x, y) == kReturnItem) Base::SetState(100);
    }
    // Leaves at once; with the viewer open, closes only the viewer.
    void OnRButtonDown(HWindow, int, int) override {
        if (Base::State() == 20)
            Base::SetState(120);
        else if (Base::State() == 210)
            Base::SetState(300);
    }
    void Update() override { m_Main->Update(); }

    void RunSequence() override {
        CApplication& app = *this->m_App;
        switch (Base::State()) {
            case 0:
                Self().Enter();
                Base::SetState(10);
                break;
            case 10:
                m_Main->Show();
                Base::SetState(20);
                break;
            case 100:
                BlankHelp(app);
                m_Main->SetFrame(kReturnItem, 2);
                app.PlaySound(gallery::kDecideChannel, false, 0, 0);
                Base::StartWaitIn(110);
                break;
            case 110:
                Base::AfterWait(500, 120);
                break;
            case 120:
                m_Grid.reset();
                BlankHelp(app);
                gallery::ReleasePageTitle(app);
                CCgViewer::ReleaseBackdrop(app.Layers());
                Base::SetState(0);
                app.CallScene(kSceneMainMenu);
                break;
            case 200:
                BlankHelp(app);
                app.PlaySound(gallery::kDecideChannel, false, 0, 0);
                app.ReleaseLayer(gallery::kBackgroundLayer);
                gallery::ReleasePageTitle(app);
                m_Grid.reset();
                Self().CloseMenus();
                app.effectInPlainMode = false;
                Base::SetState(210);
                break;
            case 300:
                if (m_Viewer) m_Viewer->Close();
                m_Viewer.reset();
                Self().Enter();
                m_Main->Show();
                Self().RestoreHover();
                Base::SetState(0);
                break;
            default:
                break;
        }
    }

    // Observations.
    CMenuSet& Main() { return *m_Main; }
    int HoveredCategory() const { return m_Hovered; }
    CThumbnailGrid* Grid() const { return m_Grid.get(); }
    CCgViewer* Viewer() const { return m_Viewer.get(); }
    // How many grids were built (a hover that changes nothing builds none).
    int GridsBuilt() const { return m_GridsBuilt; }

  protected:
    Derived& Self() { return static_cast<Derived&>(*this); }
    // A new, empty grid (the old one released first: they share layers).
    CThumbnailGrid& NewGrid() {
        m_Grid.reset();
        m_Grid = std::make_unique<CThumbnailGrid>(this->m_App->Layers());
        ++m_GridsBuilt;
        return *m_Grid;
    }
    // A new viewer (the old one released first).
    CCgViewer& NewViewer() {
        m_Viewer.reset();
        m_Viewer = std::make_unique<CCgViewer>(this->m_App->Layers());
        return *m_Viewer;
    }

    std::unique_ptr<CMenuSet> m_Main;
    int m_Hovered = -1;
    std::unique_ptr<CThumbnailGrid> m_Grid;
    std::unique_ptr<CCgViewer> m_Viewer;
    int m_GridsBuilt = 0;
};
