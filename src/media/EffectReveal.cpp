// The revealing effects, which copy chosen pixels of the new picture as they are: blinds and sweeps
// (2, 6, 9, 12, 16, 20), ordered and spiral reveals (14, 15), comb and four-phase rows (18, 19, 21, 22),
// smear (26), random dissolve (27), mosaic (28), slide-in (35), ragged wipes (40, 41), and the two that
// draw nothing (17, 36).
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/System.h"
#include "media/EffectSupport.h"

namespace fx {
namespace {

// Which pixel of every 4 x 4 cell a reveal copies from which step on (rows by y mod 4).
constexpr int kOrdered[4][4] = {{2, 5, 1, 6}, {7, 4, 8, 3}, {1, 6, 2, 5}, {8, 3, 7, 4}};
// A cell pixel is copied once p / 16 reaches its number, so copying runs around the cell's edge
// inward. Number 16 is reached only when p is at least 256.
constexpr int kSpiral[4][4] = {{1, 2, 3, 4}, {12, 13, 14, 5}, {11, 16, 15, 6}, {10, 9, 8, 7}};

// Copies one pixel x of row y.
inline void CopyPixel(const CPixels& px, int y, int x) {
    const int bpp = px.Bpp();
    // Copies bpp bytes from the source row to the destination row at the same x.
    std::memcpy(px.DRow(y) + x * bpp, px.SRow(y) + x * bpp, bpp);
}

// Copies column x of every row.
void CopyColumn(const CPixels& px, int x) {
    for (int y = 0; y < px.height; ++y) CopyPixel(px, y, x);
}

// Copies the leftmost n (left) or rightmost n pixels of a row.
void CopyEnd(const CPixels& px, int y, int n, bool left) {
    // A negative count, which the ragged wipes can pass, copies nothing, and a count past the
    // width copies the whole row.
    n = std::clamp(n, 0, px.width);
    CopyPixelsOfRow(px, y, left ? 0 : px.width - n, n);
}

// A random sequence drawn from the game's generator once, when the effect is made; each `Apply` starts
// it at a place drawn from the generator. Its length is prime so that its repeats do not line up
// with rows.
class CRandomTable {
  public:
    // Filled once with GameRand() truncated to 16 bits.
    CRandomTable() : m_Values(kSize) {
        for (auto& v : m_Values) v = static_cast<uint16_t>(GameRand());
    }
    // Each call reads the same table from a new place, GameRand() mod kSize.
    void Restart() { m_Pos = static_cast<size_t>(GameRand()) % kSize; }
    int Next() {
        const int v = m_Values[m_Pos];
        // The position wraps to 0 at kSize, so Next can be called without limit.
        if (++m_Pos == kSize) m_Pos = 0;
        return v;
    }

  private:
    static constexpr size_t kSize = 65521;
    std::vector<uint16_t> m_Values;
    size_t m_Pos = 0;
};

class CRevealEffect : public CPixelEffect {
  public:
    CRevealEffect(int number, int type) : CPixelEffect(type), m_Number(number) {
        // Only 26 and 27 get a table, and only Smear and Dissolve, reached for those numbers, read
        // it.
        if (number == 26 || number == 27) m_Random = std::make_unique<CRandomTable>();
        if (number == 40 || number == 41) {
            // One offset per screen row, drawn once.
            m_Ragged.resize(kRaggedRows);
            // Run reads this by y mod kRaggedRows, with y counted from the top of px.
            for (auto& r : m_Ragged) r = GameRand() % 350;
        }
    }

  protected:
    void Run(const CPixels& px, CSurface&, const CRect&, int progress) override;

  private:
    static constexpr int kRaggedRows = 600;
    void Blinds(const CPixels& px, int p) const;
    void Smear(const CPixels& px, int p);
    void Dissolve(const CPixels& px, int p);
    void Mosaic(const CPixels& px, int p) const;

