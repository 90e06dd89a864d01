// The calendar strip's pictures (folder "interface/action/"): the three panels, the hour and date labels,
// the plates of the cells, the two scroll arrows and the three scroll-unit buttons.
//
// The strip is 800 x 144 at the bottom of the screen: panel01 (72 wide, the heroines' names), panel02 (24
// columns of 27 pixels) and panel03 (80 wide, behind the unit buttons). Labels and plates are copied into
// it without a colour key, so each carries the very background of the place it covers: the grid below is
// drawn by one function for the panel and for them alike.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

constexpr int kHeight = 144;
constexpr int kLeftWidth = 72;
constexpr int kColumn = 27;       // g, the width of an hour label and of a plate
constexpr int kLabelHeight = 15;  // f
constexpr int kLabelY = 17;
constexpr int kRowsTop = 32;
constexpr int kRow = 26;  // the plates' height
constexpr int kRightWidth = 80;

const CRgba kInk = Hex(0xffffff), kGold = Hex(0xffd77a), kDim = Hex(0x8a96c8);
const char* const kNames[4] = {"茉莉", "栞", "芳乃", "渚"};
const CRgba kAccent[4] = {Hex(0xff9ab8), Hex(0x9ad0ff), Hex(0xb8f0a0), Hex(0xffc46b)};
// The three periods: morning, afternoon, evening.
const CRgba kPeriod[3] = {Hex(0x4a7ac8), Hex(0xc8864a), Hex(0x6a4ab0)};
const char* const kPeriodName[3] = {"午前", "午後", "夜"};

// The strip's own colour at (x, y) of the strip, before any grid line: a dark band behind the labels,
// the rows below it a little lighter, every other row lighter still.
CRgba Ground(float, float y) {
    if (y < kRowsTop) return Mix(Hex(0x0a0e26), Hex(0x141c44), y / kRowsTop);
    const int row = (static_cast<int>(y) - kRowsTop) / kRow;
    return row % 2 ? Hex(0x18214e) : Hex(0x1c2658);
}

// The ground and grid of the strip's columns part over the rectangle (x0, y0) of width w and height h,
// drawn into `c` at (0, 0): `x0` and `y0` are strip coordinates, so that a label or a plate copied to
// that place matches the panel around it.
void Grid(CCanvas& c, int x0, int y0) {
    c.PaintAll([=](float px, float py) {
        const float x = px + x0, y = py + y0;
        CRgba col = Ground(x, y);
        const int ix = static_cast<int>(x) - kLeftWidth, iy = static_cast<int>(y);
        const bool columnLine = ix >= 0 && ix % kColumn == kColumn - 1;
        const bool rowLine = iy >= kRowsTop && (iy - kRowsTop) % kRow == kRow - 1;
        if (iy == kRowsTop - 1 || iy == kLabelY - 1)
            col = Mix(col, kGold, 0.45f);
        else if (rowLine)
            col = Mix(col, Hex(0x3a4a8a), 0.6f);
        else if (columnLine && iy >= kLabelY)
            col = Mix(col, Hex(0x3a4a8a), 0.5f);
        return col;
    });
}

void Panels(COutput& out, CTextPainter& text) {
    // panel01: the names of the four rows, with each heroine's colour.
    CCanvas left(kLeftWidth, kHeight);
    left.PaintAll([](float x, float y) {
        CRgba col = Ground(x, y);
        if (static_cast<int>(y) == kRowsTop - 1) col = Mix(col, kGold, 0.45f);
        if (static_cast<int>(x) == kLeftWidth - 1) col = Mix(col, kGold, 0.6f);
        return col;
    });
    CTextStyle st;
    st.weight = 700;
    st.shadow = Hex(0x000000, 0.7f);
    st.shadowOffset = 1;
    for (int k = 0; k < 4; ++k) {
        const float cy = kRowsTop + kRow * k + kRow / 2.0f;
        left.FillSolid(
            0, cy - 8, 20, cy + 8, [=](float x, float y) { return sdf::Circle(x, y, 10, cy, 4); },
            kAccent[k]);
        text.Draw(left, 19, static_cast<int>(cy) - 7, kNames[k], 13, kInk, st);
    }
    out.Picture("interface/action/panel01.bmp", left, false);

    // panel02: the grid of 24 columns and four rows.
    CCanvas middle(kColumn * 24, kHeight);
    Grid(middle, kLeftWidth, 0);
    out.Picture("interface/action/panel02.bmp", middle, false);

    // panel03: behind the unit buttons (at 16, 22 of it), with their caption and a star below.
    CCanvas right(kRightWidth, kHeight);
    right.PaintAll([](float x, float y) {
        CRgba col = Mix(Hex(0x0e1434), Hex(0x1a2250), y / kHeight);
        if (static_cast<int>(x) == 0) col = Mix(col, kGold, 0.6f);
        return col;
    });
    CTextStyle cap;
    cap.weight = 600;
    text.DrawCentred(right, 44, 4, "送り幅", 12, kGold, cap);
    Star(right, 44, 118, 9, WithAlpha(kGold, 0.8f));
    Star(right, 26, 128, 4, WithAlpha(kInk, 0.6f));
    Star(right, 62, 106, 3, WithAlpha(kInk, 0.5f));
    out.Picture("interface/action/panel03.bmp", right, false);
}

