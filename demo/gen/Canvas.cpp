/*
 * Implements the noise functions, the polygon distance and the non-inline pixel operations
 * declared in Canvas.h. Noise is built in layers: Mix32 scrambles an integer, HashNoise turns a
 * lattice point and seed into a value in [0, 1), SmoothNoise interpolates the four surrounding
 * lattice values, and FractalNoise sums several octaves of that. CCanvas keeps its pixels
 * row-major in one vector of straight-alpha colours. Blend and Draw compose through BlendInto,
 * while Blur converts to premultiplied colour only for the time of its passes. Draw and Crop clip
 * against both rectangles.
 */
#include "Canvas.h"

namespace {

// Alternating xor-shifts and odd multiplications spread every input bit over the word; the same
// input always gives the same output, which keeps the noise repeatable.
uint32_t Mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

}  // namespace

float HashNoise(int x, int y, uint32_t seed) {
    // y and the seed are hashed first and then combined with the scaled x and hashed again, so a
    // change of seed changes the whole field.
    const uint32_t h = Mix32(static_cast<uint32_t>(x) * 0x9E3779B1U ^ Mix32(static_cast<uint32_t>(y) + seed));
    // The top 24 bits over 2^24 give steps a float holds exactly: the largest, 16777215, gives
    // 0.99999994, never 1.
    return (h >> 8) / 16777216.0f;
}

float SmoothNoise(float x, float y, uint32_t seed) {
    // floor, not truncation, so negative coordinates fall in the cell below: x = -0.25 gives ix =
    // -1 and tx = 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    // The smoothstep curve flattens the slope at lattice points, so neighbouring cells join
    // without creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = HashNoise(ix, iy, seed), b = HashNoise(ix + 1, iy, seed);
    const float c = HashNoise(ix, iy + 1, seed), d = HashNoise(ix + 1, iy + 1, seed);
    // Bilinear: a-b along the top edge, c-d along the bottom, then the two mixed by ty.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float FractalNoise(float x, float y, int octaves, uint32_t seed) {
    // Weights run 0.5, 0.25, ... and norm sums them, so three octaves divide by 0.875 and the
    // result keeps the [0, 1) range of one noise.
    float sum = 0, weight = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave offsets the seed by 101, so the layers sample different hash fields.
        sum += SmoothNoise(x, y, seed + 101U * i) * weight;
        norm += weight;
        x *= 2;
        y *= 2;
        weight *= 0.5f;
    }
    return sum / norm;
}

float PolygonDistance(const std::vector<CPoint>& poly, float x, float y) {
    float best = 1e30f;
    bool inside = false;
    const size_t n = poly.size();
    // j trails i, so the first pass takes the closing edge from the last vertex back to the first.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const CPoint& a = poly[j];
        const CPoint& b = poly[i];
        const float vx = b.x - a.x, vy = b.y - a.y, px = x - a.x, py = y - a.y;
        // The projection onto the edge is clamped to its ends; the max keeps a repeated vertex
        // from dividing by zero.
        const float h = Clamp01((px * vx + py * vy) / std::max(vx * vx + vy * vy, 1e-9f));
        best = std::min(best, std::hypot(px - vx * h, py - vy * h));
        // The half-open test counts a vertex on the ray once and never takes a horizontal edge, so
        // b.y - a.y is nonzero whenever the division runs.
        if (((a.y > y) != (b.y > y)) && (x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
    }
    return inside ? -best : best;
}

// The product is formed in size_t, and every pixel starts as `fill`, transparent by default.
CCanvas::CCanvas(int width, int height, CRgba fill)
    : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * height, fill) {}

void CCanvas::Blend(int x, int y, const CRgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    BlendInto(At(x, y), c, coverage);
}

