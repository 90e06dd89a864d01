#pragma once
// Picture buttons of the extras screens: a picture holding three equal frames one above the other (0
// normal, 1 under the pointer, 2 chosen), copied with the colour key, and the little geometry the screens
// need to hit-test them. Everything does nothing without a layer table or a picture.
#include <string>
#include <string_view>

class CLayerTable;

// Loads the button into layer `n` at (x, y) in `frame` and shows it at once.
void PutFrameButton(CLayerTable* layers, int n, const char* file, int x, int y, int frame = 0);
// Shows frame `frame` (0-2) of the button in layer `n`.
void SetButtonFrame(CLayerTable* layers, int n, int frame);
// True when layer `n` holds a picture whose place covers (x, y).
bool LayerHit(const CLayerTable* layers, int n, int x, int y);
// Loads a plain or alpha picture into layer `n` at (x, y) and shows it at once.
void PutPlainPicture(CLayerTable* layers, int n, const char* file, int x, int y, bool alpha);

// The longest prefix of `sjis` of at most `maxBytes` bytes that does not split a double-byte character.
std::string_view CutSjis(std::string_view sjis, size_t maxBytes);
