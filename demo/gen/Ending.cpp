// The staff roll and the notice screen: the roll's background and shades, its twenty credit pictures
// (from data/credits.txt), the ending slideshow's pictures in grey and colour and the fixed ending
// pictures; the notice wall's still picture, noise frames, twenty-three screen pictures and seven notice
// pictures (from data/notices.txt).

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

const CRgba kRollGround = Hex(0x0b1028), kGold = Hex(0xffd77a), kWhite = Hex(0xffffff), kRole = Hex(0x9fb2ee);
constexpr int kCreditWidth = 400, kLastCreditWidth = 260;
constexpr int kSlideW = 320, kSlideH = 240, kSlideX = 32, kSlideY = 126;

void Stars(CCanvas& c, float x0, float y0, float x1, float y1, int count, uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        const float x = x0 + HashNoise(i, 1, seed) * (x1 - x0), y = y0 + HashNoise(i, 2, seed) * (y1 - y0);
        const float m = HashNoise(i, 3, seed);
        c.FillSolid(
            x - 4, y - 4, x + 4, y + 4,
            [=](float px, float py) { return sdf::Circle(px, py, x, y, 0.5f + m); },
            Hex(0xe8f0ff, 0.3f + 0.6f * m), 1.2f);
    }
}

// The roll's background: a night sky with the comet on the left around the slideshow's frame, the flat
// ground of the credits on the right (the credit pictures are drawn on the same colour).
CCanvas RollBackground() {
    CCanvas c(800, 600, kRollGround);
    c.Fill(
        0, 0, 372, 600, [](float x, float) { return x - 372; },
        [](float x, float y) {
            const CRgba sky = Mix(Hex(0x050818), Hex(0x1a2258), Clamp01(y / 600));
            return WithAlpha(sky, Clamp01((372 - x) / 24));
        });
    Stars(c, 0, 11, 360, 456, 90, 511);
    // The comet's tail over the frame's top right.
    c.Fill(
        180, 20, 372, 130, [](float x, float y) { return sdf::Tapered(x, y, 330, 60, 200, 118, 4, 16); },
        [](float x, float) { return Hex(0xcfe0ff, 0.5f * Clamp01((x - 190) / 140)); }, 10);
    c.FillSolid(
        320, 50, 340, 70, [](float x, float y) { return sdf::Circle(x, y, 330, 60, 4); }, Hex(0xffffff), 2);
    // The frame of the slideshow.
    const float l = kSlideX - 6, t = kSlideY - 6, r = kSlideX + kSlideW + 6, b = kSlideY + kSlideH + 6;
    c.FillSolid(
        l - 2, t - 2, r + 2, b + 2,
        [=](float x, float y) { return std::fabs(sdf::RoundRect(x, y, l, t, r, b, 6)) - 1.2f; },
        WithAlpha(kGold, 0.85f));
    c.FillSolid(
        kSlideX, kSlideY, kSlideX + kSlideW, kSlideY + kSlideH, [](float, float) { return -1.0f; },
        Hex(0x000000));
    return c;
}

// A shade from black at its `blackTop` edge to clear at the other.
CCanvas Shade(int height, bool blackTop) {
    CCanvas c(800, height);
    c.PaintAll([=](float, float y) {
        const float t = y / height;
        return Hex(0x000000, SmoothStep(0, 1, blackTop ? 1 - t : t));
    });
    return c;
}

CCanvas Credit(CTextPainter& text, const std::vector<std::string>& row, bool last) {
    const int names = static_cast<int>(row.size()) - 1;
    const int w = last ? kLastCreditWidth : kCreditWidth;
    const int h = last ? 110 : 44 + 34 * names + 8;
    CCanvas c(w, h, kRollGround);
    CTextStyle st;
    st.weight = 600;
    st.shadow = Hex(0x000000, 0.8f);
    st.shadowBlur = 2;
    if (last) {
        CTextStyle gold = st;
        gold.bottom = Hex(0xffb040);
        text.DrawCentred(c, w / 2, 18, row[0], 28, kGold, gold);
        Star(c, w / 2.0f, 72, 9, kGold);
        for (int k = 1; k <= names; ++k) text.DrawCentred(c, w / 2, 84, row[k], 20, kWhite, st);
        return c;
    }
    text.Draw(c, 16, 10, row[0], 18, kRole, {});
    c.FillSolid(
        0, 0, w, h, [](float x, float y) { return sdf::Capsule(x, y, 16, 36, 180, 36, 0.6f); },
        WithAlpha(kGold, 0.7f));
    for (int k = 1; k <= names; ++k) text.Draw(c, 40, 44 + 34 * (k - 1), row[k], 24, kWhite, st);
    return c;
}