void HourLabels(COutput& out, CTextPainter& text) {
    CTextStyle st;
    st.weight = 600;
    for (int h : {8, 9, 10, 11, 13, 14, 15, 16, 18, 19, 20, 21}) {
        // Any column's place will do: the grid repeats every column.
        CCanvas c(kColumn, kLabelHeight);
        Grid(c, kLeftWidth, kLabelY);
        const CRgba col = h <= 11 ? Hex(0xb8d8ff) : h <= 16 ? Hex(0xffd8a8) : Hex(0xd0c0ff);
        text.DrawCentred(c, kColumn / 2, 1, std::to_string(h), 12, col, st);
        char name[40];
        std::snprintf(name, sizeof name, "interface/action/time%02d.bmp", h);
        out.Picture(name, c, false);
    }
}

// A date label covers one block of four columns: a band of the period's colour with the day and the
// period, ticks at the column edges.
void DateLabels(COutput& out, CTextPainter& text) {
    CTextStyle st;
    st.weight = 700;
    st.shadow = Hex(0x000000, 0.6f);
    st.shadowOffset = 1;
    const int w = kColumn * 4;
    for (int day = 1; day <= 14; ++day)
        for (int p = 0; p < 3; ++p) {
            CCanvas c(w, kLabelHeight);
            Grid(c, kLeftWidth, 0);
            c.Fill(
                0, 0, float(w), float(kLabelHeight),
                [=](float x, float y) {
                    return sdf::RoundRect(x, y, 1.5f, 1.5f, w - 1.5f, kLabelHeight - 0.5f, 4);
                },
                [=](float x, float) { return Mix(kPeriod[p], Scale(kPeriod[p], 0.55f), x / w); });
            const std::string label = std::to_string(day) + "日目 " + kPeriodName[p];
            text.DrawCentred(c, w / 2, 1, label, 12, kInk, st);
            char name[40];
            std::snprintf(name, sizeof name, "interface/action/date_%02d%c.bmp", day, 'a' + p);
            out.Picture(name, c, false);
        }
}

// Plates 1-7: where the heroine was met, a badge of its own colour and sign; plate 8: club practice, the
// afternoons of the camp, quieter.
void Plates(COutput& out, CTextPainter& text) {
    const char* const sign[8] = {"会", "話", "星", "食", "散", "学", "遊", "部"};
    const CRgba colour[8] = {Hex(0xff7aa8), Hex(0x7ac8ff), Hex(0xffd77a), Hex(0xff9a5a),
                             Hex(0x8ae08a), Hex(0xa8a0ff), Hex(0x5ae0d0), Hex(0x6a7090)};
    CTextStyle st;
    st.weight = 700;
    for (int i = 0; i < 8; ++i) {
        CCanvas c(kColumn, kRow);
        Grid(c, kLeftWidth, kRowsTop);  // a cell of an even row; rows differ only a little in shade
        const CRgba base = colour[i];
        c.Fill(
            0, 0, float(kColumn), float(kRow),
            [](float x, float y) { return sdf::RoundRect(x, y, 2.5f, 2.5f, kColumn - 3.5f, kRow - 3.5f, 5); },
            [=](float, float y) { return Mix(Mix(base, kInk, 0.35f), Scale(base, 0.7f), y / kRow); });
        c.FillSolid(
            0, 0, float(kColumn), float(kRow),
            [](float x, float y) {
                return std::fabs(sdf::RoundRect(x, y, 2.5f, 2.5f, kColumn - 3.5f, kRow - 3.5f, 5)) - 0.5f;
            },
            i == 7 ? Hex(0x9aa0c0) : kInk);
        st.shadow = Hex(0x000000, i == 7 ? 0.0f : 0.5f);
        st.shadowOffset = 1;
        text.DrawCentred(c, kColumn / 2 - 1, 5, sign[i], 13, i == 7 ? Hex(0xd0d4e8) : Hex(0x1a1430), st);
        char name[40];
        std::snprintf(name, sizeof name, "interface/action/plate%02d.bmp", i + 1);
        out.Picture(name, c, false);
    }
}

