// The word dictionary's and the star guide's pictures: page titles, windows, kana-row and navigation
// buttons (colour-keyed), the scroll bars, the page counter's digits, the notice before the guide and
// the guide's pages' headings and illustrations (pages 1-15; pages 11, 13 and 15 have headings only).

#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

// These are the shared palette; the dark pages use kGold and kSky for headings and rims.
const CRgba kNavy = Hex(0x141a3a), kGold = Hex(0xffd77a), kWhite = Hex(0xffffff), kSky = Hex(0x9a9aff);
// Pure green is the key colour: Keyed paints every pixel it leaves undrawn in this colour.
const CRgba kKey = Hex(0x00ff00);

// A picture for the colour key: pure green where the drawing is thin, hard edges.
CCanvas Keyed(const CCanvas& src) {
    // The output starts entirely in the key colour. Only pixels at least half opaque are replaced,
    // so no blended, partly green pixel can appear at an edge.
    CCanvas keyed(src.Width(), src.Height(), kKey);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            CRgba p = src.At(x, y);
            if (p.a >= 0.5f)
                keyed.At(x, y) = {p.r * p.a + 0.05f * (1 - p.a), p.g * p.a + 0.06f * (1 - p.a),
                                  p.b * p.a + 0.15f * (1 - p.a), 1};
        }
    return keyed;
}

// A dark translucent-looking panel with a gold rim (drawn opaque: the windows are plain pictures).
CCanvas Panel(int w, int h, float radius = 10, CRgba ground = Hex(0x0b1030)) {
    // `ground` only shows in the corners outside the rounded rectangle that is drawn next.
    CCanvas c(w, h, ground);
    c.Fill(
        0, 0, w, h, [=](float x, float y) { return sdf::RoundRect(x, y, 1, 1, w - 1, h - 1, radius); },
        [=](float, float y) { return Mix(Hex(0x1c2658), Hex(0x0d1234), y / h); });
    c.FillSolid(
        0, 0, w, h,
        [=](float x, float y) { return std::fabs(sdf::RoundRect(x, y, 2, 2, w - 2, h - 2, radius)) - 0.8f; },
        WithAlpha(kGold, 0.7f));
    return c;
}

// A scatter of small stars, the same for the same seed.
void Stars(CCanvas& c, int x0, int y0, int w, int h, int count, unsigned seed) {
    for (int i = 0; i < count; ++i) {
        // The seed goes through a linear congruential step before each coordinate. It is a local
        // copy, so the caller's seed is untouched, and equal seeds give identical scatters. `w`
        // and `h` must be positive, because they are used as modulo divisors.
        seed = seed * 1103515245u + 12345u;
        const float x = x0 + (seed >> 8) % w;
        seed = seed * 1103515245u + 12345u;
        const float y = y0 + (seed >> 8) % h;
        // The radius ranges from 0.6 to 1.5 in tenths, and the alpha of 0.5 + r / 4 ranges from
        // 0.65 to 0.875, so larger stars are also brighter.
        const float r = 0.6f + ((seed >> 4) % 10) / 10.0f;
        c.FillSolid(
            x - 3, y - 3, x + 3, y + 3, [=](float px, float py) { return sdf::Circle(px, py, x, y, r); },
            Hex(0xffffff, 0.5f + r / 4));
    }
}

CCanvas NightSky(int w, int h, unsigned seed) {
    CCanvas c(w, h);
    c.VerticalGradient({{0, Hex(0x060a22)}, {1, Hex(0x1e2a66)}});
    // The star count grows with area: a 340 by 110 sky gets 37400 / 500 = 74 stars.
    Stars(c, 0, 0, w, h, w * h / 500, seed);
    return c;
}

void Title(COutput& out, CTextPainter& text, const std::string& name, const std::string& label, int size) {
    // The width is the measured label plus 40: the star takes 28 pixels before the text and 12 are
    // left after it. The height leaves 12 pixels beyond the font size.
    const int w = text.Measure(label, size, 700) + 40, h = size + 12;
    CCanvas c(w, h);
    Star(c, 12, h / 2.0f, size * 0.35f, kGold);
    CTextStyle st;
    st.weight = 700;
    st.shadow = Hex(0x000000, 0.7f);
    st.shadowOffset = 1;
    // The 22-point page headings are drawn in gold and the 16-point sub-headings in sky blue.
    text.Draw(c, 28, 4, label, size, size >= 20 ? kGold : kSky, st);
    out.Picture("interface/dictionary/" + name + ".bmp", c, true);
}

void PageTitle(COutput& out, CTextPainter& text, const std::string& file, const std::string& label,
               const std::string& english) {
    // This passes the label, its English line and AfterName's result to the other PageTitle
    // overload, then writes the result under interface/dictionary using the given file name.
    out.Picture("interface/dictionary/" + file, PageTitle(text, label, english, AfterName(text, label, 16)),
                true);
}

