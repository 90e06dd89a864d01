// The simulation's pictures: the trust panel, the neta panel and the time bar (folder
// "interface/action/"). Each panel row is 40 pixels high, from x 576 to about 790.

#include <cmath>
#include <string>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

const CRgba kInk = Hex(0xffffff), kGold = Hex(0xffd77a), kNavy = Hex(0x141a3a);
// kNames and kAccent share the index k from 0 to 3; NamePlate reads both with it.
const char* const kNames[4] = {"茉莉", "栞", "芳乃", "渚"};
const CRgba kAccent[4] = {Hex(0xff9ab8), Hex(0x9ad0ff), Hex(0xb8f0a0), Hex(0xffc46b)};

// A rounded plate with a soft edge: the frame behind a panel row.
CCanvas RowFrame(int w, int h, CRgba edge) {
    // The rounded plate is inset 1.5 on each side with corner radius 8 and shaded from top to
    // bottom by y / h.
    CCanvas c(w, h);
    c.Fill(
        0, 0, float(w), float(h),
        [=](float x, float y) { return sdf::RoundRect(x, y, 1.5f, 1.5f, w - 1.5f, h - 1.5f, 8); },
        [=](float, float y) { return Mix(Hex(0x2a3468, 0.88f), Hex(0x0c1030, 0.92f), y / h); });
    c.FillSolid(
        0, 0, float(w), float(h),
        [=](float x, float y) {
            // The absolute distance less 0.7 is negative only within 0.7 of the outline, giving a
            // band about 1.4 pixels wide as the edge.
            return std::fabs(sdf::RoundRect(x, y, 1.5f, 1.5f, w - 1.5f, h - 1.5f, 8)) - 0.7f;
        },
        edge);
    return c;
}

CCanvas NamePlate(CTextPainter& text, int w, int k) {
    // A 14-pixel row: the accent dot centred at (5, 7) with radius 4, and the bold name from x 13.
    CCanvas c(w, 14);
    c.FillSolid(
        0, 0, 10, 14, [](float x, float y) { return sdf::Circle(x, y, 5, 7, 4); }, kAccent[k]);
    CTextStyle st;
    st.weight = 700;
    text.Draw(c, 13, 0, kNames[k], 13, kInk, st);
    return c;
}

void MakeTrust(COutput& out, CTextPainter& text) {
    // Files are numbered 1 to 4 for k from 0 to 3.
    for (int k = 0; k < 4; ++k)
        out.Picture("interface/action/sin_name" + std::to_string(k + 1) + ".bmp", NamePlate(text, 120, k),
                    true);
    for (int l = 1; l <= 5; ++l) {
        CCanvas c(54, 14);
        CTextStyle st;
        st.weight = 700;
        text.Draw(c, 0, 0, "Lv" + std::to_string(l), 12, kGold, st);
        // One dot per level, centres 6.5 apart from x 24: for Lv5 they sit at 24, 30.5, 37, 43.5
        // and 50, and the last reaches 52.4, inside the 54-wide picture.
        for (int s = 0; s < l; ++s)
            c.FillSolid(
                0, 0, 54, 14, [=](float x, float y) { return sdf::Circle(x, y, 24.0f + 6.5f * s, 7, 2.4f); },
                Mix(kGold, kInk, 0.3f));
        out.Picture("interface/action/sin_" + std::to_string(l) + ".bmp", c, true);
    }
    // The gauge is a plain picture drawn with the colour key: no black inside it.
    CCanvas g(130, 8);
    g.PaintAll([](float x, float y) {
        // Gold to pink across the 130 pixels; the top 3 rows are mixed 35% toward white.
        return Mix(Mix(Hex(0xff7a9a), Hex(0xffe07a), x / 130), Hex(0xffffff), y < 3 ? 0.35f : 0.0f);
    });
    out.Picture("interface/action/sin_g.bmp", g, false);
    CCanvas frame = RowFrame(200, 36, WithAlpha(kGold, 0.8f));
    // A dark slot from (12, 14) to (146, 25), 134 x 11, a little larger than the 130 x 8 gauge.
    frame.FillSolid(
        0, 0, 200, 36, [](float x, float y) { return sdf::RoundRect(x, y, 12, 14, 146, 25, 3); },
        Hex(0x05060f, 0.9f));
    out.Picture("interface/action/sinyou_g.bmp", frame, true);
}