// The controls are drawn with the colour key: pure green where nothing is, hard edges, the anti-aliased
// rim blended with `matte`, the strip's colour behind them.
CCanvas Keyed(const CCanvas& src, CRgba matte) {
    CCanvas keyed(src.Width(), src.Height(), Hex(0x00ff00));
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            const CRgba p = src.At(x, y);
            if (p.a >= 0.5f) keyed.At(x, y) = Mix(WithAlpha(matte, 1), WithAlpha(p, 1), p.a);
        }
    return keyed;
}

// Frames: 0 normal, 1 under the pointer, 2 pressed or selected.
CRgba FrameFill(int f, float t) {
    if (f == 1) return Mix(Hex(0xfff0c0), Hex(0xe0a848), t);
    if (f == 2) return Mix(Hex(0xffb8d0), Hex(0xd0507a), t);
    return Mix(Hex(0x3a4a8a), Hex(0x1a2250), t);
}

void Arrows(COutput& out) {
    constexpr int w = 33, fh = 30;
    for (int dir = 0; dir < 2; ++dir) {
        CCanvas c(w, fh * 3);
        for (int f = 0; f < 3; ++f) {
            const float y0 = f * fh + 1.5f, y1 = (f + 1) * fh - 1.5f;
            c.Fill(
                0, y0, float(w), y1,
                [=](float x, float y) { return sdf::RoundRect(x, y, 1.5f, y0, w - 1.5f, y1, 6); },
                [=](float, float y) { return FrameFill(f, (y - y0) / (y1 - y0)); });
            c.FillSolid(
                0, y0, float(w), y1,
                [=](float x, float y) {
                    return std::fabs(sdf::RoundRect(x, y, 1.5f, y0, w - 1.5f, y1, 6)) - 0.6f;
                },
                f == 0 ? WithAlpha(kGold, 0.9f) : kInk);
            // The triangle points the way the strip goes: back (left) or on (right).
            const float cy = (y0 + y1) / 2, s = dir == 0 ? -1.0f : 1.0f, cx = w / 2.0f + (f == 2 ? s : 0);
            std::vector<CPoint> tri = {{cx + 7 * s, cy}, {cx - 5 * s, cy - 8}, {cx - 5 * s, cy + 8}};
            c.FillSolid(
                0, y0, float(w), y1, [tri](float x, float y) { return PolygonDistance(tri, x, y); },
                f == 0 ? kGold : Hex(0x1a1430));
        }
        out.Picture(dir == 0 ? "interface/action/return.bmp" : "interface/action/send.bmp",
                    Keyed(c, Ground(0, 10)), false);
    }
}

void UnitButtons(COutput& out, CTextPainter& text) {
    const char* const label[3] = {"1時間", "4時間", "1日"};
    constexpr int w = 56, fh = 24;
    CTextStyle st;
    st.weight = 700;
    for (int i = 0; i < 3; ++i) {
        CCanvas c(w, fh * 3);
        for (int f = 0; f < 3; ++f) {
            const float y0 = f * fh + 1.5f, y1 = (f + 1) * fh - 1.5f;
            c.Fill(
                0, y0, float(w), y1,
                [=](float x, float y) { return sdf::RoundRect(x, y, 1.5f, y0, w - 1.5f, y1, 7); },
                [=](float, float y) { return FrameFill(f, (y - y0) / (y1 - y0)); });
            c.FillSolid(
                0, y0, float(w), y1,
                [=](float x, float y) {
                    return std::fabs(sdf::RoundRect(x, y, 1.5f, y0, w - 1.5f, y1, 7)) - 0.6f;
                },
                f == 0 ? WithAlpha(kDim, 0.9f) : kInk);
            text.DrawCentred(c, w / 2, static_cast<int>(y0) + 3, label[i], 13, f == 0 ? kInk : Hex(0x1a1430),
                             st);
        }
        char name[40];
        std::snprintf(name, sizeof name, "interface/action/button%02d.bmp", i + 1);
        out.Picture(name, Keyed(c, Hex(0x141c44)), false);
    }
}

}  // namespace

void MakeCalendarStrip(COutput& out, CTextPainter& text) {
    Panels(out, text);
    HourLabels(out, text);
    DateLabels(out, text);
    Plates(out, text);
    Arrows(out);
    UnitButtons(out, text);
}
