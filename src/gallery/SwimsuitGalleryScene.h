#pragma once
// The swimsuit gallery (SceneId 15): the event-picture gallery in a smaller form. Hovering a heroine
// shows her eight costumes as one page of thumbnails; a click on an unlocked one opens the viewer on
// that costume (her figure over one common background), the others following it cyclically.
#include <memory>

#include "gallery/CgViewer.h"
#include "gallery/ThumbnailGrid.h"
#include "ui/MenuSet.h"
#include "ui/TimedScene.h"

class CSwimsuitGalleryScene : public CTimedScene<CSwimsuitGalleryScene> {
  public:
    static constexpr int kReturnItem = 4;

    explicit CSwimsuitGalleryScene(CApplication* app);
    ~CSwimsuitGalleryScene() override;

    void OnMouseMove(HWindow, int x, int y) override;
    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void RunSequence() override;
    void Update() override;

    // Observations.
    CMenuSet& Main() { return *m_Main; }
    int HoveredCategory() const { return m_Hovered; }
    CThumbnailGrid* Grid() const { return m_Grid.get(); }
    CCgViewer* Viewer() const { return m_Viewer.get(); }
    int GridsBuilt() const { return m_GridsBuilt; }

  private:
    void BuildGrid(int heroine);
    void OpenViewer(int heroine, int first);
    void Highlight(int item);

    std::unique_ptr<CMenuSet> m_Main;
    int m_Hovered = -1;
    std::unique_ptr<CThumbnailGrid> m_Grid;
    std::unique_ptr<CCgViewer> m_Viewer;
    int m_GridsBuilt = 0;
};
