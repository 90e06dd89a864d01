// The save and load screens' pictures under "interface/data/": the page column (five page items, the back
// item, its marker), the page guide, the six row pictures a slot row is built of (its header, ground bar,
// the 月 日 時 分 and 合宿 日 時 labels), the three digit sets, the hyphen, the new mark, the times of day
// and the two title strips. Everything the rows show holds three frames stacked vertically: normal, under
// the pointer, chosen; all with alpha maps.

#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

const CRgba kNavy = Hex(0x141a3a), kGold = Hex(0xffd77a), kPink = Hex(0xff9ab8), kWhite = Hex(0xffffff);
const CRgba kInkOnGold = Hex(0x1a1430);

// The ink of a row's text in frame f: light on the dark bar, dark on the lit one, white on the chosen.
CRgba Ink(int f, CRgba normal) {
    return f == 1 ? kInkOnGold : (f == 2 ? kWhite : normal);
}

// Three frames of a label of height h, drawn at (x, y) of each frame.
CCanvas Labels(CTextPainter& text, int w, int h, const std::string& label, int size, int x, int y,
               CRgba normal, int weight = 600) {
    CCanvas c(w, h * 3);
    for (int f = 0; f < 3; ++f) {
        CTextStyle st;
        st.weight = weight;
        if (f != 1) {
            st.shadow = Hex(0x000000, 0.7f);
            st.shadowOffset = 1;
        }
        text.Draw(c, x, f * h + y, label, size, Ink(f, normal), st);
    }
    return c;
}

// A digit set: the ten digits and their three frames, centred in cells of w x h.
void Digits(COutput& out, CTextPainter& text, const std::string& prefix, int w, int h, int size, CRgba normal,
            CRgba bottom) {
    for (int d = 0; d < 10; ++d) {
        CCanvas c(w, h * 3);
        const std::string glyph = std::to_string(d);
        for (int f = 0; f < 3; ++f) {
            CTextStyle st;
            st.weight = 700;
            if (f == 0) {
                st.bottom = bottom;
                st.shadow = Hex(0x000000, 0.75f);
                st.shadowOffset = 1;
            } else if (f == 2) {
                st.outline = Hex(0xa03060, 0.8f);
                st.outlineRadius = 1;
            }
            text.DrawCentred(c, w / 2, f * h + (h - size) / 2, glyph, size, Ink(f, normal), st);
        }
        out.Picture("interface/data/" + prefix + "_" + std::to_string(d) + ".bmp", c, true);
    }
}

// The row's ground: a long translucent bar whose left end carries the slot number.
CCanvas Bar(int w, int h) {
    CCanvas c(w, h * 3);
    for (int f = 0; f < 3; ++f) {
        const float y0 = f * h + 1.5f, y1 = (f + 1) * h - 1.5f;
        CRgba top = Mix(kNavy, Hex(0x3a4a8a), 0.6f), bottom = kNavy, edge = WithAlpha(kGold, 0.55f);
        float alpha = 0.78f;
        if (f == 1) {
            top = Mix(kGold, kWhite, 0.45f);
            bottom = Scale(kGold, 0.8f);
            edge = kWhite;
            alpha = 0.92f;
        } else if (f == 2) {
            top = Mix(kPink, kWhite, 0.3f);
            bottom = Hex(0xd0507a);
            edge = kWhite;
            alpha = 0.92f;
        }
        c.Fill(
            0, y0, w, y1, [=](float x, float y) { return sdf::RoundRect(x, y, 1.5f, y0, w - 1.5f, y1, 8); },
            [=](float x, float y) {
                // Fades out towards the right end, so the row reads as a band rather than a box.
                const float fade = 1.0f - 0.35f * Clamp01((x - w * 0.7f) / (w * 0.3f));
                return WithAlpha(Mix(top, bottom, (y - y0) / (y1 - y0)), alpha * fade);
            });
        c.FillSolid(
            0, y0, w, y1,
            [=](float x, float y) {
                return std::fabs(sdf::RoundRect(x, y, 1.5f, y0, w - 1.5f, y1, 8)) - 0.6f;
            },
            edge);
        // The slot number's plate at the left end.
        c.FillSolid(
            0, y0, w, y1, [=](float x, float y) { return sdf::RoundRect(x, y, 14, y0 + 3, 50, y1 - 3, 5); },
            f == 0 ? Hex(0x0a0f2a, 0.75f) : Hex(0xffffff, 0.35f));
        // A thin rule between the real date and the story's date.
        c.FillSolid(
            0, y0, w, y1,
            [=](float x, float y) {
                return std::max(std::fabs(x - 344) - 0.8f, std::fabs(y - (y0 + y1) / 2) - (y1 - y0) / 2 + 6);
            },
            WithAlpha(f == 1 ? kInkOnGold : kGold, 0.6f));
    }
    return c;
}

