#pragma once
// Screen effects: each draws a source rectangle of one surface onto a destination rectangle of another
// at a progress value between 0 (nothing of the new picture) and the effect's end value (all of it).
// The layer table owns a table of effects by number (2-41) and drives them for layer and full-screen
// transitions; the backdrop uses the three colour filters (7, 8, 11) as its colour modes; the text
// renderer and the zooms use the shrink operation.
//
// Every effect locks both surfaces for one `Apply` only, walks rows with precomputed pointers and has a
// path per depth (15, 16, 24, 32) unless it is restricted to some depths, where it draws nothing.

#include <memory>

#include "media/Surface.h"

class CDisplay;

// How the layer table runs an effect's progress.
enum EEffectType : int {
    kEffectTimed = 0,       // 0 -> 257 by elapsed time; the previous picture is drawn under every step
    kEffectCumulative = 1,  // 0 -> 257, each step drawn once over what the earlier steps left
    kEffectStaged = 2,      // 0 -> 502, a compound effect with stages of its own
    kEffectAngle = 3,       // 0 -> 361, the progress is an angle in degrees
    kEffectCompound = 4,    // 0 -> 256, ends when the progress exceeds 255
};

class CEffect {
  public:
    // The number of entries of the layer table's effect table (numbers 2-41 are filled).
    static constexpr int kTableSize = 70;
    // The effect numbers the layer table and the scripts name.
    static constexpr int kMonochrome = 7;
    static constexpr int kNegative = 8;
    static constexpr int kSepia = 11;
    static constexpr int kRuleA = 24;
    static constexpr int kRuleB = 25;

    virtual ~CEffect();  // 0
    // The effect's type (EEffectType).
    virtual int GetType() const = 0;  // 1
    // Draws `srcRect` of `src` onto `destRect` of `dest` at the progress. False when nothing could be
    // drawn (a surface without pixels).
    virtual bool Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect,
                       int progress) = 0;  // 2
    // The rule effects take the rule image as a sixth argument; any other effect ignores it and draws
    // as the five-argument form.
    virtual bool Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect,
                       int progress, CSurface& rule);  // 3

    // The effect of a table number 2-41 (23, 31 and 34 included; they draw only at their depths), made
    // on the display (work surfaces, the cinema pictures). None for 0, 1, 24, 25 and any other number.
    static std::unique_ptr<CEffect> Create(int number, CDisplay* display);
    // One of the two rule effects (the layer table makes one for kind 24 and one for kind 25): kind 24
    // blends by the rule image; any other kind draws nothing until the transition ends.
    static std::unique_ptr<CEffect> CreateRule(CDisplay* display, int kind = kRuleA);
};

// The shrink operation: when the source rectangle is larger than the destination and its width and
// height are the same whole multiple k of the destination's, every destination pixel becomes the
// average of its k x k source block per channel; in every other case the source is copied with
// `CSurface::Blit` (no colour key), which draws nothing when the two rectangles differ in size.
void Shrink(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect);
