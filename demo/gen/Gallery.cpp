// The picture galleries' interface: the heroine column and page items, the page titles, the grid's
// locked picture, counter digits and thumbnails, and the viewer's buttons.

#include <cmath>
#include <string>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

const CRgba kGold = Hex(0xffd77a), kWhite = Hex(0xffffff), kKey = Hex(0x00ff00);
constexpr int kThumbW = 96, kThumbH = 72;

// A picture for the colour key: pure green where the drawing is thin, hard edges.
CCanvas Keyed(const CCanvas& src) {
    CCanvas keyed(src.Width(), src.Height(), kKey);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            const CRgba p = src.At(x, y);
            if (p.a >= 0.5f)
                keyed.At(x, y) = {p.r * p.a + 0.04f * (1 - p.a), p.g * p.a + 0.05f * (1 - p.a),
                                  p.b * p.a + 0.12f * (1 - p.a), 1};
        }
    return keyed;
}

// The picture shrunk to w x h by averaging the pixels each target pixel covers.
CCanvas Shrink(const CCanvas& src, int w, int h) {
    CCanvas dst(w, h);
    const float sx = static_cast<float>(src.Width()) / w, sy = static_cast<float>(src.Height()) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            CRgba sum{};
            int n = 0;
            for (int yy = static_cast<int>(y * sy); yy < static_cast<int>((y + 1) * sy); ++yy)
                for (int xx = static_cast<int>(x * sx); xx < static_cast<int>((x + 1) * sx); ++xx) {
                    const CRgba p = src.At(xx, yy);
                    sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
                    ++n;
                }
            dst.At(x, y) = n ? CRgba{sum.r / n, sum.g / n, sum.b / n, 1} : CRgba{0, 0, 0, 1};
        }
    return dst;
}

// A rounded frame line around a w x h cell at (0, y0).
void Frame(CCanvas& c, float y0, int w, int h, CRgba col, float width) {
    c.FillSolid(
        0, y0, w, y0 + h,
        [=](float x, float y) {
            return std::fabs(sdf::RoundRect(x, y, 1, y0 + 1, w - 1, y0 + h - 1, 4)) - width;
        },
        col);
}

// A corner band under the counter, so that its digits read over any picture.
void CounterBand(CCanvas& c, float y0) {
    c.Fill(
        50, y0 + 56, kThumbW, y0 + kThumbH,
        [=](float x, float y) { return sdf::RoundRect(x, y, 52, y0 + 56, kThumbW + 8, y0 + kThumbH + 8, 6); },
        [](float, float) { return Hex(0x0a1030, 0.7f); });
}

}  // namespace

void GalleryThumbnail(COutput& out, const std::string& path, const CCanvas& picture) {
    const CCanvas small = Shrink(picture, kThumbW, kThumbH);
    CCanvas t(kThumbW, 2 * kThumbH);
    for (int f = 0; f < 2; ++f) {
        t.Draw(small, 0, f * kThumbH);
        if (f == 1)
            // Under the pointer: lighter, with a gold frame.
            t.Fill(
                0, kThumbH, kThumbW, 2 * kThumbH, [](float, float) { return -1.0f; },
                [](float, float) { return Hex(0xfff4d8, 0.18f); });
        CounterBand(t, static_cast<float>(f * kThumbH));
        Frame(t, static_cast<float>(f * kThumbH), kThumbW, kThumbH, f ? kGold : Hex(0x8890c0),
              f ? 1.4f : 0.6f);
    }
    out.Picture(path, t, false);
}

// The menus' page title, its plate and rule ending before the grid (which starts at x 466).
static CCanvas GalleryTitle(CTextPainter& text, const std::string& name, const std::string& english) {
    CCanvas t = PageTitle(text, name, english, AfterName(text, name, 24));
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 420; x < t.Width(); ++x) t.At(x, y).a *= Clamp01((450 - x) / 30.0f);
    return t;
}

