// The four heroines: figures built from distance-field shapes with coloured line art, drawn in a
// 400 x 600 box at any scale. Their soft anti-aliased edges become the alp alpha maps.

#include <functional>
#include <string>

#include "Art.h"
#include "Output.h"

namespace {

// A heroine's palette and hair style; `theme` colours her accessories and the sweater.
struct CLook {
    CRgba hair, hairLight, eye, theme;
    int style;  // 0 ponytail, 1 long straight, 2 bob, 3 twin tails
};

// One look per heroine, in the order DrawHeroine's index selects.
const CLook kLooks[4] = {
    {Hex(0x9a4f24), Hex(0xd98a4e), Hex(0xc77a1e), Hex(0xf08a3c), 0},  // 茉莉
    {Hex(0x1f2340), Hex(0x4a5488), Hex(0x6a4fa8), Hex(0xa58fd8), 1},  // 栞
    {Hex(0xc98a6a), Hex(0xf2c0a0), Hex(0x3f9a6a), Hex(0x6cc8a0), 2},  // 芳乃
    {Hex(0x245a6e), Hex(0x4f9ab2), Hex(0x2f6fd0), Hex(0x5aaee8), 3},  // 渚
};

// Skin, its shade and the outline colour are shared by all four figures.
const CRgba kSkin = Hex(0xffe6d6), kSkinShade = Hex(0xf2c2ae), kLine = Hex(0x5a3a3a);

using Dist = std::function<float(float, float)>;
using PaintFn = std::function<CRgba(float, float)>;

// Draws in the figure's own units (a 400 x 600 box): the transform and the pixel scale are applied here.
class CPen {
  public:
    // `s` is pixels per figure unit; (ox, oy) is the pixel position of the figure's origin.
    CPen(CCanvas& c, float s, float ox, float oy) : m_C(c), m_S(s), m_Ox(ox), m_Oy(oy) {}

    // A shape with a line of `line` units around it in `lineColour` (none when line is 0).
    void Shape(float u0, float v0, float u1, float v1, const Dist& d, const PaintFn& paint, CRgba lineColour,
               float line = 2.2f, float feather = 1.1f) {
        const float s = m_S, ox = m_Ox, oy = m_Oy;
        // Pixel centres are mapped back to figure units for `d`, and the result is scaled up
        // again, so fill and feather work in pixels.
        auto dist = [&](float x, float y) { return d((x - ox) / s, (y - oy) / s) * s; };
        // The outline's box is widened by the line plus two units, so the ring fits around the
        // shape's own box.
        const float pad = line + 2;
        // The outline is the same shape grown by `line` and filled first; the body, drawn over it,
        // leaves only a ring of that width. At s = 2 the default 2.2-unit line is 4.4 pixels wide.
        if (line > 0)
            m_C.FillSolid(
                ox + (u0 - pad) * s, oy + (v0 - pad) * s, ox + (u1 + pad) * s, oy + (v1 + pad) * s,
                [&](float x, float y) { return dist(x, y) - line * s; }, lineColour, feather * s);
        // The feather is scaled with `s`, so edges stay equally soft at the zoom size; paint
        // receives figure units as well.
        m_C.Fill(
            ox + u0 * s, oy + v0 * s, ox + u1 * s, oy + v1 * s, dist,
            [&](float x, float y) { return paint((x - ox) / s, (y - oy) / s); }, feather * s);
    }
    // A shape with no outline: with a line of 0 the line colour is never used.
    void Solid(float u0, float v0, float u1, float v1, const Dist& d, CRgba c, float feather = 1.1f) {
        Shape(
            u0, v0, u1, v1, d, [c](float, float) { return c; }, {}, 0, feather);
    }

