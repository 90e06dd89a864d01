// The effects that displace pixels: wave (23), ripple (31) and the radial ripple (39) with its plain
// and alpha kernels. Their sine and distance tables are built once, by the first effect that needs
// them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "media/AlphaSurface.h"
#include "media/EffectSupport.h"

namespace fx {
namespace {

// Converts whole degrees to radians for std::sin; every table below is indexed in whole degrees.
double SinDegrees(int degrees) {
    return std::sin(degrees * std::numbers::pi / 180.0);
}

// D[a] = trunc(60 sin a) for the ripple.
const std::array<int, 360>& RippleTable() {
    // The lambda runs only on the first call, because the table is a function-local static; later
    // calls return the same array. Values run from -60 to 60, e.g. a = 30 gives trunc(60 * 0.5) =
    // 30.
    static const std::array<int, 360> table = [] {
        std::array<int, 360> t{};
        for (int a = 0; a < 360; ++a) t[a] = static_cast<int>(60.0 * SinDegrees(a));
        return t;
    }();
    return table;
}

// The radial ripple's tables: trunc of the distance from the centre for offsets below 400 x 300, and
// the two wave tables of 757 entries.
struct CRadialTables {
    static constexpr int kW = 400, kH = 300, kWave = 757;
    std::vector<uint16_t> dist;
    std::array<double, kWave> plainWave{};
    std::array<double, kWave> alphaWave{};
    // dist holds kW * kH entries in row-major order, one per non-negative offset (x, y); e.g. (3,
    // 4) stores 5 and (1, 1) stores trunc(1.414) = 1.
    CRadialTables() : dist(static_cast<size_t>(kW) * kH) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                dist[static_cast<size_t>(y) * kW + x] =
                    static_cast<uint16_t>(std::sqrt(double(x * x + y * y)));
        // Entry k samples a sine at 14k or 18k degrees, reduced mod 360; plainWave swings by up to
        // 10 pixels and alphaWave by up to 40.
        for (int k = 0; k < kWave; ++k) {
            plainWave[k] = 10.0 * SinDegrees(14 * k % 360);
            alphaWave[k] = 40.0 * SinDegrees(18 * k % 360);
        }
    }
    // The distance of an offset; 0 from 400 across or 300 down on.
    int Distance(int x, int y) const {
        // Taking absolute values lets one quadrant's table serve all four, since the distance is
        // symmetric.
        x = std::abs(x);
        y = std::abs(y);
        if (x >= kW || y >= kH) return 0;
        return dist[static_cast<size_t>(y) * kW + x];
    }
};

// Built once, like RippleTable; the constructor below calls this, so the table is built when the
// effect is made rather than on its first Run.
const CRadialTables& RadialTables() {
    static const CRadialTables tables;
    return tables;
}

// The wave's amplitude in column c of W at progress p (0-255).
int WaveAmplitude(int p, int c, int w) {
    // Up to 49 the amplitude is the full 30. From 50 to 119, p = 80 at c = 0 gives FloorDiv(-900,
    // 70) = -13, so 17. From 120 on, p = 200 at c = 0 gives FloorDiv(-2400, 136) = -18, clamped to
    // 0, while the last column of 400 adds 29 and keeps 11.
    if (p <= 49) return 30;
    if (p <= 119) return std::clamp(FloorDiv(30 * c, w) + FloorDiv((50 - p) * 30, 70) + 30, 0, 30);
    return std::clamp(FloorDiv(30 * c, w) + FloorDiv(3600 - 30 * p, 136), 0, 30);
}

class CWaveEffect : public CPixelEffect {
  public:
    CWaveEffect() : CPixelEffect(kEffectTimed) {}

