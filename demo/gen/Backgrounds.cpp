// Backgrounds: skies from gradients and fractal clouds, rooms in one-point perspective.

#include <cmath>
#include <string>

#include "Art.h"
#include "Output.h"

namespace {

// Selects the gradient, the noise seed and whether DrawSky adds a milky way and stars (Night) or
// clouds (Day, Sunset).
enum class ESky { Day, Sunset, Night };

// Paints only the rows above `horizon`. DrawRooftop, DrawSlope, DrawNightHill, DrawBeach and the
// classroom's window canvas call it first and draw everything else over it.
void DrawSky(CCanvas& c, float s, ESky sky, float horizon) {
    const int w = c.Width();
    const int h = static_cast<int>(horizon);
    // The row count is clamped to the canvas height, so a horizon below the canvas still paints
    // only real rows.
    for (int y = 0; y < std::min(h, c.Height()); ++y) {
        // t runs from about 0 at the top row to about 1 at the horizon. The max guards against
        // dividing by a horizon under one pixel; with horizon 0 the loop never runs anyway.
        const float t = (y + 0.5f) / std::max(1.0f, horizon);
        CRgba col;
        // Day raises t to 1.3, which holds the upper sky near the first colour longer. Sunset
        // blends two ramps that meet at t 0.55. Night uses a steeper 1.6 curve.
        if (sky == ESky::Day)
            col = Mix(Hex(0x2f6fc4), Hex(0xa9d4f5), std::pow(t, 1.3f));
        else if (sky == ESky::Sunset)
            col = t < 0.55f ? Mix(Hex(0x3b2a6b), Hex(0xd2607a), t / 0.55f)
                            : Mix(Hex(0xd2607a), Hex(0xffc46b), (t - 0.55f) / 0.45f);
        else
            col = Mix(Hex(0x050a1e), Hex(0x1c2f5e), std::pow(t, 1.6f));
        // Each row is one flat colour, so it is written straight into the row buffer instead of
        // through a per-pixel fill.
        CRgba* row = c.Row(y);
        for (int x = 0; x < w; ++x) row[x] = col;
    }
    // Each sky has its own fixed seed, so the same sky is redrawn the same at every scale.
    const uint32_t seed = sky == ESky::Day ? 11 : (sky == ESky::Sunset ? 23 : 37);
    // Night skies get a milky way and stars, then return, so no clouds or sun are drawn.
    if (sky == ESky::Night) {
        // The milky way: a soft band of noise across the sky, then stars of a few sizes.
        c.Fill(
            0, 0, w, horizon, [](float, float) { return -1.0f; },
            [&](float x, float y) {
                // band is the distance from a line that falls 0.35 pixel per pixel to the right,
                // measured in 110-unit steps. Noise is kept only where band < 1. Dividing by s
                // keeps the band in the same place at every scale.
                const float band = std::fabs((y / s - 40) - (x / s) * 0.35f) / 110.0f;
                const float n = FractalNoise(x / (90 * s), y / (90 * s), 5, seed);
                // The alpha is nonzero only where the noise exceeds 0.35 inside the band. For
                // example, band 0.5 and noise 0.75 give 0.5 * 0.4 * 0.9 = 0.18.
                return CRgba{0.55f, 0.6f, 0.85f, Clamp01((1 - band) * (n - 0.35f) * 0.9f)};
            });
        // 420 stars take their positions from hash channels 1 and 2, so they repeat exactly. Their
        // y stays in the top 95% of the sky.
        for (int i = 0; i < 420; ++i) {
            const float x = HashNoise(i, 1, seed) * w, y = HashNoise(i, 2, seed) * horizon * 0.95f;
            const float m = HashNoise(i, 3, seed);
            // m is squared, so most stars stay near 0.5 s in radius. Only m close to 1 reaches 2.1
            // s.
            const float r = (0.5f + m * m * 1.6f) * s;
            const CRgba col = Mix(Hex(0xfff4e0), Hex(0xcfe0ff), HashNoise(i, 4, seed));
            c.FillSolid(
                x - 3 * r, y - 3 * r, x + 3 * r, y + 3 * r,
                [=](float px, float py) { return sdf::Circle(px, py, x, y, r); },
                WithAlpha(col, 0.5f + 0.5f * m), 1.2f * s);
            // m > 0.93 picks roughly the brightest 7% of stars, if the hash is even. Each gets a
            // wide, faint second circle as a halo.
            if (m > 0.93f)  // a few bright stars get a glow
                c.FillSolid(
                    x - 12 * s, y - 12 * s, x + 12 * s, y + 12 * s,
                    [=](float px, float py) { return sdf::Circle(px, py, x, y, 2 * s); },
                    WithAlpha(col, 0.25f), 16 * s);
        }
        // The early return keeps the cloud pass and the sunset sun below off night skies.
        return;
    }
    // Clouds: fractal noise shaped by a threshold, lit from above.
    const CRgba lit = sky == ESky::Day ? Hex(0xffffff) : Hex(0xffd9a8);
    // Shade and lit are the two ends of each cloud's colour ramp, blended by the light value
    // worked out per pixel.
    const CRgba shade = sky == ESky::Day ? Hex(0xb9cde6) : Hex(0x9a5a7a);
    c.Fill(
        0, 0, w, horizon, [](float, float) { return -1.0f; },
        [&](float x, float y) {
            // x is divided by 260 s and y by 90 s, which stretches the noise sideways into flat
            // cloud banks.
            const float nx = x / (260 * s), ny = y / (90 * s);
            const float n = FractalNoise(nx, ny, 6, seed);
            // fall stays 1 down to 15% of the horizon, then drops to 0 at about 86%. This scales
            // the noise by 1.2 at the top and 0.75 low down, so clouds thin toward the sea. For
            // example, noise 0.6 gives 0.72 (full alpha) at the top and 0.45 (none) near the
            // horizon.
            const float fall = 1 - Clamp01((y / horizon - 0.15f) * 1.4f);
            const float a = SmoothStep(0.52f, 0.72f, n * (0.75f + 0.45f * fall));
            // Compares the noise sampled slightly higher with the noise here, amplified six times
            // and centred on 0.5. This chooses how far each pixel leans from shade to lit.
            const float light = Clamp01(0.5f + (FractalNoise(nx, ny - 0.08f, 5, seed) - n) * 6);
            return WithAlpha(Mix(shade, lit, light), a * 0.92f);
        });
    // The sun is drawn only at sunset. The wide glow goes down first, then the small bright disk
    // over it.
    if (sky == ESky::Sunset) {
        // sx = 560 s matches the centre of the glint path in DrawSea, so the sun's reflection lies
        // under it.
        const float sx = 560 * s, sy = horizon - 40 * s;
        c.FillSolid(
            sx - 260 * s, sy - 260 * s, sx + 260 * s, sy + 260 * s,
            [=](float x, float y) { return sdf::Circle(x, y, sx, sy, 30 * s); }, Hex(0xffe9b0, 0.5f),
            240 * s);
        c.FillSolid(
            sx - 40 * s, sy - 40 * s, sx + 40 * s, sy + 40 * s,
            [=](float x, float y) { return sdf::Circle(x, y, sx, sy, 26 * s); }, Hex(0xfff6de), 2 * s);
    }
}

// Fills the band from top to bottom with a far-to-near gradient and sparkles. It is drawn after
// the sky, between horizon and shore.
void DrawSea(CCanvas& c, float s, float top, float bottom, ESky sky) {
    const CRgba far =
        sky == ESky::Sunset ? Hex(0xe89a7a) : (sky == ESky::Night ? Hex(0x14224a) : Hex(0x4f9fd6));
    const CRgba near =
        sky == ESky::Sunset ? Hex(0x5a3a6a) : (sky == ESky::Night ? Hex(0x070d22) : Hex(0x1d5f9a));
    c.Fill(
        0, top, c.Width(), bottom, [](float, float) { return -1.0f; },
        [&](float x, float y) {
            // t is 0 at the far edge and 1 at the shore. The 0.7 power moves the colour toward
            // near faster close to the horizon.
            const float t = (y - top) / (bottom - top);
            CRgba col = Mix(far, near, std::pow(t, 0.7f));
            // Glints: thin horizontal streaks that widen toward the shore.
            const float n = SmoothNoise(x / (30 * s * (1 + 6 * t)), y / (2.5f * s * (1 + 3 * t)), 5);
            // Only noise above 0.78 shows as a glint, reaching full strength at 0.95.
            const float glint = SmoothStep(0.78f, 0.95f, n);
            // At sunset, glints are strongest in a bell around x = 560 s that widens toward the
            // shore. At x = 560 s the weight is 1; one width away it is about 0.37. Other skies
            // use a flat 0.4.
            const float path = sky == ESky::Sunset
                                   ? std::exp(-std::pow((x - 560 * s) / (70 * s * (1 + 2 * t)), 2.0f))
                                   : 0.4f;
            col = Mix(col, Hex(0xfff3d6), glint * (0.25f + 0.75f * path));
            return col;
        });
}

// Wall texture: low-frequency noise darkens the base by up to 15%. The fixed seed 5 makes the side
// walls and the far wall share one pattern.
CRgba Plaster(float x, float y, float s, CRgba base) {
    const float n = FractalNoise(x / (40 * s), y / (40 * s), 4, 5) - 0.5f;
    // n lies around −0.5 to 0.5, so n * 0.6 + 0.2 is clamped. Plain patches stay at base, and the
    // darkest reach 85% of it.
    return Mix(base, Scale(base, 0.85f), Clamp01(n * 0.6f + 0.2f));
}

// A room seen toward its far wall: floor, ceiling, side walls and the far wall meet at a vanishing point.
void DrawClassroom(CCanvas& c, float s, bool evening) {
    // fx0..fx1 by fy0..fy1 is the far wall. The ceiling, side walls and floor are the four quads
    // between its corners and the canvas corners.
    const float W = 800 * s, H = 600 * s;
    const float fx0 = 230 * s, fx1 = 570 * s, fy0 = 150 * s, fy1 = 360 * s;  // far wall
    const CRgba wall = evening ? Hex(0xd9b48e) : Hex(0xece2cc);
    // The day light has alpha 0 and is used only by the evening wash at the end.
    const CRgba light = evening ? Hex(0xffb56b, 0.35f) : Hex(0xffffff, 0.0f);
    // Ceiling, left wall (with windows), right wall, floor.
    auto quad = [&](std::vector<CPoint> p, auto paint) {
        c.Fill(
            0, 0, W, H, [p](float x, float y) { return PolygonDistance(p, x, y); }, paint, s);
    };
    quad({{0, 0}, {W, 0}, {fx1, fy0}, {fx0, fy0}}, [&](float, float y) {
        // t reaches 1 at the far wall's top edge, and the 0.5 factor means the ceiling darkens
        // only halfway toward its second colour.
        const float t = y / fy0;
        return Mix(Hex(0xf7f3ea), Hex(0xd8d0c0), t * 0.5f);
    });
    quad({{0, 0}, {fx0, fy0}, {fx0, fy1}, {0, H}},
         [&](float x, float y) { return Plaster(x, y, s, Scale(wall, 0.9f)); });
    quad({{W, 0}, {fx1, fy0}, {fx1, fy1}, {W, H}},
         [&](float x, float y) { return Plaster(x, y, s, Scale(wall, 0.8f)); });
    quad({{0, H}, {fx0, fy1}, {fx1, fy1}, {W, H}}, [&](float x, float y) {
        // Planks: lines that run toward the vanishing point, seams across them by depth.
        const float depth = (y - fy1) / (H - fy1);
        // Dividing by depth (plus 0.05, so the far edge does not divide by zero) makes the plank
        // lines fan out from x = 400 s toward the viewer.
        const float u = (x - 400 * s) / (0.05f + depth) / s;
        // The +10000 keeps the fmod argument positive on the left half. plank is 1 at a seam and 0
        // mid-plank; only values above 0.93 draw the dark line.
        const float plank = std::fabs(std::fmod(u + 10000, 60.0f) - 30) / 30;
        const float grain = FractalNoise(u / 12, depth * 40, 3, 9);
        CRgba col = Mix(Hex(0x8a5a34), Hex(0xb07a4a), grain);
        // Planks brighten from 75% at the far wall to full at the bottom edge.
        col = Scale(col, 0.75f + 0.25f * depth);
        return Mix(col, Hex(0x3a2414), SmoothStep(0.93f, 1.0f, plank) * 0.6f);
    });
    // Far wall with the blackboard.
    c.Fill(
        fx0, fy0, fx1, fy1,
        [&](float x, float y) { return std::max(std::max(fx0 - x, x - fx1), std::max(fy0 - y, y - fy1)); },
        [&](float x, float y) { return Plaster(x, y, s, wall); }, s);
    // The frame is drawn first. The board is inset 5 s on each side inside it, so a brown border
    // shows.
    c.FillSolid(
        fx0, fy0, fx1, fy1,
        [&](float x, float y) { return sdf::RoundRect(x, y, 255 * s, 190 * s, 545 * s, 300 * s, 3 * s); },
        Hex(0x6b4a2a), s);
    c.Fill(
        fx0, fy0, fx1, fy1,
        [&](float x, float y) { return sdf::RoundRect(x, y, 260 * s, 195 * s, 540 * s, 295 * s, 2 * s); },
        [&](float x, float y) {
            return Mix(Hex(0x1f4a36), Hex(0x2c5e46), FractalNoise(x / (30 * s), y / (30 * s), 4, 3));
        },
        s);
    // Chalk: a few strokes and a comet sketched on the board.
    for (int i = 0; i < 6; ++i) {
        const float y = (212 + i * 12) * s, x0 = 280 * s, x1 = (330 + 60 * HashNoise(i, 0, 4)) * s;
        c.FillSolid(
            x0, y - 2 * s, x1, y + 2 * s,
            [=](float x, float yy) { return sdf::Capsule(x, yy, x0, y, x1, y, 1.1f * s); },
            Hex(0xf0f0e8, 0.75f), s);
    }
    // The comet sketch's tail narrows from its head at (520, 215) s toward (450, 250) s. The head
    // circle is drawn at the same point.
    c.FillSolid(
        440 * s, 205 * s, 530 * s, 260 * s,
        [&](float x, float y) {
            return sdf::Tapered(x, y, 520 * s, 215 * s, 450 * s, 250 * s, 7 * s, 0.5f * s);
        },
        Hex(0xf5f2d0, 0.55f), 1.5f * s);
    c.FillSolid(
        505 * s, 200 * s, 535 * s, 230 * s,
        [&](float x, float y) { return sdf::Circle(x, y, 520 * s, 215 * s, 7 * s); }, Hex(0xfffbe0, 0.85f),
        1.5f * s);
    // Windows on the left wall: panes in perspective, the sky behind.
    CCanvas sky(c.Width(), c.Height());
    // The sky is drawn on its own canvas the size of the room, then sampled pixel by pixel inside
    // each pane. This is why the panes show a sky that stays continuous across them.
    DrawSky(sky, s, evening ? ESky::Sunset : ESky::Day, 330 * s);
    // Three windows 55 s wide, 70 s apart, starting at x 20 s.
    for (int k = 0; k < 3; ++k) {
        const float xa = (20 + k * 70) * s, xb = xa + 55 * s;
        // Top edges fall and bottom edges rise going right, so the panes shrink toward the far
        // wall. For example, at x = 20 s the top is 67.2 s and the bottom 326 s.
        auto yTop = [&](float x) { return (60 + x / s * 0.36f) * s; };
        auto yBot = [&](float x) { return (330 - x / s * 0.2f) * s; };
        std::vector<CPoint> pane{{xa, yTop(xa)}, {xb, yTop(xb)}, {xb, yBot(xb)}, {xa, yBot(xa)}};
        c.Fill(
            xa, 0, xb, H, [pane](float x, float y) { return PolygonDistance(pane, x, y); },
            [&](float x, float y) {
                // The pixel coordinates are clamped to the last column and row, so edge sampling
                // stays on the canvas.
                return sky.At(std::min(int(x), c.Width() - 1), std::min(int(y), c.Height() - 1));
            },
            s);
        // The window frame is the band within 2.5 units of the pane's edge. That width is not
        // multiplied by s.
        c.Fill(
            xa - 4 * s, 0, xb + 4 * s, H,
            [pane](float x, float y) { return std::fabs(PolygonDistance(pane, x, y)) - 2.5f; },
            [&](float, float) { return Hex(0xc9c2b4); }, s);
    }
    // Light falling through the windows onto the floor.
    c.Fill(
        0, 0, W, H,
        [&](float x, float y) {
            // A quad from the floor's near edge up to y = 380 s. The large softness value of 40 s
            // makes it a diffuse patch.
            return PolygonDistance({{60 * s, H}, {180 * s, 380 * s}, {330 * s, 380 * s}, {420 * s, H}}, x, y);
        },
        [&](float, float) { return evening ? Hex(0xffb070, 0.22f) : Hex(0xfffbe8, 0.18f); }, 40 * s);
    // Desks: rows of tops in perspective with legs.
    for (int row = 0; row < 3; ++row) {
        // The rows sit at depth 0.25, 0.55 and 0.85. The far row is drawn first, so nearer desks
        // cover it.
        const float depth = 0.25f + row * 0.3f;  // 0 far, 1 near
        const float y = fy1 + (H - fy1) * depth * 0.95f;
        // scale is 0.675, 0.945 and 1.215 for the three rows. The desk size and the spacing
        // between columns both follow it.
        const float scale = 0.45f + depth * 0.9f;
        for (int col = -2; col <= 2; ++col) {
            // Five desks per row, centred on x 400 s and spaced 150 s × scale apart.
            const float cx = 400 * s + col * 150 * s * scale;
            const float w = 52 * s * scale, d = 24 * s * scale, h = 58 * s * scale;
            // The legs go down first, then the top over their upper ends, then the front edge
            // strip.
            c.FillSolid(
                cx - w, y, cx + w, y + h + d,
                [=](float x, float yy) {
                    return std::min(
                        sdf::Capsule(x, yy, cx - w * 0.8f, y + d, cx - w * 0.8f, y + d + h, 2.5f * s * scale),
                        sdf::Capsule(x, yy, cx + w * 0.8f, y + d, cx + w * 0.8f, y + d + h,
                                     2.5f * s * scale));
                },
                Hex(0x555a60), s);
            // The top's back edge is 10% narrower than its front, a slight perspective.
            std::vector<CPoint> top{{cx - w * 0.9f, y}, {cx + w * 0.9f, y}, {cx + w, y + d}, {cx - w, y + d}};
            c.Fill(
                cx - w, y, cx + w, y + d + 4 * s,
                [top](float x, float yy) { return PolygonDistance(top, x, yy); },
                [&](float, float yy) { return Mix(Hex(0xc89a62), Hex(0xe0b47a), (yy - y) / d); }, s);
            c.FillSolid(
                cx - w, y + d, cx + w, y + d + 5 * s * scale,
                [=](float x, float yy) {
                    return sdf::RoundRect(x, yy, cx - w, y + d, cx + w, y + d + 5 * s * scale, 1 * s);
                },
                Hex(0x7a5430), s);
        }
    }
    // Only evening rooms get a warm wash. Its alpha falls from light.a at the top to 0 at the
    // bottom.
    if (evening)
        c.Fill(
            0, 0, W, H, [](float, float) { return -1.0f; },
            [&](float, float y) { return WithAlpha(light, light.a * (1 - y / H)); });
}

// Sky and sea are drawn first. The town, floor, parapet and fence are layered over them in that
// order, and the fence covers the rest.
void DrawRooftop(CCanvas& c, float s, bool evening) {
    const float W = 800 * s, H = 600 * s;
    const ESky sky = evening ? ESky::Sunset : ESky::Day;
    // The horizon at 330 s is also the sea's top and the base line of the town roofs.
    DrawSky(c, s, sky, 330 * s);
    DrawSea(c, s, 330 * s, 420 * s, sky);
    // The town on the far shore: rows of roofs in haze.
    for (int i = 0; i < 46; ++i) {
        // 46 roofs, 18 s apart with jitter, reach past 800 s, so they span the whole width.
        const float x = i * 18 * s + HashNoise(i, 0, 77) * 10 * s, w = (12 + HashNoise(i, 1, 77) * 14) * s;
        const float h = (8 + HashNoise(i, 2, 77) * 26) * s;
        c.FillSolid(
            x, 330 * s - h, x + w, 332 * s,
            [=](float px, float py) { return sdf::RoundRect(px, py, x, 330 * s - h, x + w, 332 * s, 1 * s); },
            evening ? Hex(0x6a4a78, 0.8f) : Hex(0x7f9fbf, 0.75f), s);
    }
    // Concrete floor and the parapet.
    c.Fill(
        0, 400 * s, W, H, [&](float, float y) { return 420 * s - y; },
        [&](float x, float y) {
            // y is divided by a smaller scale than x, which stretches the concrete's noise
            // sideways.
            const float n = FractalNoise(x / (25 * s), y / (12 * s), 4, 8);
            const CRgba base = evening ? Hex(0xa08070) : Hex(0xb8b8b4);
            // The floor brightens from 85% at y = 420 s to full at the bottom edge, 600 s.
            return Scale(Mix(base, Scale(base, 0.8f), n), 0.85f + 0.15f * (y - 420 * s) / (180 * s));
        },
        s);
    // The parapet runs 10 s past both sides, so its rounded ends stay off the canvas.
    c.FillSolid(
        0, 405 * s, W, 430 * s,
        [&](float x, float y) { return sdf::RoundRect(x, y, -10 * s, 408 * s, W + 10 * s, 428 * s, 2 * s); },
        evening ? Hex(0x8a6a66) : Hex(0xd2d2cc), s);
    // The fence: posts, rails and a chain-link mesh.
    const CRgba metal = evening ? Hex(0x3a2e3c) : Hex(0x56606a);
    c.Fill(
        0, 180 * s, W, 410 * s,
        [&](float x, float y) {
            // Adding 10000 × s keeps the fmod arguments positive across the fill area, so the
            // pattern has no break.
            const float u = std::fmod(x + y * 0.5f + 10000 * s, 14 * s) - 7 * s,
                        v = std::fmod(x - y * 0.5f + 10000 * s, 14 * s) - 7 * s;
            return std::min(std::fabs(u), std::fabs(v)) - 0.6f * s;
        },
        [&](float, float) { return WithAlpha(metal, 0.55f); }, 1.2f * s);
    // Nine posts, 100 s apart from x = 10 s, are drawn over the mesh.
    for (int i = 0; i <= 8; ++i) {
        const float x = (i * 100 + 10) * s;
        c.FillSolid(
            x - 6 * s, 170 * s, x + 6 * s, 412 * s,
            [=](float px, float py) {
                return sdf::RoundRect(px, py, x - 4 * s, 172 * s, x + 4 * s, 412 * s, 2 * s);
            },
            metal, s);
    }
    // Three rails at y 180, 300 and 400 (times s), extended 5 s past both edges.
    for (float ry : {180.0f, 300.0f, 400.0f})
        c.FillSolid(
            0, (ry - 5) * s, W, (ry + 5) * s,
            [=](float px, float py) {
                return sdf::RoundRect(px, py, -5 * s, (ry - 3) * s, W + 5 * s, (ry + 3) * s, 2 * s);
            },
            metal, s);
}

// A sunset sky and sea make the backdrop. The hill, road, centre line, guard rail, poles and wires
// are laid over them in that order.
void DrawSlope(CCanvas& c, float s) {
    const float W = 800 * s, H = 600 * s;
    DrawSky(c, s, ESky::Sunset, 300 * s);
    // The sea's top matches the sky's horizon at 300 s, and its bottom, 380 s, is where the hill
    // polygon starts on the left.
    DrawSea(c, s, 300 * s, 380 * s, ESky::Sunset);
    // The hillside falls from the right; the road climbs it toward the viewer.
    std::vector<CPoint> hill{{0, 380 * s}, {250 * s, 360 * s}, {520 * s, 300 * s}, {W, 210 * s}, {W, H},
                             {0, H}};
    c.Fill(
        0, 200 * s, W, H, [hill](float x, float y) { return PolygonDistance(hill, x, y); },
        [&](float x, float y) {
            const float n = FractalNoise(x / (30 * s), y / (30 * s), 5, 21);
            return Mix(Hex(0x3c3050), Hex(0x6a4a5a), n);
        },
        s);
    // The road narrows from the bottom edge to 50 s wide at y 316 s, its far end.
    std::vector<CPoint> road{{300 * s, H}, {470 * s, 330 * s}, {520 * s, 316 * s}, {620 * s, H}};
    c.Fill(
        0, 300 * s, W, H, [road](float x, float y) { return PolygonDistance(road, x, y); },
        [&](float x, float y) {
            // t is 0 at the road's far end and 1 at the bottom. Noise shifts it by up to 0.15 for
            // texture.
            const float t = (y - 316 * s) / (H - 316 * s);
            return Mix(Hex(0xb88a7a), Hex(0x6a5060),
                       t + 0.15f * FractalNoise(x / (8 * s), y / (8 * s), 3, 2));
        },
        s);
    // The centre line widens from 0.6 s far away to 4 s at the bottom.
    c.FillSolid(
        300 * s, 316 * s, 620 * s, H,
        [&](float x, float y) { return sdf::Tapered(x, y, 500 * s, 318 * s, 462 * s, H, 0.6f * s, 4 * s); },
        Hex(0xfff0d0, 0.7f), s);
    // Guard rail along the road, utility poles with wires.
    for (int i = 0; i < 9; ++i) {
        // Rail posts follow x = 470 s − 200 s·t and y = 330 s + 270 s·t². Their height grows from
        // 10 s to 50 s, so nearer posts are larger. The last post is at (270, 600) s.
        const float t = i / 8.0f;
        const float x = 470 * s - t * 200 * s, y = 330 * s + t * t * 270 * s, h = (10 + 40 * t) * s;
        c.FillSolid(
            x - 5 * s, y - h, x + 5 * s, y + 2 * s,
            [=](float px, float py) { return sdf::Capsule(px, py, x, y - h, x, y, (0.8f + 2.5f * t) * s); },
            Hex(0xe8e0e0), s);
    }
    // The rail itself runs from (470, 318) s to (270, 550) s and widens from 1 s to 4 s.
    c.FillSolid(
        0, 300 * s, W, H,
        [&](float x, float y) {
            return sdf::Tapered(x, y, 470 * s, 318 * s, 270 * s, H - 50 * s, 1 * s, 4 * s);
        },
        Hex(0xe8e0e0), s);
    for (int i = 0; i < 3; ++i) {
        // Pole 0 stands at x 680 s from y 40 s to the bottom edge. Pole 2 stands at x 640 s from
        // 180 s to 200 s. Each later pole is thinner.
        const float x = (680 - i * 40) * s + i * i * 10 * s, top = (40 + i * 70) * s,
                    bottom = (600 - i * 200) * s;
        const float r = (6 - i * 1.5f) * s;
        c.FillSolid(
            x - 40 * s, top - 5 * s, x + 40 * s, bottom,
            [=](float px, float py) {
                return std::min(
                    sdf::Capsule(px, py, x, top, x, bottom, r),
                    sdf::Capsule(px, py, x - 30 * s, top + 12 * s, x + 30 * s, top + 12 * s, r * 0.5f));
            },
            Hex(0x2a1e30), s);
    }
    for (int k = 0; k < 3; ++k) {
        // Three wires, 6 s apart. Each sags 170 s toward the left edge and carries a three-hump
        // sine.
        const float y0 = (52 + k * 6) * s;
        c.Fill(
            0, 0, W, 360 * s,
            [=](float x, float y) {
                const float t = x / W;
                const float yy = y0 + (1 - t) * 170 * s + std::sin(t * 3.14159f * 3) * 12 * s;
                return std::fabs(y - yy) - 0.7f * s;
            },
            [](float, float) { return Hex(0x2a1e30, 0.8f); }, 1.2f * s);
    }
}

// The night sky runs down to 440 s. The comet, town lights, hill, observatory and grass follow in
// that order.
void DrawNightHill(CCanvas& c, float s) {
    const float W = 800 * s, H = 600 * s;
    DrawSky(c, s, ESky::Night, 440 * s);
    // The comet: a bright head and a curved, fading double tail.
    const float hx = 560 * s, hy = 120 * s;
    // Two tails from the head at (560, 120) s. The second ends lower and further left, is wider,
    // and is fainter.
    for (int k = 0; k < 2; ++k) {
        const float ex = (300 - 60 * k) * s, ey = (20 + 60 * k) * s;
        c.Fill(
            std::min(ex, hx) - 60 * s, 0, hx + 60 * s, hy + 80 * s,
            [=](float x, float y) { return sdf::Tapered(x, y, hx, hy, ex, ey, 4 * s, (28 + 12 * k) * s); },
            [=](float x, float) {
                // t is 0 at the head and 1 at the tail's end, so the alpha falls linearly along
                // the tail.
                const float t = Clamp01((hx - x) / (hx - ex));
                return CRgba{0.75f + 0.2f * k, 0.9f, 1.0f, (1 - t) * (0.55f - 0.25f * k)};
            },
            (30 + 20 * k) * s);
    }
    // The wide halo goes first, then the small white core over it.
    c.FillSolid(
        hx - 60 * s, hy - 60 * s, hx + 60 * s, hy + 60 * s,
        [=](float x, float y) { return sdf::Circle(x, y, hx, hy, 4 * s); }, Hex(0xe8f6ff, 0.6f), 40 * s);
    c.FillSolid(
        hx - 8 * s, hy - 8 * s, hx + 8 * s, hy + 8 * s,
        [=](float x, float y) { return sdf::Circle(x, y, hx, hy, 3.5f * s); }, Hex(0xffffff), 2 * s);
    // Town lights far below, then the hill with the club's little observatory.
    for (int i = 0; i < 160; ++i) {
        // The lights lie in a band from y 440 s to 480 s, just under the sky's horizon.
        const float x = HashNoise(i, 7, 3) * W, y = (440 + HashNoise(i, 8, 3) * 40) * s;
        c.FillSolid(
            x - 4 * s, y - 4 * s, x + 4 * s, y + 4 * s,
            [=](float px, float py) { return sdf::Circle(px, py, x, y, 1.1f * s); },
            Mix(Hex(0xffd890), Hex(0xfff8e8), HashNoise(i, 9, 3)), 1.5f * s);
    }
    c.Fill(
        0, 380 * s, W, H,
        [&](float x, float y) {
            // The ridge is at 470 minus a 70-high bump centred on x 200, plus a ripple of 8 (all
            // times s). ridge − y is negative below the ridge, so the hill fills everything under
            // it.
            const float ridge =
                (470 - 70 * std::exp(-std::pow((x / s - 200) / 220, 2.0f)) + 8 * std::sin(x / s / 37)) * s;
            return ridge - y;
        },
        [&](float x, float y) {
            // The gradient runs from 60% of the height (clamped to 0) to 1 at y = 1.0 H, with
            // noise adding up to 0.1.
            return Mix(Hex(0x0c1430), Hex(0x03060f),
                       (y / H - 0.6f) * 2.5f + 0.1f * FractalNoise(x / (20 * s), y / (20 * s), 3, 4));
        },
        1.5f * s);
    // The observatory sits on the bump's crest, at x 170 s.
    const float ox = 170 * s, oy = 392 * s;
    c.FillSolid(
        ox - 60 * s, oy - 60 * s, ox + 60 * s, oy + 40 * s,
        [=](float x, float y) {
            // The max with y − (oy − 8 s) keeps only the upper half of the circle, a dome. The
            // rectangle under it is joined to it by the min.
            return std::min(std::max(sdf::Circle(x, y, ox, oy - 8 * s, 40 * s), y - (oy - 8 * s)),
                            sdf::RoundRect(x, y, ox - 44 * s, oy - 9 * s, ox + 44 * s, oy + 30 * s, 2 * s));
        },
        Hex(0x1a2244), s);
    // The slot sits on the dome's centre line, from near the dome's top down to its base.
    c.FillSolid(
        ox - 10 * s, oy - 50 * s, ox + 10 * s, oy,
        [=](float x, float y) {
            return sdf::RoundRect(x, y, ox - 5 * s, oy - 49 * s, ox + 5 * s, oy - 10 * s, 1 * s);
        },
        Hex(0x4a5a8a), s);
    c.FillSolid(
        ox - 40 * s, oy, ox + 40 * s, oy + 25 * s,
        [=](float x, float y) {
            return sdf::RoundRect(x, y, ox + 14 * s, oy + 4 * s, ox + 30 * s, oy + 16 * s, 1 * s);
        },
        Hex(0xffd58a), s);
    // The window's glow is a faint circle around the window's centre, widened by a large softness
    // value.
    c.FillSolid(
        ox - 40 * s, oy - 20 * s, ox + 60 * s, oy + 40 * s,
        [=](float x, float y) { return sdf::Circle(x, y, ox + 22 * s, oy + 10 * s, 4 * s); },
        Hex(0xffd58a, 0.35f), 30 * s);
    // Grass tufts along the near edge.
    for (int i = 0; i < 140; ++i) {
        // 140 tufts, about 6 s apart, reach past the right edge. Each rises from the bottom edge
        // with its own height and lean.
        const float x = i * 6 * s + HashNoise(i, 1, 5) * 6 * s, h = (14 + HashNoise(i, 2, 5) * 30) * s;
        const float lean = (HashNoise(i, 3, 5) - 0.5f) * 16 * s;
        c.FillSolid(
            x - 20 * s, H - h - 2 * s, x + 20 * s, H,
            [=](float px, float py) {
                return sdf::Tapered(px, py, x, H, x + lean, H - h, 2.5f * s, 0.3f * s);
            },
            Hex(0x02040a), s);
    }
}

// The day sky and sea run down to 420 s. The sand is laid over the sea's lower part, from its wavy
// edge at about 400 s downward.
void DrawBeach(CCanvas& c, float s) {
    const float W = 800 * s, H = 600 * s;
    DrawSky(c, s, ESky::Day, 300 * s);
    DrawSea(c, s, 300 * s, 420 * s, ESky::Day);
    // The sand's edge is y = (400 + 18 sin(x/90)) s. Below it, the distance is negative.
    c.Fill(
        0, 380 * s, W, H, [&](float x, float y) { return (400 + 18 * std::sin(x / s / 90)) * s - y; },
        [&](float x, float y) {
            return Mix(Hex(0xf2deb0), Hex(0xdcc08a),
                       FractalNoise(x / (6 * s), y / (6 * s), 4, 6) * 0.7f + (y / H - 0.66f));
        },
        2 * s);
    // The surf line follows the sand's edge 2 s lower, with a second, shorter ripple. The band
    // within 2.5 s of it is painted.
    c.Fill(
        0, 380 * s, W, 440 * s,
        [&](float x, float y) {
            return std::fabs(y - (402 + 18 * std::sin(x / s / 90) + 3 * std::sin(x / s / 13)) * s) - 2.5f * s;
        },
        [](float, float) { return Hex(0xffffff, 0.8f); }, 3 * s);
}

}  // namespace