// The header over a row: a small caption for each half of the row and a gold rule.
CCanvas Subhead(CTextPainter& text, int w, int h) {
    CCanvas c(w, h * 3);
    for (int f = 0; f < 3; ++f) {
        const float y = f * h;
        c.FillSolid(
            0, y, w, y + h,
            [=](float x, float yy) { return sdf::Capsule(x, yy, 56, y + h - 3, 330, y + h - 3, 0.6f); },
            WithAlpha(f == 2 ? kPink : kGold, f == 0 ? 0.5f : 0.9f));
        CTextStyle st;
        st.weight = 600;
        st.shadow = Hex(0x000000, 0.8f);
        st.shadowOffset = 1;
        const CRgba ink = f == 0 ? Hex(0xc8d0f0) : (f == 1 ? kGold : kPink);
        text.Draw(c, 50, static_cast<int>(y) + 1, "セーブ日時", 11, ink, st);
        text.Draw(c, 346, static_cast<int>(y) + 1, "ゲーム内", 11, ink, st);
    }
    return c;
}

// The new mark: a pink ribbon with a star, standing on the bar's left end.
CCanvas NewMark(int w, int h) {
    CCanvas c(w, h * 3);
    for (int f = 0; f < 3; ++f) {
        const float y0 = f * h;
        const std::vector<CPoint> ribbon = {{1, y0 + 1},
                                            {w - 1.0f, y0 + 1},
                                            {w - 1.0f, y0 + h - 1.0f},
                                            {w / 2.0f, y0 + h - 6.0f},
                                            {1, y0 + h - 1.0f}};
        c.FillSolid(
            0, y0, w, y0 + h, [ribbon](float x, float y) { return PolygonDistance(ribbon, x, y); },
            f == 1 ? Hex(0xff5080) : Hex(0xe8306a));
        std::vector<CPoint> star;
        const float cx = w / 2.0f, cy = y0 + 10, r = 6;
        for (int k = 0; k < 10; ++k) {
            const float a = -1.5708f + k * 0.6283f, rr = k % 2 ? r * 0.42f : r;
            star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        c.FillSolid(
            0, y0, w, y0 + h, [star](float x, float y) { return PolygonDistance(star, x, y); }, kWhite);
    }
    return c;
}

// The title strip of a screen, as the main menu's: a dark band fading right, a gold rule, the name.
CCanvas TitleStrip(CTextPainter& text, const std::string& name, const std::string& roman) {
    CCanvas page(800, 60);
    page.Fill(
        0, 8, 800, 52, [](float x, float y) { return sdf::RoundRect(x, y, -20, 10, 520, 50, 20); },
        [](float x, float) { return Hex(0x101840, 0.8f * Clamp01(1.2f - x / 520)); });
    page.FillSolid(
        0, 0, 800, 60, [](float x, float y) { return sdf::Capsule(x, y, 0, 50, 560, 50, 0.8f); },
        WithAlpha(kGold, 0.9f));
    std::vector<CPoint> star;
    for (int k = 0; k < 10; ++k) {
        const float a = -1.5708f + k * 0.6283f, rr = k % 2 ? 12 * 0.42f : 12;
        star.push_back({40 + rr * std::cos(a), 30 + rr * std::sin(a)});
    }
    page.FillSolid(
        20, 10, 60, 50, [star](float x, float y) { return PolygonDistance(star, x, y); }, kGold);
    CTextStyle st;
    st.weight = 700;
    st.bottom = kGold;
    text.Draw(page, 64, 16, name, 28, kWhite, st);
    text.Draw(page, 64 + text.Measure(name, 28, 700) + 16, 26, roman, 16, Hex(0xaab4e0), {});
    return page;
}

// The page guide left of the rows: a gold line with a dot at each row.
CCanvas PageGuide(int w, int h) {
    CCanvas c(w, h * 3);
    for (int f = 0; f < 3; ++f) {
        const float y0 = f * h;
        c.FillSolid(
            0, y0, w, y0 + h,
            [=](float x, float y) {
                return sdf::Capsule(x, y, w / 2.0f, y0 + 4, w / 2.0f, y0 + h - 4, 0.8f);
            },
            WithAlpha(kGold, 0.6f));
        for (int r = 0; r < 6; ++r)
            c.FillSolid(
                0, y0, w, y0 + h,
                [=](float x, float y) { return sdf::Circle(x, y, w / 2.0f, y0 + 17 + 56 * r, 3); },
                f == 2 ? kPink : kGold);
    }
    return c;
}

}  // namespace