  protected:
    void Run(const CPixels& px, CSurface&, const CRect&, int progress) override {
        if (px.depth != 24 && px.depth != 32) return;
        const int p = std::max(0, progress);
        // Past 255 the source is copied unchanged, so the last frame shows it undisplaced.
        if (p > 255) {
            for (int y = 0; y < px.height; ++y) CopyPixelsOfRow(px, y, 0, px.width);
            return;
        }
        const int bpp = px.Bpp();
        const double phase = (256 - p) * 0.05;
        // One vertical offset per column, computed once per frame and shared by every row; the
        // vector is kept between frames.
        m_Offset.resize(px.width);
        for (int c = 0; c < px.width; ++c)
            m_Offset[c] =
                static_cast<int>(std::floor(WaveAmplitude(p, c, px.width) * std::sin(phase + 0.08 * c)));
        // Each source pixel moves by its column's offset and is blended over the pixel it lands on
        // with weight p / 255; pixels pushed outside the rows are dropped, leaving that
        // destination pixel as it was.
        for (int y = 0; y < px.height; ++y) {
            const uint8_t* s = px.SRow(y);
            for (int c = 0; c < px.width; ++c) {
                const int ty = y + m_Offset[c];
                if (ty < 0 || ty >= px.height) continue;
                uint8_t* d = px.DRow(ty) + c * bpp;
                const uint8_t* sp = s + c * bpp;
                for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(d[k] + (sp[k] - d[k]) * p / 255);
            }
        }
    }

  private:
    std::vector<int> m_Offset;
};

class CRippleEffect : public CPixelEffect {
  public:
    CRippleEffect() : CPixelEffect(kEffectAngle) { RippleTable(); }

  protected:
    void Run(const CPixels& px, CSurface&, const CRect&, int progress) override {
        if (px.depth != 24 && px.depth != 32) return;
        const auto& table = RippleTable();
        const int bpp = px.Bpp();
        // The displacement is tested in the row's bytes and taken in pixels.
        const int scale = bpp;
        // Progress is an angle here (drawn at 360 at most), so its remainder mod 360 is the table
        // index every row starts at.
        const int start = std::max(0, progress) % 360;
        for (int y = 0; y < px.height; ++y) {
            uint8_t* d = px.DRow(y);
            const uint8_t* s = px.SRow(y);
            int a = start;
            for (int x = 0; x < px.width; ++x, d += bpp) {
                const int shift = table[a];
                // With 4-byte pixels, shift 10 at x = 100 gives probe 140; inside the width, the
                // pixel comes from x = 110. Outside it, the pixel comes from its own column and
                // the angle stays.
                const int probe = x + scale * shift;
                if (probe >= 0 && probe <= px.width) {
                    std::memcpy(d, s + (x + shift) * bpp, bpp);
                    if (++a == 360) a = 0;
                } else {
                    std::memcpy(d, s + x * bpp, bpp);
                }
            }
        }
    }
};

class CRadialEffect : public CPixelEffect {
  public:
    CRadialEffect() : CPixelEffect(kEffectTimed) { RadialTables(); }

  protected:
    void Run(const CPixels& px, CSurface& src, const CRect& srcRect, int progress) override;

