/*
 * Manages a picture layer's surface and rectangles. Create and Load first give any held surface
 * back to the display, then make a new one and set both rectangles from its size, capped by the
 * limits. Restore passes the depth to the surface. The two moves reposition a rectangle without
 * changing its size.
 */
#include "media/PictureLayer.h"

#include <algorithm>

#include "media/AlphaSurface.h"
#include "media/Display.h"

namespace {

// Keeps width and height: (10, 20, 110, 70) moved to (5, 5) becomes (5, 5, 105, 55).
CRect Moved(const CRect& r, int x, int y) {
    return {x, y, x + r.Width(), y + r.Height()};
}

}  // namespace

void CPictureLayer::Release(CDisplay* display) {
    if (surface && display) display->ReleaseSurface(surface);
    surface = nullptr;
}

void CPictureLayer::Create(CDisplay& display, int width, int height, bool alpha, bool key, int maxWidth,
                           int maxHeight) {
    // Releasing before the size check means a size of 0 or less leaves the layer empty instead of
    // keeping the old surface.
    Release(&display);
    if (width <= 0 || height <= 0) return;
    // The display's factories fill the new pixels with colour 0, which is black at every depth.
    if (alpha)
        surface = display.CreateAlphaSurface(width, height);
    else
        surface = display.CreateSurface(width, height);
    // An alpha surface never uses the colour key, whatever `key` says.
    colourKey = alpha ? false : key;
    // A 1000 x 700 surface with limits 800 x 600 gets rectangles (0, 0, 800, 600); the surface
    // itself keeps its full size.
    dest = source = {0, 0, std::min(width, maxWidth), std::min(height, maxHeight)};
}

bool CPictureLayer::Load(CDisplay& display, const std::string& fileName, bool alpha, bool key, int maxWidth,
                         int maxHeight) {
    Release(&display);
    if (fileName.empty()) return false;
    if (alpha)
        surface = display.CreateAlphaSurfaceFromImage(fileName);
    else
        surface = display.CreateSurfaceFromImage(fileName);
    // On failure the colour key and rectangles keep their previous values, but there is no surface
    // to draw them from.
    if (!surface) return false;
    colourKey = alpha ? false : key;
    dest = source = {0, 0, std::min(surface->Width(), maxWidth), std::min(surface->Height(), maxHeight)};
    return true;
}

void CPictureLayer::Restore(int depth) {
    if (surface) surface->Restore(depth);
}

void CPictureLayer::MoveDest(int x, int y) {
    dest = Moved(dest, x, y);
}

void CPictureLayer::MoveSource(int x, int y) {
    source = Moved(source, x, y);
}
