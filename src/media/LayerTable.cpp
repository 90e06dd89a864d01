/*
 * Keeps a fixed array of layers drawn over the screen, the table of effects by number, two rule
 * effects, an optional backdrop and a saved copy of the previous screen picture. Show and hide
 * calls give a layer a state, an effect, a progress and a timer. Full-screen transitions do the
 * same for the screen, bringing the backdrop's composite in over the previous picture. Each Draw
 * first steps the screen transition, then steps or draws the layers from the last index down, so
 * layer 0 lands on top. Progress moves by whole steps of elapsed milliseconds, and when a screen
 * transition ends the composite is saved as the next previous picture.
 */
#include "media/LayerTable.h"

#include <algorithm>

#include "base/System.h"
#include "media/Display.h"

namespace {

// Returned by Layer for numbers out of range, so callers always get a reference.
const CLayerTable::CLayer kNoLayer{};
const CRect kWholeScreen{0, 0, CLayerTable::kScreenWidth, CLayerTable::kScreenHeight};

// Durations from this length on are cut into 256 steps; shorter ones step every millisecond.
constexpr int kShortTransition = 300;
// More steps than any transition has; keeps a long stall from overflowing the progress.
constexpr uint32_t kMaxSteps = 100000;

// Cuts both rectangles where the destination leaves the screen, as a blit does, so that an effect
// never draws outside the screen's rows. False when nothing is left.
bool ClipToScreen(const CSurface& screen, CRect& dest, CRect& src) {
    ClipRectPair(dest, src, screen.Width(), screen.Height());
    // A source whose left or top is negative after the cut also counts as nothing left.
    return dest.left < dest.right && dest.top < dest.bottom && src.left >= 0 && src.top >= 0;
}

// The progress an effect of a type is drawn at: its range's end at most.
int DrawnProgress(int type, int progress) {
    // A progress of 400 on an angle effect is drawn at 360.
    switch (type) {
        case kEffectStaged:
            return std::clamp(progress, 0, 502);
        case kEffectAngle:
            return std::clamp(progress, 0, 360);
        default:
            return std::clamp(progress, 0, 256);
    }
}

// Whether a full-screen transition of the type has run its course.
bool ScreenEffectEnded(int type, int progress) {
    // Each range's end is drawn once before the transition counts as ended: angle effects end from
    // 361, the default types from 257.
    switch (type) {
        case kEffectStaged:
            return progress >= 502;
        case kEffectAngle:
            return progress >= 361;
        case kEffectCompound:
            return progress > 255;
        default:
            return progress >= 257;
    }
}

// Whole progress steps since the last one.
int StepsSince(uint32_t timer, uint32_t now, int stepLength) {
    // Unsigned subtraction stays right across a wrap of the millisecond clock: a timer 16 ms
    // before the wrap and a now 16 ms after give 32. Step lengths below 1 count as 1.
    const uint32_t steps = (now - timer) / static_cast<uint32_t>(std::max(stepLength, 1));
    return static_cast<int>(std::min(steps, kMaxSteps));
}

}  // namespace

CLayerTable::CLayerTable(CDisplay* display, int depth) : m_Display(display), m_Depth(depth) {
    // A depth of 0 takes the display's surface depth.
    if (m_Depth == 0 && m_Display) m_Depth = m_Display->SurfaceDepth();
    // Numbers 0, 1 and the rule kinds 24 and 25 have no table effect: they show at once.
    for (int number = 2; number <= 41; ++number)
        if (number != CEffect::kRuleA && number != CEffect::kRuleB)
            m_Effects[number] = CEffect::Create(number, m_Display);
    m_RuleEffects[0] = CEffect::CreateRule(m_Display, CEffect::kRuleA);
    m_RuleEffects[1] = CEffect::CreateRule(m_Display, CEffect::kRuleB);
    // Without a display the previous picture stays null and screen transitions skip restoring it.
    if (m_Display) m_Previous = m_Display->CreateSurface(kScreenWidth, kScreenHeight);
}

