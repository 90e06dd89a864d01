/*
 * Puts the simulation screens' panels on picture layers. The sim functions get a row's piece list
 * from the panel-piece tables and put each piece on its layer, cropping the trust gauge to its
 * current width. CStatsPanels shows and hides every heroine's trust and neta rows, using a flag to
 * remember what is shown. CTimeBar places the time bar pieces without any fade.
 */
#include "simulation/ActionPanels.h"

#include "media/LayerTable.h"
#include "simulation/HeroineStats.h"
#include "story/GameState.h"

namespace sim {

void PutPiece(CLayerTable& layers, const CPanelPiece& piece, const GameState& state, int k, int effect,
              int duration) {
    layers.LoadLayer(piece.layer, piece.file, piece.alpha, !piece.alpha);
    const CSurface* picture = layers.Layer(piece.layer).surface;
    // If the file did not load, the layer is left as it is and nothing is shown.
    if (!picture) return;
    int width = picture->Width();
    if (piece.gauge) {
        // The gauge's width comes from the heroine's trust level and points, with the picture's
        // full width passed in; a result of 0 or less means an empty gauge.
        width =
            TrustGaugeWidth(k, state.vars[gs::VarTrustLevel(k)], state.vars[gs::VarTrustPoints(k)], width);
        if (width <= 0) {
            layers.ReleaseLayer(piece.layer);
            return;
        }
    }
    const int height = picture->Height();
    // The source starts at the left edge, so a smaller width cuts the gauge from the right. The
    // destination has the same size, so nothing is stretched.
    layers.SetSourceRect(piece.layer, 0, 0, width, height);
    layers.SetDestRect(piece.layer, piece.x, piece.y, piece.x + width, piece.y + height);
    layers.ShowLayer(piece.layer, effect, duration);
}

void PutTrustRow(CLayerTable& layers, const GameState& state, int k, const CTrustLayers& where, int effect,
                 int duration) {
    for (const CPanelPiece& p : TrustRowPieces(k, state.vars[gs::VarTrustLevel(k)], where))
        PutPiece(layers, p, state, k, effect, duration);
}

void PutNetaRow(CLayerTable& layers, const GameState& state, int k, const CNetaLayers& where, int effect,
                int duration) {
    for (const CPanelPiece& p : NetaRowPieces(k, state.vars[gs::VarNeta(k)], where))
        PutPiece(layers, p, state, k, effect, duration);
}

}  // namespace sim

namespace {

// Fades out every layer of the range that holds a picture.
void FadeOutRange(CLayerTable& layers, int first, int last, int duration) {
    for (int n = first; n <= last; ++n)
        if (layers.Layer(n).surface) layers.HideLayer(n, CStatsPanels::kFadeEffect, duration);
}

}  // namespace

void CStatsPanels::ShowTrustPanel(CLayerTable& layers, const GameState& state) {
    if (m_TrustShown) return;
    m_TrustShown = true;
    for (int k = 0; k < sim::kHeroines; ++k)
        sim::PutTrustRow(layers, state, k, sim::ActionTrustLayers(k), kFadeEffect, kShowMs);
}

void CStatsPanels::HideTrustPanel(CLayerTable& layers) {
    if (!m_TrustShown) return;
    m_TrustShown = false;
    // Only layers that still hold a picture are faded, so a gauge layer released at width 0 is
    // skipped.
    FadeOutRange(layers, 801, 816, kHideMs);
}

void CStatsPanels::ShowNetaPanel(CLayerTable& layers, const GameState& state) {
    if (m_NetaShown) return;
    m_NetaShown = true;
    for (int k = 0; k < sim::kHeroines; ++k)
        sim::PutNetaRow(layers, state, k, sim::ActionNetaLayers(k), kFadeEffect, kShowMs);
}

void CStatsPanels::HideNetaPanel(CLayerTable& layers) {
    if (!m_NetaShown) return;
    m_NetaShown = false;
    FadeOutRange(layers, 720, 767, kHideMs);
}

void CTimeBar::Draw(CLayerTable& layers, int day, int hour) {
    for (const sim::CPanelPiece& p : sim::TimeBarPieces(day, hour, sim::kActionTimeBarLayers, nullptr)) {
        layers.LoadLayer(p.layer, p.file, p.alpha, !p.alpha);
        // Pieces are only moved, not cropped, so each shows at its picture's own size.
        layers.MoveTo(p.layer, p.x, p.y);
        layers.ShowLayer(p.layer, 0, 0);
    }
}

void CTimeBar::Release(CLayerTable& layers) {
    // Releases the whole range, whichever of its layers Draw actually filled.
    for (int n = 485; n <= 493; ++n) layers.ReleaseLayer(n);
}
