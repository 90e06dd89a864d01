// The interface pictures: maker logo, warning, title, main menu, system menu, setup screen, conversation bar,
// view buttons, the click-wait mark, choice options, the prologue's staff names, rule pictures and a few bfh
// pictures.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

const CRgba kNavy = Hex(0x141a3a), kGold = Hex(0xffd77a), kPink = Hex(0xff9ab8), kWhite = Hex(0xffffff);

}  // namespace

// Builds a five-pointed star as a ten-vertex polygon that alternates the outer radius r with an
// inner radius of 0.42 r. The angle step of 0.6283 is a tenth of a turn, and the start angle of
// -1.5708 puts vertex 0 at (cx, cy - r). The fill is limited to the star's box grown by 2 pixels
// on each side.
void Star(CCanvas& c, float cx, float cy, float r, CRgba col, float feather) {
    std::vector<CPoint> star;
    for (int k = 0; k < 10; ++k) {
        const float a = -1.5708f + k * 0.6283f, rr = k % 2 ? r * 0.42f : r;
        star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    c.FillSolid(
        cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
        [star](float x, float y) { return PolygonDistance(star, x, y); }, col, feather);
}

// Draws an 800 x 60 title strip: a dark plate that fades to the right, a gold rule at y 50, a
// star, and the name at x 64 in 28-pixel bold. englishX places the smaller English caption; most
// callers get it from AfterName so that the caption follows the name.
CCanvas PageTitle(CTextPainter& text, const std::string& name, const std::string& english, int englishX) {
    CCanvas page(800, 60);
    // The plate's alpha is 0.8 * Clamp01(1.2 - x / 520), so it holds 0.8 up to x 104 and falls to
    // 0.16 at x 520, where the rounded plate ends.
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
    // The size 28 and weight 700 here must stay equal to AfterName's Measure call, or the English
    // caption no longer sits just after the name.
    text.Draw(page, 64, 16, name, 28, kWhite, st);
    text.Draw(page, englishX, 26, english, 16, Hex(0xaab4e0), {});
    return page;
}

// Example: a name that measures 180 pixels, with a gap of 24, gives 64 + 180 + 24 = 268 as the
// caption's x. The main menu passes a fixed 290 instead of calling this.
int AfterName(CTextPainter& text, const std::string& name, int gap) {
    return 64 + text.Measure(name, 28, 700) + gap;
}

namespace {

// A four-pointed glint: a horizontal and a vertical tapered stroke joined by min, each thickened
// by up to 0.12 r at the centre and by nothing at the tips. A dot of radius 0.15 r follows at 60%
// alpha, with a wide feather of 0.8 r as its glow.
void Sparkle(CCanvas& c, float cx, float cy, float r, CRgba col) {
    c.FillSolid(
        cx - r, cy - r, cx + r, cy + r,
        [=](float x, float y) {
            return std::min(sdf::Tapered(x, y, cx - r, cy, cx + r, cy, 0.3f, 0.3f) -
                                r * 0.12f * (1 - std::fabs(x - cx) / r),
                            sdf::Tapered(x, y, cx, cy - r, cx, cy + r, 0.3f, 0.3f) -
                                r * 0.12f * (1 - std::fabs(y - cy) / r));
        },
        col, 1.0f);
    c.FillSolid(
        cx - r, cy - r, cx + r, cy + r,
        [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r * 0.15f); }, WithAlpha(col, 0.6f),
        r * 0.8f);
}

void MakeLogoAndTitle(COutput& out, CTextPainter& text) {
    // Maker logo on black: a star in a ring and the name.
    CCanvas logo(448, 188, Hex(0x000000));
    // The ring is the band |d| - 3 around a circle of radius 56 at (104, 94), so it is six pixels
    // wide. The star is placed two pixels lower, at y 96.
    logo.FillSolid(
        40, 30, 170, 160, [](float x, float y) { return std::fabs(sdf::Circle(x, y, 104, 94, 56)) - 3; },
        kGold, 1.2f);
    Star(logo, 104, 96, 40, Hex(0xfff3c8));
    // A 25% gold glow of radius 30 with a 60-pixel feather, filled over the whole canvas after the
    // star, so it lies over it.
    logo.FillSolid(
        0, 0, 448, 188, [](float x, float y) { return sdf::Circle(x, y, 104, 94, 30); }, Hex(0xffd77a, 0.25f),
        60);
    CTextStyle bold;
    bold.weight = 700;
    bold.bottom = kGold;
    text.Draw(logo, 182, 58, "TOVEL", 44, kWhite, bold);
    text.Draw(logo, 184, 108, "PROJECT", 24, Hex(0xc8d4ff), {});
    text.Draw(logo, 186, 140, "とべるプロジェクト", 14, Hex(0x8a94c0), {});
    out.Picture("interface/makerlogo/makerlogo.bmp", logo, false);

    // Warning: a framed notice on a deep blue ground.
    CCanvas warn(800, 600);
    warn.VerticalGradient({{0, Hex(0x0b1030)}, {1, Hex(0x1a2450)}});
    // The soft shadow plate comes first, with a 10-pixel feather. The gold outline of the same
    // rounded rectangle is drawn over it, so the line stays crisp.
    warn.FillSolid(
        100, 120, 700, 480, [](float x, float y) { return sdf::RoundRect(x, y, 110, 130, 690, 470, 16); },
        Hex(0x000000, 0.35f), 10);
    warn.FillSolid(
        100, 120, 700, 480,
        [](float x, float y) { return std::fabs(sdf::RoundRect(x, y, 110, 130, 690, 470, 16)) - 1.2f; },
        kGold);
    CTextStyle head;
    head.weight = 700;
    text.DrawCentred(warn, 400, 160, "ご　注　意", 30, kGold, head);
    // The empty string keeps a blank line between the two paragraphs, because each entry advances
    // y by 34 whether or not it draws anything.
    const char* lines[] = {"この物語はフィクションです。",
                           "登場する人物・団体・地名は、実在のものとは",
                           "一切関係ありません。",
                           "",
                           "長時間のプレイの際は、適度に休憩をとり、",
                           "部屋を明るくして、画面から離れてお楽しみください。"};
    // Six lines from y 232 in steps of 34 put the last one at 402, well inside the frame's bottom
    // edge at 470.
    int y = 232;
    for (const char* l : lines) {
        text.DrawCentred(warn, 400, y, l, 20, kWhite, {});
        y += 34;
    }
    out.Picture("interface/warning/warning.bmp", warn, false);

    // Title background: the night hill under the comet, darkened toward the edges for the menus.
    CCanvas bg = DrawScene(EScene::NightHill, 1);
    bg.Fill(
        0, 0, 800, 600, [](float, float) { return -1.0f; },
        [](float x, float y) {
            // d is the elliptical distance from (420, 250), normalised by 520 across and 420 down.
            // Darkness is Clamp01((d - 0.5) * 0.9), so nothing within d 0.5. The corner (0, 600)
            // gives d ≈ 1.16 and a darkness of about 0.59.
            const float d = std::hypot((x - 420) / 520, (y - 250) / 420);
            return Hex(0x000010, Clamp01((d - 0.5f) * 0.9f));
        });
    out.Picture("interface/title/bg.bmp", bg, false);

    CCanvas title(560, 230);
    // A dark rounded backing with a 40-pixel feather, so that the lettering reads over whatever
    // lies under this layer.
    title.FillSolid(
        0, 0, 560, 230, [](float x, float y) { return sdf::RoundRect(x, y, 40, 40, 520, 160, 60); },
        Hex(0x0a1030, 0.55f), 40);
    CTextStyle big;
    big.weight = 700;
    big.outline = Hex(0x1a1848);
    big.outlineRadius = 4;
    big.shadow = Hex(0x000000, 0.7f);
    big.shadowBlur = 4;
    big.shadowOffset = 3;
    big.bottom = Hex(0xffc46b);
    text.DrawCentred(title, 280, 44, "星見坂", 88, Hex(0xfffbe8), big);
    // The style is shared: its bottom colour is changed here, after the first line and before the
    // second. Moving this statement changes which line gets which colour.
    big.bottom = Hex(0xff9ab8);
    text.DrawCentred(title, 280, 136, "カルテット", 44, Hex(0xffffff), big);
    title.FillSolid(
        0, 0, 560, 230, [](float x, float y) { return sdf::Capsule(x, y, 70, 196, 490, 196, 0.8f); }, kGold);
    text.DrawCentred(title, 280, 204, "HOSHIMIZAKA  QUARTET", 18, Hex(0xdfe6ff), {});
    // Four stars at x 130, 230, 330 and 430 sit on the rule at y 196, alternating gold and pink
    // and starting with gold.
    for (int i = 0; i < 4; ++i) Star(title, 130 + i * 100, 196, 7, i % 2 ? kPink : kGold);
    Sparkle(title, 470, 48, 18, kWhite);
    Sparkle(title, 84, 150, 11, kWhite);
    out.Picture("interface/title/title.bmp", title, true);

    CCanvas start(320, 40);
    CTextStyle glow;
    glow.weight = 600;
    glow.outline = Hex(0x2a2a70, 0.8f);
    glow.outlineRadius = 2;
    text.DrawCentred(start, 160, 8, "― クリックしてはじめる ―", 22, Hex(0xfff6d8), glow);
    out.Picture("interface/title/start.bmp", start, true);

    CCanvas maker(300, 28);
    text.DrawCentred(maker, 150, 6, "(C) TOVEL PROJECT", 16, Hex(0xc8d0f0), {});
    out.Picture("interface/title/2003pelmet.bmp", maker, true);
}

// Main menu: the title strip, the side decoration, the row marker, the shaded row column and the
// item plates.
void MakeMainMenu(COutput& out, CTextPainter& text) {
    out.Picture("interface/mainmenu/page_title.bmp", PageTitle(text, "メインメニュー", "MAIN MENU", 290),
                true);

    CCanvas deco(24, 300);
    // The capsule runs from y 20 to 290, and its alpha falls from full gold at the top to nothing
    // at y 300, below a star at the top.
    deco.Fill(
        0, 0, 24, 300, [](float x, float y) { return sdf::Capsule(x, y, 12, 20, 12, 290, 1.2f); },
        [](float, float y) { return WithAlpha(kGold, 1 - y / 300); });
    Star(deco, 12, 12, 10, kGold);
    out.Picture("interface/mainmenu/tutorial01.bmp", deco, true);

    CCanvas marker(24, 12);
    // A notched arrow pointing right, with its tip at (22, 6) and its notch at (7, 6). Gallery.cpp
    // draws the same shape for its own tutorial02.
    marker.FillSolid(
        0, 0, 24, 12,
        [](float x, float y) {
            return PolygonDistance({{2, 1}, {22, 6}, {2, 11}, {7, 6}}, x, y);
        },
        kGold);
    out.Picture("interface/mainmenu/tutorial02.bmp", marker, true);

    // The rows' shade fades out to the right, so that a column opened beside this one (the action
    // screen's town places, 131 pixels further right) is not darkened by it.
    CCanvas frame(264, 400);
    // Ten 40-pixel rows fill the 400-pixel column. The shape max(-x, x - 264) does not depend on y
    // and is below zero across the whole width, so only the colour function shapes each row.
    for (int r = 0; r < 10; ++r)
        frame.Fill(
            0, r * 40, 264, r * 40 + 40, [](float x, float) { return std::max(-x, x - 264); },
            [](float x, float) {
                // Alpha rises from 0.55 at x 0 to about 0.63 at x 100. SmoothStep then takes it to
                // nothing by x 130, so the shade stops short of the neighbouring column.
                return Hex(0x0a0f2a, (0.55f + 0.2f * (x / 264)) * (1 - SmoothStep(100, 130, x)));
            },
            1);
    frame.FillSolid(
        0, 0, 264, 400, [](float x, float y) { return std::fabs(x - 1.5f) - 1.0f + 0 * y; },
        WithAlpha(kGold, 0.8f));
    out.Picture("interface/mainmenu/tutorial04.bmp", frame, true);

    // Each label becomes a left-aligned 220 x 36 plate with three frames, so Plates adds its star
    // to the pointer and chosen frames. The file names come from the first member and do not
    // follow the list's order.
    const std::pair<const char*, const char*> items[] = {
        {"menu01", "はじめから"},     {"menu02", "つづきから"}, {"menu03", "おまけ"},
        {"menu04", "環境設定"},       {"menu14", "辞典"},       {"menu05", "終了"},
        {"menu06", "プロローグから"}, {"menu07", "本編から"},   {"menu08", "ＣＧ鑑賞"},
        {"menu09", "回想"},           {"menu10", "衣装鑑賞"},   {"menu11", "音楽鑑賞"},
        {"menu15", "単語辞典"},       {"menu16", "星の図鑑"},   {"menu12", "ゲームを続ける"},
        {"menu13", "ゲームを終了"}};
    for (const auto& [name, label] : items)
        out.Picture(std::string("interface/mainmenu/") + name + ".bmp",
                    Plates(text, 220, 36, 3, label, 18, 10, kGold, true), true);
}

// Conversation bar buttons (four frames each, 72 x 24), the recollection's end button, the
// colour-keyed view buttons and the click-wait animation strip.
void MakeConversation(COutput& out, CTextPainter& text) {
    const char* labels[] = {"スキップ", "オート", "ボイス", "戻る", "進む", "メニュー"};
    for (int i = 0; i < 6; ++i)
        out.Picture("interface/conversation/button0" + std::to_string(i + 1) + ".bmp",
                    Plates(text, 72, 24, 4, labels[i], 13, 6, Hex(0x8ac8ff)), true);
    out.Picture("interface/recollection/button06.bmp", Plates(text, 72, 24, 4, "回想終了", 13, 6, kPink),
                true);

    // The view buttons are drawn with the colour key: pure green where nothing is, hard edges.
    const char* views[2][2] = {{"b_zoom", "ズーム"}, {"b_suke", "差分"}};
    for (const auto& v : views) {
        // Three 28-pixel frames make 84 rows, so the keyed canvas has exactly the plate sheet's
        // size and every pixel is visited.
        CCanvas plates = Plates(text, 104, 28, 3, v[1], 15, 8, Hex(0x9ae0c0));
        CCanvas keyed(104, 84, Hex(0x00ff00));
        for (int y = 0; y < 84; ++y)
            for (int x = 0; x < 104; ++x) {
                CRgba p = plates.At(x, y);
                // Pixels with alpha below one half stay pure green for the colour key. The rest
                // are blended over a dark blue and made opaque: p.r 1 at alpha 0.8 gives 0.8 +
                // 0.05 * 0.2 = 0.81. Gallery.cpp's Keyed does the same over a slightly different
                // blue.
                if (p.a >= 0.5f)
                    keyed.At(x, y) = {p.r * p.a + 0.05f * (1 - p.a), p.g * p.a + 0.06f * (1 - p.a),
                                      p.b * p.a + 0.15f * (1 - p.a), 1};
            }
        out.Picture(std::string("interface/conversation/") + v[0] + ".bmp", keyed, false);
    }

    // Click-wait mark: six frames of a star that turns and pulses.
    CCanvas mark(192, 32);
    for (int f = 0; f < 6; ++f) {
        // Each frame owns a 32-pixel cell. phase covers a full turn over the six frames, so the
        // loop has no jump. r = 9 + 2.5 sin(phase) gives 9 at frame 0, about 11.2 at frames 1 and
        // 2, 9 at frame 3, and about 6.8 at frames 4 and 5.
        const float cx = f * 32 + 16, cy = 16, phase = f / 6.0f * 6.2832f;
        const float r = 9 + 2.5f * std::sin(phase);
        mark.FillSolid(
            f * 32, 0, f * 32 + 32, 32, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r * 0.5f); },
            Hex(0xffe8a0, 0.5f), 14);
        std::vector<CPoint> star;
        for (int k = 0; k < 10; ++k) {
            // phase / 5 turns the star by 12 degrees per frame, 60 degrees by frame 5. The next
            // step would reach 72 degrees, one point's spacing, so returning to frame 0 continues
            // the same turn.
            const float a = -1.5708f + k * 0.6283f + phase / 5, rr = k % 2 ? r * 0.45f : r;
            star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        // The outline is the same star grown by 1.2 pixels, in dark brown. It is drawn before the
        // light star, so only its rim stays visible.
        mark.FillSolid(
            f * 32, 0, f * 32 + 32, 32,
            [star](float x, float y) { return PolygonDistance(star, x, y) - 1.2f; }, Hex(0x6a4a10));
        mark.FillSolid(
            f * 32, 0, f * 32 + 32, 32, [star](float x, float y) { return PolygonDistance(star, x, y); },
            Hex(0xfff0b0));
    }
    out.Picture("interface/conversation/mark.bmp", mark, true);
}