  private:
    CCanvas& m_C;
    float m_S, m_Ox, m_Oy;
};

PaintFn Shaded(CRgba light, CRgba dark, float v0, float v1) {
    // A vertical ramp from v0 to v1 tilted so the right side is darker: at v = v0 and u = 290 the
    // mix is already 0.1 toward `dark`.
    return
        [=](float u, float v) { return Mix(light, dark, Clamp01((v - v0) / (v1 - v0) + (u - 200) / 900)); };
}

// The minimum of two distances joins the shapes; elsewhere the maximum cuts one shape by another.
float Union(float a, float b) {
    return std::min(a, b);
}

float HeadDist(float u, float v) {
    // A circle for the skull joined with a segment narrowing from radius 50 to 12 between v = 150
    // and 206, which forms the cheeks and chin.
    return Union(sdf::Circle(u, v, 200, 138, 60), sdf::Tapered(u, v, 200, 150, 200, 206, 50, 12));
}

// Drawn first of all, so the body and face cover its roots.
void BackHair(CPen& pen, const CLook& L, float sway) {
    const PaintFn hair = Shaded(L.hairLight, L.hair, 60, 300);
    const CRgba line = Scale(L.hair, 0.5f);
    switch (L.style) {
        case 0:  // ponytail swinging to the right
            pen.Shape(
                190, 60, 360, 380,
                [=](float u, float v) {
                    // Two tapered segments joined at a point moved by half the sway while the tip
                    // moves by all of it, so the tail bends rather than tilts.
                    return Union(sdf::Tapered(u, v, 262, 92, 292 + sway * 0.5f, 200, 20, 24),
                                 sdf::Tapered(u, v, 292 + sway * 0.5f, 200, 306 + sway, 352, 24, 5));
                },
                hair, line);
            // The mass of hair behind the head, drawn after the tail so it covers the tail's root.
            pen.Shape(
                130, 70, 270, 260, [](float u, float v) { return sdf::Ellipse(u, v, 200, 150, 66, 95); },
                hair, line);
            break;
        case 1:  // long straight hair down the back
            pen.Shape(
                120, 60, 280, 470,
                [](float u, float v) {
                    // Growing the polygon by 6 units rounds its corners.
                    return PolygonDistance({{138, 110}, {262, 110}, {286, 460}, {200, 440}, {114, 460}}, u,
                                           v) -
                           6;
                },
                hair, line);
            break;
        case 2:  // bob
            pen.Shape(
                120, 70, 280, 250,
                [](float u, float v) { return sdf::RoundRect(u, v, 130, 90, 270, 240, 48); }, hair, line);
            break;
        default:  // twin tails on both sides
            for (int side : {-1, 1})
                pen.Shape(
                    60, 70, 340, 420,
                    [=](float u, float v) {
                        // The tails are mirrored by `side`; a positive sway spreads both tips
                        // outward, so pose 1 puts them 119 units from the centre line instead of
                        // 105.
                        return sdf::Tapered(u, v, 200 + side * 62, 95, 200 + side * (105 + sway), 400, 26, 8);
                    },
                    hair, line);
            pen.Shape(
                130, 70, 270, 240, [](float u, float v) { return sdf::Ellipse(u, v, 200, 150, 64, 82); },
                hair, line);
            break;
    }
}

void FrontHair(CPen& pen, const CLook& L) {
    const PaintFn hair = Shaded(L.hairLight, L.hair, 70, 180);
    const CRgba line = Scale(L.hair, 0.5f);
    // The crown, and bangs whose lower edge is a row of points.
    auto bangs = [=](float u, float v) {
        // The crown's outline from the left temple over the top to the right; the tips below close
        // it.
        std::vector<CPoint> p{{136, 140}, {138, 100}, {160, 78}, {200, 70},
                              {240, 78},  {262, 100}, {264, 140}};
        const float tips[] = {258, 150, 246, 128, 232, 146, 216, 124, 200,
                              150, 184, 126, 168, 144, 154, 124, 142, 160};
        // Nine tip points appended from right to left give the bangs their jagged lower edge;
        // style 1 lowers every tip by 6 units.
        for (int i = 0; i < 18; i += 2) p.push_back({tips[i], tips[i + 1] + (L.style == 1 ? 6.0f : 0.0f)});
        // Adding 100 below v = 112 keeps the round crown from reaching down past the bangs.
        return Union(PolygonDistance(p, u, v), sdf::Circle(u, v, 200, 128, 62) + (v > 112 ? 100.0f : 0.0f));
    };
    // Front hair comes last of all, so the bangs lie over the forehead and the face.
    pen.Shape(130, 60, 270, 170, bangs, hair, line);
    // Side locks framing the face.
    for (int side : {-1, 1})
        pen.Shape(
            120, 100, 280, 260,
            [=](float u, float v) {
                // Style 2's side locks end at v = 232, shorter than the others' 250.
                return sdf::Tapered(u, v, 200 + side * 58, 110, 200 + side * 64,
                                    L.style == 2 ? 232.0f : 250.0f, 12, 4);
            },
            hair, line);
    // The ring of light on the crown.
    pen.Solid(
        140, 80, 260, 110,
        [](float u, float v) {
            // A band 7 units wide along a circle of radius 72, cut to within 38 units of the
            // centre line, laid on at 45% white with a soft feather of 3.
            return std::max(std::fabs(sdf::Circle(u, v, 200, 160, 72)) - 3.5f, std::fabs(u - 200) - 38);
        },
        WithAlpha(Hex(0xffffff), 0.45f), 3);
    // Accessories.
    if (L.style == 0 || L.style == 3)
        for (int side : L.style == 3 ? std::vector<int>{-1, 1} : std::vector<int>{1})
            pen.Shape(
                200 + side * 62 - 14, 80, 200 + side * 62 + 14, 110,
                [=](float u, float v) { return sdf::Circle(u, v, 200 + side * 60, 95, 10); },
                Shaded(Mix(L.theme, Hex(0xffffff), 0.4f), L.theme, 85, 105), Scale(L.theme, 0.5f));
    if (L.style == 1)  // hairband
        pen.Solid(
            130, 70, 270, 110,
            [](float u, float v) {
                // A band along the head circle, cut off below v = 108 so it only crosses the top
                // of the head.
                return std::max(std::fabs(sdf::Circle(u, v, 200, 150, 66)) - 4, v - 108);
            },
            Mix(L.theme, Hex(0xffffff), 0.2f), 1.2f);
    if (L.style == 2)  // a star clip
        pen.Shape(
            228, 92, 262, 126,
            [](float u, float v) {
                std::vector<CPoint> star;
                for (int k = 0; k < 10; ++k) {
                    // Ten points 36 degrees apart, starting straight up, alternate between radius
                    // 14 and 6 to make a five-pointed star.
                    const float a = -1.5708f + k * 0.6283f, r = k % 2 ? 6.0f : 14.0f;
                    star.push_back({245 + r * std::cos(a), 109 + r * std::sin(a)});
                }
                return PolygonDistance(star, u, v);
            },
            [](float, float) { return Hex(0xffe27a); }, Hex(0xb08a20), 1.5f);
}

void Face(CPen& pen, const CLook& L, int pose, int heroine) {
    pen.Shape(
        130, 70, 270, 212, HeadDist,
        [](float u, float v) {
            // The skin darkens downward from v = 150 and toward the sides of the face.
            return Mix(kSkin, kSkinShade, Clamp01((v - 150) / 80 + std::fabs(u - 200) / 200));
        },
        kLine, 1.8f);
    // Each eye sits 25 units either side of the centre line; everything in the loop is mirrored by
    // `side`.
    const float eyeY = 160;
    for (int side : {-1, 1}) {
        const float ex = 200 + side * 25;
        if (pose == 1) {  // happy closed eyes: arcs
            pen.Solid(
                ex - 16, eyeY - 10, ex + 16, eyeY + 8,
                [=](float u, float v) {
                    // A ring of radius 12 centred below the eye, kept only above eyeY + 4, leaves
                    // a downward-curving arc.
                    return std::max(std::fabs(sdf::Circle(u, v, ex, eyeY + 8, 12)) - 2.2f, v - (eyeY + 4));
                },
                Scale(L.hair, 0.5f), 1.2f);
        } else {
            // Pose 2 widens the eyes by 15% and shrinks the iris from 10.5 to 8.5, which reads as
            // surprise.
            const float big = pose == 2 ? 1.15f : 1.0f;
            pen.Shape(
                ex - 18, eyeY - 22, ex + 18, eyeY + 22,
                [=](float u, float v) { return sdf::Ellipse(u, v, ex, eyeY, 13 * big, 16 * big); },
                [](float, float) { return Hex(0xffffff); }, {}, 0);
            const float ir = pose == 2 ? 8.5f : 10.5f;
            pen.Shape(
                ex - 12, eyeY - 18, ex + 12, eyeY + 18,
                [=](float u, float v) {
                    // The iris is intersected with the eye's white, so it never shows past the
                    // white's edge; it is shifted 1.5 units outward.
                    return std::max(sdf::Ellipse(u, v, ex + side * 1.5f, eyeY + 1, ir, ir * 1.35f),
                                    sdf::Ellipse(u, v, ex, eyeY, 13 * big, 16 * big));
                },
                [=](float, float v) {
                    // Over 28 units the iris runs from 35% of the eye colour at the top to the
                    // full colour in the middle, then toward white at the bottom.
                    const float t = Clamp01((v - (eyeY - 14)) / 28);
                    return t < 0.5f ? Mix(Scale(L.eye, 0.35f), L.eye, t * 2)
                                    : Mix(L.eye, Mix(L.eye, Hex(0xffffff), 0.55f), (t - 0.5f) * 2);
                },
                {}, 0);
            pen.Solid(
                ex - 6, eyeY - 8, ex + 6, eyeY + 10,
                [=](float u, float v) { return sdf::Ellipse(u, v, ex + side * 1.5f, eyeY + 2, 4.5f, 6.5f); },
                Scale(L.eye, 0.2f));
            // Both highlights sit at the same side of each eye, not mirrored, as if lit from one
            // direction.
            pen.Solid(
                ex - 10, eyeY - 12, ex + 4, eyeY,
                [=](float u, float v) { return sdf::Circle(u, v, ex - 4, eyeY - 6, 3.8f); }, Hex(0xffffff));
            pen.Solid(
                ex, eyeY + 2, ex + 8, eyeY + 10,
                [=](float u, float v) { return sdf::Circle(u, v, ex + 4, eyeY + 6, 1.8f); },
                Hex(0xffffff, 0.8f));
            // The upper lash line, thicker at the outer corner.
            pen.Solid(
                ex - 18, eyeY - 26, ex + 18, eyeY - 4,
                [=](float u, float v) {
                    // The ring's half-width grows from 2 at the eye's centre to 3.6 at 14 units
                    // toward the outer side; only the part above eyeY - 6 is kept.
                    return std::max(std::fabs(sdf::Ellipse(u, v, ex, eyeY + 2, 15 * big, 18 * big)) -
                                        (2.0f + 1.6f * Clamp01(side * (u - ex) / 14)),
                                    v - (eyeY - 6));
                },
                Scale(L.hair, 0.35f), 1.1f);
        }
        // Pose 2 raises the brows from 132 to 124.
        const float browY = pose == 2 ? 124.0f : 132.0f;
        pen.Solid(
            ex - 16, browY - 6, ex + 16, browY + 6,
            [=](float u, float v) {
                // Each brow runs from its thicker inner end to a thinner outer end 3 units higher.
                return sdf::Tapered(u, v, ex - side * 10, browY + 2, ex + side * 12, browY - 1, 1.8f, 1.0f);
            },
            Scale(L.hair, 0.6f), 1.1f);
        // Cheeks.
        pen.Solid(
            ex - 20, 170, ex + 20, 200,
            [=](float u, float v) { return sdf::Ellipse(u, v, ex + side * 4, 184, 11, 5); },
            Hex(0xff8a8a, pose == 1 ? 0.45f : 0.25f), 8);
    }
    // Nose and mouth.
    pen.Solid(
        196, 172, 204, 180, [](float u, float v) { return sdf::Capsule(u, v, 200, 174, 199, 177, 1.0f); },
        Hex(0xd09080, 0.7f));
    // Pose 0 keeps the lower part of a ring of radius 10, below v = 186: a small smile.
    if (pose == 0) {
        pen.Solid(
            188, 186, 212, 198,
            [](float u, float v) {
                return std::max(std::fabs(sdf::Circle(u, v, 200, 180, 10)) - 1.3f, 186 - v);
            },
            Hex(0xa0504a), 1.0f);
    } else if (pose == 1) {
        // Pose 1 opens the mouth as the lower half of a disc, dark inside with a lighter tongue
        // below v = 196.
        pen.Shape(
            186, 186, 214, 204,
            [](float u, float v) { return std::max(sdf::Circle(u, v, 200, 186, 11), 187 - v); },
            [](float, float v) { return v > 196 ? Hex(0xf08a90) : Hex(0x9a3a44); }, Hex(0x7a3034), 1.2f);
    } else {
        // Any other pose gets a small oval mouth.
        pen.Shape(
            194, 186, 206, 202, [](float u, float v) { return sdf::Ellipse(u, v, 200, 194, 5, 6.5f); },
            [](float, float) { return Hex(0x9a3a44); }, Hex(0x7a3034), 1.2f);
    }
    (void)heroine;
}

// Shoulder, elbow and hand positions in figure units.
struct CArm {
    CPoint shoulder, elbow, hand;
};

void Arm(CPen& pen, const CArm& a, const PaintFn& sleeve, CRgba sleeveLine, bool shortSleeve) {
    // The joints' bounding box, padded by 30 units to hold the limb's radius and outline.
    const float u0 = std::min({a.shoulder.x, a.elbow.x, a.hand.x}) - 30,
                u1 = std::max({a.shoulder.x, a.elbow.x, a.hand.x}) + 30;
    const float v0 = std::min({a.shoulder.y, a.elbow.y, a.hand.y}) - 30,
                v1 = std::max({a.shoulder.y, a.elbow.y, a.hand.y}) + 30;
    auto skin = [](float u, float v) {
        (void)u;
        (void)v;
        return kSkin;
    };
    if (shortSleeve) {
        pen.Shape(
            u0, v0, u1, v1,
            [=](float u, float v) {
                return Union(sdf::Tapered(u, v, a.shoulder.x, a.shoulder.y, a.elbow.x, a.elbow.y, 15, 12),
                             sdf::Tapered(u, v, a.elbow.x, a.elbow.y, a.hand.x, a.hand.y, 12, 9));
            },
            skin, kLine, 1.6f);
        pen.Shape(
            u0, v0, u1, v1,
            [=](float u, float v) {
                const float mx = a.shoulder.x + (a.elbow.x - a.shoulder.x) * 0.55f,
                            my = a.shoulder.y + (a.elbow.y - a.shoulder.y) * 0.55f;
                return sdf::Tapered(u, v, a.shoulder.x, a.shoulder.y, mx, my, 19, 17);
            },
            sleeve, sleeveLine, 1.8f);
    } else {
        // The whole arm is sleeve, narrowing from radius 14 at the shoulder to 10 at the wrist.
        pen.Shape(
            u0, v0, u1, v1,
            [=](float u, float v) {
                return Union(sdf::Tapered(u, v, a.shoulder.x, a.shoulder.y, a.elbow.x, a.elbow.y, 14, 12),
                             sdf::Tapered(u, v, a.elbow.x, a.elbow.y, a.hand.x, a.hand.y, 12, 10));
            },
            sleeve, sleeveLine, 1.8f);
    }
    // The hand is drawn after the sleeve, so it covers the cuff; its ellipse hangs 5 units below
    // the hand point.
    pen.Shape(
        a.hand.x - 16, a.hand.y - 16, a.hand.x + 16, a.hand.y + 20,
        [=](float u, float v) { return sdf::Ellipse(u, v, a.hand.x, a.hand.y + 5, 8.5f, 11); }, skin, kLine,
        1.6f);
}

}  // namespace

