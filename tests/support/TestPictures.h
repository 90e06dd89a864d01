#pragma once
// Pictures for tests that need game data files: 24-bit bitmaps and their alp alpha files.
#include <cstdint>
#include <functional>
#include <string>

// The colour (0x00BBGGRR) of the pixel at x, y (top row 0).
using PixelColour = std::function<uint32_t(int x, int y)>;

// A colour as the game's files give it: 0x00BBGGRR.
inline uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}

// The bytes of a bottom-up 24-bit bitmap file.
std::string MakeBmp24(int width, int height, const PixelColour& colour);
// Writes the bitmap at `path` (creating its folder) and, when `alpha` is 0-255, an alp file beside it
// with that alpha everywhere.
void WritePicture(const std::string& path, int width, int height, const PixelColour& colour, int alpha = -1);
// A w x h panel of `fill` with a two-pixel white border (an alp file beside it when `alpha` is 0-255).
void WritePanel(const std::string& path, int w, int h, uint32_t fill, int alpha = -1);
// A button of three frames, each `h` rows and a shade of its own.
void WriteFramedButton(const std::string& path, int w, int h, int alpha = -1);
// The click-wait mark of the message window ("interface/conversation/mark.bmp" and its alp file): six
// frames of kMarkFrameWidth x 8, each of one colour (0x00BBGGRR), opaque.
constexpr int kMarkFrameWidth = 10;
extern const uint32_t kMarkColours[6];
void WriteMarkPicture();
