#pragma once
// The event-picture gallery (SceneId 13): a column of the four heroines and a return item; hovering a
// heroine opens her two page items, hovering a page shows its grid of thumbnails with their counters,
// and a click on an unlocked thumbnail opens the viewer on the pictures of that entry. A right click
// leaves at once, or with the viewer open closes only the viewer.
#include <memory>

#include "gallery/CgViewer.h"
#include "gallery/ThumbnailGrid.h"
#include "ui/MenuSet.h"
#include "ui/TimedScene.h"

class CCgGalleryScene : public CTimedScene<CCgGalleryScene> {
  public:
    static constexpr int kReturnItem = 4;

    explicit CCgGalleryScene(CApplication* app);
    ~CCgGalleryScene() override;

    void OnMouseMove(HWindow, int x, int y) override;
    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void RunSequence() override;
    void Update() override;

    // Observations.
    CMenuSet& Main() { return *m_Main; }
    CSubMenuSet& Pages(int category) { return *m_Pages[category]; }
    int HoveredCategory() const { return m_Hovered; }
    int RememberedPage(int category) const { return m_Page[category]; }
    CThumbnailGrid* Grid() const { return m_Grid.get(); }
    CCgViewer* Viewer() const { return m_Viewer.get(); }
    // How many grids were built (a hover that changes nothing builds none).
    int GridsBuilt() const { return m_GridsBuilt; }

  private:
    void Enter();
    void BuildGrid(int category, int page);
    void OpenViewer(int category, int page, int entry);
    void HoverMain(int x, int y);
    void HoverPages(int x, int y);
    void Highlight(int item);
    void CloseMenus();

    std::unique_ptr<CMenuSet> m_Main;
    std::unique_ptr<CSubMenuSet> m_Pages[4];
    int m_Hovered = -1;
    int m_Page[4] = {-1, -1, -1, -1};
    std::unique_ptr<CThumbnailGrid> m_Grid;
    std::unique_ptr<CCgViewer> m_Viewer;
    int m_GridsBuilt = 0;
};