// The figure's 400 x 600 units become a box of s * 400 by s * 600 pixels whose top left is at (ox,
// oy); later shapes are composed over earlier ones, so the order of the calls below is the
// layering.
void DrawHeroine(CCanvas& canvas, int heroine, int costume, int pose, float s, float ox, float oy) {
    // The index is masked, so 5 draws the same figure as 1.
    const CLook& L = kLooks[heroine & 3];
    CPen pen(canvas, s, ox, oy);
    // Pose 1 swings the hair 14 units outward, pose 2 six units the other way.
    const float sway = pose == 1 ? 14.0f : (pose == 2 ? -6.0f : 0.0f);
    BackHair(pen, L, sway);

    // Clothes by costume: 0 sailor uniform, 1 blazer (the alternate view), 2 a sweater for the night.
    CRgba top = Hex(0xfbfbff), topShade = Hex(0xc8d0e4), skirt = Hex(0x2a3358);
    // Costume values other than 1 and 2 keep the sailor colours above.
    if (costume == 1) top = Hex(0x3a4470), topShade = Hex(0x1c2140), skirt = Hex(0x6a6a7a);
    if (costume == 2) {
        top = Mix(L.theme, Hex(0xffffff), 0.25f);
        topShade = Scale(L.theme, 0.7f);
        skirt = Hex(0x8a7a62);
    }
    // Torso and sleeves share one paint and one line colour, so the arms match the top.
    const PaintFn topPaint = Shaded(top, topShade, 240, 420);
    const CRgba topLine = costume == 0 ? Hex(0x6a7090) : Scale(topShade, 0.55f);

    // Legs, skirt, neck, torso.
    for (int side : {-1, 1})
        pen.Shape(
            150, 540, 250, 610,
            [=](float u, float v) {
                // The legs run from v = 540 down to 640, past the bottom of the 600-unit box, so
                // they leave through the picture's edge.
                return sdf::Tapered(u, v, 200 + side * 30, 540, 200 + side * 26, 640, 24, 20);
            },
            Shaded(kSkin, kSkinShade, 540, 640), kLine, 1.6f);
    // A trapezoid widening toward the hem; growing it by 3 units rounds its corners.
    const std::vector<CPoint> skirtPoly{{142, 392}, {258, 392}, {306, 566}, {94, 566}};
    pen.Shape(
        70, 385, 330, 575, [&](float u, float v) { return PolygonDistance(skirtPoly, u, v) - 3; },
        [=](float u, float v) {
            // The horizontal offset is divided by a width that grows with v, so the pleats fan
            // out: one pleat spans about 20 units at v = 392 and about 41 at the hem (v = 566).
            // The +1000 keeps fmod's argument positive, and the result is a triangle wave from 0
            // to 1.
            const float pleat =
                std::fabs(std::fmod((u - 200) / (0.35f + (v - 330) / 300) + 1000, 36.0f) - 18) / 18;
            // The skirt is lighter at the waistband and darkens over 200 units toward the hem.
            CRgba c = Mix(Mix(skirt, Hex(0xffffff), 0.12f), Scale(skirt, 0.7f), Clamp01((v - 392) / 200));
            if (costume == 1 && (std::fmod(u + 1000, 40) < 3 || std::fmod(v + 1000, 40) < 3))
                c = Mix(c, Hex(0xb03040), 0.5f);
            // Only pleat values above 0.75 darken, which draws narrow fold lines rather than broad
            // stripes.
            return Mix(c, Scale(skirt, 0.55f), SmoothStep(0.75f, 1.0f, pleat) * 0.6f);
        },
        Scale(skirt, 0.45f));
    // The neck is darker under the chin and lightens over 20 units from v = 205.
    pen.Shape(
        176, 180, 224, 250, [](float u, float v) { return sdf::Capsule(u, v, 200, 190, 200, 240, 17); },
        [](float, float v) { return Mix(kSkinShade, kSkin, Clamp01((v - 205) / 20)); }, kLine, 1.6f);
    // The torso's outline, from the neckline clockwise around the shoulders to the waist at v =
    // 406.
    const std::vector<CPoint> torso{{200, 236}, {160, 242}, {134, 256}, {124, 282}, {140, 406},
                                    {260, 406}, {276, 282}, {266, 256}, {240, 242}};
    pen.Shape(
        95, 230, 305, 410, [&](float u, float v) { return PolygonDistance(torso, u, v) - 2; }, topPaint,
        topLine);

    // The collar's point at (200, 320) hangs over the chest; the ribbon drawn later sits on it.
    if (costume == 0) {  // sailor collar with a white stripe, and a ribbon
        const std::vector<CPoint> collar{{158, 240}, {242, 240}, {276, 268}, {232, 280},
                                         {200, 320}, {168, 280}, {124, 268}};
        pen.Shape(
            100, 235, 300, 330, [&](float u, float v) { return PolygonDistance(collar, u, v); },
            Shaded(Hex(0x34407a), Hex(0x1c2248), 240, 320), Hex(0x141838), 1.6f);
        // A ring 2.6 units wide centred 6 units inside the collar's edge draws the white stripe.
        pen.Solid(
            100, 235, 300, 330,
            [&](float u, float v) { return std::fabs(PolygonDistance(collar, u, v) + 6) - 1.3f; },
            Hex(0xf4f4ff));
        // A skin-coloured triangle drawn over the collar opens the neckline into a V.
        pen.Shape(
            180, 230, 220, 262,
            [](float u, float v) {
                return PolygonDistance({{182, 240}, {218, 240}, {200, 300}}, u, v);
            },
            [](float u, float v) {
                (void)u;
                (void)v;
                return kSkin;
            },
            kLine, 1.4f);
    } else if (costume == 1) {  // blazer lapels over a white shirt
        // The white shirt shows in a V between the lapels drawn next.
        pen.Shape(
            170, 236, 230, 340,
            [](float u, float v) {
                return PolygonDistance({{176, 240}, {224, 240}, {200, 336}}, u, v);
            },
            [](float, float) { return Hex(0xf6f6fa); }, Hex(0x8088a0), 1.4f);
        // Each lapel is mirrored by `side` and meets the other at (200, 350).
        for (int side : {-1, 1})
            pen.Shape(
                140, 236, 260, 360,
                [=](float u, float v) {
                    return PolygonDistance({{200 + side * 24.0f, 240},
                                            {200 + side * 46.0f, 250},
                                            {200 + side * 20.0f, 300},
                                            {200.0f, 350}},
                                           u, v);
                },
                [=](float, float) { return Hex(0x2c3460); }, Hex(0x141838), 1.5f);
        // Two buttons 26 units apart on the right of the front.
        for (int k = 0; k < 2; ++k)
            pen.Shape(
                210, 360 + k * 26, 230, 380 + k * 26,
                [=](float u, float v) { return sdf::Circle(u, v, 220, 370 + k * 26.0f, 4.5f); },
                [](float, float) { return Hex(0xe0c060); }, Hex(0x806020), 1);
    } else {  // sweater: a rolled neck and knit ribs
        // The rolled neck is a rounded bar across the base of the neck, in the theme colour.
        pen.Shape(
            160, 226, 240, 262, [](float u, float v) { return sdf::RoundRect(u, v, 168, 230, 232, 256, 10); },
            Shaded(Mix(L.theme, Hex(0xffffff), 0.4f), L.theme, 228, 258), Scale(L.theme, 0.5f), 1.5f);
        pen.Solid(
            110, 380, 290, 406,
            [&](float u, float v) {
                // Stripes 2 units wide every 8 units, kept only within the torso shrunk by 2 and
                // below v = 384: the knit band at the hem, laid on at half opacity.
                return std::max(PolygonDistance(torso, u, v) + 2,
                                std::fabs(std::fmod(u + 1000, 8.0f) - 4) - 1.0f) +
                       (v < 384 ? 100.0f : 0.0f);
            },
            WithAlpha(Scale(L.theme, 0.6f), 0.5f));
    }
    // The sweater has no ribbon; the blazer's red is slightly deeper than the uniform's.
    if (costume != 2) {  // ribbon
        const CRgba red = costume == 1 ? Hex(0xc03048) : Hex(0xd83a4a);
        for (int side : {-1, 1})
            pen.Shape(
                160, 290, 240, 340,
                [=](float u, float v) {
                    // Two mirrored triangles from the knot outward form the bow's loops, grown by
                    // 2 units to round them.
                    return PolygonDistance({{200, 312}, {200 + side * 30.0f, 296}, {200 + side * 34.0f, 326}},
                                           u, v) -
                           2;
                },
                Shaded(Mix(red, Hex(0xffffff), 0.25f), Scale(red, 0.7f), 296, 330), Scale(red, 0.45f), 1.5f);
        // The tails hang from the knot and widen toward their ends.
        for (int side : {-1, 1})
            pen.Shape(
                170, 300, 230, 372,
                [=](float u, float v) { return sdf::Tapered(u, v, 200, 314, 200 + side * 12.0f, 364, 6, 9); },
                [=](float, float) { return Scale(red, 0.9f); }, Scale(red, 0.45f), 1.4f);
        // The knot is drawn last so it covers the inner ends of loops and tails.
        pen.Shape(
            188, 302, 212, 326, [](float u, float v) { return sdf::RoundRect(u, v, 192, 305, 208, 321, 4); },
            [=](float, float) { return Mix(red, Hex(0xffffff), 0.15f); }, Scale(red, 0.45f), 1.4f);
    }

    // Arms by pose: hanging, one hand raised, both hands at the chest.
    CArm left{{136, 268}, {120, 350}, {128, 422}}, right{{264, 268}, {280, 350}, {272, 422}};
    // Pose 1 swings the right elbow out and brings the hand up to (240, 326).
    if (pose == 1) right = {{264, 268}, {292, 352}, {240, 326}};
    // Pose 2 brings both hands to the chest, 18 units either side of the centre line.
    if (pose == 2) {
        left = {{136, 268}, {122, 356}, {182, 318}};
        right = {{264, 268}, {278, 356}, {218, 318}};
    }
    const bool shortSleeve = false;
    Arm(pen, left, topPaint, topLine, shortSleeve);
    Arm(pen, right, topPaint, topLine, shortSleeve);

    // The face comes after the body and the front hair after the face, so the bangs and side locks
    // lie over the forehead and cheeks.
    Face(pen, L, pose, heroine);
    FrontHair(pen, L);
}

