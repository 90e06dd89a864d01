// The cinema pictures: a film leader that counts down (41 frames), the dark theatre, the lit screen
// and the closing mark.

#include <string>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

// The frame is 118 by 302 pixels, so the picture window's centre (59, 151) that the countdown
// drawing uses throughout is exactly half of each size.
constexpr int kFrameW = 118, kFrameH = 302;

// A strip of film: sprocket holes on both edges and a picture window in the middle.
CCanvas FilmFrame() {
    CCanvas c(kFrameW, kFrameH, Hex(0x1a140e));
    // Twelve holes run down each edge, 25 pixels apart from y = 12, so the last one sits at 12 +
    // 11 * 25 = 287, inside the 302-pixel strip.
    for (int k = 0; k < 12; ++k)
        for (float x : {8.0f, kFrameW - 8.0f}) {
            const float y = 12 + k * 25.0f;
            // The fill box is one pixel larger on every side than the 8 by 12 rounded hole, which
            // leaves room for the shape's edge.
            c.FillSolid(
                x - 5, y - 7, x + 5, y + 7,
                [=](float px, float py) { return sdf::RoundRect(px, py, x - 4, y - 6, x + 4, y + 6, 2); },
                Hex(0xe8e0d0));
        }
    return c;
}

}  // namespace