// An arrow button of three frames (up, down, back, forward).
CCanvas Arrow(int w, int fh, float angle) {
    // The three frames are stacked vertically, each fh pixels tall, in one canvas. Each frame has
    // its own background colour, and frame 1 also draws its arrow dark instead of white.
    CCanvas c(w, fh * 3);
    for (int f = 0; f < 3; ++f) {
        // The triangle's radius is 0.32 of the smaller side, so it fits inside the button's
        // rounded face.
        const float cx = w / 2.0f, cy = f * fh + fh / 2.0f, r = std::min(w, fh) * 0.32f;
        c.Fill(
            0, f * fh, w, (f + 1) * fh,
            [=](float x, float y) { return sdf::RoundRect(x, y, 1, f * fh + 1, w - 1, (f + 1) * fh - 1, 4); },
            [=](float, float) {
                return f == 0 ? Hex(0x24306a) : f == 1 ? Mix(kGold, kWhite, 0.3f) : Hex(0xd0507a);
            });
        std::vector<CPoint> tri;
        for (int k = 0; k < 3; ++k) {
            // 2.0944 is 2π/3, so the three vertices lie 120° apart, with the first pointing along
            // `angle`. Because y grows downward, -π/2 points up, π/2 down, π left and 0 right.
            const float a = angle + k * 2.0944f;
            tri.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        c.FillSolid(
            0, f * fh, w, (f + 1) * fh, [tri](float x, float y) { return PolygonDistance(tri, x, y); },
            f == 1 ? Hex(0x1a1430) : kWhite);
    }
    return c;
}

void Bar(COutput& out, const std::string& name) {
    // The bar is a 24 by 20 navy tile with a gold rounded block inset by 2 pixels.
    CCanvas c(24, 20, Hex(0x24306a));
    c.FillSolid(
        0, 0, 24, 20, [](float x, float y) { return sdf::RoundRect(x, y, 2, 2, 22, 18, 5); }, kGold);
    out.Picture("interface/dictionary/" + name, c, false);
}

void Digits(COutput& out, CTextPainter& text) {
    // The two arrays are paired by index and both must keep the eleven entries the loop counts;
    // the last pair is the slash.
    const char* names[] = {"p_0", "p_1", "p_2", "p_3", "p_4", "p_5", "p_6", "p_7", "p_8", "p_9", "p_s"};
    const char* glyphs[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "/"};
    for (int i = 0; i < 11; ++i) {
        CCanvas c(22, 36);
        CTextStyle st;
        st.weight = 700;
        // The glyph is centred on x = 11, half the 22-pixel width, and drawn in white on a
        // transparent canvas so Keyed turns the background green.
        text.DrawCentred(c, 11, 6, glyphs[i], 22, kWhite, st);
        out.Picture(std::string("interface/dictionary/") + names[i] + ".bmp", Keyed(c), false);
    }
    CCanvas win = Panel(154, 36, 8);
    out.Picture("interface/dictionary/win05.bmp", win, false);
}

// ---- the guide's illustrations

// The hill of the story under a starry sky.
CCanvas HillScene(int w, int h) {
    CCanvas c = NightSky(w, h, 7);
    // The fill's distance is the wavy ridge height minus y, which is negative below the ridge. The
    // sine over 0 to 3.1 lifts the ridge by up to 18 pixels in the middle of the picture.
    c.Fill(
        0, 0, w, h, [=](float x, float y) { return (h * 0.78f - 18 * std::sin(x / w * 3.1f)) - y; },
        [](float, float) { return Hex(0x0a1408); });
    // Two watchers on the hill.
    for (int i = 0; i < 2; ++i) {
        // Two silhouettes stand 16 pixels apart, each a capsule body with a circle for the head
        // just above it.
        const float x = w * 0.55f + i * 16, top = h * 0.62f;
        c.FillSolid(
            x - 6, top - 6, x + 6, h,
            [=](float px, float py) { return sdf::Capsule(px, py, x, top + 10, x, top + 28, 4.5f); },
            Hex(0x000000));
        c.FillSolid(
            x - 6, top - 6, x + 6, top + 8,
            [=](float px, float py) { return sdf::Circle(px, py, x, top + 3, 4); }, Hex(0x000000));
    }
    return c;
}

// Stars of falling brightness with their magnitudes.
CCanvas Magnitudes(CTextPainter& text, int w, int h) {
    CCanvas c = NightSky(w, h, 11);
    for (int m = 0; m < 5; ++m) {
        // The five stars are spaced evenly from x = 20 to w - 20. Their radius shrinks 9, 7.2,
        // 5.4, 3.6, 1.8, and the trailing argument falls from 3.4 to 1 as they get fainter.
        const float x = 20 + m * (w - 40) / 4.0f, y = h * 0.42f, r = 9 - m * 1.8f;
        c.FillSolid(
            x - 14, y - 14, x + 14, y + 14, [=](float px, float py) { return sdf::Circle(px, py, x, y, r); },
            Hex(0xffffff), 1 + (4 - m) * 0.6f);
        // Each star gets a label from "1等" to "5等" at 68% of the height.
        text.DrawCentred(c, static_cast<int>(x), static_cast<int>(h * 0.68f), std::to_string(m + 1) + "等",
                         12, Hex(0xc8d0ff), {});
    }
    return c;
}

// Stars of five colours from blue to red.
CCanvas Colours(int w, int h) {
    CCanvas c = NightSky(w, h, 13);
    const uint32_t colours[] = {0x9ab4ff, 0xe8ecff, 0xfff4c0, 0xffc070, 0xff7050};
    for (int i = 0; i < 5; ++i) {
        const float x = 24 + i * (w - 48) / 4.0f, y = h / 2.0f;
        c.FillSolid(
            x - 16, y - 16, x + 16, y + 16, [=](float px, float py) { return sdf::Circle(px, py, x, y, 9); },
            Hex(colours[i]), 3);
    }
    return c;
}

// A constellation of dots joined by lines.
CCanvas Constellation(int w, int h, const std::vector<CPoint>& stars,
                      const std::vector<std::pair<int, int>>& lines, unsigned seed) {
    CCanvas c = NightSky(w, h, seed);
    // Star positions are fractions of the width and height, and each line is a pair of indices
    // into `stars`; those indices are not range-checked. Lines are drawn first so the stars sit on
    // top of them.
    for (auto [a, b] : lines) {
        const CPoint p = stars[a], q = stars[b];
        c.FillSolid(
            0, 0, w, h,
            [=](float x, float y) { return sdf::Capsule(x, y, p.x * w, p.y * h, q.x * w, q.y * h, 0.6f); },
            Hex(0x8aa0ff, 0.7f));
    }
    for (const CPoint& s : stars) Star(c, s.x * w, s.y * h, 5, Hex(0xfff6d0));
    return c;
}

// A planisphere: a disc of stars in a frame with a window.
CCanvas Planisphere(int w, int h) {
    CCanvas c(w, h, Hex(0x0b1030));
    // The disc takes 0.45 of the smaller side, and the dark window inside it is an ellipse set a
    // little above the centre.
    const float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) * 0.45f;
    c.FillSolid(
        0, 0, w, h, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r); }, Hex(0xd8c8a0));
    c.FillSolid(
        0, 0, w, h,
        [=](float x, float y) { return sdf::Ellipse(x, y, cx, cy - r * 0.1f, r * 0.78f, r * 0.62f); },
        Hex(0x101a48));
    // The stars are kept inside a box 1.4r wide and 1.0r tall around the window's middle, with
    // seed 17 so they are the same on every run.
    Stars(c, static_cast<int>(cx - r * 0.7f), static_cast<int>(cy - r * 0.6f), static_cast<int>(r * 1.4f),
          static_cast<int>(r * 1.0f), 40, 17);
    return c;
}

