// The story window as the player sees it: a name, three lines with ruby and a link over the translucent
// backing, compared with golden pictures at 32 and 16 bits. Fonts and exact pixels are the point here,
// so a changed font package or blend shows up as a difference.
//
// TOVEL_UPDATE_GOLDEN=1 writes the pictures anew instead of comparing (see docs/text.md);
// TOVEL_SHOT_DIR=<folder> also writes the whole screen of each run there, to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "AppFixture.h"
#include "base/Encoding.h"
#include "media/Surface.h"
#include "platform/Png.h"
#include "support/TestPictures.h"
#include "text/MessageBack.h"
#include "text/MessageWindow.h"
#include "text/TextLayout.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTop = 456;  // the window area: the backing's box
constexpr int kHeight = 600 - kTop;

// An evening sky over a dark hill line: something for the translucent backing to lie on.
uint32_t Background(int x, int y) {
    if (y > 380 + (x % 200 < 100 ? x % 100 : 100 - x % 100) / 4) return 0x303018;  // hills, 0x00BBGGRR
    const int t = y * 255 / 600;
    const int r = 90 + t * 150 / 255, g = 60 + t * 60 / 255, b = 150 - t * 90 / 255;
    return static_cast<uint32_t>(b << 16 | g << 8 | r);
}

// Paints the background straight into the pixels (Fill takes raw values at 15 and 16 bits).
void PaintBackground(CSurface& s) {
    for (int y = 0; y < s.Height(); ++y) {
        uint8_t* row = s.Row(y);
        for (int x = 0; x < s.Width(); ++x) {
            const uint32_t c = Background(x, y);
            const uint32_t r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
            if (s.Depth() == 16) {
                const uint16_t v = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
                std::memcpy(row + x * 2, &v, 2);
            } else if (s.Depth() == 15) {
                const uint16_t v = static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
                std::memcpy(row + x * 2, &v, 2);
            } else {
                uint8_t* p = row + x * s.BytesPerPixel();
                p[0] = static_cast<uint8_t>(b);
                p[1] = static_cast<uint8_t>(g);
                p[2] = static_cast<uint8_t>(r);
            }
        }
    }
}

// The click-wait mark: six frames of 16 x 16, a white down-pointing triangle that bobs.
void WriteFinishedMark() {
    WritePicture(
        "interface/conversation/mark.bmp", 96, 16,
        [](int x, int y) {
            const int frame = x / 16, cx = x % 16, dy = y - (frame < 3 ? frame : 6 - frame);
            const bool in = dy >= 2 && dy < 10 && cx >= 2 + (dy - 2) && cx <= 13 - (dy - 2);
            return in ? 0xFFFFFFu : 0x00FF00u;
        },
        -1);
    // Opaque triangle, transparent elsewhere.
    std::string alp(96 * 16, '\0');
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 96; ++x) {
            const int frame = x / 16, cx = x % 16, dy = y - (frame < 3 ? frame : 6 - frame);
            if (dy >= 2 && dy < 10 && cx >= 2 + (dy - 2) && cx <= 13 - (dy - 2)) alp[y * 96 + x] = '\xFF';
        }
    WriteFileBytes("interface/conversation/mark.alp", alp);
}

}  // namespace

class StoryWindowGoldenTest : public CAppWiringTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoryWindowGoldenTest, NameThreeLinesRubyAndLink) {
    const int depth = GetParam();
    platform.SetDesktopDepth(depth);
    WriteFinishedMark();
    ConfigRecord r = Config::Defaults();
    r.textSpeed = 0;
    SaveConfig(r);
    Start();
    ASSERT_TRUE(Frames(1));
    // The picture behind the text, in the back buffer and in the composition the strips come from.
    for (CSurface* s : {app->MainWindow()->GetBackBuffer(), app->ComposeSurface()}) PaintBackground(*s);
    app->ShowMessage(Utf8ToSjis("夏美"),
                     Utf8ToSjis("「ねえ、明日の放課後、時計台<r3>とけいだい</r>の前で待っていてくれる？/n"
                                "大事な話があるの。<jump0012>約束</end>だからね。/n"
                                "……遅れたら、許さないんだから」"));
    ASSERT_TRUE(Frames(30));  // the backing is open, the page complete
    ASSERT_EQ(app->WindowEffect()->GetState(), CMessageBack::kOpen);
    ASSERT_EQ(app->textState, 3);
    ASSERT_EQ(app->MessageWindow()->GetLineCount(), 3);
    ASSERT_EQ(app->MessageWindow()->GetLayout().GetRubyCount(), 1);
    ASSERT_EQ(app->MessageWindow()->GetLayout().GetLinkCount(), 1);

    const std::vector<uint32_t> screen = Grab();
    const std::vector<uint32_t> window(screen.begin() + kTop * 800, screen.end());
    const std::string name = "story_window_" + std::to_string(depth) + ".png";
    const fs::path golden = fs::path(TOVEL_SOURCE_DIR) / "tests" / "data" / "golden" / name;
    if (const char* dir = std::getenv("TOVEL_SHOT_DIR")) {
        ASSERT_TRUE(WritePngRgb32((fs::path(dir) / ("screen_" + name)).string(), screen.data(), 800, 600));
    }
    const char* update = std::getenv("TOVEL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(WritePngRgb32(golden.string(), window.data(), 800, kHeight));
        GTEST_SKIP() << "wrote " << golden;
    }
    std::vector<uint32_t> expected;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngRgb32(golden.string(), expected, w, h))
        << golden << " is missing: run with TOVEL_UPDATE_GOLDEN=1 to make it";
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, kHeight);
    int differ = 0, first = -1;
    for (size_t i = 0; i < window.size(); ++i)
        if (window[i] != expected[i]) {
            if (first < 0) first = static_cast<int>(i);
            ++differ;
        }
    EXPECT_EQ(differ, 0) << "first at x " << first % 800 << ", y " << kTop + first / 800;
}

INSTANTIATE_TEST_SUITE_P(Depths, StoryWindowGoldenTest, ::testing::Values(32, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bits";
                         });