void MakeCinema(COutput& out, CTextPainter& text) {
    // Forty-one frames make eight numbers of five steps each (i = 0 to 39) plus one extra frame.
    // At i = 40 the number works out to 0, so that last frame shows no digit.
    for (int i = 0; i < 41; ++i) {
        CCanvas c = FilmFrame();
        // The sweep fraction repeats 0, 0.2, 0.4, 0.6, 0.8 within each number, so a number's wedge
        // never closes the full circle before the next number starts.
        const float t = (i % 5) / 5.0f;
        const int number = 8 - i / 5;
        c.Fill(
            18, 40, kFrameW - 18, kFrameH - 40,
            [](float x, float y) { return sdf::RoundRect(x, y, 18, 40, kFrameW - 18, kFrameH - 40, 4); },
            [](float x, float y) {
                // The window gets lighter toward its centre. The mix factor is the distance from
                // (59, 151) over 120, which reaches about 0.98 in the corners (hypot(41, 111) ≈
                // 118).
                return Mix(Hex(0xd8cfb8), Hex(0xa89a80), std::hypot(x - 59, y - 151) / 120);
            });
        // The sweep of the countdown leader: a wedge that turns once per number.
        const float a0 = -1.5708f, a1 = a0 + t * 6.2832f;
        c.Fill(
            18, 40, kFrameW - 18, kFrameH - 40,
            [](float x, float y) { return sdf::Circle(x, y, 59, 151, 38); },
            [=](float x, float y) {
                float a = std::atan2(y - 151, x - 59);
                // atan2 returns angles from -π to π. Shifting the ones below a0 by 2π makes the
                // range run without a break from a0 to a0 + 2π, so a single comparison with a1
                // picks out the wedge.
                if (a < a0) a += 6.2832f;
                // Outside the wedge the colour is fully transparent, so the window's gradient
                // shows through.
                return a <= a1 ? Hex(0x6a5a48, 0.6f) : Hex(0x000000, 0.0f);
            });
        // Each ring is the band within 0.8 pixels of a circle's edge, so the circles of radius 38
        // and 30 are drawn as lines about 1.6 pixels wide.
        for (float r : {38.0f, 30.0f})
            c.FillSolid(
                18, 40, kFrameW - 18, kFrameH - 40,
                [=](float x, float y) { return std::fabs(sdf::Circle(x, y, 59, 151, r)) - 0.8f; },
                Hex(0x2a2018));
        // The nearer of the distances to the vertical and horizontal lines through the centre,
        // less 0.5, draws a one-pixel crosshair across the whole window.
        c.FillSolid(
            18, 40, kFrameW - 18, kFrameH - 40,
            [](float x, float y) { return std::min(std::fabs(x - 59), std::fabs(y - 151)) - 0.5f; },
            Hex(0x2a2018, 0.7f));
        if (number > 0) text.DrawCentred(c, 59, 127, std::to_string(number), 48, Hex(0x1a120a), {});
        char name[32];
        // The file numbers come out with three digits: i + 1 = 7 gives "007" and i + 1 = 41 gives
        // "041".
        std::snprintf(name, sizeof name, i + 1 < 10 ? "effect/cinema/00%d.bmp" : "effect/cinema/0%d.bmp",
                      i + 1);
        out.Picture(name, c, false);
    }
    // The closing frame reuses the strip and covers the whole picture window with a dark fill
    // before the mark is drawn.
    CCanvas fin = FilmFrame();
    fin.FillSolid(
        18, 40, kFrameW - 18, kFrameH - 40,
        [](float x, float y) { return sdf::RoundRect(x, y, 18, 40, kFrameW - 18, kFrameH - 40, 4); },
        Hex(0x0c0a14));
    CTextStyle st;
    st.weight = 700;
    st.bottom = Hex(0xffc46b);
    text.DrawCentred(fin, 59, 120, "終", 56, Hex(0xfff6e0), st);
    out.Picture("effect/cinema/fin.bmp", fin, false);

    // The theatre before the film: curtains in the dark. Then the screen lit by the projector.
    CCanvas hall(800, 600);
    hall.VerticalGradient({{0, Hex(0x0a0608)}, {1, Hex(0x1a0c10)}});
    hall.Fill(
        0, 0, 800, 600, [](float x, float y) { return sdf::RoundRect(x, y, 120, 60, 680, 500, 6); },
        [](float x, float) {
            // The sine of x / 14 repeats about every 88 pixels, which alternates the two reds into
            // curtain folds.
            const float fold = 0.5f + 0.5f * std::sin(x / 14);
            return Mix(Hex(0x4a0c18), Hex(0x8a1c2c), fold);
        });
    hall.FillSolid(
        0, 0, 800, 600,
        [](float x, float y) {
            // Taking the max with the negated inner rectangle subtracts it. Of the 40 to 90 band
            // only the part from y = 60 down remains, with rounded lower corners.
            return std::max(sdf::RoundRect(x, y, 100, 40, 700, 90, 6),
                            -sdf::RoundRect(x, y, 100, 40, 700, 60, 0));
        },
        Hex(0x5a1420));
    // Nine seat backs are centred from x = 60 to 740, 85 pixels apart. Their fill box is limited
    // to the bottom 100 rows, where the ellipses lie.
    for (int k = 0; k < 9; ++k)
        hall.FillSolid(
            0, 500, 800, 600,
            [=](float x, float y) { return sdf::Ellipse(x, y, 60 + k * 85.0f, 585, 44, 30); }, Hex(0x050304));
    out.Picture("effect/cinema/bg001.bmp", hall, false);
    // The lit screen is drawn on a copy of the hall, which was already written out as bg001, so
    // the dark version stays unchanged.
    CCanvas screen = hall;
    screen.Fill(
        0, 0, 800, 600, [](float x, float y) { return sdf::RoundRect(x, y, 140, 80, 660, 480, 3); },
        [](float x, float y) {
            // The distance from (400, 280) is scaled by 300 and 240, so the falloff is elliptical.
            // At the screen's corner (140, 80) it is about 1.2, giving a mix of 0.72 toward the
            // darker colour.
            const float d = std::hypot((x - 400) / 300, (y - 280) / 240);
            return Mix(Hex(0xfffaf0), Hex(0xb8b0a0), d * 0.6f);
        });
    // The faint projector beam tapers from 30 at the bottom centre (400, 600) to 260 at the
    // screen's middle (400, 300), with an alpha of 0.08.
    screen.FillSolid(
        0, 0, 800, 600, [](float x, float y) { return sdf::Tapered(x, y, 400, 600, 400, 300, 30, 260); },
        Hex(0xfff6e0, 0.08f), 60);
    out.Picture("effect/cinema/bg002.bmp", screen, false);
}