// Each heroine gets costume 0 in all three poses and costume 2 in pose 0; costume 1 is drawn only
// for heroine 0, pose 0. That makes 17 pictures at scale 1, plus two zoom pictures.
void MakeCharacters(COutput& out) {
    static const char* kWho[4] = {"mat", "sio", "yos", "nag"};
    for (int h = 0; h < 4; ++h) {
        for (int costume = 0; costume < 3; ++costume) {
            for (int pose = 0; pose < 3; ++pose) {
                // Costume 1 is the alternate view's picture of costume 0 (suffix s), not a costume of
                // its own in the sprite catalogue; costume 2 is the catalogue's costume 1.
                if (costume == 1 && (h != 0 || pose != 0)) continue;
                // Costume 2 is drawn in pose 0 only.
                if (costume == 2 && pose != 0) continue;
                // A fresh transparent canvas for each picture, at scale 1 and no offset.
                CCanvas c(400, 600);
                DrawHeroine(c, h, costume, pose, 1, 0, 0);
                // The file name is the folder, the heroine's code, the catalogue's costume and the
                // pose: heroine 1 in costume 2 gives "sc/sio_1_0.bmp".
                const std::string base = std::string("sc/") + kWho[h] + "_";
                if (costume == 1)
                    out.Picture(base + "0_0s.bmp", c, true);
                else
                    out.Picture(base + (costume == 2 ? "1_" : "0_") + std::to_string(pose) + ".bmp", c, true);
            }
        }
    }
    // The zoom view's pictures of 茉莉 on the rooftop: twice the size, normal and alternate.
    CCanvas z(800, 1200);
    // The same drawing at scale 2 fills the 800 x 1200 canvas.
    DrawHeroine(z, 0, 0, 0, 2, 0, 0);
    out.Picture("sc_b/mat_0_0z.bmp", z, true);
    CCanvas zs(800, 1200);
    DrawHeroine(zs, 0, 1, 0, 2, 0, 0);
    out.Picture("sc_b/mat_0_0zs.bmp", zs, true);
}
