// The action screen's own pictures (folder "interface/action/"): the main menu and its five sub-menus,
// the plan list's hour labels and place plates, the command buttons, the explanation frame and its twenty
// explanations, the places' default backgrounds with their evening forms, and the heroines' figures that
// the planning script names for the previews.

#include <cmath>
#include <string>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

const CRgba kInk = Hex(0xffffff), kGold = Hex(0xffd77a), kNavy = Hex(0x141a3a), kSky = Hex(0x9ad0ff);
const CRgba kAccent[4] = {Hex(0xff9ab8), Hex(0x9ad0ff), Hex(0xb8f0a0), Hex(0xffc46b)};
const char* const kNames[4] = {"茉莉", "栞", "芳乃", "渚"};
const std::string kDir = "interface/action/";

// A menu item: three frames of Plates' normal, highlighted and unavailable looks (its frames 0, 1, 3).
CCanvas Item(CTextPainter& text, int w, const std::string& label, CRgba accent) {
    constexpr int kFrame = 36;
    const CCanvas four = Plates(text, w, kFrame, 4, label, 15, 9, accent, true);
    CCanvas c(w, 3 * kFrame);
    const int from[3] = {0, 1, 3};
    for (int f = 0; f < 3; ++f) c.Draw(four.Crop(0, from[f] * kFrame, w, kFrame), 0, f * kFrame);
    return c;
}

void MakeMenus(COutput& out, CTextPainter& text) {
    const char* main[] = {"校内を歩く", "部員に会う", "秘密の場所", "部活動", "部屋で休む"};
    for (int i = 0; i < 5; ++i)
        out.Picture(kDir + "menu0" + std::to_string(i + 1) + ".bmp", Item(text, 112, main[i], kGold), true);
    const char* school[] = {"町へ出る", "図書室", "屋上", "部室"};
    for (int i = 0; i < 4; ++i)
        out.Picture(kDir + "menu0" + std::to_string(i + 6) + ".bmp", Item(text, 112, school[i], kSky), true);
    const char* town[] = {"商店街", "駅前", "海辺の公園", "見晴らし台", "市立図書館", "海岸", "星見坂"};
    for (int i = 0; i < 7; ++i) {
        const std::string name = i < 6 ? "menu" + std::to_string(10 + i) : std::string("menumenu16");
        out.Picture(kDir + name + ".bmp", Item(text, 112, town[i], Hex(0xb8f0a0)), true);
    }
    for (int k = 0; k < 4; ++k)
        out.Picture(kDir + "menu" + std::to_string(17 + k) + ".bmp", Item(text, 112, kNames[k], kAccent[k]),
                    true);

    // The main set's marker: a small star that sits on the item's left edge.
    CCanvas star(14, 14);
    Star(star, 7, 7, 6, kGold);
    out.Picture(kDir + "tutorial01.bmp", star, true);
    // The sub-menus' marker (the galleries share it): an arrow pointing at the item.
    CCanvas arrow(24, 12);
    arrow.FillSolid(
        0, 0, 24, 12,
        [](float x, float y) {
            return PolygonDistance({{2, 1}, {22, 6}, {2, 11}, {7, 6}}, x, y);
        },
        kSky);
    out.Picture("interface/appreciation/tutorial02.bmp", arrow, true);
}

// A plate of the plan list, `w` x 34, with a label; hour labels are gold on navy, places white on accent.
CCanvas ListPlate(CTextPainter& text, int w, const std::string& label, CRgba accent, bool hour) {
    CCanvas c(w, 34);
    c.Fill(
        0, 0, float(w), 34, [=](float x, float y) { return sdf::RoundRect(x, y, 1.5f, 2, w - 1.5f, 32, 8); },
        [=](float, float y) {
            return hour ? Mix(Hex(0x1a2450, 0.9f), Hex(0x0b1030, 0.9f), y / 34)
                        : Mix(WithAlpha(Mix(accent, kInk, 0.25f), 0.95f),
                              WithAlpha(Scale(accent, 0.6f), 0.95f), y / 34);
        });
    c.FillSolid(
        0, 0, float(w), 34,
        [=](float x, float y) { return std::fabs(sdf::RoundRect(x, y, 1.5f, 2, w - 1.5f, 32, 8)) - 0.7f; },
        hour ? WithAlpha(kGold, 0.9f) : kInk);
    CTextStyle st;
    st.weight = 700;
    if (!hour) {
        st.outline = Hex(0x1a1430, 0.8f);
        st.outlineRadius = 2;
    }
    text.DrawCentred(c, w / 2, 8, label, 17, hour ? kGold : kInk, st);
    return c;
}

