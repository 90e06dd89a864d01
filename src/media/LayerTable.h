#pragma once
// The numbered picture layers every screen is built from: 1000 layers, each an image with a position,
// a source rectangle, a visible flag and an optional appear/vanish transition, and the backdrop (100
// more layers composed into one picture) that changes through full-screen transitions. A lower layer
// number is drawn in front of a higher one.
//
// The table draws once per frame (`Draw`). Outside a full redraw it draws only what changes: layers in
// a transition, and everything while a full-screen transition runs; the application keeps the last
// complete picture otherwise.
#include <memory>
#include <string>

#include "media/Backdrop.h"
#include "media/Effect.h"
#include "media/PictureLayer.h"
#include "media/Surface.h"

class CDisplay;

class CLayerTable {
  public:
    static constexpr int kLayerCount = 1000;
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;

    // A layer's transition state.
    enum ELayerState { kLayerIdle = 0, kLayerAppearing = 1, kLayerVanishing = 2, kLayerShowNext = 5 };
    // The full-screen transition's state.
    enum EScreenState { kScreenIdle = 0, kScreenEffect = 1, kScreenRule = 3, kScreenCut = 5 };

    struct CLayer : CPictureLayer {
        int state = kLayerIdle;
        CEffect* effect = nullptr;  // an entry of the effect table
        uint32_t timer = 0;         // time of the last progress step
        int stepLength = 1;         // milliseconds per progress step
        int progress = 0;
    };

    // Builds the effect table and the two rule effects on the display, and the previous picture
    // (black). `depth` is the colour depth surfaces are made at (0: the display's own).
    CLayerTable(CDisplay* display, int depth);
    ~CLayerTable();
    CLayerTable(const CLayerTable&) = delete;
    CLayerTable& operator=(const CLayerTable&) = delete;

    // Milliseconds per progress step for a transition of `duration` ms: duration / 256 from 300 ms on,
    // 1 ms below.
    static int StepLength(int duration);

    // ---- layers (n = 0-999; other numbers are ignored)
    void CreateLayer(int n, int width, int height, bool alpha, bool colourKey);
    // An empty name leaves the layer empty; a picture that cannot be loaded likewise. Visibility is kept.
    void LoadLayer(int n, const std::string& fileName, bool alpha, bool colourKey);
    // Fades the layer in through a table effect when effects are enabled and the effect exists;
    // otherwise it is shown at the next frame.
    void ShowLayer(int n, int effect, int duration);
    void LoadAndShowLayer(int n, const std::string& fileName, bool alpha, bool colourKey, int effect,
                          int duration);
    // Fades the layer out (its surface released at the end) when effects are enabled and the effect
    // exists; otherwise releases it at once.
    void HideLayer(int n, int effect, int duration);
    void ReleaseLayer(int n);
    void ReleaseAllLayers();
    void SetSourceRect(int n, int left, int top, int right, int bottom);
    void MoveSource(int n, int x, int y);
    void SetSourceXYWH(int n, int x, int y, int w, int h);
    // A negative left (top) cuts the part outside the screen off: the source's left (top) edge moves
    // right (down) by as much and the destination's becomes 0.
    void SetDestRect(int n, int left, int top, int right, int bottom);
    void MoveTo(int n, int x, int y);
    void SetDestXYWH(int n, int x, int y, int w, int h);
    // Re-creates surfaces after the display was lost (pictures reloaded, blank surfaces black).
    void RestoreLayer(int n);
    void RestoreAllLayers();
    // Every surface of the table and the backdrop again at the new depth; the backdrop composed again
    // and the next frame asked to draw the whole picture.
    void DepthChanged(int depth);

