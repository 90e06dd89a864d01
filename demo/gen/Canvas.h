#pragma once
// The drawing surface of the generator: floating-point colour with straight (not premultiplied)
// alpha, shapes given as signed distance functions and filled with anti-aliased or soft edges, so that
// every picture can be drawn at any scale (the zoom pictures are the same drawings at twice the size).
// Nothing here reads a clock or a random generator: noise comes from a hash of its coordinates.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct CRgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha.
inline CRgba Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}
inline CRgba Mix(const CRgba& x, const CRgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline CRgba Scale(const CRgba& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
inline CRgba WithAlpha(CRgba c, float a) {
    c.a = a;
    return c;
}
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Value noise in [0, 1) from integer coordinates and a seed; smooth noise interpolates it.
float HashNoise(int x, int y, uint32_t seed);
float SmoothNoise(float x, float y, uint32_t seed);
// Sum of `octaves` smooth noises, each at twice the frequency and half the weight; about [0, 1).
float FractalNoise(float x, float y, int octaves, uint32_t seed);

// Signed distance functions: negative inside, in pixels.
namespace sdf {
inline float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// An approximation that is exact on the axes and good enough for anti-aliasing elsewhere.
inline float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    const float k = std::sqrt(dx * dx + dy * dy);
    if (k < 1e-6f) return -std::min(rx, ry);
    const float g = std::sqrt(dx * dx / (rx * rx) + dy * dy / (ry * ry));
    return (k - 1) * k / std::max(g, 1e-6f);
}
inline float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
// A segment from (ax, ay) to (bx, by) with round ends of radius r.
inline float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    const float h = Clamp01((px * vx + py * vy) / std::max(vx * vx + vy * vy, 1e-6f));
    return std::hypot(px - vx * h, py - vy * h) - r;
}
// A segment whose radius runs from ra at a to rb at b.
inline float Tapered(float x, float y, float ax, float ay, float bx, float by, float ra, float rb) {
    const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    const float h = Clamp01((px * vx + py * vy) / std::max(vx * vx + vy * vy, 1e-6f));
    return std::hypot(px - vx * h, py - vy * h) - (ra + (rb - ra) * h);
}
}  // namespace sdf

struct CPoint {
    float x = 0, y = 0;
};

// A closed polygon's signed distance (even-odd inside test).
float PolygonDistance(const std::vector<CPoint>& poly, float x, float y);

class CCanvas {
  public:
    CCanvas() = default;
    CCanvas(int width, int height, CRgba fill = {});

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    CRgba* Row(int y) { return m_Pixels.data() + static_cast<size_t>(y) * m_Width; }
    const CRgba* Row(int y) const { return m_Pixels.data() + static_cast<size_t>(y) * m_Width; }
    CRgba& At(int x, int y) { return m_Pixels[static_cast<size_t>(y) * m_Width + x]; }
    const CRgba& At(int x, int y) const { return m_Pixels[static_cast<size_t>(y) * m_Width + x]; }

    // Source-over of one colour with extra coverage on pixel (x, y), clipped.
    void Blend(int x, int y, const CRgba& c, float coverage);

    // Fills the shape `dist(x, y)` (pixel centres) with `paint(x, y)`, over the box [x0, x1) x [y0, y1).
    // `feather` is the width of the edge ramp: 1 gives a crisp anti-aliased edge, more gives a soft one.
    template <class Dist, class Paint>
    void Fill(float x0, float y0, float x1, float y1, Dist dist, Paint paint, float feather = 1.0f) {
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - feather)));
        const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - feather)));
        const int ix1 = std::min(m_Width, static_cast<int>(std::ceil(x1 + feather)));
        const int iy1 = std::min(m_Height, static_cast<int>(std::ceil(y1 + feather)));
        for (int y = iy0; y < iy1; ++y) {
            CRgba* row = Row(y);
            const float fy = y + 0.5f;
            for (int x = ix0; x < ix1; ++x) {
                const float fx = x + 0.5f;
                const float d = dist(fx, fy);
                if (d >= feather * 0.5f) continue;
                const float cover = Clamp01(0.5f - d / feather);
                BlendInto(row[x], paint(fx, fy), cover);
            }
        }
    }
    // The same with one colour.
    template <class Dist>
    void FillSolid(float x0, float y0, float x1, float y1, Dist dist, CRgba c, float feather = 1.0f) {
        Fill(
            x0, y0, x1, y1, dist, [c](float, float) { return c; }, feather);
    }

    // Every pixel := paint(x, y) (no blending).
    template <class Fn>
    void PaintAll(Fn paint) {
        for (int y = 0; y < m_Height; ++y) {
            CRgba* row = Row(y);
            for (int x = 0; x < m_Width; ++x) row[x] = paint(x + 0.5f, y + 0.5f);
        }
    }
    void VerticalGradient(const std::vector<std::pair<float, CRgba>>& stops);

    // Source-over of `src` with its top-left corner at (dx, dy) and an extra opacity.
    void Draw(const CCanvas& src, int dx, int dy, float opacity = 1.0f);
    // Box blur of the whole picture (colour and alpha), `radius` pixels, three passes.
    void Blur(int radius);
    // Multiplies every pixel's alpha by `k`.
    void Fade(float k);
    // A copy of the rectangle.
    CCanvas Crop(int x, int y, int width, int height) const;

    static void BlendInto(CRgba& d, const CRgba& s, float coverage) {
        const float sa = s.a * coverage;
        if (sa <= 0) return;
        const float oa = sa + d.a * (1 - sa);
        if (oa <= 1e-6f) {
            d = {};
            return;
        }
        const float k = d.a * (1 - sa);
        d.r = (s.r * sa + d.r * k) / oa;
        d.g = (s.g * sa + d.g * k) / oa;
        d.b = (s.b * sa + d.b * k) / oa;
        d.a = oa;
    }

  private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<CRgba> m_Pixels;
};