// Every row of data/options.txt gives an output path and a label, and each row becomes a 480 x 48
// plate with three frames. Cells beyond the second are ignored, and an empty table writes nothing.
void MakeOptions(COutput& out, CTextPainter& text, const std::string& sourceDir) {
    for (const auto& row : ReadTable(sourceDir + "/data/options.txt")) {
        if (row.size() < 2) throw std::runtime_error("options.txt: a row needs a path and a label");
        CCanvas plates = Plates(text, 480, 48, 3, row[1], 22, 18, kGold);
        for (int f = 0; f < 3; ++f) {
            // Frame 1 is the light pointer frame, so its sparkles at both ends are dark to stay
            // visible.
            Sparkle(plates, 30, f * 48 + 24, 9, f == 1 ? Hex(0x1a1430) : kGold);
            Sparkle(plates, 450, f * 48 + 24, 9, f == 1 ? Hex(0x1a1430) : kGold);
        }
        out.Picture(row[0], plates, true);
    }
}

// Draws the prologue's night background, then one name card for each row of data/staff.txt.
void MakePrologue(COutput& out, CTextPainter& text, const std::string& sourceDir) {
    // The night over the hill: a gradient sky, a faint band of the Milky Way across it, stars small and
    // large, and the dark line of the hill with the town's glow below the names' places.
    CCanvas bg(800, 600);
    bg.VerticalGradient({{0, Hex(0x02030c)}, {0.7f, Hex(0x0c1438)}, {1, Hex(0x1c2250)}});
    bg.Fill(
        0, 0, 800, 600, [](float, float) { return -1.0f; },
        [](float x, float y) {
            // Distance from the band's axis, from the lower left to the upper right.
            const float d = std::fabs((x * 0.55f + y - 520) / 1.14f);
            // The divisor 1.14 is about sqrt(1 + 0.55 * 0.55). It makes d the distance in pixels
            // from the line x * 0.55 + y = 520, which runs from (0, 520) to (800, 80).
            const float n = FractalNoise(x / 70, y / 70, 5, 33);
            // The band fades to nothing 120 pixels from its axis and is broken up by noise.
            // Squaring glow softens the edges: at a glow of 0.5, alpha is 0.055.
            const float glow = Clamp01(1 - d / 120) * (0.35f + 0.65f * n);
            return Hex(0x9aa8e8, 0.22f * glow * glow);
        });
    // 260 small stars. m from HashNoise sets both the radius (0.5 + 1.2 m) and the alpha (0.4 +
    // 0.6 m), so brighter stars are also larger.
    for (int i = 0; i < 260; ++i) {
        const float x = HashNoise(i, 1, 91) * 800, y = HashNoise(i, 2, 91) * 600, m = HashNoise(i, 3, 91);
        bg.FillSolid(
            x - 4, y - 4, x + 4, y + 4,
            [=](float px, float py) { return sdf::Circle(px, py, x, y, 0.5f + m * 1.2f); },
            Hex(0xe8f0ff, 0.4f + 0.6f * m), 1.2f);
    }
    // Nine larger stars, each over a faint glow disc. The offsets 30 and 20 keep them off the left
    // and top edges.
    for (int i = 0; i < 9; ++i) {
        const float x = 30 + HashNoise(i, 4, 92) * 740, y = 20 + HashNoise(i, 5, 92) * 420;
        bg.FillSolid(
            x - 12, y - 12, x + 12, y + 12, [=](float px, float py) { return sdf::Circle(px, py, x, y, 2); },
            Hex(0xc8d8ff, 0.35f), 9);
        Star(bg, x, y, 3.5f + HashNoise(i, 6, 92) * 2.5f, Hex(0xf4f6ff, 0.95f));
    }
    // The ridge lies at y = 505 + 22 sin(x / 150) + 10 sin(x / 47), somewhere between 473 and 537.
    // Its colour goes from navy at y 480 to near black at y 570.
    bg.Fill(
        0, 470, 800, 600,
        [](float x, float y) { return 505 + 22 * std::sin(x / 150) + 10 * std::sin(x / 47) - y; },
        [](float, float y) { return Mix(Hex(0x141a3a), Hex(0x04050c), Clamp01((y - 480) / 90)); }, 1.5f);
    // Fourteen warm lights from x 420 and y 560 onward, low on the right, form the town's glow.
    for (int i = 0; i < 14; ++i) {
        const float x = 420 + HashNoise(i, 7, 93) * 300, y = 560 + HashNoise(i, 8, 93) * 30;
        bg.FillSolid(
            x - 6, y - 6, x + 6, y + 6, [=](float px, float py) { return sdf::Circle(px, py, x, y, 1.2f); },
            Hex(0xffd890, 0.8f), 2.5f);
    }
    out.Picture("interface/prologue/bg01.bmp", bg, false);
    const auto rows = ReadTable(sourceDir + "/data/staff.txt");
    // Exactly eight rows are required, because the output files run from staffname01 to
    // staffname08; the single "0" in the name fits only numbers below 10.
    if (rows.size() != 8) throw std::runtime_error("staff.txt: eight staff names are needed");
    for (size_t i = 0; i < rows.size(); ++i) {
        CCanvas c(300, 110);
        // A soft shade behind the words, so that they read over any part of the sky.
        c.FillSolid(
            0, 0, 300, 110, [](float x, float y) { return sdf::RoundRect(x, y, 6, 8, 270, 102, 18); },
            Hex(0x02040f, 0.35f), 14);
        // Cell 0 is the role, shown small beside a star. Every further cell is a name line,
        // starting at y 52 and 30 pixels below the one before.
        const std::string& role = rows[i].at(0);
        Star(c, 20, 24, 6, kGold);
        text.Draw(c, 32, 14, role, 18, Hex(0xaab8f0), {});
        // The rule under the role is full gold up to x 142 and fades to nothing at x 262.
        c.Fill(
            0, 0, 300, 110, [](float x, float y) { return sdf::Capsule(x, y, 12, 42, 260, 42, 0.6f); },
            [](float x, float) { return WithAlpha(kGold, 0.85f * Clamp01((262 - x) / 120)); });
        CTextStyle st;
        st.weight = 600;
        st.shadow = Hex(0x000000, 0.8f);
        st.shadowBlur = 2;
        st.bottom = Hex(0xdde4ff);
        for (size_t k = 1; k < rows[i].size(); ++k)
            text.Draw(c, 24, 52 + 30 * static_cast<int>(k - 1), rows[i][k], 24, kWhite, st);
        out.Picture("interface/prologue/staffname0" + std::to_string(i + 1) + ".bmp", c, true);
    }
}