// The Milky Way: a pale band of many small stars.
CCanvas MilkyWay(int w, int h) {
    CCanvas c = NightSky(w, h, 19);
    c.Fill(
        0, 0, w, h, [=](float x, float y) { return std::fabs((y - h) + x * h / w * 0.9f) - h * 0.18f; },
        [](float, float) { return Hex(0xc8d0ff, 0.18f); }, 12);
    // The dense scatter of w*h/120 stars (140 for a 140 by 120 picture) is laid over both the sky
    // and the band.
    Stars(c, 0, 0, w, h, w * h / 120, 23);
    return c;
}

void Illustrations(COutput& out, CTextPainter& text) {
    const std::string d = "interface/dictionary/";
    // Each file is named ill_PP_NN, where PP is the guide page and NN is the picture's order on
    // that page.
    out.Picture(d + "ill_01_01.bmp", HillScene(340, 110), false);
    out.Picture(d + "ill_01_02.bmp", Magnitudes(text, 160, 110), false);
    out.Picture(d + "ill_01_03.bmp", Colours(160, 60), false);
    out.Picture(d + "ill_02_01.bmp", Colours(340, 90), false);
    out.Picture(d + "ill_02_02.bmp",
                Constellation(160, 110, {{0.2f, 0.7f}, {0.5f, 0.3f}, {0.8f, 0.6f}}, {{0, 1}, {1, 2}}, 29),
                false);
    out.Picture(d + "ill_03_01.bmp",
                Constellation(
                    340, 110,
                    {{0.1f, 0.3f}, {0.25f, 0.5f}, {0.4f, 0.45f}, {0.55f, 0.6f}, {0.7f, 0.4f}, {0.9f, 0.55f}},
                    {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}, 31),
                false);
    out.Picture(d + "ill_03_02.bmp", Planisphere(160, 120), false);
    // The summer triangle: Vega, Deneb, Altair.
    out.Picture(
        d + "ill_04_01.bmp",
        Constellation(170, 140, {{0.25f, 0.2f}, {0.8f, 0.3f}, {0.45f, 0.85f}}, {{0, 1}, {1, 2}, {2, 0}}, 37),
        false);
    out.Picture(d + "ill_04_02.bmp", MilkyWay(140, 120), false);
    out.Picture(d + "ill_04_03.bmp", Colours(150, 40), false);
    out.Picture(d + "ill_04_04.bmp", Constellation(160, 120, {{0.3f, 0.5f}}, {}, 41), false);
    out.Picture(d + "ill_04_05.bmp", Constellation(160, 120, {{0.6f, 0.4f}}, {}, 43), false);
}

// ---- the later pages' illustrations (pages 5-14)

// A soft round glow.
void Glow(CCanvas& c, float x, float y, float r, CRgba col) {
    // The fill box reaches 2r from the centre on each side, leaving room beyond the disc for the
    // trailing argument r.
    c.FillSolid(
        x - r * 2, y - r * 2, x + r * 2, y + r * 2,
        [=](float px, float py) { return sdf::Circle(px, py, x, y, r); }, col, r);
}

// A disc lit from the right: `k` 1 is new, 0 half, -1 full (the terminator is an ellipse).
void LitDisc(CCanvas& c, float cx, float cy, float r, float k, CRgba dark, CRgba lit) {
    c.FillSolid(
        cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r); }, dark);
    // The lit part is where the disc meets the half-plane right of x = cx + k·half, and max
    // intersects the two. With k = 1 the boundary sits at the right edge and nothing is lit; with
    // 0 the right half is lit; with -1 the whole disc is lit.
    c.FillSolid(
        cx - r, cy - r, cx + r, cy + r,
        [=](float x, float y) {
            // `half` is the disc's half-width on this row. max(0, …) keeps sqrt from a negative
            // value on rows above or below the disc.
            const float dy = y - cy, half = std::sqrt(std::max(0.0f, r * r - dy * dy));
            return std::max(sdf::Circle(x, y, cx, cy, r), cx + k * half - x);
        },
        lit);
}

// The birth of stars: a coloured cloud of gas with young stars in it.
CCanvas Nebula(int w, int h) {
    CCanvas c = NightSky(w, h, 47);
    // Three overlapping translucent glows in pink, blue and pale pink build up the cloud before
    // the young stars are added.
    Glow(c, w * 0.35f, h * 0.5f, h * 0.35f, Hex(0xd05a9a, 0.45f));
    Glow(c, w * 0.6f, h * 0.45f, h * 0.3f, Hex(0x5a78d0, 0.45f));
    Glow(c, w * 0.48f, h * 0.6f, h * 0.2f, Hex(0xffa0c0, 0.35f));
    const CPoint young[] = {{0.4f, 0.45f}, {0.52f, 0.55f}, {0.62f, 0.38f}, {0.3f, 0.62f}};
    for (const CPoint& p : young) {
        Glow(c, p.x * w, p.y * h, 4, Hex(0xffffff, 0.6f));
        Star(c, p.x * w, p.y * h, 4, Hex(0xfff6d0));
    }
    return c;
}

