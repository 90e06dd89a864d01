// TEMPORARY: stands in for the effects until their implementation is merged; delete this file then.
// Every table number gives no effect, so the layer table treats every number as "shown at once".
#include "media/Effect.h"

CEffect::~CEffect() = default;

bool CEffect::Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect, int progress,
                    CSurface&) {
    return Apply(dest, src, destRect, srcRect, progress);
}

std::unique_ptr<CEffect> CEffect::Create(int, CDisplay*) {
    return nullptr;
}

std::unique_ptr<CEffect> CEffect::CreateRule(CDisplay*) {
    return nullptr;
}