void MakeGallery(COutput& out, CTextPainter& text) {
    const std::string a = "interface/appreciation/";
    out.Picture(a + "page_title_cg.bmp", GalleryTitle(text, "ＣＧ鑑賞", "CG GALLERY"), true);
    out.Picture(a + "page_title_swimmingsuit.bmp", GalleryTitle(text, "衣装鑑賞", "COSTUMES"), true);

    // The heroine column (items 0-3 are menu04, menu01, menu02, menu03), the return item and the page items.
    const std::pair<const char*, const char*> items[] = {
        {"menu04", "茉莉"},   {"menu01", "栞"},       {"menu02", "芳乃"},    {"menu03", "渚"},
        {"menu05", "もどる"}, {"menu06", "１ページ"}, {"menu07", "２ページ"}};
    for (const auto& [name, label] : items)
        out.Picture(a + name + ".bmp", Plates(text, 140, 32, 3, label, 17, 10, kGold, true), true);

    CCanvas marker(24, 12);
    marker.FillSolid(
        0, 0, 24, 12,
        [](float x, float y) {
            return PolygonDistance({{2, 1}, {22, 6}, {2, 11}, {7, 6}}, x, y);
        },
        kGold);
    out.Picture(a + "tutorial02.bmp", marker, true);

    // A locked entry: a dark card with a faint star and a question mark.
    CCanvas empty(kThumbW, kThumbH);
    empty.VerticalGradient({{0, Hex(0x1c2248)}, {1, Hex(0x0c1028)}});
    Star(empty, kThumbW / 2.0f, 30, 16, Hex(0x3a4470));
    CTextStyle bold;
    bold.weight = 700;
    text.DrawCentred(empty, kThumbW / 2, 44, "？", 18, Hex(0x8890c0), bold);
    Frame(empty, 0, kThumbW, kThumbH, Hex(0x3a4470), 0.6f);
    out.Picture(a + "empty.bmp", empty, false);

    // The counter's digits and slash, white with a dark edge over the colour key.
    CTextStyle digit;
    digit.weight = 700;
    digit.outline = Hex(0x0a1030);
    digit.outlineRadius = 1;
    for (int d = 0; d <= 10; ++d) {
        const std::string label = d == 10 ? "/" : std::to_string(d);
        CCanvas c(d == 10 ? 7 : 8, 13);
        text.DrawCentred(c, c.Width() / 2, 0, label, 12, kWhite, digit);
        out.Picture(a + (d == 10 ? std::string("slash") : label) + ".bmp", Keyed(c), false);
    }

    // The costumes the story shows (catalogue costume 0, the school uniform, and 1, the clothes for the
    // night: drawings 0 and 2): their thumbnails over the gallery's beach, and the second variants of
    // their figures (the winter uniform for costume 0, another pose for costume 1).
    static const char* kWho[4] = {"mat", "sio", "yos", "nag"};
    static const int kThumbN[4][2] = {{0, 1}, {0, 2}, {0, 1}, {0, 2}};
    const CCanvas beach = DrawScene(EScene::Beach, 1);
    for (int h = 0; h < 4; ++h)
        for (int j = 0; j < 2; ++j) {
            const int drawing = j == 0 ? 0 : 2;
            CCanvas shown = beach;
            DrawHeroine(shown, h, drawing, 0, 1, 200, 0);
            GalleryThumbnail(
                out, a + kWho[h] + "_" + std::to_string(j) + "_" + std::to_string(kThumbN[h][j]) + "p.bmp",
                shown);
            if (h == 0 && j == 0) continue;  // 茉莉's winter uniform is drawn with the characters
            CCanvas figure(400, 600);
            DrawHeroine(figure, h, j == 0 ? 1 : 2, j == 0 ? 0 : 1, 1, 0, 0);
            out.Picture(std::string("sc/") + kWho[h] + "_" + std::to_string(j) + "_0s.bmp", figure, true);
        }

    // The viewer's buttons: previous, next, zoom, second variant, close; four frames each.
    const char* buttons[] = {"前へ", "次へ", "ズーム", "差分", "閉じる"};
    for (int b = 0; b < 5; ++b)
        out.Picture("interface/cg/menu0" + std::to_string(b + 1) + ".bmp",
                    Keyed(Plates(text, 112, 24, 4, buttons[b], 13, 7, Hex(0x9ae0c0))), false);
}