void MakePlanList(COutput& out, CTextPainter& text) {
    for (int h : {8, 9, 10, 11, 13, 14, 15, 16, 18, 19, 20, 21}) {
        char name[32];
        std::snprintf(name, sizeof name, "p_%02d.bmp", h);
        out.Picture(kDir + name, ListPlate(text, 60, std::to_string(h) + ":00", kGold, true), true);
    }
    const std::pair<const char*, const char*> places[] = {
        {"p_p_01", "商店街"},      {"p_p_02", "駅前"},       {"p_p_03", "海辺の公園"},
        {"p_p_04", "見晴らし台"},  {"p_p_05", "市立図書館"}, {"p_p_06", "海岸"},
        {"p_p_07", "星見坂"},      {"p_p_08", "図書室"},     {"p_p_09", "部員に会う"},
        {"p_p_010", "秘密の場所"}, {"p_p_011", "部活動"},    {"p_p_012", "部屋で休む"},
        {"p_p_013", "屋上"},       {"p_p_014", "部室"},
    };
    for (size_t i = 0; i < std::size(places); ++i) {
        const CRgba accent = i < 7 ? Hex(0x5fa870) : (i < 8 || i > 11 ? Hex(0x4a7ab0) : Hex(0xb07a3a));
        out.Picture(kDir + places[i].first + ".bmp", ListPlate(text, 144, places[i].second, accent, false),
                    true);
    }
}

// Plain pictures drawn with the colour key: pure green outside the plate, hard edges.
CCanvas Keyed(const CCanvas& plates) {
    CCanvas keyed(plates.Width(), plates.Height(), Hex(0x00ff00));
    for (int y = 0; y < plates.Height(); ++y)
        for (int x = 0; x < plates.Width(); ++x) {
            const CRgba p = plates.At(x, y);
            if (p.a >= 0.5f)
                keyed.At(x, y) = {p.r * p.a + 0.05f * (1 - p.a), p.g * p.a + 0.06f * (1 - p.a),
                                  p.b * p.a + 0.15f * (1 - p.a), 1};
        }
    return keyed;
}

void MakeButtons(COutput& out, CTextPainter& text) {
    // Frames 0 normal, 1 under the pointer, 2 disabled (Plates' fourth look).
    const std::pair<const char*, const char*> buttons[] = {
        {"button04", "ひとつ戻す"}, {"button05", "やり直す"}, {"button06", "決定"}};
    for (const auto& [name, label] : buttons) {
        constexpr int kW = 124, kH = 30;
        const CCanvas four = Plates(text, kW, kH, 4, label, 15, 8, kGold);
        CCanvas c(kW, 3 * kH);
        const int from[3] = {0, 1, 3};
        for (int f = 0; f < 3; ++f) c.Draw(four.Crop(0, from[f] * kH, kW, kH), 0, f * kH);
        out.Picture(kDir + name + ".bmp", Keyed(c), false);
    }
}

// The explanation box. The engine puts the frame (plain) at 8, 376 and an explanation (plain) over it at
// 24, 382. The open sub-menus of the fourth main item and of the town reach down to y 393 with their frames
// (four and seven rows of 40 from y 230 and 110, the frame 3 pixels lower) and lie above both, between
// x 121 and 516: the line of text therefore stands below them, from y 395, in a box 38 high that ends above
// the command buttons at y 416; the box's top row holds a small heading left of the frames.
constexpr int kBoxX = 8, kBoxY = 376, kBoxW = 560, kBoxH = 38;
constexpr int kTextX = 24, kTextY = 382, kTextW = 528, kTextH = 30;
constexpr int kLineY = 395;  // the top of the line of text on screen

// The box's shade at screen row y, so that an explanation joins the frame without a seam.
CRgba BoxShade(float y) {
    return Mix(Hex(0x1c2658), Hex(0x0a0e28), (y - kBoxY) / kBoxH);
}

void Heading(CTextPainter& text, CCanvas& c, int x, int y) {
    CTextStyle st;
    st.weight = 600;
    text.Draw(c, x, y, "案内", 11, WithAlpha(kGold, 0.8f), st);
}

