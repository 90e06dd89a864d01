/*
 * Builds game data for the application wiring tests and reads back what the application drew. The
 * constructor writes a silent effect sound into every test's data. The Write helpers put the bar
 * and picture-button bitmaps in place before Start() is called. Grab converts the main window's
 * back buffer to 0x00RRGGBB so that BrightPixels and Pixel can check areas of the 800 x 600 frame.
 * SoundEvents filters the headless platform's event log down to its sound lines.
 */
#include "AppFixture.h"

#include <algorithm>

#include "../sound/OggTestFiles.h"
#include "media/Surface.h"
#include "platform/PixelConvert.h"
#include "support/TestPictures.h"

CAppWiringTest::CAppWiringTest() {
    // A tenth of a second of mono silence at 22050 Hz (2205 zero samples), written before any
    // Start().
    WriteFileBytes("effect/mute.ogg", EncodeOgg(1, 22050, std::vector<int16_t>(2205, 0)));
}

void CAppWiringTest::SaveConfig(const ConfigRecord& record) {
    Config config;
    config.Record() = record;
    ASSERT_TRUE(config.Save());
}

uint32_t CAppWiringTest::BarColour(int button, int frame) {
    // Distinct and far from the pure green key.
    return static_cast<uint32_t>(0x200000 * (button + 1) + 0x40 * (frame + 1));
}

void CAppWiringTest::WriteBarPictures() {
    // Each picture is 80 rows and row y / 20 picks the frame: rows 0-19 are frame 0 and rows 60-79
    // are frame 3.
    for (int i = 0; i < 6; ++i) {
        const std::string path = "interface/conversation/button0" + std::to_string(i + 1) + ".bmp";
        WritePicture(
            path, 64, 80, [i](int, int y) { return BarColour(i, y / 20); }, 255);
    }
    // Uses button index 6, so its colours differ from the six bar buttons. Its width of 50 lets
    // tests tell which picture was loaded.
    WritePicture(
        "interface/recollection/button06.bmp", 50, 80, [](int, int y) { return BarColour(6, y / 20); }, 255);
}

uint32_t CAppWiringTest::PictureColour(int frame) {
    static const uint32_t kColours[3] = {0x0000C0, 0xC00000, 0x00C0C0};
    // No range check, so frame must be 0, 1 or 2.
    return kColours[frame];
}

void CAppWiringTest::WritePictureButtons() {
    auto colour = [](int h) {
        // Column 0 is pure green, the keyed colour. Every other pixel takes frame y / (h / 3),
        // capped at 2, so rows left over after three full thirds still get frame 2's colour. For h
        // 45 the thirds are 15 rows, and y 44 gives 2.
        return [h](int x, int y) { return x == 0 ? 0x00FF00u : PictureColour(std::min(y / (h / 3), 2)); };
    };
    WritePicture("interface/conversation/b_zoom.bmp", 30, 45, colour(45));
    // 62 rows: the thirds are 20 rows, the last two rows belong to no frame.
    WritePicture("interface/conversation/b_suke.bmp", 40, 62, colour(62));
}

std::vector<uint32_t> CAppWiringTest::Grab() {
    // Zero-filled and returned as it is when there is no back buffer or it has no pixels, so
    // callers can index it without checking.
    std::vector<uint32_t> pixels(800 * 600, 0);
    CSurface* back = app->MainWindow()->GetBackBuffer();
    if (!back || !back->HasPixels()) return pixels;
    // Converts from the buffer's own depth, so the same pixel checks work at 16, 24 or 32 bits.
    ConvertToRgb32(back->Row(0), back->Pitch(), back->Depth(), 0, 0, 800, 600, pixels.data(), 800, 600);
    return pixels;
}

int CAppWiringTest::BrightPixels(int left, int top, int right, int bottom) {
    const std::vector<uint32_t> pixels = Grab();
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            // No bounds check: the rectangle must lie within 800 x 600.
            const uint32_t p = pixels[static_cast<size_t>(y) * 800 + x];
            // A pixel counts only when all three channels exceed 160.
            if ((p >> 16 & 0xFF) > 160 && (p >> 8 & 0xFF) > 160 && (p & 0xFF) > 160) ++n;
        }
    return n;
}

std::vector<std::string> CAppWiringTest::SoundEvents() const {
    std::vector<std::string> out;
    for (const std::string& line : platform.Events())
        if (line.find("\"ev\":\"sound\"") != std::string::npos) out.push_back(line);
    return out;
}
