// The scene replay gallery's pictures: its page title, and the thumbnails of the scenes the sample game
// has (two frames each: normal, and lit under the pointer), drawn whole and reduced, so that they are the
// scenes in small.

#include <cmath>
#include <string>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

const CRgba kGold = Hex(0xffd77a), kWhite = Hex(0xffffff);  // as the menus'

// The size of the galleries' thumbnails (a frame of two).
constexpr int kThumbW = 96;
constexpr int kThumbH = 72;

struct CSceneThumb {
    const char* name;
    EScene scene;
    int heroine;
    int costume;
    int pose;
};

// The thumbnails of the scenes the sample game's story reaches: the four endings on the night hill (in
// the sweaters of the night) and the four memories called before the epilogue.
const CSceneThumb kThumbs[] = {
    {"mat006p", EScene::NightHill, 0, 2, 1}, {"sio212p", EScene::NightHill, 1, 2, 0},
    {"yos119p", EScene::NightHill, 2, 2, 1}, {"nag300_3p", EScene::NightHill, 3, 2, 2},
    {"mat019_2p", EScene::Rooftop, 0, 0, 1}, {"sio200_3p", EScene::ClassroomEvening, 1, 0, 0},
    {"yos104_3p", EScene::Slope, 2, 0, 1},   {"nag301_3p", EScene::Beach, 3, 0, 1},
};

// The mean of the source pixels each small pixel covers (colours weighted by their alpha).
CCanvas Reduce(const CCanvas& big) {
    CCanvas small(kThumbW, kThumbH);
    for (int y = 0; y < kThumbH; ++y)
        for (int x = 0; x < kThumbW; ++x) {
            const int x0 = x * big.Width() / kThumbW, x1 = (x + 1) * big.Width() / kThumbW;
            const int y0 = y * big.Height() / kThumbH, y1 = (y + 1) * big.Height() / kThumbH;
            CRgba sum{};
            for (int j = y0; j < y1; ++j)
                for (int i = x0; i < x1; ++i) {
                    const CRgba& p = big.At(i, j);
                    sum.r += p.r * p.a;
                    sum.g += p.g * p.a;
                    sum.b += p.b * p.a;
                    sum.a += p.a;
                }
            const float n = static_cast<float>((x1 - x0) * (y1 - y0));
            small.At(x, y) =
                sum.a > 0 ? CRgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n} : CRgba{};
        }
    return small;
}

CCanvas Thumbnail(const CSceneThumb& t) {
    CCanvas scene = DrawScene(t.scene, 1);
    DrawHeroine(scene, t.heroine, t.costume, t.pose, 1.25f, 400 - 250, 20);
    const CCanvas small = Reduce(scene);
    CCanvas c(kThumbW, 2 * kThumbH);
    for (int f = 0; f < 2; ++f) {
        const int top = f * kThumbH;
        for (int y = 0; y < kThumbH; ++y)
            for (int x = 0; x < kThumbW; ++x) {
                CRgba p = small.At(x, y);
                p.a = 1;
                // Normal: a little dimmed; under the pointer: full and a touch warmer.
                c.At(x, top + y) = f == 0 ? Scale(p, 0.82f) : Mix(p, Hex(0xfff0c8), 0.08f);
            }
        const float y0 = top + 0.5f, y1 = top + kThumbH - 0.5f;
        c.FillSolid(
            0, top, kThumbW, top + kThumbH,
            [=](float x, float y) {
                return std::fabs(sdf::RoundRect(x, y, 0.5f, y0, kThumbW - 0.5f, y1, 2)) -
                       (f == 0 ? 0.6f : 1.4f);
            },
            f == 0 ? WithAlpha(kGold, 0.7f) : kWhite);
        // The counter's corner is darkened so that its digits read on any scene.
        c.Fill(
            0, top, kThumbW, top + kThumbH, [](float, float) { return -1.0f; },
            [=](float x, float y) {
                const float d = std::hypot((x - kThumbW) / 60.0f, (y - (top + kThumbH)) / 26.0f);
                return Hex(0x000000, 0.55f * Clamp01(1.2f - d));
            });
    }
    return c;
}

}  // namespace

void MakeRecollection(COutput& out, CTextPainter& text) {
    out.Picture("interface/appreciation/page_title_h.bmp",
                PageTitle(text, "回想", "SCENE REPLAY", AfterName(text, "回想", 16)), true);
    // The third page's item (the first two are the picture galleries').
    out.Picture("interface/appreciation/menu08.bmp",
                Plates(text, 140, 32, 3, "３ページ", 17, 10, kGold, true), true);
    for (const CSceneThumb& t : kThumbs)
        out.Picture(std::string("interface/appreciation/") + t.name + ".bmp", Thumbnail(t), false);
}
