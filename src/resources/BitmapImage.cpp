/*
 * Turns bmp and bfh picture files into bottom-first 24-bit rows. DecodeHeaders fills both headers
 * from the first 54 bytes; ReadBmpLayout and ReadBfhLayout check them against the file's size and
 * give the span of the pixel data. DecodeBmp and DecodeBfh use that span on bytes already in
 * memory, while ReadLayout reads only a CFile's head and seeks to the span so the Load methods
 * read rows straight from the file. Adopt moves a finished picture into CBitmapImage, whose Row24
 * counts rows from the top.
 */
#include "resources/BitmapImage.h"

#include <algorithm>
#include <cstring>

#include "base/Encoding.h"
#include "base/System.h"
#include "resources/File.h"

namespace {

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The file header and the first 40 bytes of the information header.
EPictureError DecodeHeaders(const uint8_t* data, size_t size, CDecodedPicture& picture) {
    // The picture is reset first, so a refusal never leaves fields of an earlier picture behind.
    picture = CDecodedPicture();
    if (size < kBitmapHeadersSize) return EPictureError::ShortHeader;
    CBitmapFileHeader& f = picture.fileHeader;
    f.type = Le16(data);
    f.size = Le32(data + 2);
    f.reserved1 = Le16(data + 6);
    f.reserved2 = Le16(data + 8);
    f.offBits = Le32(data + 10);
    const uint8_t* i = data + 14;
    CBitmapInfoHeader& h = picture.infoHeader;
    h.size = Le32(i);
    h.width = static_cast<int32_t>(Le32(i + 4));
    h.height = static_cast<int32_t>(Le32(i + 8));
    h.planes = Le16(i + 12);
    h.bitCount = Le16(i + 14);
    h.compression = Le32(i + 16);
    h.sizeImage = Le32(i + 20);
    h.xPelsPerMeter = static_cast<int32_t>(Le32(i + 24));
    h.yPelsPerMeter = static_cast<int32_t>(Le32(i + 28));
    h.clrUsed = Le32(i + 32);
    h.clrImportant = Le32(i + 36);
    // BadSize is returned with every header field already filled, so a caller can still check the
    // information header's size before reporting it.
    if (h.width <= 0 || h.height <= 0) return EPictureError::BadSize;
    return EPictureError::None;
}

// 64-bit arithmetic throughout: width and height below 2^31 cannot overflow it.
uint64_t RowSize24(int32_t width) {
    // Three bytes per pixel, rounded up to a multiple of four: a width of 5 gives 15 + 3 = 18,
    // masked to 16.
    return (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t{3};
}

// Whether `rows` rows of `rowBytes` fit in the `available` bytes (no product that could overflow).
bool RowsFit(uint64_t rowBytes, int32_t rows, uint64_t available) {
    // Dividing instead of multiplying avoids overflow: 16-byte rows, 10 rows and 150 bytes
    // available give 150 / 16 = 9, fewer than 10, so the result is false.
    return rowBytes <= available && static_cast<uint64_t>(rows) <= available / rowBytes;
}

// Checked after the rows are known to be in the file, so that a file too short for its header is still
// reported as cut short.
bool TooLarge(const CBitmapInfoHeader& h) {
    return h.width > kMaxPictureSide || h.height > kMaxPictureSide;
}

void SetSize(CDecodedPicture& picture) {
    picture.width = picture.infoHeader.width;
    picture.height = picture.infoHeader.height;
    picture.rowSize = static_cast<size_t>(RowSize24(picture.infoHeader.width));
}

}  // namespace

EPictureError ReadBmpLayout(const uint8_t* head, size_t headSize, uint64_t fileSize, CDecodedPicture& picture,
                            CPixelSpan& rows) {
    rows = CPixelSpan();
    EPictureError error = DecodeHeaders(head, std::min<uint64_t>(headSize, fileSize), picture);
    // Only a short head ends the read here. BadSize waits until the information header's size is
    // checked and the file is known to hold the whole headers, so UnknownHeader and ShortHeader
    // take precedence over it.
    if (error == EPictureError::ShortHeader) return error;
    const uint64_t infoSize = picture.infoHeader.size;
    if (infoSize < kBitmapMinInfoSize || infoSize > kBitmapMaxInfoSize) return EPictureError::UnknownHeader;
    const uint64_t headersEnd = 14 + infoSize;
    if (fileSize < headersEnd) return EPictureError::ShortHeader;
    if (error != EPictureError::None) return error;
    const CBitmapInfoHeader& h = picture.infoHeader;
    if (h.bitCount != 24 || h.compression != 0) return EPictureError::NotTrueColour;
    const uint64_t rowSize = RowSize24(h.width);
    const uint64_t offset = picture.fileHeader.offBits;
    // For example, a 40-byte header with offBits 0 fails this test (0 < 54) and falls to the next
    // branch, which puts the rows at byte 54 if they fit there.
    if (offset >= headersEnd && offset <= fileSize && RowsFit(rowSize, h.height, fileSize - offset)) {
        rows.offset = offset;
    } else if (infoSize == kBitmapMinInfoSize) {
        if (!RowsFit(rowSize, h.height, fileSize - headersEnd)) return EPictureError::Truncated;
        rows.offset = headersEnd;
    } else {
        // A larger header gets no fallback: an offset outside the file's range is BadOffset, and
        // one inside it with too few bytes after it is Truncated.
        return offset < headersEnd || offset > fileSize ? EPictureError::BadOffset : EPictureError::Truncated;
    }
    if (TooLarge(h)) return EPictureError::TooLarge;
    // This product cannot overflow, because RowsFit has shown it is no larger than the bytes left
    // in the file.
    rows.bytes = rowSize * static_cast<uint64_t>(h.height);
    SetSize(picture);
    return EPictureError::None;
}

EPictureError ReadBfhLayout(const uint8_t* head, size_t headSize, uint64_t fileSize, CDecodedPicture& picture,
                            CPixelSpan& words) {
    words = CPixelSpan();
    EPictureError error = DecodeHeaders(head, std::min<uint64_t>(headSize, fileSize), picture);
    // Unlike the bmp reader, every header error, BadSize included, ends the read here. The
    // information header's own size is never checked, so the words always start at byte 54.
    if (error != EPictureError::None) return error;
    // The header is kept as it is; the rows are 24-bit whatever its bit count says.
    const CBitmapInfoHeader& h = picture.infoHeader;
    const uint64_t inRow = static_cast<uint64_t>(h.width) * 2;
    // fileSize is at least 54 here, since a shorter file made DecodeHeaders report ShortHeader, so
    // the subtraction cannot wrap.
    if (!RowsFit(inRow, h.height, fileSize - kBitmapHeadersSize)) return EPictureError::Truncated;
    if (TooLarge(h)) return EPictureError::TooLarge;
    words.offset = kBitmapHeadersSize;
    words.bytes = inRow * static_cast<uint64_t>(h.height);
    SetSize(picture);
    return EPictureError::None;
}

void ExpandBfhRow(const uint8_t* words, int width, uint8_t* out) {
    for (int x = 0; x < width; ++x, words += 2, out += 3) {
        const unsigned v = Le16(words);
        // Each five-bit field is multiplied by 8, so the largest value, 31, becomes 248; a word of
        // 0x0401 gives 8, 0, 8.
        out[0] = static_cast<uint8_t>((v >> 10 & 0x1F) << 3);
        out[1] = static_cast<uint8_t>((v >> 5 & 0x1F) << 3);
        out[2] = static_cast<uint8_t>((v & 0x1F) << 3);
    }
}

EPictureError DecodeBmp(const uint8_t* data, size_t size, CDecodedPicture& picture) {
    CPixelSpan rows;
    // The head is at most the first 138 bytes, but the whole buffer's size is passed as the file
    // size, so the layout checks the rows against the entire buffer.
    const EPictureError error = ReadBmpLayout(data, std::min(size, kBitmapMaxHeadSize), size, picture, rows);
    if (error != EPictureError::None) return error;
    const uint8_t* first = data + rows.offset;
    picture.pixels.assign(first, first + rows.bytes);
    return EPictureError::None;
}

EPictureError DecodeBfh(const uint8_t* data, size_t size, CDecodedPicture& picture) {
    CPixelSpan words;
    const EPictureError error = ReadBfhLayout(data, std::min(size, kBitmapMaxHeadSize), size, picture, words);
    if (error != EPictureError::None) return error;
    // The rows are zero-filled first, so the padding bytes at the end of each output row are zero.
    picture.pixels.assign(picture.rowSize * static_cast<size_t>(picture.height), 0);
    const size_t inRow = static_cast<size_t>(picture.width) * 2;
    for (int y = 0; y < picture.height; ++y) {
        // Input rows are width x 2 bytes with no padding, while output rows are rowSize bytes
        // apart.
        ExpandBfhRow(data + words.offset + inRow * static_cast<size_t>(y), picture.width,
                     picture.pixels.data() + picture.rowSize * static_cast<size_t>(y));
    }
    return EPictureError::None;
}

// ---- CBitmapImage ----

void CBitmapImage::FreePixels() {
    m_Pixels.clear();
    // shrink_to_fit gives the memory back. The rectangle is kept, so Width and Height still answer
    // while Row24 returns nullptr.
    m_Pixels.shrink_to_fit();
}

const uint8_t* CBitmapImage::Row24(int y) const {
    if (m_Pixels.empty() || y < 0 || y >= m_Rect.Height()) return nullptr;
    // Rows are stored bottom row first: with height 4, y = 0 reads stored row 3 and y = 3 reads
    // stored row 0.
    return m_Pixels.data() + m_RowSize * static_cast<size_t>(m_Rect.Height() - 1 - y);
}

void CBitmapImage::Adopt(CDecodedPicture&& picture) {
    m_FileHeader = picture.fileHeader;
    m_InfoHeader = picture.infoHeader;
    m_RowSize = picture.rowSize;
    m_Pixels = std::move(picture.pixels);
    m_Rect = CRect{0, 0, picture.width, picture.height};
}

void CBitmapImage::Reset() {
    m_Rect = CRect();
    m_RowSize = 0;
    FreePixels();
    m_FileHeader = CBitmapFileHeader();
    m_InfoHeader = CBitmapInfoHeader();
}

void CBitmapImage::ReportRefused(EPictureError error) const {
    // None leaves the reason empty, so the message holds only the line naming the file.
    const char* reason = "";
    switch (error) {
        case EPictureError::ShortHeader:
            reason = "ヘッダーが足りません。";
            break;
        case EPictureError::BadSize:
            reason = "画像の大きさが正しくありません。";
            break;
        case EPictureError::NotTrueColour:
            reason = "24ビットの非圧縮画像ではありません。";
            break;
        case EPictureError::Truncated:
            reason = "画素データが途中で切れています。";
            break;
        case EPictureError::UnknownHeader:
            reason = "情報ヘッダーの形式に対応していません。";
            break;
        case EPictureError::BadOffset:
            reason = "画素データの位置が正しくありません。";
            break;
        case EPictureError::TooLarge:
            reason = "画像が大きすぎます。";
            break;
        case EPictureError::None:
            break;
    }
    const std::string text =
        Utf8ToSjis("画像ファイル（ ") + m_Path + Utf8ToSjis(" ）を読み込めません。") + Utf8ToSjis(reason);
    MessageBoxSjis(text, Utf8ToSjis("エラー"));
}

namespace {

// Reads the file's first bytes (up to the largest headers) and finds the pixel data with `layout`.
using LayoutReader = EPictureError (*)(const uint8_t*, size_t, uint64_t, CDecodedPicture&, CPixelSpan&);

EPictureError ReadLayout(CFile& file, LayoutReader layout, CDecodedPicture& picture, CPixelSpan& span) {
    const int64_t size = file.GetSize();
    if (size < 0) return EPictureError::ShortHeader;
    uint8_t head[kBitmapMaxHeadSize];
    const size_t headSize = static_cast<size_t>(std::min<int64_t>(size, sizeof head));
    // Reads at most 138 bytes, or the whole file when it is shorter, which is the head the layout
    // readers expect.
    if (!file.ReadExact(head, headSize)) return EPictureError::Truncated;
    const EPictureError error = layout(head, headSize, static_cast<uint64_t>(size), picture, span);
    if (error != EPictureError::None) return error;
    // Leaves the file at the pixel data, so the caller's next ReadExact takes the first row; a
    // failed seek counts as Truncated.
    if (file.Seek(static_cast<int64_t>(span.offset), 0) != 0) return EPictureError::Truncated;
    return EPictureError::None;
}

}  // namespace

bool ReadPictureSize(const std::string& path, int& width, int& height) {
    width = height = 0;
    const auto endsWith = [&path](const char* extension) {
        const size_t n = std::strlen(extension);
        // The path must be longer than the extension, so ".bmp" alone is not taken, and the match
        // is case-sensitive.
        return path.size() > n && path.compare(path.size() - n, n, extension) == 0;
    };
    const bool bmp = endsWith(".bmp");
    if (!bmp && !endsWith(".bfh")) return false;
    CFile file;
    // A bfh is looked for in the installation folder and archives only, as its loader does.
    if (!(bmp ? OpenDataFile(file, path) : file.Open(path))) return false;
    CDecodedPicture picture;
    CPixelSpan span;
    const EPictureError error = ReadLayout(file, bmp ? ReadBmpLayout : ReadBfhLayout, picture, span);
    file.Close();
    if (error != EPictureError::None) return false;
    width = picture.width;
    height = picture.height;
    return true;
}

bool CBmpImage::Load(const std::string& path) {
    // The image is reset before anything else, so any failure below leaves it empty with only the
    // path set.
    Reset();
    m_Path = path;
    CFile file;
    if (!OpenDataFile(file, path)) {
        MessageBoxSjis(path, Utf8ToSjis("下記のファイルが存在しません"));
        return false;
    }
    CDecodedPicture picture;
    CPixelSpan rows;
    EPictureError error = ReadLayout(file, ReadBmpLayout, picture, rows);
    if (error == EPictureError::None) {
        // The layout keeps the rows inside the file and the picture within a surface's size.
        picture.pixels.resize(static_cast<size_t>(rows.bytes));
        if (!file.ReadExact(picture.pixels.data(), picture.pixels.size())) error = EPictureError::Truncated;
    }
    file.Close();
    if (error != EPictureError::None) {
        ReportRefused(error);
        return false;
    }
    Adopt(std::move(picture));
    return true;
}

bool CBfhImage::Load(const std::string& path) {
    Reset();
    m_Path = path;
    CFile file;
    // Unlike CBmpImage, a missing bfh goes to FatalErrorSjis rather than to a message and a false
    // return.
    if (!file.Open(path)) FatalErrorSjis(path, Utf8ToSjis("下記のファイルが存在しません"));
    CDecodedPicture picture;
    CPixelSpan words;
    EPictureError error = ReadLayout(file, ReadBfhLayout, picture, words);
    if (error == EPictureError::None) {
        picture.pixels.assign(picture.rowSize * static_cast<size_t>(picture.height), 0);
        // A single input row's buffer is reused for every row, so only the output and one row are
        // held at a time.
        std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 2);
        for (int y = 0; y < picture.height; ++y) {
            // A short read stops the loop; the partly filled picture is dropped and the refusal is
            // reported.
            if (!file.ReadExact(row.data(), row.size())) {
                error = EPictureError::Truncated;
                break;
            }
            ExpandBfhRow(row.data(), picture.width,
                         picture.pixels.data() + picture.rowSize * static_cast<size_t>(y));
        }
    }
    file.Close();
    if (error != EPictureError::None) {
        ReportRefused(error);
        return false;
    }
    Adopt(std::move(picture));
    return true;
}