CLayerTable::~CLayerTable() {
    for (CLayer& layer : m_Layers) layer.Release(m_Display);
    m_Backdrop.reset();
    if (m_Display) {
        m_Display->ReleaseSurface(m_RuleImage);
        m_Display->ReleaseSurface(m_Previous);
    }
}

int CLayerTable::StepLength(int duration) {
    // 1000 ms gives 3 ms per step; below 300 ms each step is 1 ms, so 256 steps take 256 ms
    // whatever was asked.
    return duration >= kShortTransition ? duration / 256 : 1;
}

CLayerTable::CLayer* CLayerTable::At(int n) {
    // Null for numbers outside 0 to kLayerCount - 1, unlike Layer.
    return n >= 0 && n < kLayerCount ? &m_Layers[n] : nullptr;
}

const CLayerTable::CLayer& CLayerTable::Layer(int n) const {
    return n >= 0 && n < kLayerCount ? m_Layers[n] : kNoLayer;
}

CEffect* CLayerTable::Effect(int number) const {
    // Numbers outside the table give null, as do entries holding no effect.
    return number >= 0 && number < CEffect::kTableSize ? m_Effects[number].get() : nullptr;
}

bool CLayerTable::CumulativeTransition() const {
    return m_ScreenState == kScreenEffect && m_ScreenEffect && m_ScreenEffect->GetType() == kEffectCumulative;
}

void CLayerTable::SetEffect(int number, std::unique_ptr<CEffect> effect) {
    if (number < 0 || number >= CEffect::kTableSize) return;
    CEffect* old = m_Effects[number].get();
    CEffect* replacement = effect.get();
    // Whatever runs on the old entry goes on with the new one, or ends when there is none.
    for (CLayer& layer : m_Layers) {
        if (!old || layer.effect != old) continue;
        layer.effect = replacement;
        if (replacement) continue;
        // With no replacement an appearing layer shows at the next frame and a vanishing one is
        // released at once.
        if (layer.state == kLayerAppearing) layer.state = kLayerShowNext;
        if (layer.state == kLayerVanishing) {
            layer.Release(m_Display);
            layer.state = kLayerIdle;
            layer.visible = false;
        }
    }
    if (old && m_ScreenEffect == old) {
        m_ScreenEffect = replacement;
        if (!replacement) m_ScreenState = kScreenCut;
    }
    m_Effects[number] = std::move(effect);
    // The backdrop holds raw pointers to the table's filter effects, so they are lent again after
    // any entry changes.
    LendFilters();
}

void CLayerTable::SetRuleEffect(int which, std::unique_ptr<CEffect> effect) {
    if (which < 0 || which > 1) return;
    // A running rule transition is redirected the same way, and cuts when the slot is emptied.
    if (m_ScreenRule && m_ScreenRule == m_RuleEffects[which].get()) {
        m_ScreenRule = effect.get();
        if (!m_ScreenRule) m_ScreenState = kScreenCut;
    }
    m_RuleEffects[which] = std::move(effect);
}

// ---- layers

void CLayerTable::CreateLayer(int n, int width, int height, bool alpha, bool colourKey) {
    CLayer* layer = At(n);
    if (layer && m_Display) layer->Create(*m_Display, width, height, alpha, colourKey);
}

void CLayerTable::LoadLayer(int n, const std::string& fileName, bool alpha, bool colourKey) {
    CLayer* layer = At(n);
    if (layer && m_Display) layer->Load(*m_Display, fileName, alpha, colourKey);
}

void CLayerTable::ShowLayer(int n, int effect, int duration) {
    CLayer* layer = At(n);
    if (!layer) return;
    // Effects 0 and 1, disabled effects and empty entries show the layer at the next frame.
    CEffect* e = effectsEnabled && effect != 0 && effect != 1 ? Effect(effect) : nullptr;
    if (!e) {
        layer->state = kLayerShowNext;
        return;
    }
    layer->state = kLayerAppearing;
    layer->effect = e;
    layer->progress = 0;
    layer->stepLength = StepLength(duration);
    layer->timer = TimeGetTime();
}

