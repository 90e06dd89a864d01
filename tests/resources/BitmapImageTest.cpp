/*
 * Tests the BMP and BFH readers by building files in memory, writing them to the test directory
 * and reading them back through CBmpImage/CBfhImage or straight through DecodeBmp/DecodeBfh.
 * Checks cover row order, padding, pixel expansion, lookup in archives and under the second data
 * root, error codes, and the message boxes the test platform records. RefusedCases feeds both the
 * decoder test and the loader test, so each damaged file is judged by both paths. The fixture
 * clears the second data root on construction and destruction, so a root set by one test cannot
 * reach the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveBuilder.h"
#include "resources/BitmapImage.h"
#include "resources/File.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

// Little-endian: 0x1234 is appended as 0x34, then 0x12.
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}

// The 14-byte file header followed by the 40-byte information header, 54 bytes in all; the
// assertion in the odd-width BFH test ties this length to kBitmapHeadersSize. The five trailing
// zeros fill the remaining information fields, and a negative width or height is stored as its
// two's-complement bits (-4 becomes 0xFFFFFFFC).
std::string Headers(int32_t width, int32_t height, uint16_t bitCount = 24, uint32_t compression = 0) {
    std::string s = "BM";
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, 1234);  // the pixel offset, which the readers do not use
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(width));
    Put32(s, static_cast<uint32_t>(height));
    Put16(s, 1);
    Put16(s, bitCount);
    Put32(s, compression);
    for (int i = 0; i < 5; ++i) Put32(s, 0);
    return s;
}

// Pixel (x, y) of the file's row order (row 0 = first in the file = bottom of the picture).
uint8_t Sample(int x, int y, int channel) {
    // Wraps modulo 256; for example x=1, y=2, channel 1 gives 40+14+3+1 = 58.
    return static_cast<uint8_t>(x * 40 + y * 7 + channel * 3 + 1);
}

// Rows are padded to a multiple of four bytes with 0x77, so the padding can be told apart from
// pixel data: width 1 has 3 bytes of data and 1 of padding, width 4 has none, width 5 has one.
std::string Bmp(int width, int height) {
    std::string s = Headers(width, height);
    const int rowSize = (width * 3 + 3) & ~3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) s += static_cast<char>(Sample(x, y, c));
        s.append(static_cast<size_t>(rowSize - width * 3), '\x77');
    }
    return s;
}

uint16_t Word(int x, int y) {
    return static_cast<uint16_t>(x * 1021 + y * 3331 + 0x1234);
}

// Words are packed with no row padding, and the header still says 24 bits per pixel; the BFH
// decoder does not act on that field.
std::string Bfh(int width, int height) {
    std::string s = Headers(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Put16(s, Word(x, y));
    return s;
}

const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

class BitmapImageTest : public CPlatformTest {
  protected:
    // SetSecondDataRoot is cleared here and in the destructor, because
    // BmpIsFoundInArchivesAndUnderTheSecondRoot and BfhIsNotSoughtUnderTheSecondRoot set it.
    BitmapImageTest() {
        TempDir();
        SetSecondDataRoot("");
    }
    ~BitmapImageTest() override { SetSecondDataRoot(""); }
};

TEST_F(BitmapImageTest, BmpRowsArePaddedAndServedTopFirst) {
    // Widths 1 to 5 cover every padding amount: 1, 2, 3, 0 and 1 bytes.
    for (int width : {1, 2, 3, 4, 5}) {
        const int height = 3;
        WriteFileBytes("pic.bmp", Bmp(width, height));
        CBmpImage image;
        ASSERT_TRUE(image.Load("pic.bmp")) << width;
        EXPECT_EQ(image.Width(), width);
        EXPECT_EQ(image.Height(), height);
        EXPECT_EQ(image.Path(), "pic.bmp");
        EXPECT_EQ(image.RowSize(), static_cast<size_t>((width * 3 + 3) & ~3));
        EXPECT_EQ(image.InfoHeader().bitCount, 24);
        EXPECT_EQ(image.FileHeader().offBits, 1234u);
        // Row24(y) serves the picture top first, so image row y holds file row height-1-y.
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = image.Row24(y);
            ASSERT_NE(row, nullptr);
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c) EXPECT_EQ(row[x * 3 + c], Sample(x, height - 1 - y, c));
        }
        // Rows outside 0..height-1 yield null instead of reading past the buffer.
        EXPECT_EQ(image.Row24(height), nullptr);
        EXPECT_EQ(image.Row24(-1), nullptr);
        const CRect rect = image.GetRect();
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.Width(), width);
        image.FreePixels();
        EXPECT_EQ(image.GetPixels(), nullptr);
    }
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

TEST_F(BitmapImageTest, BmpIsFoundInArchivesAndUnderTheSecondRoot) {
    // The archive cg.dat is reached as the directory cg, and ev/b.bmp exists only under the second
    // root.
    WriteFileBytes("cg.dat", BuildArchive({{"a.bmp", Bmp(2, 2)}}));
    fs::create_directories("medium/gamedata/ev");
    WriteFileBytes("medium/gamedata/ev/b.bmp", Bmp(3, 1));
    SetSecondDataRoot((TempDir() / "medium/gamedata").string());
    CBmpImage a, b;
    ASSERT_TRUE(a.Load("cg/a.bmp"));
    EXPECT_EQ(a.Width(), 2);
    ASSERT_TRUE(b.Load("ev/b.bmp"));
    EXPECT_EQ(b.Width(), 3);
    // With height 1 the top row is file row 0, so the first byte is Sample(0, 0, 0).
    EXPECT_EQ(b.Row24(0)[0], Sample(0, 0, 0));
}

// A missing BMP is not fatal: Load returns false, one box names the path, and the image stays
// empty.
TEST_F(BitmapImageTest, MissingBmpShowsItsPathAndLeavesAnEmptyImage) {
    CBmpImage image;
    EXPECT_FALSE(image.Load("ev/none.bmp"));
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Row24(0), nullptr);
    ASSERT_EQ(platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform.MessageBoxes()[0].text, "ev/none.bmp");
    EXPECT_EQ(platform.MessageBoxes()[0].caption, "下記のファイルが存在しません");
}

TEST_F(BitmapImageTest, BfhOfOddWidthExpandsUnpaddedWordsIntoPaddedRows) {
    // Odd widths make width*2 bytes per file row non-multiples of four, so a reader that assumed
    // padded file rows would drift by two bytes per row.
    for (int width : {1, 3, 5, 7}) {
        const int height = 2;
        const std::string file = Bfh(width, height);
        ASSERT_EQ(file.size(), kBitmapHeadersSize + static_cast<size_t>(width * 2 * height));
        WriteFileBytes("p.bfh", file);
        CBfhImage image;
        ASSERT_TRUE(image.Load("p.bfh")) << width;
        EXPECT_EQ(image.RowSize(), static_cast<size_t>((width * 3 + 3) & ~3));
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = image.Row24(height - 1 - y);  // file row y
            for (int x = 0; x < width; ++x) {
                const uint16_t v = Word(x, y);
                // Bits 10-14 go to byte 0, bits 5-9 to byte 1 and bits 0-4 to byte 2, each times
                // 8. For Word(0,0) = 0x1234 the fields are 4, 17 and 20, giving 32, 136 and 160.
                EXPECT_EQ(row[x * 3 + 0], ((v >> 10) & 0x1F) * 8);
                EXPECT_EQ(row[x * 3 + 1], ((v >> 5) & 0x1F) * 8);
                EXPECT_EQ(row[x * 3 + 2], (v & 0x1F) * 8);
            }
        }
        // The padding of every buffer row is zero.
        const uint8_t* pixels = image.GetPixels();
        // Unlike BMP, whose padding keeps the file's bytes, BFH rows are built by the loader and
        // their padding is zero.
        for (int y = 0; y < height; ++y)
            for (size_t i = static_cast<size_t>(width) * 3; i < image.RowSize(); ++i)
                EXPECT_EQ(pixels[y * image.RowSize() + i], 0);
    }
}

TEST_F(BitmapImageTest, BfhWordsExpandFieldByField) {
    struct Case {
        uint16_t word;
        uint8_t b0, b1, b2;
    };
    // 0x8000 and 0xFFFF show that the top bit is ignored; 0x0421 sets 1 in each field (8 each),
    // and 0x4210 sets 16 in each (0x80 each).
    const Case cases[] = {
        {0x7FFF, 0xF8, 0xF8, 0xF8}, {0x8000, 0, 0, 0},          {0xFFFF, 0xF8, 0xF8, 0xF8},
        {0x7C00, 0xF8, 0, 0},       {0x03E0, 0, 0xF8, 0},       {0x001F, 0, 0, 0xF8},
        {0x0421, 8, 8, 8},          {0x4210, 0x80, 0x80, 0x80},
    };
    // One row whose width is the number of cases, with 16 bits per pixel declared.
    std::string file = Headers(static_cast<int32_t>(std::size(cases)), 1, 16);
    for (const Case& c : cases) Put16(file, c.word);
    CDecodedPicture picture;
    ASSERT_EQ(DecodeBfh(Bytes(file), file.size(), picture), EPictureError::None);
    EXPECT_EQ(picture.infoHeader.bitCount, 16);  // kept as read
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(picture.pixels[i * 3 + 0], cases[i].b0) << std::hex << cases[i].word;
        EXPECT_EQ(picture.pixels[i * 3 + 1], cases[i].b1) << std::hex << cases[i].word;
        EXPECT_EQ(picture.pixels[i * 3 + 2], cases[i].b2) << std::hex << cases[i].word;
    }
}

TEST_F(BitmapImageTest, MissingBfhIsFatal) {
    // The log is pointed at stderr inside the death-test child, so the path reaches the stream
    // that EXPECT_EXIT matches; a missing BFH ends the process with code 255.
    EXPECT_EXIT(
        {
            platform.SetLog(stderr);
            CBfhImage image;
            image.Load("sys/none.bfh");
        },
        ::testing::ExitedWithCode(255), "sys/none.bfh");
}

// The file exists only under the second root, so Load fails as if the file were missing and exits
// with the missing-file caption.
TEST_F(BitmapImageTest, BfhIsNotSoughtUnderTheSecondRoot) {
    fs::create_directories("medium/gamedata/sys");
    WriteFileBytes("medium/gamedata/sys/a.bfh", Bfh(2, 2));
    SetSecondDataRoot((TempDir() / "medium/gamedata").string());
    EXPECT_EXIT(
        {
            platform.SetLog(stderr);
            CBfhImage image;
            image.Load("sys/a.bfh");
        },
        ::testing::ExitedWithCode(255), "下記のファイルが存在しません");
}

struct RefusedCase {
    const char* what;
    std::string file;
    EPictureError bmp;
    EPictureError bfh;
};

// A BMP needs rowSize*height bytes after the headers, while a BFH needs width*height*2. For 4x4,
// 47 of 48 BMP bytes is Truncated, yet 32 BFH bytes suffice. The 0x10000 x 0x10000 case would wrap
// to 0 in 32 bits, and both decoders must still report Truncated. The BFH decoder ignores bit
// count and compression, so those cases pass for it, with 64 bytes covering the 8 a 2x2 picture
// needs.
std::vector<RefusedCase> RefusedCases() {
    std::string shortRows = Bmp(4, 4);
    shortRows.pop_back();
    std::string shortWords = Bfh(3, 3);
    shortWords.pop_back();
    const std::string threeBytes = Headers(1, 1) + std::string(3, '\0');  // a bfh row, not a bmp row
    return {
        {"empty file", "", EPictureError::ShortHeader, EPictureError::ShortHeader},
        {"cut header", Headers(1, 1).substr(0, 53), EPictureError::ShortHeader, EPictureError::ShortHeader},
        {"zero width", Headers(0, 1) + std::string(16, '\0'), EPictureError::BadSize, EPictureError::BadSize},
        {"zero height", Headers(1, 0) + std::string(16, '\0'), EPictureError::BadSize,
         EPictureError::BadSize},
        {"negative width", Headers(-4, 1) + std::string(16, '\0'), EPictureError::BadSize,
         EPictureError::BadSize},
        {"negative height", Headers(1, -1) + std::string(16, '\0'), EPictureError::BadSize,
         EPictureError::BadSize},
        {"rows missing", Headers(100, 100) + std::string(300, '\0'), EPictureError::Truncated,
         EPictureError::Truncated},
        {"one byte short", shortRows, EPictureError::Truncated, EPictureError::None},
        {"one word short", shortWords, EPictureError::Truncated, EPictureError::Truncated},
        {"width x height overflowing 32 bits", Headers(0x10000, 0x10000) + std::string(64, '\0'),
         EPictureError::Truncated, EPictureError::Truncated},
        {"largest sizes", Headers(0x7FFFFFFF, 0x7FFFFFFF) + std::string(64, '\0'), EPictureError::Truncated,
         EPictureError::Truncated},
        {"8 bits per pixel", Headers(2, 2, 8) + std::string(64, '\0'), EPictureError::NotTrueColour,
         EPictureError::None},
        {"compressed", Headers(2, 2, 24, 1) + std::string(64, '\0'), EPictureError::NotTrueColour,
         EPictureError::None},
        {"one bfh pixel, less than a padded bmp row", threeBytes, EPictureError::Truncated,
         EPictureError::None},
    };
}

// The same picture object is reused for DecodeBfh after DecodeBmp, and on failure the BMP decoder
// must leave no pixels behind.
TEST_F(BitmapImageTest, DecodersRefuseImpossibleHeaders) {
    for (const RefusedCase& c : RefusedCases()) {
        CDecodedPicture picture;
        EXPECT_EQ(DecodeBmp(Bytes(c.file), c.file.size(), picture), c.bmp) << c.what;
        if (c.bmp != EPictureError::None) {
            EXPECT_TRUE(picture.pixels.empty()) << c.what;
        } else {
            EXPECT_EQ(picture.pixels.size(), picture.rowSize * picture.height) << c.what;
        }
        EXPECT_EQ(DecodeBfh(Bytes(c.file), c.file.size(), picture), c.bfh) << c.what;
    }
}

TEST_F(BitmapImageTest, LoadersReportRefusedFilesAndStayEmpty) {
    // Each refused decode adds exactly one box, so the count accumulates across cases; an accepted
    // file adds none.
    int expectedBoxes = 0;
    for (const RefusedCase& c : RefusedCases()) {
        WriteFileBytes("x.bmp", c.file);
        WriteFileBytes("x.bfh", c.file);
        CBmpImage bmp;
        CBfhImage bfh;
        EXPECT_EQ(bmp.Load("x.bmp"), c.bmp == EPictureError::None) << c.what;
        EXPECT_EQ(bfh.Load("x.bfh"), c.bfh == EPictureError::None) << c.what;
        expectedBoxes += (c.bmp != EPictureError::None) + (c.bfh != EPictureError::None);
        ASSERT_EQ(platform.MessageBoxes().size(), static_cast<size_t>(expectedBoxes)) << c.what;
        // A refused BFH is reported with a box naming the file instead of ending the process as a
        // missing BFH does, and the image stays empty.
        if (c.bfh != EPictureError::None) {
            EXPECT_EQ(platform.MessageBoxes().back().caption, "エラー") << c.what;
            EXPECT_NE(platform.MessageBoxes().back().text.find("x.bfh"), std::string::npos) << c.what;
            EXPECT_EQ(bfh.Width(), 0) << c.what;
            EXPECT_EQ(bfh.GetPixels(), nullptr) << c.what;
        }
        if (c.bmp != EPictureError::None) {
            EXPECT_EQ(bmp.Width(), 0) << c.what;
            EXPECT_EQ(bmp.Row24(0), nullptr) << c.what;
        }
    }
}

TEST_F(BitmapImageTest, ReloadingReplacesThePicture) {
    WriteFileBytes("a.bmp", Bmp(4, 2));
    WriteFileBytes("b.bmp", Bmp(1, 5));
    CBmpImage image;
    ASSERT_TRUE(image.Load("a.bmp"));
    ASSERT_TRUE(image.Load("b.bmp"));
    EXPECT_EQ(image.Width(), 1);
    EXPECT_EQ(image.Height(), 5);
    EXPECT_EQ(image.Path(), "b.bmp");
    // A failed reload clears the previous picture instead of keeping the one from b.bmp.
    EXPECT_FALSE(image.Load("c.bmp"));
    EXPECT_EQ(image.Height(), 0);
}

}  // namespace