void MakeNeta(COutput& out, CTextPainter& text) {
    for (int k = 0; k < 4; ++k)
        out.Picture("interface/action/netap_name" + std::to_string(k + 1) + ".bmp", NamePlate(text, 84, k),
                    true);
    for (int p = 1; p <= 2; ++p) {
        CCanvas c(12, 12);
        const CRgba col = p == 1 ? Hex(0x9ad0ff) : Hex(0xffd77a);
        std::vector<CPoint> star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 0.6283 radians apart from the top (-1.5708), alternating radius 5.6 and
            // 2.3 around (6, 6), make a five-pointed star that stays inside 12 x 12.
            const float a = -1.5708f + i * 0.6283f, r = i % 2 ? 2.3f : 5.6f;
            star.push_back({6 + r * std::cos(a), 6 + r * std::sin(a)});
        }
        c.FillSolid(
            0, 0, 12, 12, [star](float x, float y) { return PolygonDistance(star, x, y); }, col);
        out.Picture("interface/action/netap_p" + std::to_string(p) + ".bmp", c, true);
    }
    // The frame shows the ten places of the pips, faintly, where the pips go (x from the panel's 576,
    // even pips at the row's top, odd ones 5 lower).
    CCanvas frame = RowFrame(214, 36, WithAlpha(Hex(0x9ad0ff), 0.8f));
    const int pipX[10] = {757, 744, 737, 724, 717, 704, 697, 684, 677, 664};  // pips 10 down to 1
    for (int i = 10; i >= 1; --i) {
        // Absolute x becomes frame x by subtracting 576, and 6 centres the pip: pip 10 is 757 -
        // 576 + 6 = 187 at y 6, pip 1 is 664 - 576 + 6 = 94 at y 11.
        const float cx = pipX[10 - i] - 576 + 6.0f, cy = (i % 2 ? 5 : 0) + 6.0f;
        // A dark disc of radius 3.2, then a faint ring 0.8 wide on its outline.
        frame.FillSolid(
            cx - 6, cy - 6, cx + 6, cy + 6, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, 3.2f); },
            Hex(0x05060f, 0.85f));
        frame.FillSolid(
            cx - 6, cy - 6, cx + 6, cy + 6,
            [=](float x, float y) { return std::fabs(sdf::Circle(x, y, cx, cy, 3.2f)) - 0.4f; },
            Hex(0x9ad0ff, 0.45f));
    }
    out.Picture("interface/action/netap_g.bmp", frame, true);
}

void MakeTimeBar(COutput& out, CTextPainter& text) {
    CCanvas bar(800, 22);
    bar.Fill(
        0, 0, 800, 22, [](float, float) { return -1.0f; },
        [](float x, float) {
            return Mix(Hex(0x1a2450, 0.85f), Hex(0x0b1030, 0.0f), Clamp01((x - 380) / 420));
        });
    // A thin gold line at y 20 from x 0 to 420, where the fade begins.
    bar.FillSolid(
        0, 0, 800, 22, [](float x, float y) { return sdf::Capsule(x, y, 0, 20, 420, 20, 0.6f); },
        WithAlpha(kGold, 0.9f));
    out.Picture("interface/action/t_bar.bmp", bar, true);
    CTextStyle st;
    st.weight = 700;
    st.outline = kNavy;
    st.outlineRadius = 2;
    // Every label shares st (bold, navy outline of radius 2), is drawn at (2, 1) and is written
    // under interface/action/.
    auto label = [&](const std::string& path, int w, int h, const std::string& s, int size, CRgba col) {
        CCanvas c(w, h);
        text.Draw(c, 2, 1, s, size, col, st);
        out.Picture("interface/action/" + path, c, true);
    };
    label("t_gassyuku.bmp", 88, 28, "合宿", 22, kGold);
    label("t_nichi.bmp", 48, 20, "日目", 15, kInk);
    label("t_ji.bmp", 24, 20, "時", 15, kInk);
    label("t_gozen.bmp", 80, 28, "午前", 22, Hex(0xfff0b0));
    label("t_gogo.bmp", 80, 28, "午後", 22, Hex(0xffc46b));
    label("t_yakan.bmp", 80, 28, "夜間", 22, Hex(0x9ad0ff));
    // One picture per digit, t_00.bmp to t_09.bmp.
    for (int d = 0; d < 10; ++d)
        label("t_0" + std::to_string(d) + ".bmp", 20, 28, std::to_string(d), 24, kInk);
}

}  // namespace

// Writes the trust, neta and time bar pictures, then the calendar strip, all through the same
// output and painter.
void MakeAction(COutput& out, CTextPainter& text) {
    MakeTrust(out, text);
    MakeNeta(out, text);
    MakeTimeBar(out, text);
    MakeCalendarStrip(out, text);
}
