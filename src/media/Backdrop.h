#pragma once
// The backdrop: 100 layers composed into one 800 x 600 picture (the composite) that the layer table
// shows under its own layers and changes with full-screen transitions. Higher numbers lie underneath:
// backdrop layer 0 is on top. Layer 90 starts as a black 800 x 600 ground under every picture.
//
// The backdrop is composed only when it changes (the layer table calls `Compose` after every
// operation), so a static background costs nothing per frame.
#include <string>

#include "media/PictureLayer.h"
#include "media/Surface.h"

class CDisplay;
class CEffect;

class CBackdrop {
  public:
    static constexpr int kLayerCount = 100;
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    // The black ground made at creation.
    static constexpr int kGroundLayer = 90;

    enum EColourMode { kNormal = 0, kNegative = 1, kSepia = 2, kMonochrome = 3, kModeCount = 4 };

    using CLayer = CPictureLayer;

    // Makes the composite, the colour-mode surface and the black ground layer 90 (visible).
    explicit CBackdrop(CDisplay* display);
    ~CBackdrop();
    CBackdrop(const CBackdrop&) = delete;
    CBackdrop& operator=(const CBackdrop&) = delete;

    // The effect that draws the colour mode's surface into the composite (none for mode 0). The layer
    // table lends its colour filters; without one a mode draws as normal.
    void SetFilter(int mode, CEffect* effect);

    // A blank surface (alpha map when `alpha`, then no colour key) filled black; both rectangles
    // become (0, 0, w, h) with the size cut to the composite's. Visibility is kept.
    void CreateLayer(int b, int width, int height, bool alpha, bool colourKey);
    // The picture (with its alp file when `alpha`); the layer becomes visible. An empty name, or a
    // picture that cannot be loaded, leaves the layer empty.
    void LoadLayer(int b, const std::string& fileName, bool alpha, bool colourKey);
    void ShowLayer(int b);
    void ReleaseLayer(int b);
    // Whether any layer still holds a surface.
    bool HasAnyLayer() const;

    void SetDest(int b, int left, int top, int right, int bottom);
    void MoveDest(int b, int x, int y);
    void SetDestXYWH(int b, int x, int y, int w, int h);
    void SetSource(int b, int left, int top, int right, int bottom);
    void MoveSource(int b, int x, int y);
    void SetSourceXYWH(int b, int x, int y, int w, int h);

    // 0 normal, 1 negative, 2 sepia, 3 monochrome; any other value changes nothing.
    void SetColourMode(int mode);
    int ColourMode() const { return m_Mode; }

    // Blits every visible layer from 99 down to 0 into the composite (or, in modes 1-3, into the mode
    // surface, which the mode's filter then draws into the composite).
    void Compose();
    // Every surface again at the display's current format (pictures reloaded, blank ones black), then
    // composed again.
    void Restore();

    CSurface* Composite() const { return m_Composite; }
    const CLayer& Layer(int b) const;

  private:
    CLayer* At(int b);

    CDisplay* m_Display;
    CLayer m_Layers[kLayerCount];
    CSurface* m_Composite = nullptr;
    CSurface* m_ModeSurface = nullptr;
    int m_Mode = kNormal;
    CEffect* m_Filters[kModeCount] = {};
};