// A heroine close to the viewer in one of the story's places, at the slideshow's size.
CCanvas Slide(EScene scene, int heroine, int costume, int pose, float faceX, CRgba light) {
    const float s = kSlideW / 800.0f;
    CCanvas c = DrawScene(scene, s);
    DrawHeroine(c, heroine, costume, pose, 1.5f * s, (faceX - 200 * 1.5f) * s, 30 * s);
    c.Fill(
        0, 0, kSlideW, kSlideH, [](float, float) { return -1.0f; },
        [=](float x, float y) {
            const float d = std::hypot((x / s - 400) / 520, (y / s - 300) / 400);
            return WithAlpha(light, light.a * Clamp01(1 - d));
        });
    return c;
}

// The grey picture: the same drawing in shades of grey, a little dimmer, as a memory.
CCanvas Grey(const CCanvas& src) {
    CCanvas c = src;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            CRgba& p = c.At(x, y);
            const float v = 0.9f * (0.3f * p.r + 0.59f * p.g + 0.11f * p.b);
            p = {v, v, v, p.a};
        }
    return c;
}

// A fixed ending picture: the heroine's silhouette against the comet's sky, her colour as the glow.
CCanvas FixedEnding(int heroine, int second, CRgba glow) {
    CCanvas c = Slide(second ? EScene::Beach : EScene::NightHill, heroine, 2, second ? 0 : 1,
                      second ? 520 : 300, WithAlpha(glow, 0.25f));
    c.Fill(
        0, 0, kSlideW, kSlideH, [](float, float) { return -1.0f; },
        [](float, float y) { return Hex(0x000010, 0.45f * Clamp01(y / kSlideH)); });
    return c;
}

struct CSlideDrawing {
    const char* name;
    EScene scene;
    int heroine, costume, pose;
    float faceX;
    uint32_t light;
};

// The noise of a switched-off television: grey snow with a rolling band.
CCanvas Snow(uint32_t seed) {
    CCanvas c(200, 150);
    c.PaintAll([=](float x, float y) {
        const float n = HashNoise(static_cast<int>(x), static_cast<int>(y), seed);
        const float band = 0.15f * std::sin((y + seed * 37) / 9.0f);
        const float v = Clamp01(0.15f + 0.75f * n + band);
        return CRgba{v, v, v * 1.05f, 1};
    });
    return c;
}

// The still picture: colour bars with the club's star.
CCanvas Bars(CTextPainter& text) {
    CCanvas c(200, 150);
    const uint32_t bars[7] = {0xc0c0c0, 0xc0c000, 0x00c0c0, 0x00c000, 0xc000c0, 0xc00000, 0x0000c0};
    c.PaintAll([&](float x, float y) {
        if (y > 110) return Hex(y > 130 ? 0x101010 : 0x202060);
        return Hex(bars[std::min(6, static_cast<int>(x / (200 / 7.0f)))]);
    });
    Star(c, 100, 55, 18, Hex(0xffffff, 0.9f));
    text.DrawCentred(c, 100, 128, "ＨＯＳＨＩＭＩＺＡＫＡ", 14, kWhite, {});
    return c;
}

// A screen's picture: one of the story's places with a heroine, under a television's scan lines.
CCanvas Screen(int d) {
    const EScene scenes[7] = {EScene::Classroom,     EScene::Rooftop, EScene::Slope,
                              EScene::NightHill,     EScene::Beach,   EScene::ClassroomEvening,
                              EScene::RooftopEvening};
    const float s = 0.25f;
    CCanvas c = DrawScene(scenes[d % 7], s);
    if (d % 6 != 5)
        DrawHeroine(c, d % 4, (d / 4) % 3, d % 3, 1.2f * s, (400 - 240 + 60 * ((d % 5) - 2)) * s, 40 * s);
    c.PaintAll([&](float x, float y) {
        CRgba p = c.At(static_cast<int>(x), static_cast<int>(y));
        const float k = (static_cast<int>(y) % 3 == 0 ? 0.8f : 1.0f) *
                        (1 - 0.35f * Clamp01(std::hypot((x - 100) / 100, (y - 75) / 75) - 0.6f));
        return CRgba{p.r * k, p.g * k, p.b * k, 1};
    });
    return c;
}

