#pragma once
// A small game folder for the menu screens: every picture the logo, title and main menu name (plain
// 24-bit bitmaps; items of 200 x 120 in three frames of 40 rows), short Ogg Vorbis sounds and a story
// script that waits.
#include <cstdint>
#include <filesystem>

namespace menufixture {

constexpr int kItemWidth = 200;
constexpr int kItemHeight = 120;
constexpr int kMarkerSize = 24;
constexpr int kFrameWidth = 260;
constexpr int kFrameHeight = 400;

// The colour (0x00BBGGRR) of frame f of main-menu item picture n ("menuNN.bmp").
uint32_t ItemColour(int n, int frame);

// Writes the folder; sounds only when `sounds` (without them the channels stay empty).
void WriteGameFolder(const std::filesystem::path& root, bool sounds = true);

}  // namespace menufixture
