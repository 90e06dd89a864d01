/*
 * Builds a game folder under a given root: bitmaps for the logo, warning, title and main menu,
 * short tone sounds, and a story script that only waits. Each picture comes from a per-pixel
 * function passed to WritePicture. Item pictures differ by colour and by a count of dark squares,
 * and ItemColour lets tests predict the colour of any frame.
 */
#include "MenuFixture.h"

#include <string>

#include "sound/OggTestFiles.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace menufixture {

namespace {

// A flat picture with a lighter two-pixel border.
void WritePanel(const fs::path& path, int w, int h, uint32_t fill, uint32_t border, int alpha = -1) {
    // The border is two pixels wide on every side. alpha stays -1 unless given, as for the
    // translucent decoration.
    WritePicture(
        path.string(), w, h,
        [&](int x, int y) { return (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) ? border : fill; }, alpha);
}

void WriteSound(const fs::path& path, int frames) {
    // Mono at 22050 Hz, so 2205 frames last 0.1 s and 4410 frames 0.2 s.
    WriteFileBytes(path, EncodeOgg(1, 22050, MakeTone(1, 22050, frames)));
}

}  // namespace

// The moduli spread the base colours so neighbouring items differ, and each frame lifts all
// channels by 50. For example, n = 1 at frame 1 gives 93 + 50, 157 + 50, 151 + 50 = (143, 207,
// 201).
uint32_t ItemColour(int n, int frame) {
    const int r = 40 + (n * 53) % 120, g = 60 + (n * 97) % 110, b = 120 + (n * 31) % 100;
    const int lift = frame * 50;
    return Rgb(r + lift, g + lift, b + lift);
}

void WriteGameFolder(const fs::path& root, bool sounds) {
    const fs::path ui = root / "interface";
    // Logo and warning.
    WritePanel(ui / "makerlogo/makerlogo.bmp", 448, 188, Rgb(230, 230, 230), Rgb(40, 90, 200));
    WritePicture((ui / "warning/warning.bmp").string(), 800, 600, [](int x, int y) {
        return (y > 250 && y < 350 && x > 100 && x < 700) ? Rgb(200, 40, 40) : Rgb(20, 20, 20);
    });
    // Title.
    WritePicture((ui / "title/bg.bmp").string(), 800, 600,
                 [](int x, int y) { return Rgb(20 + y / 8, 30 + x / 20, 90 + y / 6); });
    WritePanel(ui / "title/title.bmp", 520, 200, Rgb(250, 220, 120), Rgb(160, 90, 20));
    WritePanel(ui / "title/start.bmp", 300, 48, Rgb(255, 255, 255), Rgb(90, 90, 90));
    WritePanel(ui / "title/2003pelmet.bmp", 300, 30, Rgb(180, 180, 180), Rgb(60, 60, 60));
    // Main menu.
    WritePanel(ui / "mainmenu/page_title.bmp", 360, 60, Rgb(240, 240, 200), Rgb(120, 100, 40));
    // The decoration lies over the left column: translucent.
    WritePanel(ui / "mainmenu/tutorial01.bmp", 260, 260, Rgb(60, 70, 110), Rgb(150, 160, 210), 60);
    WritePanel(ui / "mainmenu/tutorial02.bmp", kMarkerSize, kMarkerSize, Rgb(255, 200, 0),
               Rgb(255, 255, 255));
    WritePicture((ui / "mainmenu/tutorial04.bmp").string(), kFrameWidth, kFrameHeight, [](int x, int y) {
        // Ten rows, each with a rule at its foot.
        return (y % 40 == 39 || x < 2 || x >= kFrameWidth - 2) ? Rgb(200, 200, 240) : Rgb(30, 30, 60);
    });
    for (int n = 1; n <= 16; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "mainmenu/menu%02d.bmp", n);
        WritePicture((ui / name).string(), kItemWidth, kItemHeight, [n](int x, int y) {
            // Each 120-row picture holds three 40-row frames. frame = y / 40, and each frame gets
            // its own white two-pixel border.
            const int frame = y / 40, row = y % 40;
            if (x < 2 || row < 2 || x >= kItemWidth - 2 || row >= 38) return Rgb(250, 250, 250);
            // n small squares tell the items apart.
            if (row >= 14 && row < 26 && x >= 12 && x < 12 + 16 * n && (x - 12) % 16 < 10)
                return Rgb(20, 20, 20);
            return ItemColour(n, frame);
        });
    }
    // Sounds: the silent sound of channel 99 and the menu sounds.
    if (sounds) {
        // The silent sound is half as long as the four menu sounds.
        WriteSound(root / "effect/mute.ogg", 2205);
        for (const char* s : {"voi00", "se00", "se01", "se02"})
            WriteSound(root / "snd/sys" / (std::string(s) + ".ogg"), 4410);
    }
    // The story's first script only waits.
    WriteFileBytes(root / "scr/begin.txt", "#wait 600000\r\n");
}

}  // namespace menufixture