// Writes two transition rule pictures, a photograph and a star chart as bfh files, and the chart
// again with an alpha map.
void MakeRulesAndPhotos(COutput& out, CTextPainter& text) {
    // Rule pictures: grey levels are thresholds, bright parts change first.
    CCanvas rule(800, 600);
    rule.PaintAll([](float x, float y) {
        // The ramp falls from 0.85 at the top-left to 0 at (800, 600), where x + 0.6 y reaches
        // 1160, with noise given a 15% weight. The change therefore sweeps from the top-left to
        // the bottom-right.
        const float v =
            Clamp01(0.85f * (1 - (x + y * 0.6f) / 1160) + 0.15f * FractalNoise(x / 40, y / 40, 4, 17));
        return CRgba{v, v, v, 1};
    });
    out.Picture("effect/rule/rule01.bmp", rule, false);
    CCanvas star(800, 600);
    star.PaintAll([](float x, float y) {
        const float a = std::atan2(y - 300, x - 400), d = std::hypot(x - 400, y - 300);
        // The factor 0.75 + 0.25 cos(5a) lies between 0.5 and 1. At 400 pixels from the centre, v
        // is about 0.23 where cos(5a) is 1 and about 0.62 where it is -1, so the bright region
        // reaches furthest in five directions.
        const float v = Clamp01(1 - d / 520 * (0.75f + 0.25f * std::cos(5 * a)));
        return CRgba{v, v, v, 1};
    });
    out.Picture("effect/rule/rule02.bmp", star, false);

    // bfh pictures: a photograph of the club's telescope and a star chart, both at 15 bits per pixel.
    CCanvas photo(240, 200, Hex(0xf4f0e6));
    CCanvas scene = DrawScene(EScene::NightHill, 0.3f);
    // The scene is drawn at 0.3 scale, and a 224 x 150 piece of it is set 8 pixels in. This leaves
    // the bottom of the 240 x 200 card free for the caption at y 168.
    photo.Draw(scene.Crop(0, 0, 224, 150), 8, 8);
    text.Draw(photo, 14, 168, "部室の望遠鏡・初観測", 14, Hex(0x4a4038), {});
    out.Bfh("effect/photo01.bfh", photo);
    CCanvas chart(300, 300, Hex(0x0c1a3a));
    // The outer ring has radius 130 and is a 2-pixel band. The loop then adds thinner rings at
    // radii 40, 70 and 100.
    chart.FillSolid(
        0, 0, 300, 300, [](float x, float y) { return std::fabs(sdf::Circle(x, y, 150, 150, 130)) - 1; },
        Hex(0x8aa0d8));
    for (int r = 40; r < 130; r += 30)
        chart.FillSolid(
            0, 0, 300, 300,
            [=](float x, float y) { return std::fabs(sdf::Circle(x, y, 150, 150, float(r))) - 0.4f; },
            Hex(0x4a5a90));
    const float pts[][2] = {{90, 110}, {130, 90}, {170, 100}, {200, 140}, {190, 190}, {140, 210}};
    // A path through six points. From the second point on, a capsule joins each point to the one
    // before, and each point's star is drawn after that segment so it lies over the segment's end.
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            chart.FillSolid(
                0, 0, 300, 300,
                [&, i](float x, float y) {
                    return sdf::Capsule(x, y, pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1], 0.6f);
                },
                Hex(0xa0c0ff));
        Star(chart, pts[i][0], pts[i][1], 6, Hex(0xfff6d0));
    }
    text.DrawCentred(chart, 150, 262, "彗星の通り道", 16, Hex(0xffe8a0), {});
    out.Bfh("effect/chart.bfh", chart);
    // The same star chart as a picture with an alpha map, for a layer shown over the scene.
    CCanvas soft(300, 300);
    soft.Draw(chart, 0, 0);
    // Alpha is 1 within 128 pixels of the centre and 0 beyond 140. The disc's edge, including the
    // ring at 130 (alpha about 0.83), fades over 12 pixels, and the corners become clear.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            soft.At(x, y).a = Clamp01((140 - std::hypot(x - 150.0f, y - 150.0f)) / 12);
    out.Picture("effect/chart_a.bmp", soft, true);
}

