// The word dictionary's and the star guide's pictures: page titles, windows, kana-row and navigation
// buttons (colour-keyed), the scroll bars, the page counter's digits, the notice before the guide and
// the guide's pages' headings and illustrations (pages 1-4; the later pages are text on their base).

#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

const CRgba kNavy = Hex(0x141a3a), kGold = Hex(0xffd77a), kWhite = Hex(0xffffff), kSky = Hex(0x9a9aff);
const CRgba kKey = Hex(0x00ff00);

// A picture for the colour key: pure green where the drawing is thin, hard edges.
CCanvas Keyed(const CCanvas& src) {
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
        seed = seed * 1103515245u + 12345u;
        const float x = x0 + (seed >> 8) % w;
        seed = seed * 1103515245u + 12345u;
        const float y = y0 + (seed >> 8) % h;
        const float r = 0.6f + ((seed >> 4) % 10) / 10.0f;
        c.FillSolid(
            x - 3, y - 3, x + 3, y + 3, [=](float px, float py) { return sdf::Circle(px, py, x, y, r); },
            Hex(0xffffff, 0.5f + r / 4));
    }
}

CCanvas NightSky(int w, int h, unsigned seed) {
    CCanvas c(w, h);
    c.VerticalGradient({{0, Hex(0x060a22)}, {1, Hex(0x1e2a66)}});
    Stars(c, 0, 0, w, h, w * h / 500, seed);
    return c;
}

void Title(COutput& out, CTextPainter& text, const std::string& name, const std::string& label, int size) {
    const int w = text.Measure(label, size, 700) + 40, h = size + 12;
    CCanvas c(w, h);
    Star(c, 12, h / 2.0f, size * 0.35f, kGold);
    CTextStyle st;
    st.weight = 700;
    st.shadow = Hex(0x000000, 0.7f);
    st.shadowOffset = 1;
    text.Draw(c, 28, 4, label, size, size >= 20 ? kGold : kSky, st);
    out.Picture("interface/dictionary/" + name + ".bmp", c, true);
}

void PageTitle(COutput& out, CTextPainter& text, const std::string& file, const std::string& label,
               const std::string& english) {
    CCanvas page(800, 60);
    page.Fill(
        0, 8, 800, 52, [](float x, float y) { return sdf::RoundRect(x, y, -20, 10, 520, 50, 20); },
        [](float x, float) { return Hex(0x101840, 0.8f * Clamp01(1.2f - x / 520)); });
    page.FillSolid(
        0, 0, 800, 60, [](float x, float y) { return sdf::Capsule(x, y, 0, 50, 560, 50, 0.8f); },
        WithAlpha(kGold, 0.9f));
    Star(page, 40, 30, 12, kGold);
    CTextStyle st;
    st.weight = 700;
    st.bottom = kGold;
    text.Draw(page, 64, 16, label, 28, kWhite, st);
    text.Draw(page, 64 + text.Measure(label, 28, 700) + 16, 26, english, 16, Hex(0xaab4e0), {});
    out.Picture("interface/dictionary/" + file, page, true);
}