// Builds the canvas at 800 × 600 times `s`, truncated to whole pixels, on black, then draws the
// chosen scene over it. For example, s = 0.32 gives 256 × 192.
CCanvas DrawScene(EScene scene, float s) {
    CCanvas c(static_cast<int>(800 * s), static_cast<int>(600 * s), Hex(0x000000));
    // Each of the seven EScene values has a case. The evening forms reuse the day drawings with
    // their evening flag set.
    switch (scene) {
        case EScene::Classroom:
            DrawClassroom(c, s, false);
            break;
        case EScene::ClassroomEvening:
            DrawClassroom(c, s, true);
            break;
        case EScene::Rooftop:
            DrawRooftop(c, s, false);
            break;
        case EScene::RooftopEvening:
            DrawRooftop(c, s, true);
            break;
        case EScene::Slope:
            DrawSlope(c, s);
            break;
        case EScene::NightHill:
            DrawNightHill(c, s);
            break;
        case EScene::Beach:
            DrawBeach(c, s);
            break;
    }
    return c;
}

// Writes each scene once at scale 1, plus the rooftop's zoom and evening variants, a bfh copy of
// the slope, and a plain black screen.
void MakeBackgrounds(COutput& out) {
    out.Picture("hai/b01_a.bmp", DrawScene(EScene::Classroom, 1), false);
    out.Picture("hai/b01_b.bmp", DrawScene(EScene::ClassroomEvening, 1), false);
    out.Picture("hai/b02_a.bmp", DrawScene(EScene::Rooftop, 1), false);
    out.Picture("hai/b03_a.bmp", DrawScene(EScene::Slope, 1), false);
    out.Picture("hai/b04_a.bmp", DrawScene(EScene::NightHill, 1), false);
    out.Picture("hai/b08_a.bmp", DrawScene(EScene::Beach, 1), false);
    // The rooftop is the scene of the zoom and alternate views: its variants (suffix z, s, zs).
    out.Picture("hai/b02_as.bmp", DrawScene(EScene::RooftopEvening, 1), false);
    // Scale 2 draws the rooftop again at 1600 × 1200 rather than enlarging the 800 × 600 picture.
    out.Picture("hai_b/b02_az.bmp", DrawScene(EScene::Rooftop, 2), false);
    out.Picture("hai_b/b02_azs.bmp", DrawScene(EScene::RooftopEvening, 2), false);
    // A bfh background: the same slope at 15 bits per pixel.
    out.Bfh("hai/b03_a16.bfh", DrawScene(EScene::Slope, 1));
    // The black picture is a flat canvas and does not go through DrawScene.
    CCanvas black(800, 600, Hex(0x000000));
    out.Picture("interface/black.bmp", black, false);
}