// A red giant beside the sun drawn to the same scale.
CCanvas RedGiant(int w, int h) {
    CCanvas c = NightSky(w, h, 53);
    // The giant sits left of centre with a radius of 0.4h, and the sun at 0.82w is only 3.5
    // pixels, showing the size difference.
    const float cx = w * 0.38f, cy = h * 0.5f, r = h * 0.4f;
    Glow(c, cx, cy, r * 1.05f, Hex(0xff6040, 0.35f));
    c.Fill(
        cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r); },
        [=](float x, float y) {
            // The shading grows from a highlight offset by 0.3r up and left of the centre,
            // reaching full red 1.5r away from that point.
            return Mix(Hex(0xffb070), Hex(0xc83020),
                       Clamp01(std::hypot(x - cx + r * 0.3f, y - cy + r * 0.3f) / (r * 1.5f)));
        });
    const float sx = w * 0.82f;
    Glow(c, sx, cy, 6, Hex(0xfff0a0, 0.6f));
    c.FillSolid(
        sx - 5, cy - 5, sx + 5, cy + 5, [=](float x, float y) { return sdf::Circle(x, y, sx, cy, 3.5f); },
        Hex(0xfff0a0));
    return c;
}

// A white dwarf in the ring of gas it threw off.
CCanvas WhiteDwarf(int w, int h) {
    CCanvas c = NightSky(w, h, 59);
    const float cx = w * 0.5f, cy = h * 0.5f;
    // The ring is two ellipse outlines: a broad translucent band 5 pixels each side, and a
    // thinner, brighter band on a slightly smaller ellipse.
    c.FillSolid(
        0, 0, w, h,
        [=](float x, float y) { return std::fabs(sdf::Ellipse(x, y, cx, cy, h * 0.55f, h * 0.36f)) - 5; },
        Hex(0x60d0e0, 0.5f), 6);
    c.FillSolid(
        0, 0, w, h,
        [=](float x, float y) { return std::fabs(sdf::Ellipse(x, y, cx, cy, h * 0.5f, h * 0.32f)) - 1.5f; },
        Hex(0xa0f0ff, 0.6f), 2);
    Glow(c, cx, cy, 4, Hex(0xffffff, 0.7f));
    c.FillSolid(
        cx - 4, cy - 4, cx + 4, cy + 4, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, 2.5f); },
        Hex(0xffffff));
    return c;
}

// The moon from new to full, left to right.
CCanvas MoonPhases(int w, int h) {
    CCanvas c = NightSky(w, h, 61);
    // The k values run from new (1) through half (0) to full (-1), matching LitDisc's convention.
    const float ks[] = {1, 0.55f, 0, -0.55f, -1};
    // The radius is at most w/12, so each disc's diameter (at most w/6) fits inside its w/5 slot
    // and neighbours never touch.
    const float r = std::min(h * 0.32f, w / 12.0f);
    for (int i = 0; i < 5; ++i)
        LitDisc(c, (i + 0.5f) * w / 5, h * 0.5f, r, ks[i], Hex(0x2a3050), Hex(0xf4eed0));
    return c;
}

// The full moon with its darker seas.
CCanvas FullMoon(int w, int h) {
    CCanvas c = NightSky(w, h, 67);
    const float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) * 0.38f;
    Glow(c, cx, cy, r * 1.1f, Hex(0xfff8e0, 0.25f));
    LitDisc(c, cx, cy, r, -1, Hex(0x2a3050), Hex(0xf4eed0));
    // Each sea is {offset x, offset y, radius x, radius y} in units of the moon's radius, measured
    // from its centre.
    const float seas[][4] = {{-0.3f, -0.3f, 0.28f, 0.2f},
                             {0.15f, -0.35f, 0.2f, 0.16f},
                             {0.25f, 0.0f, 0.18f, 0.22f},
                             {-0.2f, 0.2f, 0.22f, 0.15f}};
    for (const auto& s : seas)
        c.FillSolid(
            0, 0, w, h,
            [=](float x, float y) {
                return sdf::Ellipse(x, y, cx + s[0] * r, cy + s[1] * r, s[2] * r, s[3] * r);
            },
            Hex(0xa8a490, 0.8f), 3);
    return c;
}

// A thin evening crescent.
CCanvas Crescent(int w, int h) {
    CCanvas c = NightSky(w, h, 71);
    // k = 0.6 lights only the strip from 0.6 of the half-width out to the right edge, which makes
    // a thin crescent on the right.
    LitDisc(c, w / 2.0f, h / 2.0f, std::min(w, h) * 0.32f, 0.6f, Hex(0x1a2040), Hex(0xf4eed0));
    return c;
}

// A low bright planet above the dusk horizon.
CCanvas DuskPlanet(int w, int h, unsigned seed, CRgba planet, CRgba dusk) {
    CCanvas c(w, h);
    // The sky runs through three stops and ends in `dusk` at the bottom. Stars are scattered only
    // in the upper half, where the sky is darkest.
    c.VerticalGradient({{0, Hex(0x0a1030)}, {0.6f, Hex(0x283070)}, {1, dusk}});
    Stars(c, 0, 0, w, h / 2, w * h / 700, seed);
    const float px = w * 0.6f, py = h * 0.38f;
    Glow(c, px, py, 6, WithAlpha(planet, 0.6f));
    Star(c, px, py, 6, planet);
    // The horizon is a ground fill below 0.82h with a gentle ripple of 6 pixels, drawn last so it
    // covers the lower stars.
    c.Fill(
        0, 0, w, h, [=](float x, float y) { return (h * 0.82f - 6 * std::sin(x / w * 5.0f)) - y; },
        [](float, float) { return Hex(0x080c10); });
    return c;
}

// A planet's disc seen in a telescope: `k` gives its phase, `cap` a white polar cap.
CCanvas PlanetDisc(int w, int h, unsigned seed, float k, CRgba dark, CRgba lit, bool cap) {
    CCanvas c = NightSky(w, h, seed);
    const float cx = w / 2.0f, cy = h / 2.0f, r = h * 0.36f;
    Glow(c, cx, cy, r * 1.1f, WithAlpha(lit, 0.2f));
    LitDisc(c, cx, cy, r, k, dark, lit);
    // The cap is a flat ellipse centred 0.85r above the middle, so it straddles the top of the
    // disc.
    if (cap)
        c.FillSolid(
            0, 0, w, h,
            [=](float x, float y) { return sdf::Ellipse(x, y, cx, cy - r * 0.85f, r * 0.35f, r * 0.15f); },
            Hex(0xf8f8ff));
    return c;
}

