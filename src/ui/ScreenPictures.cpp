/*
 * Turns each CScreenPicture into calls on the layer table, addressed by the picture's layer
 * number, and applies those calls over a table in its order. PutPicture is LoadPicture followed by
 * ShowPicture, and the two-argument HidePicture reuses the picture's own effect and time. Each
 * helper checks for a null table before touching it, directly or through the helper it calls.
 */
#include "ui/ScreenPictures.h"

#include "media/LayerTable.h"

void LoadPicture(CLayerTable* layers, const CScreenPicture& p) {
    if (!layers) return;
    // The two flags both come from one EKey, so at most one is true; EKey::None passes both as
    // false.
    layers->LoadLayer(p.layer, p.file, p.key == EKey::Alpha, p.key == EKey::ColourKey);
    layers->MoveTo(p.layer, p.x, p.y);
}

void ShowPicture(CLayerTable* layers, const CScreenPicture& p) {
    if (layers) layers->ShowLayer(p.layer, p.effect, p.ms);
}

void PutPicture(CLayerTable* layers, const CScreenPicture& p) {
    LoadPicture(layers, p);
    ShowPicture(layers, p);
}

void HidePicture(CLayerTable* layers, const CScreenPicture& p) {
    HidePicture(layers, p, p.effect, p.ms);
}

void HidePicture(CLayerTable* layers, const CScreenPicture& p, int effect, int ms) {
    if (layers) layers->HideLayer(p.layer, effect, ms);
}

void ReleasePicture(CLayerTable* layers, const CScreenPicture& p) {
    if (layers) layers->ReleaseLayer(p.layer);
}

bool HasPicture(const CLayerTable* layers, const CScreenPicture& p) {
    return layers && layers->Layer(p.layer).surface != nullptr;
}

void LoadPictures(CLayerTable* layers, CPictureTable table) {
    for (const CScreenPicture& p : table) LoadPicture(layers, p);
}

void ShowPictures(CLayerTable* layers, CPictureTable table) {
    for (const CScreenPicture& p : table) ShowPicture(layers, p);
}

void PutPictures(CLayerTable* layers, CPictureTable table) {
    for (const CScreenPicture& p : table) PutPicture(layers, p);
}

void PutMissingPictures(CLayerTable* layers, CPictureTable table) {
    // HasPicture only asks whether the layer has a surface, not which file it holds, so a layer
    // already holding some other picture is left as it is.
    for (const CScreenPicture& p : table)
        if (layers && !HasPicture(layers, p)) PutPicture(layers, p);
}

void HidePictures(CLayerTable* layers, CPictureTable table) {
    for (const CScreenPicture& p : table) HidePicture(layers, p);
}

void ReleasePictures(CLayerTable* layers, CPictureTable table) {
    for (const CScreenPicture& p : table) ReleasePicture(layers, p);
}
