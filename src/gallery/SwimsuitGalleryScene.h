#pragma once
// The swimsuit gallery (SceneId 15): the event-picture gallery in a smaller form. Hovering a heroine
// shows her eight costumes as one page of thumbnails; a click on an unlocked one opens the viewer on
// that costume (her figure over one common background), the others following it cyclically.
#include "gallery/PictureGallery.h"

class CSwimsuitGalleryScene : public CPictureGallery<CSwimsuitGalleryScene> {
  public:
    explicit CSwimsuitGalleryScene(CApplication* app);
    ~CSwimsuitGalleryScene() override;

  private:
    friend class CPictureGallery<CSwimsuitGalleryScene>;
    void Enter();
    void Hover(int x, int y);
    void OpenViewerAt(int entry);
    void CloseMenus();
    void RestoreHover();
    void BuildGrid(int heroine);
    void Highlight(int item);
};
