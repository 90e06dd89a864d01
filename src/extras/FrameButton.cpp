/*
 * A button's picture holds three frames stacked vertically. The layer's destination is sized to
 * one frame, and the frame shown is chosen by moving the source rectangle. LayerHit tests a point
 * against the destination rectangle, and CutSjis trims text by walking Shift-JIS lead bytes.
 */
#include "extras/FrameButton.h"

#include "base/Encoding.h"
#include "media/LayerTable.h"

void PutFrameButton(CLayerTable* layers, int n, const char* file, int x, int y, int frame) {
    if (!layers) return;
    layers->LoadLayer(n, file, false, true);
    const CSurface* picture = layers->Layer(n).surface;
    if (!picture) return;
    layers->SetDestXYWH(n, x, y, picture->Width(), picture->Height() / 3);
    SetButtonFrame(layers, n, frame);
    layers->ShowLayer(n, 0, 0);
}

void SetButtonFrame(CLayerTable* layers, int n, int frame) {
    if (!layers) return;
    const CSurface* picture = layers->Layer(n).surface;
    if (!picture) return;
    const int third = picture->Height() / 3;
    // The picture is split into three equal bands: a picture 90 pixels high gives bands of 30, so
    // frame 1 copies rows 30 to 60.
    layers->SetSourceRect(n, 0, third * frame, picture->Width(), third * (frame + 1));
}

bool LayerHit(const CLayerTable* layers, int n, int x, int y) {
    if (!layers) return false;
    const CLayerTable::CLayer& layer = layers->Layer(n);
    if (!layer.surface) return false;
    return x >= layer.dest.left && x < layer.dest.right && y >= layer.dest.top && y < layer.dest.bottom;
}

void PutPlainPicture(CLayerTable* layers, int n, const char* file, int x, int y, bool alpha) {
    if (!layers) return;
    layers->LoadLayer(n, file, alpha, false);
    layers->MoveTo(n, x, y);
    layers->ShowLayer(n, 0, 0);
}

std::string_view CutSjis(std::string_view sjis, size_t maxBytes) {
    size_t n = 0;
    while (n < sjis.size()) {
        const size_t step = IsSjisLead(static_cast<unsigned char>(sjis[n])) ? 2 : 1;
        // The cut stops before a double-byte character that would cross the limit, or before a
        // lead byte that is the text's last byte.
        if (n + step > maxBytes || n + step > sjis.size()) break;
        n += step;
    }
    return sjis.substr(0, n);
}