// Jupiter with its bands and its four large moons in a row.
CCanvas Jupiter(int w, int h) {
    CCanvas c = NightSky(w, h, 73);
    const float cx = w * 0.45f, cy = h * 0.5f, r = h * 0.3f;
    c.Fill(
        cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r); },
        [=](float, float y) {
            // The bands come from a sine across the height. Clamp01 flattens its negative half to
            // the light colour, so dark stripes alternate with plain light ones.
            const float band = std::sin((y - cy) / r * 7.0f);
            return Mix(Hex(0xf0dcb0), Hex(0xb07850), Clamp01(band * 0.8f));
        });
    const float moons[] = {-0.38f, -0.25f, 0.2f, 0.36f};
    for (float m : moons) {
        // The moons are offset by fractions of the picture's width, not of the planet's radius, so
        // they spread across the frame.
        const float mx = cx + m * w;
        c.FillSolid(
            mx - 4, cy - 4, mx + 4, cy + 4, [=](float x, float y) { return sdf::Circle(x, y, mx, cy, 2.2f); },
            Hex(0xf4f0e0));
    }
    return c;
}

// Saturn and its rings, the far half of the ring behind the ball.
void Saturn(CCanvas& c, float cx, float cy, float r) {
    // The ring is a band 0.14r either side of a 2.1r by 0.6r ellipse around the ball.
    auto ring = [=](float x, float y) {
        return std::fabs(sdf::Ellipse(x, y, cx, cy, r * 2.1f, r * 0.6f)) - r * 0.14f;
    };
    // The upper half (y < cy) is clipped by max with y - cy and drawn before the ball, so the ball
    // hides it. The lower half is drawn after the ball and covers it. Changing this order would
    // break the depth.
    c.FillSolid(
        cx - r * 2.4f, cy - r, cx + r * 2.4f, cy,
        [=](float x, float y) { return std::max(ring(x, y), y - cy); }, Hex(0xd8c898));
    c.Fill(
        cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r); },
        [=](float, float y) { return Mix(Hex(0xf0e0b0), Hex(0xc8a870), Clamp01((y - cy) / r + 0.5f)); });
    c.FillSolid(
        cx - r * 2.4f, cy, cx + r * 2.4f, cy + r,
        [=](float x, float y) { return std::max(ring(x, y), cy - y); }, Hex(0xe8d8a8));
}

CCanvas SaturnClose(int w, int h) {
    CCanvas c = NightSky(w, h, 79);
    Saturn(c, w / 2.0f, h / 2.0f, h * 0.2f);
    return c;
}

// Saturn small in a telescope's round field.
CCanvas SaturnInField(int w, int h) {
    CCanvas c(w, h, Hex(0x0b1030));
    const float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) * 0.44f;
    c.FillSolid(
        0, 0, w, h, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r); }, Hex(0x03040c));
    c.FillSolid(
        0, 0, w, h, [=](float x, float y) { return std::fabs(sdf::Circle(x, y, cx, cy, r)) - 1; },
        WithAlpha(kGold, 0.6f));
    Saturn(c, cx, cy, r * 0.12f);
    return c;
}

// A comet: its bright head and a tail blown away from the sun at the left.
CCanvas Comet(int w, int h) {
    CCanvas c = NightSky(w, h, 83);
    // The sun's glow is centred on the left edge (x = 0), so only half of it shows.
    Glow(c, 0, h * 0.8f, h * 0.25f, Hex(0xffe080, 0.5f));
    const float hx = w * 0.3f, hy = h * 0.6f, tx = w * 0.95f, ty = h * 0.15f;
    // There are two tails from the head: a broad bluish one aimed at the upper right, and a
    // narrower yellowish one aimed 0.15h lower.
    c.FillSolid(
        0, 0, w, h, [=](float x, float y) { return sdf::Tapered(x, y, hx, hy, tx, ty, 5, 26); },
        Hex(0xb0d8ff, 0.35f), 10);
    c.FillSolid(
        0, 0, w, h, [=](float x, float y) { return sdf::Tapered(x, y, hx, hy, tx, ty + h * 0.15f, 3, 10); },
        Hex(0xfff0d0, 0.35f), 6);
    Glow(c, hx, hy, 6, Hex(0xe0f0ff, 0.8f));
    c.FillSolid(
        hx - 4, hy - 4, hx + 4, hy + 4, [=](float x, float y) { return sdf::Circle(x, y, hx, hy, 2.5f); },
        Hex(0xffffff));
    return c;
}

// A comet's nucleus: a dark lump of ice and dust with jets of gas.
CCanvas Nucleus(int w, int h) {
    CCanvas c = NightSky(w, h, 89);
    const float cx = w / 2.0f, cy = h * 0.55f;
    Glow(c, cx, cy, h * 0.3f, Hex(0xa0c8ff, 0.3f));
    c.Fill(
        0, 0, w, h,
        [=](float x, float y) {
            // The min of the two ellipses is their union, which gives the lump a lopsided double
            // shape.
            return std::min(sdf::Ellipse(x, y, cx - 10, cy, w * 0.18f, h * 0.14f),
                            sdf::Ellipse(x, y, cx + 14, cy - 4, w * 0.14f, h * 0.12f));
        },
        [=](float x, float y) {
            // The shading runs diagonally, lighter toward the upper left, changing by one full
            // step over 60 pixels of x + y.
            return Mix(Hex(0x807870), Hex(0x383430), Clamp01((x - cx + y - cy) / 60 + 0.5f));
        });
    const float jets[][2] = {{-0.7f, -1}, {0.3f, -1}, {0.9f, -0.6f}};
    for (const auto& j : jets)
        c.FillSolid(
            0, 0, w, h,
            [=](float x, float y) {
                // Each jet starts 10 pixels above the centre, shifted by j[0]·10, and widens from
                // 2 to 9 toward its end at (cx + j[0]·45, cy + j[1]·55).
                return sdf::Tapered(x, y, cx + j[0] * 10, cy - 10, cx + j[0] * 45, cy + j[1] * 55, 2, 9);
            },
            Hex(0xd8ecff, 0.45f), 5);
    return c;
}