void CCanvas::VerticalGradient(const std::vector<std::pair<float, CRgba>>& stops) {
    for (int y = 0; y < m_Height; ++y) {
        // Rows are sampled at their centres; stops are read as ascending, and a t beyond the last
        // stop keeps the last colour.
        const float t = (y + 0.5f) / m_Height;
        CRgba c = stops.front().second;
        for (size_t i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].first) {
                const float span = stops[i].first - stops[i - 1].first;
                c = Mix(stops[i - 1].second, stops[i].second,
                        span > 0 ? Clamp01((t - stops[i - 1].first) / span) : 1.0f);
                break;
            }
            c = stops[i].second;
        }
        CRgba* row = Row(y);
        std::fill(row, row + m_Width, c);
    }
}

void CCanvas::Draw(const CCanvas& src, int dx, int dy, float opacity) {
    const int y0 = std::max(0, dy), y1 = std::min(m_Height, dy + src.Height());
    const int x0 = std::max(0, dx), x1 = std::min(m_Width, dx + src.Width());
    for (int y = y0; y < y1; ++y) {
        CRgba* d = Row(y);
        // The source row pointer is shifted by -dx so that s[x] is the source pixel under
        // destination column x.
        const CRgba* s = src.Row(y - dy) - dx;
        for (int x = x0; x < x1; ++x) BlendInto(d[x], s[x], opacity);
    }
}

void CCanvas::Blur(int radius) {
    if (radius <= 0) return;
    // Premultiplied for the averaging, so that transparent pixels lend no colour.
    std::vector<CRgba> tmp(m_Pixels.size());
    for (auto& p : m_Pixels) p = {p.r * p.a, p.g * p.a, p.b * p.a, p.a};
    auto pass = [&](std::vector<CRgba>& from, std::vector<CRgba>& to, bool horizontal) {
        const int len = horizontal ? m_Width : m_Height, lines = horizontal ? m_Height : m_Width;
        const size_t step = horizontal ? 1 : m_Width;
        // The window holds 2 * radius + 1 samples; at radius 2, each output is the mean of 5.
        const float norm = 1.0f / (2 * radius + 1);
        for (int l = 0; l < lines; ++l) {
            const size_t base = horizontal ? static_cast<size_t>(l) * m_Width : l;
            CRgba acc{};
            // Indices are clamped, so the border pixel repeats past the edges.
            auto at = [&](int i) -> const CRgba& { return from[base + step * std::clamp(i, 0, len - 1)]; };
            for (int i = -radius; i <= radius; ++i) {
                const CRgba& c = at(i);
                acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b, acc.a + c.a};
            }
            // A running sum: after each write, the sample entering the window is added and the one
            // leaving is taken away, so the cost does not grow with the radius.
            for (int i = 0; i < len; ++i) {
                to[base + step * i] = {acc.r * norm, acc.g * norm, acc.b * norm, acc.a * norm};
                const CRgba& in = at(i + radius + 1);
                const CRgba& out = at(i - radius);
                acc = {acc.r + in.r - out.r, acc.g + in.g - out.g, acc.b + in.b - out.b,
                       acc.a + in.a - out.a};
            }
        }
    };
    // Three box passes in each direction approach a Gaussian.
    for (int k = 0; k < 3; ++k) {
        pass(m_Pixels, tmp, true);
        pass(tmp, m_Pixels, false);
    }
    for (auto& p : m_Pixels) {
        // Pixels left with almost no alpha become fully transparent rather than divide colour by
        // nearly zero.
        if (p.a > 1e-6f)
            p = {p.r / p.a, p.g / p.a, p.b / p.a, std::min(p.a, 1.0f)};
        else
            p = {};
    }
}

void CCanvas::Fade(float k) {
    for (auto& p : m_Pixels) p.a *= k;
}

CCanvas CCanvas::Crop(int x, int y, int width, int height) const {
    // The new canvas is transparent, so any part of the rectangle outside this canvas stays empty.
    CCanvas out(width, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < m_Width && y + j < m_Height)
                out.At(i, j) = At(x + i, y + j);
    return out;
}
