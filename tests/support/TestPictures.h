#pragma once
// Pictures for tests that need game data files: 24-bit bitmaps and their alp alpha files.
#include <cstdint>
#include <functional>
#include <string>

// The colour (0x00BBGGRR) of the pixel at x, y (top row 0).
using PixelColour = std::function<uint32_t(int x, int y)>;

// The bytes of a bottom-up 24-bit bitmap file.
std::string MakeBmp24(int width, int height, const PixelColour& colour);
// Writes the bitmap at `path` (creating its folder) and, when `alpha` is 0-255, an alp file beside it
// with that alpha everywhere.
void WritePicture(const std::string& path, int width, int height, const PixelColour& colour, int alpha = -1);
// The click-wait mark of the message window ("interface/conversation/mark.bmp" and its alp file): six
// frames of kMarkFrameWidth x 8, each of one colour (0x00BBGGRR), opaque.
constexpr int kMarkFrameWidth = 10;
extern const uint32_t kMarkColours[6];
void WriteMarkPicture();