// A meteor shower: streaks running out of one point of the sky.
CCanvas Meteors(int w, int h) {
    CCanvas c = NightSky(w, h, 97);
    const float rx = w * 0.2f, ry = h * 0.15f;
    const float ends[][3] = {{0.55f, 0.4f, 0.35f},
                             {0.8f, 0.55f, 0.5f},
                             {0.35f, 0.75f, 0.5f},
                             {0.7f, 0.9f, 0.6f},
                             {0.9f, 0.3f, 0.6f}};
    for (const auto& e : ends) {
        // Each streak lies on the line from the radiant (rx, ry) to its end, starting e[2] of the
        // way along it. For example, in a 175 by 150 picture {0.55, 0.4, 0.35} runs from about
        // (56.4, 35.6) to (96.25, 60).
        const float ex = e[0] * w, ey = e[1] * h, sx = rx + (ex - rx) * e[2], sy = ry + (ey - ry) * e[2];
        c.FillSolid(
            0, 0, w, h, [=](float x, float y) { return sdf::Tapered(x, y, sx, sy, ex, ey, 0.3f, 1.6f); },
            Hex(0xfff8e0, 0.9f));
    }
    return c;
}

// A telescope on a tripod, the tube pointing up to the right.
void Telescope(CCanvas& c, float bx, float by, float s, CRgba col) {
    // The mount's head is 60·s above the base point, and all lengths scale with s. The three legs
    // reach the ground at -28s, 0 and +28s.
    const float hx = bx, hy = by - 60 * s;
    for (float dx : {-28.0f, 0.0f, 28.0f})
        c.FillSolid(
            0, 0, c.Width(), c.Height(),
            [=](float x, float y) { return sdf::Capsule(x, y, hx, hy, bx + dx * s, by, 2 * s); }, col);
    c.FillSolid(
        0, 0, c.Width(), c.Height(),
        [=](float x, float y) {
            // The tube widens from 6s at its lower-left end to 9s at its upper-right end. A short
            // capsule near the lower end follows as the eyepiece.
            return sdf::Tapered(x, y, hx - 40 * s, hy + 18 * s, hx + 50 * s, hy - 26 * s, 6 * s, 9 * s);
        },
        col);
    c.FillSolid(
        0, 0, c.Width(), c.Height(),
        [=](float x, float y) {
            return sdf::Capsule(x, y, hx - 32 * s, hy + 8 * s, hx - 24 * s, hy + 2 * s, 2.5f * s);
        },
        col);
}

// Binoculars seen from the front and a little above.
CCanvas Binoculars(int w, int h) {
    CCanvas c = NightSky(w, h, 101);
    const float cy = h * 0.55f;
    // The two barrels mirror each other around the middle, each a shaded rounded body with a lens
    // rim, glass and highlight near its bottom.
    for (float cx : {w * 0.4f, w * 0.6f}) {
        c.Fill(
            0, 0, w, h,
            [=](float x, float y) { return sdf::RoundRect(x, y, cx - 24, cy - 40, cx + 24, cy + 30, 10); },
            [=](float, float y) { return Mix(Hex(0x404868), Hex(0x181c30), Clamp01((y - cy + 40) / 70)); });
        c.FillSolid(
            0, 0, w, h, [=](float x, float y) { return sdf::Circle(x, y, cx, cy + 30, 22); }, Hex(0x202438));
        c.FillSolid(
            0, 0, w, h, [=](float x, float y) { return sdf::Circle(x, y, cx, cy + 30, 15); }, Hex(0x5a78c0));
        c.FillSolid(
            0, 0, w, h, [=](float x, float y) { return sdf::Circle(x, y, cx - 5, cy + 25, 4); },
            Hex(0xffffff, 0.7f));
    }
    // The bridge joining the barrels is drawn after both of them so it sits on top.
    c.FillSolid(
        0, 0, w, h,
        [=](float x, float y) { return sdf::RoundRect(x, y, w * 0.45f, cy - 30, w * 0.55f, cy - 10, 4); },
        Hex(0x303650));
    return c;
}

CCanvas TelescopePicture(int w, int h) {
    CCanvas c = NightSky(w, h, 103);
    LitDisc(c, w * 0.82f, h * 0.22f, 14, -0.4f, Hex(0x2a3050), Hex(0xf4eed0));
    // The scale h / 110 fits the roughly 60·s-tall mount into the picture, and the base sits at
    // 95% of the height.
    Telescope(c, w * 0.4f, h * 0.95f, h / 110.0f, Hex(0xdce0f0));
    return c;
}

// The observatory on the hill: a domed hut with its slit open.
CCanvas Observatory(int w, int h) {
    CCanvas c = NightSky(w, h, 107);
    // This uses the same ridge formula as HillScene with a 14-pixel rise, so the hill matches the
    // story's hill picture.
    c.Fill(
        0, 0, w, h, [=](float x, float y) { return (h * 0.8f - 14 * std::sin(x / w * 3.1f)) - y; },
        [](float, float) { return Hex(0x0a1408); });
    const float cx = w * 0.5f, base = h * 0.72f;
    c.FillSolid(
        0, 0, w, h,
        [=](float x, float y) { return sdf::RoundRect(x, y, cx - 34, base - 30, cx + 34, base + 8, 2); },
        Hex(0xc8ccd8));
    // The dome is the circle above base - 30, cut to its upper half by max with y - (base - 30).
    c.FillSolid(
        0, 0, w, h,
        [=](float x, float y) { return std::max(sdf::Circle(x, y, cx, base - 30, 36), y - (base - 30)); },
        Hex(0xe8ecf4));
    c.FillSolid(
        0, 0, w, h,
        [=](float x, float y) {
            // The slit is clipped just below the dome's base line, so it only shows on the dome.
            return std::max(sdf::Capsule(x, y, cx, base - 34, cx + 12, base - 64, 6), y - (base - 31));
        },
        Hex(0x101840));
    c.FillSolid(
        0, 0, w, h,
        [=](float x, float y) { return sdf::RoundRect(x, y, cx - 8, base - 20, cx + 8, base + 8, 2); },
        Hex(0xffd77a, 0.9f));
    return c;
}

