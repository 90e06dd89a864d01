/*
 * Builds uncompressed 24-bit bitmap bytes in memory from a colour function called for each pixel,
 * and writes them, with an alp file of one alpha byte per pixel when asked. The panel, button and
 * mark helpers differ only in the colour function they pass to WritePicture.
 */
#include "support/TestPictures.h"

#include <filesystem>

#include "support/TestPlatform.h"

std::string MakeBmp24(int width, int height, const PixelColour& colour) {
    // Each row is padded to a multiple of four bytes: width 10 gives 30 bytes, (30 + 3) & ~3 = 32.
    const int rowBytes = (width * 3 + 3) & ~3;
    // 54 bytes of headers: 14 of the file header and 40 of the info header.
    std::string bmp(54 + static_cast<size_t>(rowBytes) * height, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // Little-endian header fields: file size, pixel offset 54, info size 40, width and a positive
    // height (bottom-up rows), one plane, 24 bits; compression at 30 stays zero.
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, static_cast<uint32_t>(rowBytes * height));
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const size_t row = 54 + static_cast<size_t>(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            const size_t p = row + static_cast<size_t>(x) * 3;
            // The colour is 0x00BBGGRR, so blue sits in bits 16-23 and is stored first, as a
            // bitmap orders B, G, R.
            bmp[p] = static_cast<char>(c >> 16);     // blue
            bmp[p + 1] = static_cast<char>(c >> 8);  // green
            bmp[p + 2] = static_cast<char>(c);       // red
        }
    }
    return bmp;
}

void WritePicture(const std::string& path, int width, int height, const PixelColour& colour, int alpha) {
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    WriteFileBytes(file, MakeBmp24(width, height, colour));
    // An alpha outside 0-255 means no alp file.
    if (alpha < 0 || alpha > 255) return;
    std::filesystem::path alp = file;
    alp.replace_extension(".alp");
    // One byte per pixel with no row padding; a.bmp gets a.alp beside it.
    WriteFileBytes(alp, std::string(static_cast<size_t>(width) * height, static_cast<char>(alpha)));
}

const uint32_t kMarkColours[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};

void WriteMarkPicture() {
    // 60 x 8 pixels: frame f covers x from 10f to 10f + 9 in kMarkColours[f], fully opaque.
    WritePicture(
        "interface/conversation/mark.bmp", 6 * kMarkFrameWidth, 8,
        [](int x, int) { return kMarkColours[x / kMarkFrameWidth]; }, 255);
}

void WritePanel(const std::string& path, int w, int h, uint32_t fill, int alpha) {
    WritePicture(
        path, w, h,
        [&](int x, int y) {
            return (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) ? Rgb(250, 250, 250) : fill;
        },
        alpha);
}

void WriteFramedButton(const std::string& path, int w, int h, int alpha) {
    // Three frames stacked vertically; row y lies in frame y / h, whose red is 60, 120 or 180.
    WritePicture(
        path, w, 3 * h, [h](int, int y) { return Rgb(60 + 60 * (y / h), 80, 120); }, alpha);
}