void MakeExplanations(COutput& out, CTextPainter& text) {
    CCanvas frame(kBoxW, kBoxH);
    frame.PaintAll([](float, float y) { return BoxShade(y + kBoxY); });
    frame.FillSolid(
        0, 0, kBoxW, kBoxH,
        [](float x, float y) {
            return std::fabs(sdf::RoundRect(x, y, 1, 1, kBoxW - 1, kBoxH - 1, 3)) - 0.6f;
        },
        WithAlpha(kGold, 0.85f));
    Star(frame, 12, kLineY - kBoxY + 8, 4, kGold);
    const int dx = kTextX - kBoxX, dy = kTextY - kBoxY;  // an explanation's origin in the frame
    Heading(text, frame, dx + 8, dy + 1);
    // What the frame says while no explanation covers it, on the explanations' line.
    CTextStyle hint;
    hint.weight = 600;
    text.Draw(frame, dx + 8, kLineY - kBoxY, "四つの時間の行き先を選ぼう。右クリックで、ひとつ前に戻せる。",
              16, Hex(0xb8c4e8), hint);
    out.Picture(kDir + "t000.bmp", frame, false);
    const char* texts[20] = {
        "今の時間は、部員を訪ねることができない。",
        "秘密の場所は、まだ誰も教えてくれていない。",
        "今の時間は、部活動はお休みです。",
        "茉莉がいないので、部活動はできない。",
        "ここには行けない。",
        "今の時間は、部活動の時間ではない。",
        "ここには行けない。",
        "図書室は、今は閉まっている。",
        "屋上の鍵は、先生が持っていってしまった。",
        "部室には、今は誰もいない。",
        "今の時間は、町のお店は閉まっている。",
        "海辺の公園は、この時間は暗くて危ない。",
        "見晴らし台は、今は工事中だ。",
        "市立図書館は、今日は休館日だ。",
        "海岸は、この時間は波が高い。",
        "校内や町を歩いてみよう。右には四人の信頼度が出ている。",
        "ここには行けない。",
        "部室に行くと、そのまま片付けを手伝うことになりそうだ。",
        "夜の屋上は、この時間で閉められてしまう。",
        "今は部屋に戻れない。",
    };
    for (int n = 1; n <= 20; ++n) {
        CCanvas c(kTextW, kTextH);
        c.PaintAll([](float, float y) { return BoxShade(y + kTextY); });
        Heading(text, c, 8, 1);
        CTextStyle st;
        st.weight = 600;
        text.Draw(c, 8, kLineY - kTextY, texts[n - 1], 16, n == 16 ? kGold : kInk, st);
        char name[32];
        std::snprintf(name, sizeof name, "t%03d.bmp", n);
        out.Picture(kDir + name, c, false);
    }
}

// A preview background: the scene at a third of its size in a gold frame; evening forms are the scene's
// own evening or the day darkened toward dusk.
CCanvas PreviewOf(EScene scene, bool dusk) {
    constexpr float kScale = 0.32f;  // 256 x 192
    CCanvas c = DrawScene(scene, kScale);
    if (dusk)
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                CRgba& p = c.At(x, y);
                const float t = 0.45f + 0.2f * (1 - float(y) / c.Height());
                p = {p.r * (1 - t) + 0.32f * t, p.g * (1 - t) + 0.16f * t, p.b * (1 - t) + 0.30f * t, 1};
            }
    const int w = c.Width(), h = c.Height();
    c.FillSolid(
        0, 0, float(w), float(h),
        [=](float x, float y) {
            return std::fabs(sdf::RoundRect(x, y, 1.5f, 1.5f, w - 1.5f, h - 1.5f, 2)) - 1.0f;
        },
        kGold);
    return c;
}

void MakePlaceBackgrounds(COutput& out) {
    struct {
        const char* name;
        EScene day, evening;
        bool darken;  // no evening drawing of its own: the day darkened
    } scenes[] = {
        {"bg01", EScene::Slope, EScene::Slope, true},
        {"bg02", EScene::Beach, EScene::Beach, true},
        {"bg03", EScene::Rooftop, EScene::RooftopEvening, false},
        {"bg04", EScene::Classroom, EScene::ClassroomEvening, false},
        {"bg05", EScene::Beach, EScene::Beach, true},
        {"bg06", EScene::Slope, EScene::NightHill, false},
        {"bg07", EScene::ClassroomEvening, EScene::ClassroomEvening, true},
        {"bg10", EScene::Classroom, EScene::ClassroomEvening, false},
        // The heroines' own places, named by the planning script.
        {"bg08", EScene::NightHill, EScene::NightHill, false},
        {"bg09", EScene::Rooftop, EScene::RooftopEvening, false},
    };
    for (const auto& s : scenes) {
        out.Picture(kDir + s.name + "_1.bmp", PreviewOf(s.day, false), false);
        out.Picture(kDir + s.name + "_3.bmp", PreviewOf(s.evening, s.darken), false);
    }
}

// The heroines' figures for the previews: 150 x 340 from the top of the figure at 0.6 of its size.
void MakeFigures(COutput& out) {
    for (int k = 0; k < 4; ++k) {
        CCanvas big(240, 360);
        DrawHeroine(big, k, 0, 1, 0.6f, 0, 0);
        out.Picture(kDir + "chara0" + std::to_string(k + 1) + ".bmp", big.Crop(45, 0, 150, 340), true);
    }
}

}  // namespace

void MakeActionScreen(COutput& out, CTextPainter& text) {
    MakeMenus(out, text);
    MakePlanList(out, text);
    MakeButtons(out, text);
    MakeExplanations(out, text);
    MakePlaceBackgrounds(out);
    MakeFigures(out);
}
