/*
 * Draws Japanese labels onto canvases through the platform font engine. Each call builds a fresh
 * font for the height and weight asked, converts the UTF-8 text to Shift-JIS and renders an 8-bit
 * coverage buffer into a white mask whose alpha is the coverage. Draw builds the shadow, the
 * outline and the glyph layers from that one mask. Dilate widens the mask for outlines, and Tinted
 * recolours it, either flat or as a vertical gradient.
 */
#include "Text.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/Encoding.h"
#include "platform/fonts/Fonts.h"

namespace {

// Returns null when the engine cannot give the face, and every caller checks for that.
std::unique_ptr<CPlatformFont> MakeFont(CFontEngine& engine, int height, int weight) {
    CFontRequest request;
    request.faceSjis = Utf8ToSjis("ＭＳ ゴシック");
    request.height = height;
    request.weight = weight;
    return engine.CreateFont(request);
}

// Grows the mask's alpha by a disc of `radius` pixels (the outline's shape).
CCanvas Dilate(const CCanvas& mask, int radius) {
    // The result is larger by the radius on each side, so output pixel (x, y) reads mask pixel (x
    // - radius, y - radius).
    CCanvas out(mask.Width() + 2 * radius, mask.Height() + 2 * radius);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            float best = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x - radius + dx, sy = y - radius + dy;
                    if (sx < 0 || sy < 0 || sx >= mask.Width() || sy >= mask.Height()) continue;
                    // This gives the disc an antialiased edge. With radius 2, distance 0 gives 1
                    // (2.5 clamped), distance 2 gives 0.5, distance √5 gives about 0.26, and the
                    // corner at about 2.83 gives 0.
                    const float fall = Clamp01(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
                    best = std::max(best, mask.At(sx, sy).a * fall);
                }
            out.At(x, y) = {1, 1, 1, best};
        }
    return out;
}

CCanvas Tinted(const CCanvas& mask, CRgba top, CRgba bottom, bool gradient) {
    CCanvas out = mask;
    for (int y = 0; y < out.Height(); ++y) {
        // The gradient is sampled at row centres, so 4 rows use 0.125, 0.375, 0.625 and 0.875.
        const CRgba c = gradient ? Mix(top, bottom, (y + 0.5f) / out.Height()) : top;
        for (int x = 0; x < out.Width(); ++x) {
            CRgba& p = out.At(x, y);
            // The colour's alpha scales the coverage, so a translucent colour thins the glyphs.
            p = {c.r, c.g, c.b, p.a * c.a};
        }
    }
    return out;
}

}  // namespace

CTextPainter::CTextPainter() : m_Engine(std::make_unique<CFontEngine>()) {}
CTextPainter::~CTextPainter() = default;

bool CTextPainter::Ready() const {
    if (!m_Engine->Ready()) return false;
    // Ready only probes for the face with a 16-pixel font of weight 400.
    return MakeFont(*m_Engine, 16, 400) != nullptr;
}

int CTextPainter::Measure(const std::string& utf8, int height, int weight) {
    auto font = MakeFont(*m_Engine, height, weight);
    return font ? font->Measure(Utf8ToSjis(utf8)).width : 0;
}

CCanvas CTextPainter::Mask(const std::string& utf8, int height, int weight) {
    auto font = MakeFont(*m_Engine, height, weight);
    if (!font) {
        std::fprintf(stderr, "tovel-demo-gen: no font for the labels\n");
        std::exit(1);
    }
    const std::string sjis = Utf8ToSjis(utf8);
    const CTextExtent extent = font->Measure(sjis);
    // An empty extent still gives a 1×1 mask, so the buffer and the canvas are never zero-sized.
    const int w = std::max(1, extent.width), h = std::max(1, extent.height);
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
    font->Render(sjis, coverage.data(), w, h, w);
    CCanvas mask(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask.At(x, y) = {1, 1, 1, coverage[static_cast<size_t>(y) * w + x] / 255.0f};
    return mask;
}

void CTextPainter::Draw(CCanvas& canvas, int x, int y, const std::string& utf8, int height, CRgba colour,
                        const CTextStyle& style) {
    const CCanvas mask = Mask(utf8, height, style.weight);
    const int r = style.outlineRadius;
    if (style.shadowOffset > 0 || style.shadowBlur > 0) {
        // The pad holds the outline plus the blur's spread. With r = 2 and blur 3, pad is 8, and
        // the dilated mask is placed at 6 so that its glyphs start at 8.
        const int pad = r + style.shadowBlur * 2;
        CCanvas shadow(mask.Width() + 2 * pad, mask.Height() + 2 * pad);
        shadow.Draw(Tinted(r > 0 ? Dilate(mask, r) : mask, style.shadow, style.shadow, false), pad - r,
                    pad - r);
        shadow.Blur(style.shadowBlur);
        canvas.Draw(shadow, x - pad + style.shadowOffset, y - pad + style.shadowOffset);
    }
    // The outline is drawn after the shadow and before the glyphs, so the glyphs lie on top.
    if (r > 0) canvas.Draw(Tinted(Dilate(mask, r), style.outline, style.outline, false), x - r, y - r);
    // The glyphs get a gradient only when the bottom colour has some alpha.
    canvas.Draw(Tinted(mask, colour, style.bottom, style.bottom.a > 0), x, y);
}

void CTextPainter::DrawCentred(CCanvas& canvas, int cx, int y, const std::string& utf8, int height,
                               CRgba colour, const CTextStyle& style) {
    // Centring uses the advance width, and odd widths round down: a width of 101 starts 50 pixels
    // left of cx.
    Draw(canvas, cx - Measure(utf8, height, style.weight) / 2, y, utf8, height, colour, style);
}