void CLayerTable::LoadAndShowLayer(int n, const std::string& fileName, bool alpha, bool colourKey, int effect,
                                   int duration) {
    LoadLayer(n, fileName, alpha, colourKey);
    ShowLayer(n, effect, duration);
}

void CLayerTable::HideLayer(int n, int effect, int duration) {
    CLayer* layer = At(n);
    if (!layer) return;
    CEffect* e = effectsEnabled && effect != 0 && effect != 1 ? Effect(effect) : nullptr;
    if (!e) {
        layer->Release(m_Display);
        layer->state = kLayerIdle;
        return;
    }
    layer->state = kLayerVanishing;
    layer->effect = e;
    // Vanishing counts progress down from 256 to 0; without an effect the layer is released at
    // once instead.
    layer->progress = 256;
    layer->stepLength = StepLength(duration);
    layer->timer = TimeGetTime();
}

void CLayerTable::ReleaseLayer(int n) {
    if (CLayer* layer = At(n)) layer->Release(m_Display);
}

void CLayerTable::ReleaseAllLayers() {
    for (CLayer& layer : m_Layers) layer.Release(m_Display);
}

void CLayerTable::SetSourceRect(int n, int left, int top, int right, int bottom) {
    if (CLayer* layer = At(n)) layer->source = {left, top, right, bottom};
}

void CLayerTable::MoveSource(int n, int x, int y) {
    if (CLayer* layer = At(n)) layer->MoveSource(x, y);
}

void CLayerTable::SetSourceXYWH(int n, int x, int y, int w, int h) {
    SetSourceRect(n, x, y, x + w, y + h);
}

void CLayerTable::SetDestRect(int n, int left, int top, int right, int bottom) {
    CLayer* layer = At(n);
    if (!layer) return;
    // A negative left or top is cut off and the source start moves by the same amount: left = -30
    // gives dest left 0 and source left + 30, keeping both aligned. Right and bottom stay.
    if (left < 0) {
        layer->source.left -= left;
        left = 0;
    }
    if (top < 0) {
        layer->source.top -= top;
        top = 0;
    }
    layer->dest = {left, top, right, bottom};
}

void CLayerTable::MoveTo(int n, int x, int y) {
    CLayer* layer = At(n);
    if (!layer) return;
    // Keeps the current size and moves only the position, through SetDestRect so negative
    // positions are cut.
    SetDestXYWH(n, x, y, layer->dest.Width(), layer->dest.Height());
}

void CLayerTable::SetDestXYWH(int n, int x, int y, int w, int h) {
    SetDestRect(n, x, y, x + w, y + h);
}

void CLayerTable::RestoreLayer(int n) {
    if (CLayer* layer = At(n)) layer->Restore(m_Depth);
}

void CLayerTable::RestoreAllLayers() {
    for (int n = 0; n < kLayerCount; ++n) RestoreLayer(n);
}

void CLayerTable::DepthChanged(int depth) {
    m_Depth = depth;
    RestoreAllLayers();
    if (m_Previous) m_Previous->Restore(depth);
    if (m_RuleImage) m_RuleImage->Restore(depth);
    if (m_Backdrop) m_Backdrop->Restore();
    // The previous picture lost its pixels; outside a transition it is the backdrop as composed now.
    // The application's kept picture is gone with the old surfaces, so the next frame draws everything.
    if (m_ScreenState == kScreenIdle || m_ScreenState == kScreenCut) {
        SavePrevious();
        m_ScreenState = kScreenCut;
    }
}

// ---- backdrop

void CLayerTable::LendFilters() {
    // The backdrop borrows the table's negative, sepia and monochrome effects as its filters;
    // empty entries lend null.
    if (!m_Backdrop) return;
    m_Backdrop->SetFilter(CBackdrop::kNegative, Effect(CEffect::kNegative));
    m_Backdrop->SetFilter(CBackdrop::kSepia, Effect(CEffect::kSepia));
    m_Backdrop->SetFilter(CBackdrop::kMonochrome, Effect(CEffect::kMonochrome));
}

