// The scene replay gallery's pictures: its page title, its third page item, and the thumbnails of the
// scenes the sample game has, drawn whole and reduced as the galleries' thumbnails are.

#include <cmath>
#include <string>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

const CRgba kGold = Hex(0xffd77a);  // as the menus'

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

}  // namespace

void MakeRecollection(COutput& out, CTextPainter& text) {
    out.Picture("interface/appreciation/page_title_h.bmp",
                PageTitle(text, "回想", "SCENE REPLAY", AfterName(text, "回想", 24)), true);
    // The third page's item (the first two are the picture galleries').
    out.Picture("interface/appreciation/menu08.bmp",
                Plates(text, 140, 32, 3, "３ページ", 17, 10, kGold, true), true);
    for (const CSceneThumb& t : kThumbs) {
        CCanvas scene = DrawScene(t.scene, 1);
        DrawHeroine(scene, t.heroine, t.costume, t.pose, 1.25f, 400 - 250, 20);
        GalleryThumbnail(out, std::string("interface/appreciation/") + t.name + ".bmp", scene);
    }
}