// System menu: the title strip and eight left-aligned item plates, the same size as the main
// menu's.
void MakeSystemMenu(COutput& out, CTextPainter& text) {
    out.Picture("interface/system/page_title.bmp",
                PageTitle(text, "システムメニュー", "SYSTEM", AfterName(text, "システムメニュー", 24)), true);
    const std::pair<const char*, const char*> items[] = {
        {"menu01", "ロード"},         {"menu02", "セーブ"},      {"menu03", "環境設定"},
        {"menu04", "ゲームに戻る"},   {"menu05", "終了"},        {"menu06", "タイトルに戻る"},
        {"menu07", "ゲームを続ける"}, {"menu08", "ゲームを終了"}};
    for (const auto& [name, label] : items)
        out.Picture(std::string("interface/system/") + name + ".bmp",
                    Plates(text, 220, 36, 3, label, 18, 10, kGold, true), true);
}

// The setup screen's scroll arrows: five steps of a pulse (columns) in three states (rows: normal,
// under the pointer, unavailable).
CCanvas ScrollArrow(bool up) {
    constexpr int w = 40, h = 30;
    CCanvas c(w * 5, h * 3);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 5; ++col) {
            const float x0 = col * w, y0 = row * h;
            // The step 1.2566 is a fifth of a turn, so the five columns make one loop. pulse is
            // 0.5, 0.98, 0.79, 0.21 and 0.02 for columns 0 to 4.
            const float pulse = 0.5f + 0.5f * std::sin(col * 1.2566f);
            const CRgba fill = row == 2 ? Hex(0x606068, 0.6f)
                               : row == 1
                                   ? Mix(kWhite, kGold, 0.3f * pulse)
                                   : WithAlpha(Mix(kGold, kWhite, 0.5f * pulse), 0.75f + 0.25f * pulse);
            // The tip moves toward the base by 3 * (1 - pulse) pixels, about 2.9 in column 4. The
            // factor (row != 2) keeps the unavailable row still.
            const float tip =
                up ? y0 + 4 + 3 * (1 - pulse) * (row != 2) : y0 + h - 4 - 3 * (1 - pulse) * (row != 2);
            const float base = up ? y0 + h - 6 : y0 + 6;
            c.FillSolid(
                x0, y0, x0 + w, y0 + h,
                [=](float x, float y) {
                    return PolygonDistance({{x0 + w / 2.0f, tip}, {x0 + w - 6, base}, {x0 + 6, base}}, x, y);
                },
                fill);
        }
    }
    return c;
}