CBackdrop& CLayerTable::EnsureBackdrop() {
    if (!m_Backdrop) {
        m_Backdrop = std::make_unique<CBackdrop>(m_Display);
        LendFilters();
    }
    return *m_Backdrop;
}

void CLayerTable::BackdropChanged() {
    if (!m_Backdrop) return;
    // A backdrop with no layer left is dropped, taking its composite with it; otherwise it is
    // composed again after each change.
    if (!m_Backdrop->HasAnyLayer())
        m_Backdrop.reset();
    else
        m_Backdrop->Compose();
}

void CLayerTable::CreateBackdropLayer(int b, int width, int height, bool alpha, bool colourKey) {
    // Every backdrop call below makes the backdrop if needed, changes it, then composes or drops
    // it.
    EnsureBackdrop().CreateLayer(b, width, height, alpha, colourKey);
    BackdropChanged();
}

void CLayerTable::LoadBackdropLayer(int b, const std::string& fileName, bool alpha, bool colourKey) {
    EnsureBackdrop().LoadLayer(b, fileName, alpha, colourKey);
    BackdropChanged();
}

void CLayerTable::ShowBackdropLayer(int b) {
    EnsureBackdrop().ShowLayer(b);
    BackdropChanged();
}

void CLayerTable::ReleaseBackdropLayer(int b) {
    EnsureBackdrop().ReleaseLayer(b);
    BackdropChanged();
}

void CLayerTable::ReleaseBackdrop() {
    m_Backdrop.reset();
}

void CLayerTable::SetBackdropDest(int b, int left, int top, int right, int bottom) {
    EnsureBackdrop().SetDest(b, left, top, right, bottom);
    BackdropChanged();
}

void CLayerTable::MoveBackdropDest(int b, int x, int y) {
    EnsureBackdrop().MoveDest(b, x, y);
    BackdropChanged();
}

void CLayerTable::SetBackdropDestXYWH(int b, int x, int y, int w, int h) {
    EnsureBackdrop().SetDestXYWH(b, x, y, w, h);
    BackdropChanged();
}

void CLayerTable::SetBackdropSource(int b, int left, int top, int right, int bottom) {
    EnsureBackdrop().SetSource(b, left, top, right, bottom);
    BackdropChanged();
}

void CLayerTable::MoveBackdropSource(int b, int x, int y) {
    EnsureBackdrop().MoveSource(b, x, y);
    BackdropChanged();
}

void CLayerTable::SetBackdropSourceXYWH(int b, int x, int y, int w, int h) {
    EnsureBackdrop().SetSourceXYWH(b, x, y, w, h);
    BackdropChanged();
}

void CLayerTable::SetColourMode(int mode) {
    EnsureBackdrop().SetColourMode(mode);
    BackdropChanged();
}

void CLayerTable::SavePrevious() {
    // Without a composite or a previous surface the previous picture keeps what it had.
    if (m_Backdrop && m_Backdrop->Composite() && m_Previous)
        m_Previous->Blit(*m_Backdrop->Composite(), kWholeScreen, kWholeScreen, false);
}

// ---- full-screen transitions

bool CLayerTable::StartTransition(int effect, int duration) {
    // With no effect to run the screen cuts and false is returned.
    CEffect* e = effectsEnabled && effect != 0 && effect != 1 ? Effect(effect) : nullptr;
    if (!e) {
        m_ScreenState = kScreenCut;
        return false;
    }
    m_ScreenState = kScreenEffect;
    m_ScreenEffect = e;
    m_ScreenProgress = 0;
    m_ScreenStepLength = StepLength(duration);
    m_ScreenTimer = TimeGetTime();
    return true;
}

