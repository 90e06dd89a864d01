// Picture files are read as far as their headers ask, whatever their size; pictures larger than a
// surface can be are refused like any unreadable picture, and the game goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "media/AlphaSurface.h"
#include "media/Display.h"
#include "resources/BitmapImage.h"
#include "resources/File.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"

namespace {

void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}

std::string Headers(int32_t width, int32_t height, uint16_t bitCount) {
    std::string s = "BM";
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(width));
    Put32(s, static_cast<uint32_t>(height));
    Put16(s, 1);
    Put16(s, bitCount);
    for (int i = 0; i < 6; ++i) Put32(s, 0);
    return s;
}

// A bfh file of width x height words, each word made of its position.
std::string Bfh(int width, int height) {
    std::string s = Headers(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Put16(s, static_cast<uint16_t>((x * 7 + y * 13) & 0x7FFF));
    return s;
}

uint32_t Colour(int x, int y) {
    return static_cast<uint32_t>((x * 5) & 0xFF) | static_cast<uint32_t>((y * 3) & 0xFF) << 8 | 0x400000u;
}

// Bytes this process has read from files so far (the kernel's count of read() and pread() bytes).
int64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = -1;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// Makes the file `size` bytes long without writing the rest (a sparse file: no disk, no time).
void Extend(const std::string& path, int64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
}

constexpr int64_t kTwoGigabytes = int64_t{2} << 30;
// Far less than the file, somewhat more than the 800 x 600 rows it holds.
constexpr int64_t kReadBound = 4 << 20;

class PictureSizeTest : public CPlatformTest {
  protected:
    PictureSizeTest() {
        TempDir();
        SetSecondDataRoot("");
    }
};

TEST_F(PictureSizeTest, BmpPaddedToTwoGigabytesReadsOnlyItsRows) {
    WriteFileBytes("big.bmp", MakeBmp24(800, 600, Colour));
    Extend("big.bmp", kTwoGigabytes);
    ASSERT_GE(BytesReadSoFar(), 0) << "/proc/self/io is needed";
    const int64_t before = BytesReadSoFar();
    CBmpImage image;
    ASSERT_TRUE(image.Load("big.bmp"));
    EXPECT_LT(BytesReadSoFar() - before, kReadBound);
    ASSERT_EQ(image.Width(), 800);
    ASSERT_EQ(image.Height(), 600);
    for (int y : {0, 299, 599})
        for (int x : {0, 401, 799}) {
            const uint8_t* p = image.Row24(y) + x * 3;
            const uint32_t c = Colour(x, y);  // 0x00BBGGRR
            EXPECT_EQ(p[0], (c >> 16) & 0xFF);
            EXPECT_EQ(p[1], (c >> 8) & 0xFF);
            EXPECT_EQ(p[2], c & 0xFF);
        }
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

TEST_F(PictureSizeTest, BfhPaddedToTwoGigabytesReadsOnlyItsRows) {
    WriteFileBytes("big.bfh", Bfh(800, 600));
    Extend("big.bfh", kTwoGigabytes);
    const int64_t before = BytesReadSoFar();
    CBfhImage image;
    ASSERT_TRUE(image.Load("big.bfh"));
    EXPECT_LT(BytesReadSoFar() - before, kReadBound);
    ASSERT_EQ(image.Width(), 800);
    const uint8_t* bottom = image.Row24(599);  // file row 0
    const unsigned v = (5 * 7) & 0x7FFF;       // word of x 5, y 0
    EXPECT_EQ(bottom[15], ((v >> 10) & 0x1F) * 8);
    EXPECT_EQ(bottom[16], ((v >> 5) & 0x1F) * 8);
    EXPECT_EQ(bottom[17], (v & 0x1F) * 8);
}

TEST_F(PictureSizeTest, PicturesLargerThanASurfaceAreRefused) {
    struct Case {
        int width, height;
        bool fits;
    };
    const Case cases[] = {
        {65536, 1, false}, {1, 65536, false}, {16385, 1, false}, {1, 16385, false},
        {16384, 1, true},  {1, 16384, true},  {2, 2, true},
    };
    size_t boxes = 0;
    for (const Case& c : cases) {
        const std::string bmp = MakeBmp24(c.width, c.height, [](int, int) { return 0x123456u; });
        const std::string bfh = Bfh(c.width, c.height);
        CDecodedPicture picture;
        EXPECT_EQ(DecodeBmp(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), picture),
                  c.fits ? EPictureError::None : EPictureError::TooLarge)
            << c.width << " x " << c.height;
        EXPECT_EQ(DecodeBfh(reinterpret_cast<const uint8_t*>(bfh.data()), bfh.size(), picture),
                  c.fits ? EPictureError::None : EPictureError::TooLarge)
            << c.width << " x " << c.height;
        WriteFileBytes("p.bmp", bmp);
        WriteFileBytes("p.bfh", bfh);
        CBmpImage a;
        CBfhImage b;
        EXPECT_EQ(a.Load("p.bmp"), c.fits) << c.width << " x " << c.height;
        EXPECT_EQ(b.Load("p.bfh"), c.fits) << c.width << " x " << c.height;
        if (!c.fits) boxes += 2;
        ASSERT_EQ(platform.MessageBoxes().size(), boxes);
        if (!c.fits) {
            EXPECT_EQ(
                platform.MessageBoxes()[boxes - 2].text.rfind("画像ファイル（ p.bmp ）を読み込めません。", 0),
                0u);
            EXPECT_EQ(
                platform.MessageBoxes()[boxes - 1].text.rfind("画像ファイル（ p.bfh ）を読み込めません。", 0),
                0u);
            EXPECT_EQ(platform.MessageBoxes().back().caption, "エラー");
        }
    }
}

// Through the display, as a layer loads its picture: no surface, the picture's message, and the game
// goes on (the surface failure would end it with exit code 255).
TEST_F(PictureSizeTest, TooWidePictureGivesNoSurfaceAndTheGameGoesOn) {
    WriteFileBytes("wide.bmp", MakeBmp24(65536, 1, [](int x, int) { return static_cast<uint32_t>(x); }));
    WriteFileBytes("ok.bmp", MakeBmp24(4, 4, [](int, int) { return 0x00FF00u; }));
    platform.SetDesktopDepth(32);
    EXPECT_EXIT(
        {
            CDisplay display(true);
            CSurface* wide = display.CreateSurfaceFromImage("wide.bmp");
            CAlphaSurface* wideAlpha = display.CreateAlphaSurfaceFromImage("wide.bmp");
            CSurface* ok = display.CreateSurfaceFromImage("ok.bmp");
            const bool refused = wide == nullptr && wideAlpha == nullptr;
            const bool told = platform.MessageBoxes().size() == 2 &&
                              platform.MessageBoxes()[0].text.find("wide.bmp") != std::string::npos &&
                              platform.MessageBoxes()[0].caption == "エラー";
            const bool goesOn = ok != nullptr && ok->Width() == 4;
            display.ReleaseSurface(ok);
            std::exit(refused && told && goesOn ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
