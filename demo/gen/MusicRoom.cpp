// The music room's pictures: the page title, the bottom panel, the six buttons (three frames each: normal,
// under the pointer, active), and per track its list entry (three frames) and its large title. The
// panel, the buttons and the large titles are plain pictures drawn on the panel's own colour, so that
// they sit on it without a seam.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Art.h"
#include "Output.h"
#include "Text.h"

namespace {

const CRgba kGold = Hex(0xffd77a), kWhite = Hex(0xffffff), kPanel = Hex(0x121838), kInk = Hex(0xaab4e0);

// The tracks of the sample game, in the order of their files (snd/bgm01.ogg ...); track 10 is the staff
// roll's theme, unlocked once the roll has played. Tracks 6-9 do not exist (no pictures).
const char* const kTrackTitles[] = {
    "星見坂の空", "いつもの放課後", "夜空へのきざはし", "ひみつの約束", "七十年後の君へ", nullptr, nullptr,
    nullptr,      nullptr,          "また、星の下で"};
constexpr int kTrackCount = sizeof kTrackTitles / sizeof kTrackTitles[0];

constexpr int kButtonW = 44;
constexpr int kReturnW = 96;
constexpr int kButtonH = 40;

enum class EIcon { Previous, Stop, Play, Pause, Next, Repeat, None };

void Triangle(CCanvas& c, float x0, float y0, float x1, float yc, float h, CRgba col) {
    c.FillSolid(
        std::min(x0, x1) - 2, y0 - 2, std::max(x0, x1) + 2, y0 + h + 2,
        [=](float x, float y) {
            return PolygonDistance({{x0, y0}, {x1, yc}, {x0, y0 + h}}, x, y);
        },
        col);
}

void Icon(CCanvas& c, EIcon icon, float cx, float cy, CRgba col) {
    switch (icon) {
        case EIcon::Previous:
            c.FillSolid(
                cx - 10, cy - 8, cx - 6, cy + 8,
                [=](float x, float y) { return sdf::RoundRect(x, y, cx - 10, cy - 7, cx - 7, cy + 7, 0.5f); },
                col);
            Triangle(c, cx + 8, cy - 7, cx - 6, cy, 14, col);  // pointing left
            break;
        case EIcon::Next:
            Triangle(c, cx - 8, cy - 7, cx + 6, cy, 14, col);
            c.FillSolid(
                cx + 6, cy - 8, cx + 10, cy + 8,
                [=](float x, float y) { return sdf::RoundRect(x, y, cx + 7, cy - 7, cx + 10, cy + 7, 0.5f); },
                col);
            break;
        case EIcon::Stop:
            c.FillSolid(
                cx - 8, cy - 8, cx + 8, cy + 8,
                [=](float x, float y) {
                    return sdf::RoundRect(x, y, cx - 6.5f, cy - 6.5f, cx + 6.5f, cy + 6.5f, 1.5f);
                },
                col);
            break;
        case EIcon::Play:
            Triangle(c, cx - 6, cy - 8, cx + 9, cy, 16, col);
            break;
        case EIcon::Pause:
            for (float dx : {-4.5f, 4.5f})
                c.FillSolid(
                    cx + dx - 3, cy - 8, cx + dx + 3, cy + 8,
                    [=](float x, float y) {
                        return sdf::RoundRect(x, y, cx + dx - 2.5f, cy - 7.5f, cx + dx + 2.5f, cy + 7.5f, 1);
                    },
                    col);
            break;
        case EIcon::Repeat: {
            // A ring with a gap at the top right and an arrow head at the gap.
            c.FillSolid(
                cx - 11, cy - 11, cx + 11, cy + 11,
                [=](float x, float y) {
                    const float ring = std::fabs(sdf::Circle(x, y, cx, cy, 7.5f)) - 1.6f;
                    // The quarter up and to the right is left open.
                    return std::max(ring, std::min(x - cx, cy - y));
                },
                col);
            c.FillSolid(
                cx - 2, cy - 13, cx + 8, cy - 2,
                [=](float x, float y) {
                    return PolygonDistance({{cx, cy - 12}, {cx + 6, cy - 7.5f}, {cx, cy - 3}}, x, y);
                },
                col);
            break;
        }
        case EIcon::None:
            break;
    }
}

// A button of three frames: 0 normal, 1 under the pointer, 2 active; on the panel's colour.
CCanvas Button(CTextPainter& text, int w, EIcon icon, const std::string& label) {
    CCanvas c(w, 3 * kButtonH, kPanel);
    for (int f = 0; f < 3; ++f) {
        const float y0 = f * kButtonH + 2.5f, y1 = (f + 1) * kButtonH - 2.5f;
        CRgba top = Hex(0x2c3a78), bottom = Hex(0x161e48), edge = WithAlpha(kGold, 0.75f), ink = kWhite;
        if (f == 1) {
            top = Mix(kGold, kWhite, 0.4f);
            bottom = Scale(kGold, 0.8f);
            edge = kWhite;
            ink = Hex(0x1a1430);
        } else if (f == 2) {
            top = Hex(0xff9ab8);
            bottom = Hex(0xc84872);
            edge = kWhite;
        }
        c.Fill(
            0, y0, w, y1, [=](float x, float y) { return sdf::RoundRect(x, y, 2.5f, y0, w - 2.5f, y1, 8); },
            [=](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); });
        c.FillSolid(
            0, y0, w, y1,
            [=](float x, float y) {
                return std::fabs(sdf::RoundRect(x, y, 2.5f, y0, w - 2.5f, y1, 8)) - 0.7f;
            },
            edge);
        c.FillSolid(
            0, y0, w, y1,
            [=](float x, float y) {
                return std::max(sdf::RoundRect(x, y, 4.5f, y0 + 2, w - 4.5f, y1 - 2, 7), y - (y0 + y1) / 2);
            },
            Hex(0xffffff, 0.12f));
        const float cy = (y0 + y1) / 2;
        if (icon != EIcon::None) {
            Icon(c, icon, w / 2.0f, cy, ink);
        } else {
            CTextStyle style;
            style.weight = 700;
            text.DrawCentred(c, w / 2, static_cast<int>(cy - 8), label, 16, ink, style);
        }
    }
    return c;
}