// Setup screen: the title strip, twelve left-aligned row labels, twenty option buttons and the two
// scroll arrows.
void MakeSetup(COutput& out, CTextPainter& text) {
    out.Picture("interface/setup/page_title.bmp",
                PageTitle(text, "環境設定", "CONFIG", AfterName(text, "環境設定", 24)), true);
    const char* rows[] = {"画面サイズ", "色数",         "ウィンドウ透明度", "文字の速さ",
                          "ルビ表示",   "オートモード", "スキップ条件",     "画面効果",
                          "ＢＧＭ音量", "効果音音量",   "ボイス音量",       "初期設定に戻す"};
    for (int i = 0; i < 12; ++i) {
        char name[48];
        // %02d gives menu01 to menu12, and the 48-character buffer holds the longest name with
        // room to spare.
        std::snprintf(name, sizeof name, "interface/setup/menu%02d.bmp", i + 1);
        out.Picture(name, Plates(text, 168, 36, 3, rows[i], 16, 8, kGold, true), true);
    }
    struct CButtonArt {
        const char* label;
        int width;
    };
    const CButtonArt buttons[] = {{"ウィンドウ", 132}, {"フルスクリーン", 132},
                                  {"16bit", 72},       {"24bit", 72},
                                  {"32bit", 72},       {"0%", 70},
                                  {"25%", 70},         {"50%", 70},
                                  {"75%", 70},         {"100%", 70},
                                  {"瞬間", 88},        {"速い", 88},
                                  {"普通", 88},        {"ON", 70},
                                  {"OFF", 70},         {"既読のみ", 100},
                                  {"すべて", 86},      {"選択肢まで", 100},
                                  {"キャンセル", 100}, {"ＯＫ", 100}};
    for (int i = 0; i < 20; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "interface/setup/button%02d.bmp", i + 1);
        // Only the last two entries, cancel and OK at indices 18 and 19, are pink, 34 pixels high
        // and with 16-pixel text; the rest are gold, 36 pixels high and with 15-pixel text.
        const bool pair = i >= 18;
        out.Picture(name,
                    Plates(text, buttons[i].width, pair ? 34 : 36, 3, buttons[i].label, pair ? 16 : 15, 8,
                           pair ? kPink : kGold),
                    true);
    }
    out.Picture("interface/setup/up.bmp", ScrollArrow(true), true);
    out.Picture("interface/setup/down.bmp", ScrollArrow(false), true);
}

}  // namespace

