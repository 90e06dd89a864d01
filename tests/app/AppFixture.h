#pragma once
// The application with its sound and text on the headless platform: game data written into the
// temporary folder (the silent sound, the bar and the picture buttons), settings chosen before the
// start, and the back buffer read back as 0x00RRGGBB pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/Config.h"
#include "support/AppHarness.h"

class CAppWiringTest : public CAppTest {
  protected:
    CAppWiringTest();
    // Writes the settings file that the next Start() reads.
    void SaveConfig(const ConfigRecord& record);
    // Six bar buttons of 64 x 80 (four frames of 20 rows, frame f filled with BarColour(i, f)) and the
    // scene replay's sixth button of 50 x 80.
    static void WriteBarPictures();
    static uint32_t BarColour(int button, int frame);
    // b_zoom 30 x 45 and b_suke 40 x 62: three frames, frame f filled with PictureColour(f), except a
    // pure green (keyed) column at x 0.
    static void WritePictureButtons();
    static uint32_t PictureColour(int frame);
    // The back buffer as 0x00RRGGBB (any depth).
    std::vector<uint32_t> Grab();
    // Pixels of the back buffer in the rectangle whose red, green and blue are all above 160.
    int BrightPixels(int left, int top, int right, int bottom);
    uint32_t Pixel(int x, int y) { return Grab()[static_cast<size_t>(y) * 800 + x]; }
    // The sound events logged so far, as their JSON lines.
    std::vector<std::string> SoundEvents() const;
};

// 0x00BBGGRR to 0x00RRGGBB.
constexpr uint32_t Rgb(uint32_t colorref) {
    return (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
}