// A small star party on the school roof: a railing, a telescope and watchers.
CCanvas RoofParty(int w, int h) {
    CCanvas c = NightSky(w, h, 109);
    const float floor = h * 0.85f;
    // Everything below `floor` is roof. The railing rail is 24 pixels above it, with posts every
    // 16 pixels.
    c.FillSolid(
        0, 0, w, h, [=](float, float y) { return floor - y; }, Hex(0x14182a));
    c.FillSolid(
        0, 0, w, h, [=](float x, float y) { return sdf::Capsule(x, y, 0, floor - 24, w, floor - 24, 1.5f); },
        Hex(0x606890));
    // Posts are placed at multiples of 16 up to w, so w = 200 gets thirteen posts from 0 to 192.
    for (int i = 0; i * 16 <= w; ++i)
        c.FillSolid(
            0, 0, w, h,
            [=](float x, float y) { return sdf::Capsule(x, y, i * 16.0f, floor - 24, i * 16.0f, floor, 1); },
            Hex(0x606890));
    // At scale 0.5 the telescope is a small black silhouette like the watchers beside it.
    Telescope(c, w * 0.35f, floor, 0.5f, Hex(0x000000));
    for (int i = 0; i < 2; ++i) {
        const float x = w * 0.62f + i * 18, top = floor - 36;
        c.FillSolid(
            0, 0, w, h, [=](float px, float py) { return sdf::Capsule(px, py, x, top + 12, x, floor, 5); },
            Hex(0x000000));
        c.FillSolid(
            0, 0, w, h, [=](float px, float py) { return sdf::Circle(px, py, x, top + 4, 5); },
            Hex(0x000000));
    }
    return c;
}

void LaterIllustrations(COutput& out, CTextPainter& text) {
    // Each page's headings are written first, then its pictures. Title names are the file names
    // without ".bmp".
    const std::string d = "interface/dictionary/";
    // 5: the life of a star.
    Title(out, text, "title04", "星の一生", 22);
    Title(out, text, "s_title08", "星の誕生", 16);
    Title(out, text, "s_title09", "赤色巨星", 16);
    Title(out, text, "s_title10", "白色矮星", 16);
    out.Picture(d + "ill_05_01.bmp", Nebula(340, 100), false);
    out.Picture(d + "ill_05_02.bmp", RedGiant(340, 120), false);
    out.Picture(d + "ill_05_03.bmp", WhiteDwarf(340, 110), false);
    // 6: the moon.
    Title(out, text, "title05", "月の満ち欠け", 22);
    Title(out, text, "title06", "満月と三日月", 22);
    out.Picture(d + "ill_06_01.bmp", MoonPhases(340, 110), false);
    out.Picture(d + "ill_06_02.bmp", FullMoon(160, 160), false);
    out.Picture(d + "ill_06_03.bmp", Crescent(160, 160), false);
    // 7: the planets.
    Title(out, text, "title07", "惑星のなかま", 22);
    Title(out, text, "title08", "金星", 22);
    Title(out, text, "title09", "火星", 22);
    out.Picture(d + "ill_07_01.bmp", DuskPlanet(165, 90, 113, Hex(0xfffbe0), Hex(0xd08050)), false);
    out.Picture(d + "ill_07_02.bmp", DuskPlanet(160, 90, 127, Hex(0xff8060), Hex(0x303870)), false);
    out.Picture(d + "ill_07_03.bmp", PlanetDisc(340, 120, 131, 0.3f, Hex(0x2a3050), Hex(0xfff4d0), false),
                false);
    out.Picture(d + "ill_07_04.bmp", PlanetDisc(340, 120, 137, -1, Hex(0x2a3050), Hex(0xd86040), true),
                false);
    // 8: Jupiter and Saturn.
    Title(out, text, "title10", "木星", 22);
    Title(out, text, "title11", "土星", 22);
    out.Picture(d + "ill_08_01.bmp", Jupiter(350, 140), false);
    out.Picture(d + "ill_08_02.bmp", SaturnClose(160, 140), false);
    out.Picture(d + "ill_08_03.bmp", SaturnInField(170, 140), false);
    // 9: comets and meteors.
    Title(out, text, "title12", "彗星", 22);
    Title(out, text, "title13", "彗星の尾", 22);
    Title(out, text, "title14", "流星群", 22);
    out.Picture(d + "ill_09_01.bmp", Nucleus(155, 150), false);
    out.Picture(d + "ill_09_02.bmp", Meteors(175, 150), false);
    out.Picture(d + "ill_09_03.bmp", Comet(340, 125), false);
    // 10: binoculars and telescopes.
    Title(out, text, "title15", "観測の道具", 22);
    Title(out, text, "s_title11", "双眼鏡", 16);
    Title(out, text, "s_title12", "望遠鏡", 16);
    out.Picture(d + "ill_10_01.bmp", Binoculars(340, 150), false);
    out.Picture(d + "ill_10_02.bmp", TelescopePicture(340, 150), false);
    // 11: how to watch (headings only).
    Title(out, text, "title16", "観測の心得", 22);
    Title(out, text, "s_title13", "服装", 16);
    Title(out, text, "s_title14", "目を慣らす", 16);
    Title(out, text, "s_title15", "観測ノート", 16);
    // 12: the observatory and the roof.
    Title(out, text, "title17", "星見坂の観測所", 22);
    Title(out, text, "title18", "屋上の観測会", 22);
    out.Picture(d + "ill_12_01.bmp", Observatory(340, 130), false);
    out.Picture(d + "ill_12_02.bmp", RoofParty(200, 150), false);
    // 13: the story's comet (heading only).
    Title(out, text, "title19", "ミナセ彗星", 22);
    // 14: names of stars: the Pleiades and Orion's belt.
    Title(out, text, "title20", "星の名前", 22);
    Title(out, text, "title21", "変光星", 22);
    Title(out, text, "title22", "すばる", 22);
    Title(out, text, "title23", "三つ星", 22);
    out.Picture(d + "ill_14_01.bmp",
                Constellation(
                    160, 110,
                    {{0.3f, 0.4f}, {0.45f, 0.3f}, {0.55f, 0.45f}, {0.4f, 0.6f}, {0.65f, 0.6f}, {0.7f, 0.35f}},
                    {}, 139),
                false);
    out.Picture(d + "ill_14_02.bmp",
                Constellation(140, 110,
                              {{0.25f, 0.15f},
                               {0.75f, 0.2f},
                               {0.4f, 0.5f},
                               {0.5f, 0.47f},
                               {0.6f, 0.44f},
                               {0.2f, 0.85f},
                               {0.8f, 0.8f}},
                              {{0, 2}, {1, 4}, {2, 3}, {3, 4}, {2, 5}, {4, 6}}, 149),
                false);
    // 15: the glossary (headings only).
    Title(out, text, "title24", "用語のまとめ", 22);
    Title(out, text, "title25", "光年", 22);
    Title(out, text, "title26", "等級", 22);
    Title(out, text, "title27", "星空へ", 22);
}

}  // namespace

