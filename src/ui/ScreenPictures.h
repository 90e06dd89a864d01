#pragma once
// A screen's fixed pictures as a table: layer, file, place, how the picture is keyed and how it is shown.
// The screen's layer numbers are then read in one place, and the pictures of a screen are released
// together when it leaves. Every helper takes the layer table as a pointer and does nothing without one
// (the application has none when its display could not be made).
#include <span>

class CLayerTable;

// How a picture's pixels are kept out: by its alpha map, by the colour key, or not at all.
enum class EKey { None, Alpha, ColourKey };

struct CScreenPicture {
    int layer = 0;
    const char* file = "";
    int x = 0, y = 0;
    EKey key = EKey::None;
    // The effect and milliseconds it is shown (and, unless told otherwise, hidden) with; effect 0 shows
    // it at the next frame.
    int effect = 0;
    int ms = 0;
};

using CPictureTable = std::span<const CScreenPicture>;

// One picture: loaded and placed; shown with its effect; all of that; hidden; released.
void LoadPicture(CLayerTable* layers, const CScreenPicture& p);
void ShowPicture(CLayerTable* layers, const CScreenPicture& p);
void PutPicture(CLayerTable* layers, const CScreenPicture& p);
void HidePicture(CLayerTable* layers, const CScreenPicture& p);
void HidePicture(CLayerTable* layers, const CScreenPicture& p, int effect, int ms);
void ReleasePicture(CLayerTable* layers, const CScreenPicture& p);
// True when the picture's layer holds a picture.
bool HasPicture(const CLayerTable* layers, const CScreenPicture& p);

// The same over a table, in its order. LoadPictures then ShowPictures loads the whole group before the
// first fade starts; PutPictures does each picture whole in turn.
void LoadPictures(CLayerTable* layers, CPictureTable table);
void ShowPictures(CLayerTable* layers, CPictureTable table);
void PutPictures(CLayerTable* layers, CPictureTable table);
// Puts only the pictures whose layer is empty (pictures kept from an earlier screen or visit stay).
void PutMissingPictures(CLayerTable* layers, CPictureTable table);
void HidePictures(CLayerTable* layers, CPictureTable table);
void ReleasePictures(CLayerTable* layers, CPictureTable table);