  private:
    std::vector<double> m_Factor;
};

void CRadialEffect::Run(const CPixels& px, CSurface& src, const CRect& srcRect, int progress) {
    const CRadialTables& t = RadialTables();
    const int p = Clamp256(progress);
    // The alpha kernel runs only for a CAlphaSurface that has an alpha map; without one, only
    // 32-bit pixels are drawn.
    auto* alphaSource = dynamic_cast<CAlphaSurface*>(&src);
    const bool alpha = alphaSource && src.GetAlphaMap();
    if (!alpha && px.depth != 32) return;
    if (alpha && (alphaSource->AlphaStride() != (px.depth == 32 ? 4 : 3) ||
                  srcRect.right > alphaSource->AlphaWidth() || srcRect.bottom > alphaSource->AlphaHeight()))
        return;
    // The factor of every distance at this progress. At distance 0 (the centre, and offsets beyond
    // the table) the pixel is not displaced.
    const int lift = (256 - p) / 5;
    // Distance(399, 299) = trunc(498.6) = 498, the largest value in the table, so m_Factor covers
    // every lookup; with lift at most 51 the wave index stays at or below 549, inside the 757
    // entries.
    const int maxDist = t.Distance(CRadialTables::kW - 1, CRadialTables::kH - 1);
    m_Factor.assign(maxDist + 1, 1.0);
    for (int dist = 1; dist <= maxDist; ++dist) {
        double wave = alpha ? t.alphaWave[dist + lift] : t.plainWave[dist + lift];
        // The alpha wave is divided by the integer p / 10 from 11 on: p = 25 halves it.
        if (alpha && p >= 11) wave /= p / 10;
        // The offset is scaled by (dist + wave) / dist, so the pixel is sampled wave pixels
        // further out or nearer in; dist 100 with wave 5 gives 1.05.
        m_Factor[dist] = (dist + wave) / dist;
    }
    const int cx = px.width / 2, cy = px.height / 2;
    const int bpp = px.Bpp();
    const uint8_t* alphaBase = nullptr;
    int alphaPitch = 0, stride = 0;
    if (alpha) {
        alphaPitch = alphaSource->AlphaPitch();
        stride = alphaSource->AlphaStride();
        alphaBase = src.GetAlphaMap() + static_cast<std::ptrdiff_t>(srcRect.top) * alphaPitch +
                    static_cast<std::ptrdiff_t>(srcRect.left) * stride;
    }
    // The blend weight of an alpha value.
    std::array<int, 256> weight{};
    // From 24 bits up w = a + p - 256: a = 200 at p = 128 gives 72. Results at or below 0 give 0
    // and above 254 give the full 256. Below 24 bits the offset is 255, and alpha 0 takes one more
    // away.
    for (int a = 0; a < 256; ++a) {
        int w;
        if (px.depth >= 24) {
            w = a + p - 256;
            w = w <= 0 ? 0 : w > 254 ? 256 : w;
        } else {
            w = a + p - 255 - (a == 0 ? 1 : 0);
            w = w <= 0 ? 0 : w > 255 ? 256 : w;
        }
        weight[a] = w;
    }
    for (int y = 0; y < px.height; ++y) {
        const int oy = y - cy;
        uint8_t* d = px.DRow(y);
        for (int x = 0; x < px.width; ++x, d += bpp) {
            const int ox = x - cx;
            const double f = m_Factor[t.Distance(ox, oy)];
            int dx = static_cast<int>(f * ox), dy = static_cast<int>(f * oy);
            // Dropping displacements of half the size or more keeps sx and sy inside the
            // rectangle.
            if (std::abs(dx) >= cx) dx = 0;
            if (std::abs(dy) >= cy) dy = 0;
            const int sx = cx + dx, sy = cy + dy;
            const uint8_t* s = px.SRow(sy) + sx * bpp;
            // Without alpha only the first three bytes are copied; the fourth byte of a 32-bit
            // pixel stays.
            if (!alpha) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                continue;
            }
            // Each channel k has its own alpha byte a[k], read at the displaced source position.
            const uint8_t* a = alphaBase + static_cast<std::ptrdiff_t>(sy) * alphaPitch + sx * stride;
            if (bpp >= 3) {
                for (int k = 0; k < 3; ++k)
                    d[k] = static_cast<uint8_t>(d[k] + (s[k] - d[k]) * weight[a[k]] / 256);
                continue;
            }
            uint16_t sv, dv;
            std::memcpy(&sv, s, 2);
            std::memcpy(&dv, d, 2);
            const bool five = px.depth == 15;
            // 15-bit pixels have three 5-bit fields with red at bit 10; 16-bit pixels give green 6
            // bits, so red starts at bit 11.
            const int gShift = 5, rShift = five ? 10 : 11, gMask = five ? 31 : 63;
            const int sc[3] = {sv & 31, (sv >> gShift) & gMask, (sv >> rShift) & 31};
            const int dc[3] = {dv & 31, (dv >> gShift) & gMask, (dv >> rShift) & 31};
            int out[3];
            for (int k = 0; k < 3; ++k)
                out[k] = std::clamp(dc[k] + (sc[k] - dc[k]) * weight[a[k]] / 256, 0, k == 1 ? gMask : 31);
            const uint16_t v = static_cast<uint16_t>(out[2] << rShift | out[1] << gShift | out[0]);
            std::memcpy(d, &v, 2);
        }
    }
}

}  // namespace

std::unique_ptr<CEffect> CreateRippleEffect(int number) {
    // Numbers other than 23, 31 and 39 get nullptr.
    switch (number) {
        case 23:
            return std::make_unique<CWaveEffect>();
        case 31:
            return std::make_unique<CRippleEffect>();
        case 39:
            return std::make_unique<CRadialEffect>();
        default:
            return nullptr;
    }
}

}  // namespace fx