// A column of equal frames: 0 normal, 1 under the pointer, 2 chosen, 3 unavailable.
CCanvas Plates(CTextPainter& text, int w, int fh, int frames, const std::string& label, int size,
               float radius, CRgba accent, bool leftAligned) {
    CCanvas c(w, fh * frames);
    for (int f = 0; f < frames; ++f) {
        // Each plate is inset 1.5 pixels top and bottom, leaving a 3-pixel gap between frames:
        // with fh 36, frame 1 spans y 37.5 to 70.5.
        const float y0 = f * fh + 1.5f, y1 = (f + 1) * fh - 1.5f;
        CRgba top = Mix(kNavy, Hex(0x3a4a8a), 0.5f), bottom = kNavy, edge = WithAlpha(accent, 0.7f),
              ink = kWhite;
        float alpha = 0.82f;
        // Frame 1 is a light accent plate with dark ink, frame 2 a pink plate with white ink, and
        // frame 3 grey with grey ink. Frame 0 keeps the navy defaults set above.
        if (f == 1) {
            top = Mix(accent, kWhite, 0.35f);
            bottom = Scale(accent, 0.75f);
            edge = kWhite;
            ink = Hex(0x1a1430);
            alpha = 0.95f;
        } else if (f == 2) {
            top = Mix(kPink, kWhite, 0.3f);
            bottom = Hex(0xd0507a);
            edge = kWhite;
            alpha = 0.95f;
        } else if (f == 3) {
            top = Hex(0x505058);
            bottom = Hex(0x303036);
            edge = Hex(0x707078);
            ink = Hex(0x9a9aa2);
            alpha = 0.7f;
        }
        c.Fill(
            0, y0, w, y1,
            [=](float x, float y) { return sdf::RoundRect(x, y, 1.5f, y0, w - 1.5f, y1, radius); },
            [=](float, float y) { return WithAlpha(Mix(top, bottom, (y - y0) / (y1 - y0)), alpha); });
        // The edge is a band 1.4 pixels wide around the same rounded rectangle as the fill.
        c.FillSolid(
            0, y0, w, y1,
            [=](float x, float y) {
                return std::fabs(sdf::RoundRect(x, y, 1.5f, y0, w - 1.5f, y1, radius)) - 0.7f;
            },
            edge);
        // A soft sheen on the upper half.
        c.FillSolid(
            0, y0, w, y1,
            [=](float x, float y) {
                // Taking the max of the inset rectangle and y - mid keeps only the part of the
                // rectangle above the frame's middle.
                return std::max(sdf::RoundRect(x, y, 3, y0 + 2, w - 3, y1 - 2, radius), y - (y0 + y1) / 2);
            },
            Hex(0xffffff, 0.12f));
        // The text is measured at weight 600, the weight the style below draws with, so centring
        // uses the drawn width.
        const int tw = text.Measure(label, size, 600);
        // ty centres a size-high box in the plate: fh 36, size 18 and frame 0 give int(1.5 + 15 /
        // 2) = 9.
        const int tx = leftAligned ? 16 : (w - tw) / 2, ty = static_cast<int>(y0 + (y1 - y0 - size) / 2);
        CTextStyle style;
        style.weight = 600;
        // Frames 1 and 2 have light or pink plates, so their shadow alpha is 0.
        style.shadow = Hex(0x000000, f == 1 || f == 2 ? 0.0f : 0.6f);
        style.shadowOffset = 1;
        text.Draw(c, tx, ty, label, size, ink, style);
        // Left-aligned plates mark the pointer and chosen frames with a star 18 pixels from the
        // right edge: dark on the light frame, white on the pink one.
        if (leftAligned && f > 0 && f < 3) Star(c, w - 18, (y0 + y1) / 2, 7, f == 1 ? Hex(0x1a1430) : kWhite);
    }
    return c;
}

// Runs each interface maker in turn with one output and one text painter. Only the options and
// prologue makers read tables from sourceDir. A missing or malformed table throws out of this
// call, so the makers after it never run.
void MakeInterface(COutput& out, CTextPainter& text, const std::string& sourceDir) {
    MakeLogoAndTitle(out, text);
    MakeMainMenu(out, text);
    MakeSystemMenu(out, text);
    MakeSetup(out, text);
    MakeConversation(out, text);
    MakeOptions(out, text, sourceDir);
    MakePrologue(out, text, sourceDir);
    MakeRulesAndPhotos(out, text);
    MakeSlotPages(out, text);
    MakeDictionary(out, text);
    MakeAction(out, text);
    MakeActionScreen(out, text);
    MakeMusicRoom(out, text);
    MakeRecollection(out, text);
}

// Reads a tab-separated table. Lines that are empty or start with '#' are skipped, and every other
// line becomes a row of its cells in order. Consecutive tabs give empty cells, but a trailing tab
// adds none. Throws std::runtime_error if the file cannot be opened; row sizes are left for
// callers to check.
std::vector<std::vector<std::string>> ReadTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}