// A notice: the text on a dark clear plate with a gold edge.
CCanvas Notice(CTextPainter& text, int w, int size, const std::string& label, bool title) {
    const int h = size + 24;
    CCanvas c(w, h);
    c.FillSolid(
        0, 0, w, h, [=](float x, float y) { return sdf::RoundRect(x, y, 1, 1, w - 1, h - 1, h / 2.0f - 2); },
        Hex(0x060a20, 0.78f));
    c.FillSolid(
        0, 0, w, h,
        [=](float x, float y) {
            return std::fabs(sdf::RoundRect(x, y, 2, 2, w - 2, h - 2, h / 2.0f - 3)) - 0.8f;
        },
        WithAlpha(kGold, 0.9f));
    CTextStyle st;
    st.weight = title ? 700 : 600;
    st.shadow = Hex(0x000000, 0.9f);
    st.shadowBlur = 2;
    if (title) st.bottom = kGold;
    text.DrawCentred(c, w / 2, 12, label, size, kWhite, st);
    return c;
}

}  // namespace

void MakeEnding(COutput& out, CTextPainter& text, const std::string& sourceDir) {
    // ---- the staff roll
    out.Picture("interface/staff/bg.bmp", RollBackground(), false);
    out.Picture("interface/staff/temp2.bmp", Shade(48, true), true);
    out.Picture("interface/staff/temp1.bmp", Shade(48, false), true);
    const auto credits = ReadTable(sourceDir + "/data/credits.txt");
    if (credits.size() != 20) throw std::runtime_error("credits.txt: twenty credit pictures are needed");
    for (size_t i = 0; i < credits.size(); ++i) {
        if (credits[i].size() < 2)
            throw std::runtime_error("credits.txt: a role and at least one name a line");
        char name[64];
        std::snprintf(name, sizeof name, "interface/staff/material%02zu.bmp", i + 1);
        out.Picture(name, Credit(text, credits[i], i + 1 == credits.size()), false);
    }
    // The slideshow of the ending without a heroine's route (variant 1): two pictures of each heroine.
    const CSlideDrawing slides[] = {
        {"mat002_0", EScene::Classroom, 0, 0, 1, 400, 0xffe0b0},
        {"mat004_1", EScene::Rooftop, 0, 1, 2, 470, 0xffc890},
        {"yos101_0", EScene::ClassroomEvening, 2, 0, 1, 360, 0xffb0c8},
        {"yos100_0", EScene::NightHill, 2, 2, 1, 430, 0xffb0c8},
        {"sio205_0", EScene::Classroom, 1, 0, 0, 420, 0xa8c0ff},
        {"sio203_0", EScene::RooftopEvening, 1, 1, 1, 380, 0xa8c0ff},
        {"nag302_1", EScene::Slope, 3, 0, 1, 440, 0x8ab0ff},
        {"nag306_1", EScene::Beach, 3, 2, 2, 400, 0x8ab0ff},
    };
    for (const CSlideDrawing& s : slides) {
        const CCanvas colour = Slide(s.scene, s.heroine, s.costume, s.pose, s.faceX, Hex(s.light, 0.18f));
        out.Picture(std::string("interface/staff/") + s.name + ".bmp", colour, false);
        out.Picture(std::string("interface/staff/") + s.name + "g.bmp", Grey(colour), false);
    }
    const char* const heroines[4] = {"mat", "sio", "yos", "nag"};
    const uint32_t glows[4] = {0xffc890, 0xa8c0ff, 0xffb0c8, 0x8ab0ff};
    for (int second = 0; second < 2; ++second)
        for (int k = 0; k < 4; ++k)
            out.Picture(
                std::string("interface/staff/") + heroines[k] + "_end0" + std::to_string(second + 1) + ".bmp",
                FixedEnding(k, second, Hex(glows[k])), false);

    // ---- the notice wall
    out.Picture("interface/kokuchi/000.bmp", Bars(text), false);
    for (int i = 1; i <= 3; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "interface/kokuchi/%03d.bmp", i);
        out.Picture(name, Snow(static_cast<uint32_t>(700 + i)), false);
    }
    for (int d = 1; d <= 23; ++d) {
        char name[64];
        std::snprintf(name, sizeof name, "interface/kokuchi/%03d.bmp", d <= 18 ? d + 3 : d + 4);
        out.Picture(name, Screen(d), false);
    }
    const auto notices = ReadTable(sourceDir + "/data/notices.txt");
    if (notices.size() != 7) throw std::runtime_error("notices.txt: seven notices are needed");
    for (size_t i = 0; i < notices.size(); ++i) {
        if (notices[i].size() != 3) throw std::runtime_error("notices.txt: width, size and text a line");
        char name[64];
        std::snprintf(name, sizeof name, "interface/kokuchi/material%02zu.bmp", i + 1);
        out.Picture(name,
                    Notice(text, std::stoi(notices[i][0]), std::stoi(notices[i][1]), notices[i][2], i == 0),
                    true);
    }
}
