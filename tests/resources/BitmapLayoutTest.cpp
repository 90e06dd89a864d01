// Bitmaps whose information header is larger than 40 bytes (V4, V5) or whose pixel rows do not start
// right after the headers: the rows are found where the file says when that is possible, and a file
// whose rows cannot be found is refused with the damaged picture's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/BitmapImage.h"
#include "resources/File.h"
#include "support/TestPlatform.h"

namespace {

void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}

uint8_t Sample(int x, int y, int channel) {
    return static_cast<uint8_t>(x * 53 + y * 11 + channel * 5 + 3);
}

struct CLayout {
    uint32_t infoSize = 40;
    uint32_t offBits = 54;
    size_t gap = 0;       // bytes between the headers and the rows
    size_t trailing = 0;  // bytes after the rows
    int width = 5;
    int height = 3;
};

// The file: headers (the V4/V5 part filled as the tools write it), `gap` bytes of 0xEE, the rows
// (padding bytes 0x77), then `trailing` bytes of 0x99.
std::string Bitmap(const CLayout& l) {
    std::string s = "BM";
    const size_t rowSize = (static_cast<size_t>(l.width) * 3 + 3) & ~size_t{3};
    Put32(s, static_cast<uint32_t>(14 + l.infoSize + l.gap + rowSize * l.height + l.trailing));
    Put32(s, 0);
    Put32(s, l.offBits);
    Put32(s, l.infoSize);
    Put32(s, static_cast<uint32_t>(l.width));
    Put32(s, static_cast<uint32_t>(l.height));
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);
    Put32(s, static_cast<uint32_t>(rowSize * l.height));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    // Colour masks, colour space "sRGB", end points, gamma, intent, profile: anything but pixels.
    std::string extra;
    for (uint32_t v : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u, 0x73524742u}) Put32(extra, v);
    while (extra.size() < l.infoSize - 40) extra += static_cast<char>(0x40 + extra.size() % 7);
    s += extra.substr(0, l.infoSize - 40);
    s.append(l.gap, '\xEE');
    for (int y = 0; y < l.height; ++y) {
        for (int x = 0; x < l.width; ++x)
            for (int c = 0; c < 3; ++c) s += static_cast<char>(Sample(x, y, c));
        s.append(rowSize - static_cast<size_t>(l.width) * 3, '\x77');
    }
    s.append(l.trailing, '\x99');
    return s;
}

const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

class BitmapLayoutTest : public CPlatformTest {
  protected:
    BitmapLayoutTest() {
        TempDir();
        SetSecondDataRoot("");
    }
};

struct CReadable {
    const char* what;
    CLayout layout;
};

const CReadable kReadable[] = {
    {"the game's own layout", {40, 54, 0, 0}},
    {"the game's own layout with bytes after the rows", {40, 54, 0, 37}},
    {"a 40-byte header and a gap before the rows", {40, 58, 4, 0}},
    {"a 40-byte header, the rows at the offset, more bytes after them", {40, 70, 16, 9}},
    {"V4 header", {108, 122, 0, 0}},
    {"V5 header", {124, 138, 0, 0}},
    {"V5 header and a gap", {124, 150, 12, 3}},
    {"V3 header", {56, 70, 0, 0}},
    // The game's reader never looked at the offset: files whose offset is wrong load as they always did.
    {"a 40-byte header and an offset past the end", {40, 1234, 0, 0}},
    {"a 40-byte header and an offset of 0", {40, 0, 0, 0}},
    {"a 40-byte header and an offset inside the headers", {40, 30, 0, 0}},
};

TEST_F(BitmapLayoutTest, RowsAreReadWhereTheFilePutsThem) {
    for (const CReadable& c : kReadable) {
        const std::string file = Bitmap(c.layout);
        CDecodedPicture picture;
        ASSERT_EQ(DecodeBmp(Bytes(file), file.size(), picture), EPictureError::None) << c.what;
        EXPECT_EQ(picture.infoHeader.size, c.layout.infoSize) << c.what;
        EXPECT_EQ(picture.fileHeader.offBits, c.layout.offBits) << c.what;

        WriteFileBytes("pic.bmp", file);
        CBmpImage image;
        ASSERT_TRUE(image.Load("pic.bmp")) << c.what;
        ASSERT_EQ(image.Width(), c.layout.width) << c.what;
        ASSERT_EQ(image.Height(), c.layout.height) << c.what;
        for (int y = 0; y < c.layout.height; ++y) {
            const uint8_t* row = image.Row24(c.layout.height - 1 - y);  // file row y
            ASSERT_NE(row, nullptr);
            for (int x = 0; x < c.layout.width; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(row[x * 3 + ch], Sample(x, y, ch)) << c.what << " x " << x << " y " << y;
        }
        // The padding of the rows is the file's, as before.
        EXPECT_EQ(image.GetPixels()[15], 0x77) << c.what;
        // The loader, which reads the file in pieces, and the decoder of the whole file agree.
        ASSERT_EQ(image.RowSize() * image.Height(), picture.pixels.size()) << c.what;
        EXPECT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.end(), image.GetPixels())) << c.what;
    }
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

struct CUnreadable {
    const char* what;
    std::string file;
};

std::vector<CUnreadable> Unreadable() {
    std::string cutV4 = Bitmap({108, 122, 0, 0});
    cutV4.pop_back();
    std::string core = Bitmap({40, 54, 0, 0});
    core[14] = 12;  // an OS/2 header, whose fields are laid out otherwise
    std::string huge = Bitmap({40, 54, 0, 0});
    huge[14] = static_cast<char>(0xC8);  // 200 bytes
    return {
        {"V5 header with the offset inside it", Bitmap({124, 54, 0, 0})},
        {"V5 header with the offset past the end", Bitmap({124, 4000, 0, 0})},
        {"V5 header with the offset too far for the rows", Bitmap({124, 139, 0, 0})},
        {"V4 header, one byte short", cutV4},
        {"a 12-byte header", core},
        {"a 200-byte header", huge},
        {"a 40-byte header, the offset and the header both too far for the rows",
         Bitmap({40, 54, 0, 0}).substr(0, 90)},
    };
}

TEST_F(BitmapLayoutTest, RowsThatCannotBeFoundAreRefusedWithTheDamagedPictureMessage) {
    size_t boxes = 0;
    for (const CUnreadable& c : Unreadable()) {
        CDecodedPicture picture;
        EXPECT_NE(DecodeBmp(Bytes(c.file), c.file.size(), picture), EPictureError::None) << c.what;
        EXPECT_TRUE(picture.pixels.empty()) << c.what;

        WriteFileBytes("bad.bmp", c.file);
        CBmpImage image;
        EXPECT_FALSE(image.Load("bad.bmp")) << c.what;
        EXPECT_EQ(image.Width(), 0) << c.what;
        EXPECT_EQ(image.GetPixels(), nullptr) << c.what;
        ASSERT_EQ(platform.MessageBoxes().size(), ++boxes) << c.what;
        EXPECT_EQ(platform.MessageBoxes().back().caption, "エラー") << c.what;
        EXPECT_EQ(platform.MessageBoxes().back().text.rfind("画像ファイル（ bad.bmp ）を読み込めません。", 0),
                  0u)
            << c.what << ": " << platform.MessageBoxes().back().text;
    }
}

}  // namespace
