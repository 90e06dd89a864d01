#pragma once
// The parts of the simulation screens that live on the picture layers: the trust and neta panels and the
// time bar. The action screen owns them; the story scene's animated displays put the same rows on layers
// of their own.
class CLayerTable;
struct GameState;

#include "simulation/PanelPieces.h"

namespace sim {

// Loads one piece on its picture layer and shows it through `effect` over `duration` ms (effect 0: at
// once). The gauge is cropped to the heroine's gauge width for the current values; a width of 0 releases
// the layer instead.
void PutPiece(CLayerTable& layers, const CPanelPiece& piece, const GameState& state, int heroine, int effect,
              int duration);
// One heroine's rows from the current values.
void PutTrustRow(CLayerTable& layers, const GameState& state, int heroine, const CTrustLayers& where,
                 int effect, int duration);
void PutNetaRow(CLayerTable& layers, const GameState& state, int heroine, const CNetaLayers& where,
                int effect, int duration);

}  // namespace sim

// The action screen's trust panel (layers 801-816) and neta panel (720-767): faded in over 900 ms, out over
// 700 ms. Showing a shown panel or hiding a hidden one does nothing.
class CStatsPanels {
  public:
    void ShowTrustPanel(CLayerTable& layers, const GameState& state);
    void HideTrustPanel(CLayerTable& layers);
    void ShowNetaPanel(CLayerTable& layers, const GameState& state);
    void HideNetaPanel(CLayerTable& layers);
    bool TrustShown() const { return m_TrustShown; }
    bool NetaShown() const { return m_NetaShown; }

    static constexpr int kFadeEffect = 5;
    static constexpr int kShowMs = 900;
    static constexpr int kHideMs = 700;

  private:
    bool m_TrustShown = false;
    bool m_NetaShown = false;
};

// The time bar of the action screen: layers 485-493, all shown at once.
class CTimeBar {
  public:
    void Draw(CLayerTable& layers, int day, int hour);
    void Release(CLayerTable& layers);
};