bool CLayerTable::StartRuleTransition(int kind, int duration, const std::string& ruleFile) {
    if (!effectsEnabled) {
        m_ScreenState = kScreenCut;
        return false;
    }
    if (m_Display) {
        // The old rule image is given back first; an empty file name leaves none.
        m_Display->ReleaseSurface(m_RuleImage);
        m_RuleImage = ruleFile.empty() ? nullptr : m_Display->CreateSurfaceFromImage(ruleFile);
    }
    // Any kind other than kRuleA takes the second slot.
    m_ScreenRule = m_RuleEffects[kind == CEffect::kRuleA ? 0 : 1].get();
    // Without its image or its effect a rule transition cannot draw: the picture changes at once.
    if (!m_RuleImage || !m_ScreenRule) {
        m_ScreenState = kScreenCut;
        return false;
    }
    m_ScreenState = kScreenRule;
    m_ScreenProgress = 0;
    m_ScreenStepLength = StepLength(duration);
    m_ScreenTimer = TimeGetTime();
    return true;
}

// ---- drawing

void CLayerTable::DrawLayer(CSurface& screen, CLayer& layer) {
    if (layer.surface) screen.Blit(*layer.surface, layer.dest, layer.source, layer.colourKey);
}

void CLayerTable::StepLayer(CSurface& screen, CLayer& layer, uint32_t now) {
    // Any other state is set to idle without drawing.
    if (layer.state != kLayerAppearing && layer.state != kLayerVanishing && layer.state != kLayerShowNext) {
        layer.state = kLayerIdle;
        return;
    }
    // An empty layer has nothing to draw or fade: its transition ends at once.
    if (!layer.surface) {
        // An empty layer that was appearing or showing becomes visible; a vanishing one becomes
        // hidden.
        layer.visible = layer.state != kLayerVanishing;
        layer.state = kLayerIdle;
        return;
    }
    // Every transition, a show at the next frame included, waits while the rectangles disagree, so
    // that the layer is drawn once they agree instead of turning visible undrawn.
    const CRect& dest = layer.dest;
    const CRect& src = layer.source;
    if (dest.Width() != src.Width() || dest.Height() != src.Height() || src.right > layer.surface->Width() ||
        src.bottom > layer.surface->Height())
        return;
    if (layer.state == kLayerShowNext) {
        DrawLayer(screen, layer);
        layer.visible = true;
        layer.state = kLayerIdle;
        return;
    }
    // Only effects timed from 0 to 257 run on a layer; others leave it waiting, undrawn.
    if (!layer.effect || layer.effect->GetType() != kEffectTimed) return;

    const int steps = StepsSince(layer.timer, now, layer.stepLength);
    layer.progress += layer.state == kLayerAppearing ? steps : -steps;
    // The timer moves only after whole steps, so partial time carries over: with 3 ms steps,
    // frames 2 ms apart give 0 steps, then 1 step once 4 ms have passed.
    if (steps > 0) layer.timer = now;
    CRect d = dest, s = src;
    if (ClipToScreen(screen, d, s))
        layer.effect->Apply(screen, *layer.surface, d, s, DrawnProgress(kEffectTimed, layer.progress));
    // An appearing layer ends after the frame drawn at 256; a vanishing one at 0 or below,
    // releasing its surface.
    if (layer.state == kLayerAppearing && layer.progress > 255) {
        layer.state = kLayerIdle;
        layer.visible = true;
    } else if (layer.state == kLayerVanishing && layer.progress <= 0) {
        layer.state = kLayerIdle;
        layer.visible = false;
        layer.Release(m_Display);
    }
}

void CLayerTable::EndScreenTransition(CSurface& screen, CSurface* composite) {
    // The new picture is shown whole at the end, whatever the last step drew: zooms whose view no
    // longer matches the screen, a slide that left black, effects that draw nothing at this depth.
    if (composite) screen.Blit(*composite, kWholeScreen, kWholeScreen, false);
    m_ScreenState = kScreenIdle;
    m_ScreenEffect = nullptr;
    // The composite now shown becomes the previous picture of the next transition.
    SavePrevious();
}

