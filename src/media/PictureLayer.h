#pragma once
// One picture layer as the layer table and the backdrop keep it: a surface made by the display, whether
// it is shown, whether its key colour is transparent, and where it is drawn from and to. The owners add
// their own rules (the table's transitions and cut edges, the backdrop's limit to its composite).
#include <limits>
#include <string>

#include "media/Surface.h"

class CDisplay;

struct CPictureLayer {
    static constexpr int kNoLimit = std::numeric_limits<int>::max();

    CSurface* surface = nullptr;
    bool visible = false;
    bool colourKey = false;
    CRect dest;
    CRect source;

    // Gives the surface back to the display (when there is one); the layer is left empty.
    void Release(CDisplay* display);
    // Releases the surface and makes a blank one (with an alpha map when `alpha`, which then never uses
    // the colour key) filled black. Both rectangles become (0, 0, width, height), the size cut to
    // `maxWidth` x `maxHeight`. A size of 0 or less leaves the layer empty. Visibility is kept.
    void Create(CDisplay& display, int width, int height, bool alpha, bool colourKey, int maxWidth = kNoLimit,
                int maxHeight = kNoLimit);
    // Releases the surface and loads the picture (with its alp file when `alpha`); the rectangles as in
    // `Create`, from the picture's size. False, and the layer empty, for an empty name or a picture that
    // cannot be loaded. Visibility is kept.
    bool Load(CDisplay& display, const std::string& fileName, bool alpha, bool colourKey,
              int maxWidth = kNoLimit, int maxHeight = kNoLimit);
    // The surface again at the display's current format (a picture reloaded, a blank one black).
    void Restore(int depth);

    // Move a rectangle to (x, y), keeping its size.
    void MoveDest(int x, int y);
    void MoveSource(int x, int y);
};