void MakeSlotPages(COutput& out, CTextPainter& text) {
    const char* pages[] = {"１ページ", "２ページ", "３ページ", "４ページ", "５ページ"};
    for (int p = 0; p < 5; ++p)
        out.Picture("interface/data/page" + std::to_string(p + 1) + ".bmp",
                    Plates(text, 112, 40, 3, pages[p], 16, 10, kGold), true);
    out.Picture("interface/data/back.bmp", Plates(text, 112, 40, 3, "戻る", 16, 10, kPink), true);
    CCanvas marker(24, 12);
    marker.FillSolid(
        0, 0, 24, 12,
        [](float x, float y) {
            return PolygonDistance({{2, 1}, {22, 6}, {2, 11}, {7, 6}}, x, y);
        },
        kGold);
    out.Picture("interface/data/tutorial02.bmp", marker, true);
    out.Picture("interface/data/tutorial04.bmp", PageGuide(12, 336), true);

    // The row: bar at (201, 114), header at (209, 98), labels on the bar's line at y 120.
    out.Picture("interface/data/bar.bmp", Bar(600, 32), true);
    out.Picture("interface/data/subhead.bmp", Subhead(text, 580, 16), true);
    const CRgba label = Hex(0xd8e0ff);
    out.Picture("interface/data/tsuki.bmp", Labels(text, 24, 24, "月", 18, 2, 3, label), true);
    out.Picture("interface/data/nichi.bmp", Labels(text, 24, 24, "日", 18, 2, 3, label), true);
    out.Picture("interface/data/ji.bmp", Labels(text, 24, 24, "時", 18, 2, 3, label), true);
    out.Picture("interface/data/fun.bmp", Labels(text, 24, 24, "分", 18, 2, 3, label), true);
    out.Picture("interface/data/gassyuku.bmp", Labels(text, 48, 24, "合宿", 18, 3, 3, kGold), true);
    out.Picture("interface/data/gozen.bmp", Labels(text, 48, 24, "午前", 18, 3, 3, Hex(0xfff0a0)), true);
    out.Picture("interface/data/gogo.bmp", Labels(text, 48, 24, "午後", 18, 3, 3, Hex(0xffc080)), true);
    out.Picture("interface/data/yakan.bmp", Labels(text, 48, 24, "夜間", 18, 3, 3, Hex(0xa0c0ff)), true);

    // Digits: the slot number small and gold at (218, 122), the dates larger and white at y 118.
    Digits(out, text, "s", 16, 22, 17, kGold, Hex(0xffa040));
    Digits(out, text, "b", 24, 26, 22, kWhite, Hex(0xb0c0ff));
    CCanvas hyphen(24, 26 * 3);
    for (int f = 0; f < 3; ++f)
        hyphen.FillSolid(
            0, f * 26, 24, f * 26 + 26,
            [=](float x, float y) { return sdf::Capsule(x, y, 7, f * 26 + 13, 17, f * 26 + 13, 1.5f); },
            f == 1 ? kInkOnGold : Hex(0xb0b8d8));
    out.Picture("interface/data/b_hyphen.bmp", hyphen, true);
    out.Picture("interface/data/new.bmp", NewMark(16, 30), true);

    out.Picture("interface/data/page_title_save.bmp", TitleStrip(text, "セーブ", "SAVE"), true);
    out.Picture("interface/data/page_title_load.bmp", TitleStrip(text, "ロード", "LOAD"), true);
}