    // ---- backdrop (b = 0-99): each operation makes the backdrop when it does not exist and ends by
    // composing it
    void CreateBackdropLayer(int b, int width, int height, bool alpha, bool colourKey);
    // The loaded layer is visible.
    void LoadBackdropLayer(int b, const std::string& fileName, bool alpha, bool colourKey);
    void ShowBackdropLayer(int b);
    // When no backdrop layer is left, the whole backdrop goes.
    void ReleaseBackdropLayer(int b);
    void ReleaseBackdrop();
    void SetBackdropDest(int b, int left, int top, int right, int bottom);
    void MoveBackdropDest(int b, int x, int y);
    void SetBackdropDestXYWH(int b, int x, int y, int w, int h);
    void SetBackdropSource(int b, int left, int top, int right, int bottom);
    void MoveBackdropSource(int b, int x, int y);
    void SetBackdropSourceXYWH(int b, int x, int y, int w, int h);
    // 0 normal, 1 negative, 2 sepia, 3 monochrome.
    void SetColourMode(int mode);
    // Copies the backdrop's composite into the previous picture.
    void SavePrevious();

    // ---- full-screen transitions
    // True when the effect runs; a cut (shown at the next frame) and false when effects are disabled,
    // for 0 and 1, and for a number without an effect.
    bool StartTransition(int effect, int duration);
    // Kind 24 runs through the first rule effect, any other kind through the second; the rule image
    // is loaded from `ruleFile`. A cut and false when effects are disabled or the rule image or
    // effect is missing.
    bool StartRuleTransition(int kind, int duration, const std::string& ruleFile);

    // ---- drawing, once per frame
    // Full redraw: the backdrop and every layer; true. Otherwise only what changes; true when a
    // full-screen transition ended (or cut) in this frame.
    bool Draw(CSurface& screen);

    // ---- state
    const CLayer& Layer(int n) const;
    CBackdrop* Backdrop() const { return m_Backdrop.get(); }
    CSurface* PreviousPicture() const { return m_Previous; }
    int TransitionState() const { return m_ScreenState; }
    int TransitionProgress() const { return m_ScreenProgress; }
    CEffect* TransitionEffect() const { return m_ScreenEffect; }
    // Whether the running full-screen transition draws each step over the last (type 1): the
    // application then composes through a surface of its own.
    bool CumulativeTransition() const;
    int Depth() const { return m_Depth; }
    // The effect of a table number; none for empty entries and numbers outside the table.
    CEffect* Effect(int number) const;
    CEffect* RuleEffect(int which) const {
        return which >= 0 && which < 2 ? m_RuleEffects[which].get() : nullptr;
    }

    // Replace an entry of the effect table (colour filters included) or a rule effect (0 for kind 24,
    // 1 for the other); for tests and tools that bring effects of their own. Layers and transitions
    // that use the old entry must not be running.
    void SetEffect(int number, std::unique_ptr<CEffect> effect);
    void SetRuleEffect(int which, std::unique_ptr<CEffect> effect);

    // 1 at creation; the application sets it from the settings and clears it while skipping.
    bool effectsEnabled = true;
    // Draw everything every frame (menus and the other screens that do not keep a composed picture).
    bool fullRedraw = false;

  private:
    CLayer* At(int n);
    CBackdrop& EnsureBackdrop();
    // Ends a backdrop operation: composes, or destroys a backdrop that has no layer left.
    void BackdropChanged();
    void LendFilters();
    void DrawLayer(CSurface& screen, CLayer& layer);
    void StepLayer(CSurface& screen, CLayer& layer, uint32_t now);
    bool StepScreen(CSurface& screen, uint32_t now);
    // Shows the new picture (the composite, when there is one) and ends the full-screen transition.
    void EndScreenTransition(CSurface& screen, CSurface* composite);

    CDisplay* m_Display;
    int m_Depth;
    CLayer m_Layers[kLayerCount];
    std::unique_ptr<CEffect> m_Effects[CEffect::kTableSize];
    std::unique_ptr<CEffect> m_RuleEffects[2];
    CSurface* m_RuleImage = nullptr;
    CSurface* m_Previous = nullptr;
    std::unique_ptr<CBackdrop> m_Backdrop;

    int m_ScreenState = kScreenIdle;
    CEffect* m_ScreenEffect = nullptr;
    CEffect* m_ScreenRule = nullptr;
    uint32_t m_ScreenTimer = 0;
    int m_ScreenStepLength = 1;
    int m_ScreenProgress = 0;
};