    int m_Number;
    std::unique_ptr<CRandomTable> m_Random;
    std::vector<int> m_Ragged;
};

void CRevealEffect::Blinds(const CPixels& px, int p) const {
    switch (m_Number) {
        case 2:
        case 9: {
            // Row i is copied when i mod 26 equals step - i / 25, so the matching row in each
            // 26-row band shifts one earlier every 25 rows. At step 10, rows 10 and 35 match.
            // Number 9 runs the step down as p grows.
            const int step = (m_Number == 2 ? p : 256 - p) * 55 / 256;
            for (int i = 0; i < px.height; ++i)
                if (i % 26 == step - i / 25) CopyPixelsOfRow(px, i, 0, px.width);
            break;
        }
        case 6: {
            // Rows offset, offset + 20, ... are copied, so p = 128 gives offset 10. At p = 256 the
            // offset is 20 and nothing is copied.
            const int offset = p * 20 / 256;
            if (offset >= 20) break;
            for (int band = 0; band + offset < px.height; band += 20)
                CopyPixelsOfRow(px, band + offset, 0, px.width);
            break;
        }
        case 12: {
            // Column i is copied when i mod 24 equals step - i / 23, with step 0-83.
            const int step = p * 83 / 256;
            for (int i = 0; i < px.width; ++i)
                if (i % 24 == step - i / 23) CopyColumn(px, i);
            break;
        }
        case 16: {
            // Columns offset, offset + 30, ... are copied for offset 0-29. Offset 30 copies
            // nothing.
            const int offset = p * 30 / 256;
            if (offset >= 30) break;
            for (int band = 0; band + offset < px.width; band += 30) CopyColumn(px, band + offset);
            break;
        }
        case 20: {
            // Column i is copied when i mod 25 equals step - i / 24 - 10, with step falling from
            // 87 to 0 as p grows.
            const int step = (256 - p) * 87 / 256;
            for (int i = 0; i < px.width; ++i)
                if (i % 25 == step - i / 24 - 10) CopyColumn(px, i);
            break;
        }
        default:
            break;
    }
}

void CRevealEffect::Smear(const CPixels& px, int p) {
    // Runs are 1 to g - 1 pixels, each filled with the source colour of its first pixel. p = 0
    // gives g = 64, while from p = 253 on g is 0 and rows are copied plainly.
    const int g = (256 - p) / 4;
    if (g == 0) {
        for (int y = 0; y < px.height; ++y) CopyPixelsOfRow(px, y, 0, px.width);
        return;
    }
    // Restarting each call moves the runs between steps.
    m_Random->Restart();
    const int bpp = px.Bpp();
    for (int y = 0; y < px.height; ++y) {
        uint8_t* d = px.DRow(y);
        const uint8_t* s = px.SRow(y);
        for (int x = 0; x < px.width;) {
            // A zero draw becomes 1 so x always advances. With g = 1, every run is one pixel,
            // which is a plain copy.
            int run = m_Random->Next() % g;
            if (run == 0) run = 1;
            const int end = std::min(px.width, x + run);
            const uint8_t* colour = s + x * bpp;
            for (int i = x; i < end; ++i) std::memcpy(d + i * bpp, colour, bpp);
            x = end;
        }
    }
}

void CRevealEffect::Dissolve(const CPixels& px, int p) {
    if (p == 1) {
        for (int y = 0; y < px.height; ++y) CopyPixelsOfRow(px, y, 0, px.width);
        return;
    }
    m_Random->Restart();
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if ((m_Random->Next() & 255) < p) CopyPixel(px, y, x);
}

void CRevealEffect::Mosaic(const CPixels& px, int p) const {
    // Blocks are (256 - p) / 4 pixels square, at least 1: 64 at p = 0, 32 at p = 128, and 1 from p
    // = 253. Blocks start at the band's top row, not the screen's.
    const int size = std::max(1, (256 - p) / 4);
    const int bpp = px.Bpp();
    for (int top = 0; top < px.height; top += size) {
        // The block row's first row is built, then repeated.
        uint8_t* first = px.DRow(top);
        const uint8_t* s = px.SRow(top);
        for (int left = 0; left < px.width; left += size) {
            const int end = std::min(px.width, left + size);
            uint8_t colour[4];
            std::memcpy(colour, s + left * bpp, bpp);
            // The block row's first row gets each block's top-left source colour across the
            // block's width.
            for (int x = left; x < end; ++x) std::memcpy(first + x * bpp, colour, bpp);
        }
        const int bottom = std::min(px.height, top + size);
        // The other rows copy that first destination row, so every block is one colour.
        for (int y = top + 1; y < bottom; ++y)
            std::memcpy(px.DRow(y), first, static_cast<size_t>(px.width) * bpp);
    }
}

void CRevealEffect::Run(const CPixels& px, CSurface&, const CRect&, int progress) {
    const int p = Clamp256(progress);
    const int w = px.width;
    switch (m_Number) {
        case 2:
        case 6:
        case 9:
        case 12:
        case 16:
        case 20:
            Blinds(px, p);
            break;
        case 14:
        case 15: {
            const auto& table = m_Number == 14 ? kOrdered : kSpiral;
            // Ordered numbers reach 8 at p = 256, and spiral numbers reach 16.
            const int step = m_Number == 14 ? p / 32 : p / 16;
            for (int y = 0; y < px.height; ++y)
                for (int x = 0; x < w; ++x)
                    if (step >= table[y & 3][x & 3]) CopyPixel(px, y, x);
            break;
        }
        case 18:
        case 21: {
            // Each row copies n pixels from one end; for example, w = 800 and p = 64 give 200.
            const int n = w * p / 256;
            for (int y = 0; y < px.height; ++y) {
                // 18 alternates every screen row and 21 every six rows, and absY keeps this
                // continuous across bands. Odd rows fill from the left, even rows from the right.
                const int row = m_Number == 18 ? px.absY + y : (px.absY + y) / 6;
                CopyEnd(px, y, n, row % 2 == 1);
            }
            break;
        }
        case 19:
        case 22: {
            // Up to p = 128, a grows from 0 to w and b stays 0; after that b grows. w = 800 and p
            // = 192 give a = 800, b = 400. By row mod 4: a from the left, b from the right, a from
            // the right, b from the left.
            const int a = p <= 128 ? w * p / 128 : w;
            const int b = p <= 128 ? 0 : w * (p - 128) / 128;
            for (int y = 0; y < px.height; ++y) {
                const int row = m_Number == 19 ? px.absY + y : (px.absY + y) / 6;
                switch (row % 4) {
                    case 0:
                        CopyEnd(px, y, a, true);
                        break;
                    case 1:
                        CopyEnd(px, y, b, false);
                        break;
                    case 2:
                        CopyEnd(px, y, a, false);
                        break;
                    default:
                        CopyEnd(px, y, b, true);
                        break;
                }
            }
            break;
        }
        case 26:
            Smear(px, p);
            break;
        case 27:
            Dissolve(px, p);
            break;
        case 28:
            Mosaic(px, p);
            break;
        case 35: {
            // The rightmost n source pixels land at the left of the destination. For example, w =
            // 800 and p = 64 put source pixels 600-799 on 0-199.
            const int n = w * p / 256;
            const int bpp = px.Bpp();
            for (int y = 0; y < px.height; ++y)
                std::memmove(px.DRow(y), px.SRow(y) + static_cast<std::ptrdiff_t>(w - n) * bpp,
                             static_cast<size_t>(n) * bpp);
            break;
        }
        case 40:
        case 41: {
            // reach runs 0-1600 as p runs 0-256, and each row trails it by that row's offset r.
            const int reach = p * 1600 / 256;
            for (int y = 0; y < px.height; ++y) {
                const int r = m_Ragged[y % kRaggedRows];
                if (m_Number == 40) {
                    // reach 800 and r 100 copy the leftmost 700 pixels, and a negative count
                    // copies nothing.
                    CopyEnd(px, y, reach - r, true);
                } else {
                    // With w = 800, reach 800 and r 100, this gives from = 100, so the rightmost
                    // 700 pixels are copied.
                    const int from = std::clamp(w + r - reach, 0, w);
                    CopyEnd(px, y, w - from, false);
                }
            }
            break;
        }
        default:  // 17 and 36 draw nothing
            break;
    }
}

}  // namespace

// 17 comes back cumulative and 36 timed, and both draw nothing. Any number not listed gives null.
std::unique_ptr<CEffect> CreateRevealEffect(int number) {
    switch (number) {
        case 2:
        case 6:
        case 9:
        case 12:
        case 16:
        case 17:
        case 20:
            return std::make_unique<CRevealEffect>(number, kEffectCumulative);
        case 14:
        case 15:
        case 18:
        case 19:
        case 21:
        case 22:
        case 26:
        case 27:
        case 28:
        case 35:
        case 36:
        case 40:
        case 41:
            return std::make_unique<CRevealEffect>(number, kEffectTimed);
        default:
            return nullptr;
    }
}

}  // namespace fx