// The list entry of a track: three frames of 24 rows (the list's pitch is 25).
CCanvas ListEntry(CTextPainter& text, int track) {
    constexpr int w = 340, fh = 24;
    CCanvas c(w, 3 * fh);
    char number[8];
    std::snprintf(number, sizeof number, "%02d", track + 1);
    for (int f = 0; f < 3; ++f) {
        const float y0 = f * fh + 1.0f, y1 = (f + 1) * fh - 1.0f;
        CRgba plate = Hex(0x101840, 0.55f), ink = kWhite, num = kGold;
        if (f == 1) {
            plate = WithAlpha(Mix(kGold, kWhite, 0.3f), 0.9f);
            ink = Hex(0x1a1430);
            num = Hex(0x5a3a00);
        } else if (f == 2) {
            plate = Hex(0xd0507a, 0.9f);
            num = Hex(0xfff0b0);
        }
        c.Fill(
            0, y0, w, y1, [=](float x, float y) { return sdf::RoundRect(x, y, 0.5f, y0, w - 0.5f, y1, 11); },
            [=](float x, float) { return WithAlpha(plate, plate.a * (1 - 0.5f * x / w)); });
        if (f == 2) Star(c, 14, (y0 + y1) / 2, 7, kWhite);
        CTextStyle style;
        style.weight = 700;
        text.Draw(c, 28, static_cast<int>(y0 + 3), number, 16, num, style);
        style.weight = 600;
        style.shadow = Hex(0x000000, f == 0 ? 0.6f : 0.0f);
        style.shadowOffset = 1;
        text.Draw(c, 60, static_cast<int>(y0 + 3), kTrackTitles[track], 16, ink, style);
    }
    return c;
}

// The large title of the track playing or chosen: on the panel, left of the buttons' row.
CCanvas LargeTitle(CTextPainter& text, int track) {
    CCanvas c(680, 36, kPanel);
    char number[16];
    std::snprintf(number, sizeof number, "No.%02d", track + 1);
    CTextStyle style;
    style.weight = 700;
    Star(c, 14, 18, 10, kGold);
    text.Draw(c, 32, 9, number, 18, kGold, style);
    style.bottom = Hex(0xc8d4ff);
    text.Draw(c, 100, 4, kTrackTitles[track], 26, kWhite, style);
    return c;
}

// The panel at the foot of the screen: the large title's line, a gold rule and the buttons' row.
CCanvas Panel() {
    CCanvas c(800, 142, kPanel);
    c.Fill(
        0, 0, 800, 142, [](float x, float y) { return sdf::RoundRect(x, y, -10, 0, 810, 152, 0) + 0 * x; },
        [](float, float y) { return Mix(Hex(0x1c2450), kPanel, Clamp01(y / 20)); });
    c.FillSolid(
        0, 0, 800, 6, [](float x, float y) { return sdf::Capsule(x, y, 0, 2, 800, 2, 0.8f); },
        WithAlpha(kGold, 0.9f));
    // A faint rule between the title's line and the buttons.
    c.FillSolid(
        40, 62, 760, 66, [](float x, float y) { return sdf::Capsule(x, y, 48, 64, 752, 64, 0.5f); },
        WithAlpha(kInk, 0.35f));
    for (int i = 0; i < 7; ++i)
        Star(c, 600 + 26 * i, 96 + 8 * std::sin(i * 1.3f), 3 + (i % 3), WithAlpha(kGold, 0.5f));
    return c;
}

}  // namespace

void MakeMusicRoom(COutput& out, CTextPainter& text) {
    const std::string d = "interface/music/";
    out.Picture(d + "page_title.bmp",
                PageTitle(text, "音楽鑑賞", "MUSIC ROOM", AfterName(text, "音楽鑑賞", 24)), true);
    out.Picture(d + "frame.bmp", Panel(), false);
    out.Picture(d + "button01.bmp", Button(text, kButtonW, EIcon::Play, ""), false);
    out.Picture(d + "button02.bmp", Button(text, kButtonW, EIcon::Pause, ""), false);
    out.Picture(d + "button03.bmp", Button(text, kButtonW, EIcon::Stop, ""), false);
    out.Picture(d + "button04.bmp", Button(text, kButtonW, EIcon::Next, ""), false);
    out.Picture(d + "button05.bmp", Button(text, kButtonW, EIcon::Previous, ""), false);
    out.Picture(d + "button06.bmp", Button(text, kButtonW, EIcon::Repeat, ""), false);
    out.Picture(d + "button07.bmp", Button(text, kReturnW, EIcon::None, "もどる"), false);
    for (int t = 0; t < kTrackCount; ++t) {
        if (!kTrackTitles[t]) continue;
        char name[32];
        std::snprintf(name, sizeof name, "n%04d.bmp", t + 1);
        out.Picture(d + name, ListEntry(text, t), true);
        std::snprintf(name, sizeof name, "m%04d.bmp", t + 1);
        out.Picture(d + name, LargeTitle(text, t), false);
    }
}