bool CLayerTable::StepScreen(CSurface& screen, uint32_t now) {
    // Returns true when the transition ended or none ran, false while it still runs.
    CSurface* composite = m_Backdrop ? m_Backdrop->Composite() : nullptr;
    const bool running = m_ScreenState == kScreenEffect || m_ScreenState == kScreenRule;
    // Without a backdrop there is no new picture to bring in: the transition is a cut.
    if (!running || !composite) {
        EndScreenTransition(screen, composite);
        return true;
    }

    if (m_ScreenState == kScreenRule) {
        if (!m_ScreenRule || !m_RuleImage) {
            EndScreenTransition(screen, composite);
            return true;
        }
        if (m_ScreenRule->GetType() != kEffectTimed) return false;  // busy: wait a frame
        // Each frame restores the old picture, then draws the new one over it at the current
        // progress.
        if (m_Previous) screen.Blit(*m_Previous, kWholeScreen, kWholeScreen, false);
        const int steps = StepsSince(m_ScreenTimer, now, m_ScreenStepLength);
        m_ScreenProgress += steps;
        if (steps > 0) m_ScreenTimer = now;
        m_ScreenRule->Apply(screen, *composite, kWholeScreen, kWholeScreen,
                            DrawnProgress(kEffectTimed, m_ScreenProgress), *m_RuleImage);
        if (m_ScreenProgress <= 255) return false;
        EndScreenTransition(screen, composite);
        return true;
    }

    if (!m_ScreenEffect) {
        EndScreenTransition(screen, composite);
        return true;
    }
    const int type = m_ScreenEffect->GetType();
    const int steps = StepsSince(m_ScreenTimer, now, m_ScreenStepLength);
    if (type == kEffectCumulative) {
        // Every step is drawn once, in order, over what the earlier steps left.
        if (steps > 0) {
            // Steps are drawn one by one up to 256: from 254 with 5 steps, 254, 255 and 256 are
            // drawn and progress stops at 257, ending the transition.
            for (int i = 0; i < steps && m_ScreenProgress <= 256; ++i, ++m_ScreenProgress)
                m_ScreenEffect->Apply(screen, *composite, kWholeScreen, kWholeScreen, m_ScreenProgress);
            m_ScreenTimer = now;
        }
    } else {
        // Other types start each frame from the previous picture, so only the latest progress
        // shows.
        if (m_Previous) screen.Blit(*m_Previous, kWholeScreen, kWholeScreen, false);
        m_ScreenProgress += steps;
        if (steps > 0) m_ScreenTimer = now;
        m_ScreenEffect->Apply(screen, *composite, kWholeScreen, kWholeScreen,
                              DrawnProgress(type, m_ScreenProgress));
    }
    if (!ScreenEffectEnded(type, m_ScreenProgress)) return false;
    EndScreenTransition(screen, composite);
    return true;
}

bool CLayerTable::Draw(CSurface& screen) {
    const uint32_t now = TimeGetTime();
    // Full redraw builds the whole frame: the screen transition or its cut, then every layer, idle
    // visible ones drawn plainly. It always answers true.
    if (fullRedraw) {
        StepScreen(screen, now);
        for (int n = kLayerCount - 1; n >= 0; --n) {
            CLayer& layer = m_Layers[n];
            if (layer.state != kLayerIdle)
                StepLayer(screen, layer, now);
            else if (layer.visible)
                DrawLayer(screen, layer);
        }
        return true;
    }
    // Otherwise idle visible layers are redrawn only while a transition or cut changes the screen
    // under them.
    const bool active = m_ScreenState != kScreenIdle;
    const bool result = active && StepScreen(screen, now);
    for (int n = kLayerCount - 1; n >= 0; --n) {
        CLayer& layer = m_Layers[n];
        if (layer.state != kLayerIdle)
            StepLayer(screen, layer, now);
        else if (active && layer.visible)
            DrawLayer(screen, layer);
    }
    // True when a screen transition ended or a cut was shown this frame.
    return result;
}
