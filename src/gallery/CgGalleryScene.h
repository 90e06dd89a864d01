#pragma once
// The event-picture gallery (SceneId 13): a column of the four heroines and a return item; hovering a
// heroine opens her two page items, hovering a page shows its grid of thumbnails with their counters,
// and a click on an unlocked thumbnail opens the viewer on the pictures of that entry. A right click
// leaves at once, or with the viewer open closes only the viewer.
#include "gallery/PictureGallery.h"

class CCgGalleryScene : public CPictureGallery<CCgGalleryScene> {
  public:
    explicit CCgGalleryScene(CApplication* app);
    ~CCgGalleryScene() override;
    // The column and the page items.
    void Update() override;

    // Observations.
    CSubMenuSet& Pages(int category) { return *m_Pages[category]; }
    int RememberedPage(int category) const { return m_Page[category]; }

  private:
    friend class CPictureGallery<CCgGalleryScene>;
    void Enter();
    void Hover(int x, int y);
    void OpenViewerAt(int entry);
    void CloseMenus();
    void RestoreHover();
    void BuildGrid(int category, int page);
    void HoverMain(int x, int y);
    void HoverPages(int x, int y);
    void Highlight(int item);

    std::unique_ptr<CSubMenuSet> m_Pages[4];
    int m_Page[4] = {-1, -1, -1, -1};
};
