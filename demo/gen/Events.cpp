// Event pictures (the gallery's "cg/" names): the heroines close up over the backgrounds.

#include <string>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

// `scale` 2 draws the zoom view's double-size variant of the same picture.
CCanvas CloseUp(EScene scene, int heroine, int costume, int pose, float faceX, CRgba light, float scale = 1) {
    CCanvas c = DrawScene(scene, scale);
    const float w = 800 * scale, h = 600 * scale;
    // The background drifts out of focus behind the figure.
    c.Blur(static_cast<int>(2 * scale));
    DrawHeroine(c, heroine, costume, pose, 1.7f * scale, (faceX - 200 * 1.7f) * scale, 10 * scale);
    c.Fill(
        0, 0, w, h, [](float, float) { return -1.0f; },
        [=](float x, float y) {
            const float d = std::hypot((x / scale - 400) / 560, (y / scale - 300) / 420);
            return WithAlpha(light, light.a * Clamp01(1 - d));
        });
    c.Fill(
        0, 0, w, h, [](float, float) { return -1.0f; },
        [=](float x, float y) {
            const float d = std::hypot((x / scale - 400) / 500, (y / scale - 300) / 380);
            return Hex(0x000000, Clamp01((d - 0.7f) * 0.8f));
        });
    return c;
}

}  // namespace

void MakeEvents(COutput& out, CTextPainter& text) {
    (void)text;
    // The four endings: each heroine beside the player on the hill under the comet, in her sweater for
    // the night, lit by the comet and the observatory's lamp.
    out.Picture("cg/mat019_0.bmp", CloseUp(EScene::NightHill, 0, 2, 1, 470, Hex(0xffc890, 0.14f)), false);
    // 茉莉's ending offers the zoom view for event pictures: its double-size variant.
    out.Picture("cg_b/mat019_0z.bmp", CloseUp(EScene::NightHill, 0, 2, 1, 470, Hex(0xffc890, 0.14f), 2),
                false);
    out.Picture("cg/sio200_0.bmp", CloseUp(EScene::NightHill, 1, 2, 0, 360, Hex(0xa8c0ff, 0.14f)), false);
    out.Picture("cg/yos100_0.bmp", CloseUp(EScene::NightHill, 2, 2, 1, 430, Hex(0xffb0c8, 0.12f)), false);
    out.Picture("cg/nag300_0.bmp", CloseUp(EScene::NightHill, 3, 2, 2, 400, Hex(0x8ab0ff, 0.15f)), false);
    // The galleries: each ending's second picture (another pose, a warmer or cooler light), the thumbnails
    // of the entries a playthrough unlocks, and for the pictures that offer them the zoom (twice the
    // screen, the same drawing: the viewer pans it with the pointer) and the second variant (another pose).
    struct CEnding {
        const char* family;
        const char* second;
        int heroine, pose, secondPose;
        float faceX;
        CRgba light;
        bool variants;
    };
    const CEnding endings[] = {
        {"mat019", "1", 0, 1, 0, 470, Hex(0xffc890, 0.14f), false},
        {"sio200", "1h", 1, 0, 1, 360, Hex(0xa8c0ff, 0.14f), true},
        {"yos100", "2h", 2, 1, 0, 430, Hex(0xffb0c8, 0.12f), true},
        {"nag300", "2h", 3, 2, 1, 400, Hex(0x8ab0ff, 0.15f), true},
    };
    for (const CEnding& e : endings) {
        const std::string cg = std::string("cg/") + e.family;
        const CCanvas first = CloseUp(EScene::NightHill, e.heroine, 2, e.pose, e.faceX, e.light);
        GalleryThumbnail(out, std::string("interface/appreciation/") + e.family + "p.bmp", first);
        out.Picture(cg + "_" + e.second + ".bmp",
                    CloseUp(EScene::NightHill, e.heroine, 2, e.secondPose, e.faceX - 30,
                            Mix(e.light, Hex(0xffe0a0, e.light.a), 0.5f)),
                    false);
        if (!e.variants) continue;
        out.Picture(cg + "_0s.bmp", CloseUp(EScene::NightHill, e.heroine, 2, e.secondPose, e.faceX, e.light),
                    false);
        out.Picture(cg + "_0z.bmp", CloseUp(EScene::NightHill, e.heroine, 2, e.pose, e.faceX, e.light, 2),
                    false);
        out.Picture(cg + "_0zs.bmp",
                    CloseUp(EScene::NightHill, e.heroine, 2, e.secondPose, e.faceX, e.light, 2), false);
    }
    // All four on the hill under the comet.
    CCanvas all = DrawScene(EScene::NightHill, 1);
    const float xs[4] = {70, 230, 390, 550};
    const int order[4] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i) DrawHeroine(all, order[i], 2, i == 1 ? 1 : 0, 0.72f, xs[i] + 20, 200);
    all.Fill(
        0, 0, 800, 600, [](float, float) { return -1.0f; },
        [](float, float y) { return Hex(0x0a1030, Clamp01((y - 380) / 400)); });
    out.Picture("cg/tok400_0.bmp", all, false);
    GalleryThumbnail(out, "interface/appreciation/tok400p.bmp", all);
}