// An arrow button of three frames (up, down, back, forward).
CCanvas Arrow(int w, int fh, float angle) {
    CCanvas c(w, fh * 3);
    for (int f = 0; f < 3; ++f) {
        const float cx = w / 2.0f, cy = f * fh + fh / 2.0f, r = std::min(w, fh) * 0.32f;
        c.Fill(
            0, f * fh, w, (f + 1) * fh,
            [=](float x, float y) { return sdf::RoundRect(x, y, 1, f * fh + 1, w - 1, (f + 1) * fh - 1, 4); },
            [=](float, float) {
                return f == 0 ? Hex(0x24306a) : f == 1 ? Mix(kGold, kWhite, 0.3f) : Hex(0xd0507a);
            });
        std::vector<CPoint> tri;
        for (int k = 0; k < 3; ++k) {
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
    CCanvas c(24, 20, Hex(0x24306a));
    c.FillSolid(
        0, 0, 24, 20, [](float x, float y) { return sdf::RoundRect(x, y, 2, 2, 22, 18, 5); }, kGold);
    out.Picture("interface/dictionary/" + name, c, false);
}

void Digits(COutput& out, CTextPainter& text) {
    const char* names[] = {"p_0", "p_1", "p_2", "p_3", "p_4", "p_5", "p_6", "p_7", "p_8", "p_9", "p_s"};
    const char* glyphs[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "/"};
    for (int i = 0; i < 11; ++i) {
        CCanvas c(22, 36);
        CTextStyle st;
        st.weight = 700;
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
    c.Fill(
        0, 0, w, h, [=](float x, float y) { return (h * 0.78f - 18 * std::sin(x / w * 3.1f)) - y; },
        [](float, float) { return Hex(0x0a1408); });
    // Two watchers on the hill.
    for (int i = 0; i < 2; ++i) {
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
        const float x = 20 + m * (w - 40) / 4.0f, y = h * 0.42f, r = 9 - m * 1.8f;
        c.FillSolid(
            x - 14, y - 14, x + 14, y + 14, [=](float px, float py) { return sdf::Circle(px, py, x, y, r); },
            Hex(0xffffff), 1 + (4 - m) * 0.6f);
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
    const float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) * 0.45f;
    c.FillSolid(
        0, 0, w, h, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r); }, Hex(0xd8c8a0));
    c.FillSolid(
        0, 0, w, h,
        [=](float x, float y) { return sdf::Ellipse(x, y, cx, cy - r * 0.1f, r * 0.78f, r * 0.62f); },
        Hex(0x101a48));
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
    Stars(c, 0, 0, w, h, w * h / 120, 23);
    return c;
}

void Illustrations(COutput& out, CTextPainter& text) {
    const std::string d = "interface/dictionary/";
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

}  // namespace

void MakeDictionary(COutput& out, CTextPainter& text) {
    const std::string d = "interface/dictionary/";
    PageTitle(out, text, "page_title.bmp", "単語辞典", "WORDS");
    PageTitle(out, text, "page_title_02.bmp", "星の図鑑", "STAR GUIDE");
    out.Picture(d + "win01.bmp", Panel(184, 332), false);
    out.Picture(d + "win02.bmp", Panel(552, 336), false);
    out.Picture(d + "win03.bmp", Panel(568, 336), false);
    out.Picture(d + "win04.bmp", Panel(734, 336), false);

    const char* rows[] = {"あ行", "か行", "さ行", "た行", "な行", "は行", "ま行", "や行", "ら行", "わ行"};
    for (int r = 0; r < 10; ++r) {
        char name[32];
        std::snprintf(name, sizeof name, "menu%02d.bmp", r + 1);
        out.Picture(d + name, Keyed(Plates(text, 72, 44, 3, rows[r], 16, 8, kGold)), false);
    }
    out.Picture(d + "button_10.bmp", Keyed(Plates(text, 144, 36, 3, "星の図鑑へ", 16, 10, kGold)), false);
    out.Picture(d + "button_12.bmp", Keyed(Plates(text, 144, 36, 3, "もどる", 16, 10, kGold)), false);
    out.Picture(d + "button_14.bmp", Keyed(Plates(text, 144, 36, 3, "単語辞典へ", 16, 10, kGold)), false);
    out.Picture(d + "button_15.bmp", Keyed(Plates(text, 144, 36, 3, "もくじ", 16, 10, kGold)), false);
    out.Picture(d + "button_13.bmp", Keyed(Plates(text, 32, 28, 3, "図", 14, 6, kSky)), false);
    out.Picture(d + "button_01.bmp", Keyed(Arrow(24, 24, -1.5708f)), false);
    out.Picture(d + "button_02.bmp", Keyed(Arrow(24, 24, 1.5708f)), false);
    out.Picture(d + "return.bmp", Keyed(Arrow(32, 36, 3.1416f)), false);
    out.Picture(d + "send.bmp", Keyed(Arrow(40, 36, 0)), false);
    Bar(out, "bar_01.bmp");
    Bar(out, "bar_02.bmp");
    Digits(out, text);

    // The notice before the guide.
    CCanvas notice = NightSky(800, 600, 3);
    CCanvas plate = Panel(560, 220, 16, {});
    notice.Draw(plate, 120, 190);
    CTextStyle st;
    st.weight = 700;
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
    Illustrations(out, text);
}