void MakeDictionary(COutput& out, CTextPainter& text) {
    const std::string d = "interface/dictionary/";
    // These two titles are the dictionary's and the guide's headings, each with an English line
    // passed to PageTitle.
    PageTitle(out, text, "page_title.bmp", "単語辞典", "WORDS");
    PageTitle(out, text, "page_title_02.bmp", "星の図鑑", "STAR GUIDE");
    out.Picture(d + "win01.bmp", Panel(184, 332), false);
    out.Picture(d + "win02.bmp", Panel(552, 336), false);
    out.Picture(d + "win03.bmp", Panel(568, 336), false);
    out.Picture(d + "win04.bmp", Panel(734, 336), false);

    // Ten kana rows become menu01.bmp to menu10.bmp through %02d. The array order sets which
    // number each row gets.
    const char* rows[] = {"あ行", "か行", "さ行", "た行", "な行", "は行", "ま行", "や行", "ら行", "わ行"};
    for (int r = 0; r < 10; ++r) {
        char name[32];
        std::snprintf(name, sizeof name, "menu%02d.bmp", r + 1);
        // Every button picture goes through Keyed, so its background becomes the green key colour.
        out.Picture(d + name, Keyed(Plates(text, 72, 44, 3, rows[r], 16, 8, kGold)), false);
    }
    out.Picture(d + "button_10.bmp", Keyed(Plates(text, 144, 36, 3, "星の図鑑へ", 16, 10, kGold)), false);
    out.Picture(d + "button_12.bmp", Keyed(Plates(text, 144, 36, 3, "もどる", 16, 10, kGold)), false);
    out.Picture(d + "button_14.bmp", Keyed(Plates(text, 144, 36, 3, "単語辞典へ", 16, 10, kGold)), false);
    out.Picture(d + "button_15.bmp", Keyed(Plates(text, 144, 36, 3, "もくじ", 16, 10, kGold)), false);
    out.Picture(d + "button_13.bmp", Keyed(Plates(text, 32, 28, 3, "図", 14, 6, kSky)), false);
    // The arrows' angles follow Arrow's convention: -π/2 up, π/2 down, π left and 0 right.
    out.Picture(d + "button_01.bmp", Keyed(Arrow(24, 24, -1.5708f)), false);
    out.Picture(d + "button_02.bmp", Keyed(Arrow(24, 24, 1.5708f)), false);
    out.Picture(d + "return.bmp", Keyed(Arrow(32, 36, 3.1416f)), false);
    out.Picture(d + "send.bmp", Keyed(Arrow(40, 36, 0)), false);
    Bar(out, "bar_01.bmp");
    Bar(out, "bar_02.bmp");
    Digits(out, text);

    // The notice before the guide.
    CCanvas notice = NightSky(800, 600, 3);
    // The 560 by 220 plate is placed at (120, 190), which centres it across the 800-pixel width
    // and covers rows 190 to 410.
    CCanvas plate = Panel(560, 220, 16, {});
    notice.Draw(plate, 120, 190);
    CTextStyle st;
    st.weight = 700;
    // The heading and the three lines sit at y 220 to 350, inside the plate's 190 to 410 range,
    // all centred on x = 400.
    text.DrawCentred(notice, 400, 220, "おことわり", 28, kGold, st);
    text.DrawCentred(notice, 400, 280, "この図鑑は、星見坂高校天文部の部誌から", 18, kWhite, {});
    text.DrawCentred(notice, 400, 310, "抜き出した、手作りの星空案内です。", 18, kWhite, {});
    text.DrawCentred(notice, 400, 350, "実際の観測には、星図や暦もあわせてご覧ください。", 16, Hex(0xc8d0ff),
                     {});
    out.Picture(d + "okotowari.bmp", notice, false);

    // Page headings (large) and sub-headings (small) of pages 1-4.
    Title(out, text, "title01", "夜空を見上げよう", 22);
    Title(out, text, "s_title01", "暗い場所をさがす", 16);
    Title(out, text, "s_title02", "星の明るさ", 16);
    Title(out, text, "s_title03", "星の色", 16);
    Title(out, text, "s_title04", "色と温度", 16);
    Title(out, text, "title02", "星座早見の使い方", 22);
    Title(out, text, "s_title05", "星座のなりたち", 16);
    Title(out, text, "title03", "夏の星空", 22);
    Title(out, text, "s_title06", "夏の大三角", 16);
    Title(out, text, "s_title07", "天の川", 16);
    // The earlier pages' pictures are written first, then pages 5 to 15 with their headings.
    Illustrations(out, text);
    LaterIllustrations(out, text);
}
