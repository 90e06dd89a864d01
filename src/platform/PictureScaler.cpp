#include "platform/PictureScaler.h"

#include <algorithm>

#include "platform/WindowInput.h"

namespace {

// Per channel (a * (256 - w) + b * w + 128) >> 8 for 0x00RRGGBB pixels: red and blue share a word
// (each lane stays below 65536), green goes alone.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    const uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x800080) >> 8) & 0xFF00FF;
    const uint32_t g = (((a & 0xFF00) * v + (b & 0xFF00) * w + 0x8000) >> 8) & 0xFF00;
    return rb | g;
}

}  // namespace

std::vector<CPictureScaler::Tap> CPictureScaler::Axis(int src, int dst, int prescale) {
    std::vector<Tap> taps(static_cast<size_t>(std::max(dst, 0)));
    if (src <= 0 || dst <= 0) return taps;
    const int64_t d2 = 2 * static_cast<int64_t>(dst);
    for (int x = 0; x < dst; ++x) {
        Tap& t = taps[static_cast<size_t>(x)];
        if (prescale == 0) {
            // The source pixel under the output pixel's centre.
            t.s0 = t.s1 = static_cast<uint16_t>((2 * int64_t(x) + 1) * src / d2);
            continue;
        }
        // The linear step samples the blown-up picture (p pixels) at the output pixel's centre:
        // u = (x + 0.5) * p / dst - 0.5, between blown-up pixels floor(u) and floor(u) + 1.
        const int64_t p = int64_t(src) * prescale;
        const int64_t num = (2 * int64_t(x) + 1) * p - dst;  // u * 2 * dst
        int64_t i = 0, w = 0;
        if (num > 0) {
            i = num / d2;
            w = ((num % d2) * 256 + dst) / d2;  // rounded to 1/256
        }
        if (i >= p - 1) {
            i = p - 1;
            w = 0;
        }
        int s0 = static_cast<int>(i / prescale), s1 = static_cast<int>(std::min(i + 1, p - 1) / prescale);
        if (w >= 256) {
            s0 = s1;
            w = 0;
        }
        // Two blown-up pixels of the same source pixel: no blend.
        if (s0 == s1) w = 0;
        t.s0 = static_cast<uint16_t>(s0);
        t.s1 = static_cast<uint16_t>(w == 0 ? s0 : s1);
        t.w = static_cast<uint16_t>(w);
    }
    return taps;
}

void CPictureScaler::Configure(int srcW, int srcH, int dstW, int dstH, EScaling mode) {
    int prescale = 0;
    if (mode == EScaling::Smooth)
        prescale = 1;
    else if (mode == EScaling::Sharp && !IntegerScale(dstW, dstH))
        prescale = SharpPrescale(dstW, dstH);
    m_Columns = Axis(srcW, dstW, prescale);
    m_Rows = Axis(srcH, dstH, prescale);
    for (auto& line : m_Line) line.assign(static_cast<size_t>(std::max(dstW, 0)), 0);
    m_LineRow[0] = m_LineRow[1] = -1;
}

const uint32_t* CPictureScaler::Horizontal(const uint32_t* src, int srcPitch, int row, int keep) {
    for (int k = 0; k < 2; ++k)
        if (m_LineRow[k] == row) return m_Line[k].data();
    // The slot of the row still in use is kept; else the older one goes.
    const int k = m_LineRow[0] == keep ? 1 : m_LineRow[1] == keep ? 0 : m_NextLine;
    m_NextLine = k ^ 1;
    m_LineRow[k] = row;
    const uint32_t* in = src + static_cast<size_t>(row) * srcPitch;
    uint32_t* out = m_Line[k].data();
    const Tap* taps = m_Columns.data();
    const size_t n = m_Columns.size();
    for (size_t x = 0; x < n; ++x) {
        const Tap t = taps[x];
        out[x] = t.w == 0 ? in[t.s0] & 0xFFFFFF : Mix(in[t.s0], in[t.s1], t.w);
    }
    return out;
}

bool CPictureScaler::Scale(const uint32_t* src, int srcPitch, int first, int last, uint32_t* dst,
                           int dstPitch, int& outFirst, int& outLast) {
    // The rows are in source order, so the rows showing first..last are one run.
    outFirst = -1;
    outLast = -2;
    for (int y = 0; y < Height(); ++y) {
        const Tap t = m_Rows[static_cast<size_t>(y)];
        const bool shows = (t.s0 >= first && t.s0 <= last) || (t.w != 0 && t.s1 >= first && t.s1 <= last);
        if (!shows) {
            if (outFirst >= 0) break;
            continue;
        }
        if (outFirst < 0) outFirst = y;
        outLast = y;
    }
    if (outFirst < 0) return false;
    // A row scaled across may be stale now: the source changed under it.
    m_LineRow[0] = m_LineRow[1] = -1;
    const size_t n = m_Columns.size();
    for (int y = outFirst; y <= outLast; ++y) {
        const Tap t = m_Rows[static_cast<size_t>(y)];
        uint32_t* out = dst + static_cast<size_t>(y) * dstPitch;
        const uint32_t* a = Horizontal(src, srcPitch, t.s0, -1);
        if (t.w == 0) {
            std::copy_n(a, n, out);
            continue;
        }
        const uint32_t* b = Horizontal(src, srcPitch, t.s1, t.s0);
        for (size_t x = 0; x < n; ++x) out[x] = Mix(a[x], b[x], t.w);
    }
    return true;
}
