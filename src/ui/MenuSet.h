#pragma once
// Menu sets: a column of up to 10 picture buttons that glide in from the left while they fade in, show a
// marker picture beside the hovered item and its help line in the help window, and fade out sliding right
// when the screen is left. `CSubMenuSet` is the same column with a frame picture behind it, used as a
// second column beside an item of the first.
//
// A set draws only through 20 numbered layers from its base (items base + i, markers base + 10 + i; the
// sub-menu set's frame picture base + 20). The owning scene configures it, calls Update once per frame,
// feeds it mouse positions through HitTest and acts on the item numbers. Item pictures hold three frames
// stacked vertically: 0 normal, 1 under the pointer, 2 chosen.
//
// A set made for a screen belongs to it: when the screen closes, the application has the set release its
// layers before the frame that shows what comes next, whether or not its leaving fade has run (the fade
// runs only while the screen does).
#include <cstdint>
#include <string>

#include "base/Timer.h"

class CHelpSink;
class CLayerTable;
class CScene;

class CMenuSet {
  public:
    static constexpr int kMaxItems = 10;
    // The layers a plain set uses from its base.
    static constexpr int kLayers = 20;
    // Hover markers of every screen sit at this offset from the item's corner (the calendar's main set
    // excepted).
    static constexpr int kMarkerDx = -32;
    static constexpr int kMarkerDy = 15;

    // A set of the screen `owner`: it draws on the application's layers, tells the application its help
    // lines and is released when the screen closes.
    explicit CMenuSet(CScene& owner);
    // A set outside any screen: the layers it draws on and where its help lines go; either may be missing
    // (it then draws or tells nothing).
    CMenuSet(CLayerTable* layers, CHelpSink* help);
    // Releases the set's layers.
    virtual ~CMenuSet();
    // Releases every layer of the set at once, fades or not; the set then draws nothing and answers no
    // hit test.
    void ReleaseOnLeave();
    // The application, once the screen `owner` has closed (an overlay closed, a scene switched away, the
    // layer table about to be replaced) and before the next frame is composed: every set of that screen
    // releases its layers.
    static void ReleaseSetsOf(const CScene* owner);
    CMenuSet(const CMenuSet&) = delete;
    CMenuSet& operator=(const CMenuSet&) = delete;

    // Configuration, before Show.
    void SetPosition(int x, int y, int pitch);
    void SetBaseLayer(int base) { m_Base = base; }
    // At most kMaxItems; larger counts are cut.
    void SetCount(int count);
    void SetSlide(int slide) { m_Slide = slide; }
    // The item's picture, its initial frame and its help line (UTF-8; held in Shift-JIS).
    void SetItem(int i, const std::string& bitmap, int frame = 0, const std::string& helpUtf8 = "");
    void SetMarker(const std::string& bitmap, int dx = kMarkerDx, int dy = kMarkerDy);

    // Starts the appearing sequence (ignored while showing).
    void Show();
    // Starts the leaving sequence (ignored while hiding).
    void Hide();
    // Once per frame: the appearing or leaving sequence, gliding and leaving items, the marker fades.
    void Update();
    // The highest-numbered item whose rectangle holds the point (edges included) and whose layer holds
    // a picture; -1 when there is none or while the set is hiding.
    int HitTest(int x, int y) const;
    // Marker fade-in and the item's help line (ignored while the item's hover flag is set).
    void HoverEnter(int i);
    // Marker fade-out (ignored while the item's leave flag is set).
    void HoverLeave(int i);
    // Shows frame 0, 1 or 2 of the item and records it.
    void SetFrame(int i, int frame);

    // Observations.
    int Count() const { return m_Count; }
    int BaseLayer() const { return m_Base; }
    int X() const { return m_X; }
    int Y() const { return m_Y; }
    int Pitch() const { return m_Pitch; }
    bool Showing() const { return m_Showing; }
    bool Hiding() const { return m_Hiding; }
    int Frame(int i) const { return Valid(i) ? m_Items[i].frame : 0; }
    bool Gliding(int i) const { return Valid(i) && m_Items[i].gliding; }
    bool Leaving(int i) const { return Valid(i) && m_Items[i].leaving; }
    bool Hovered(int i) const { return Valid(i) && m_Items[i].hover; }
    bool LeaveFlag(int i) const { return Valid(i) && m_Items[i].leave; }
    // Left, top, right, bottom of the item on screen.
    void ItemRect(int i, int& left, int& top, int& right, int& bottom) const;

  protected:
    struct CItem {
        std::string bitmap;
        std::string help;  // Shift-JIS
        int frame = 0;
        bool gliding = false;
        bool leaving = false;
        int left = 0, top = 0, right = 0, bottom = 0;
        // The marker: hover flag (fading in), leave flag (fading out), the fade's step and its start.
        bool hover = false;
        bool leave = false;
        int markerStep = 0;
        uint32_t markerStart = 0;
    };

    // What the sub-menu set changes.
    virtual int AppearFadeMs() const { return 1300; }
    virtual int LeaveFadeMs() const { return 800; }
    virtual int LayerCount() const { return kLayers; }
    // The first step of the appearing sequence, and the hiding of item 0.
    virtual void OnAppearStart() {}
    virtual void OnLeaveStart() {}

    bool Valid(int i) const { return i >= 0 && i < kMaxItems; }
    bool HasPicture(int layer) const;
    void StartItem(int i);
    void LeaveItem(int i);
    void RunAppearing();
    void RunLeaving();
    void MoveItems();
    void RunMarkers();

    CLayerTable* m_Layers;
    CHelpSink* m_Help;
    CScene* m_Owner = nullptr;
    int m_Base = 0;
    int m_X = 0, m_Y = 0, m_Pitch = 0;
    int m_Slide = 0;
    int m_Count = 0;
    CItem m_Items[kMaxItems];
    std::string m_Marker;
    int m_MarkerDx = kMarkerDx, m_MarkerDy = kMarkerDy;

    bool m_Showing = false;
    bool m_Hiding = false;
    int m_ShowStep = 0;
    int m_HideStep = 0;
    int m_NextItem = 0;   // the next item the running sequence starts
    int m_FrameTick = 0;  // frames of the running sequence (an item every second frame)
    CTimer m_GlideTimer;
    CTimer m_LeaveTimer;
    bool m_AnyGliding = false;
    bool m_AnyLeaving = false;
};

class CSubMenuSet : public CMenuSet {
  public:
    static constexpr int kFrameRows = 10;
    static constexpr int kFrameDx = -31;
    static constexpr int kFrameDy = 3;

    explicit CSubMenuSet(CScene& owner) : CMenuSet(owner) {}
    CSubMenuSet(CLayerTable* layers, CHelpSink* help) : CMenuSet(layers, help) {}
    ~CSubMenuSet() override;

    void SetFrameBitmap(const std::string& bitmap, int dx = kFrameDx, int dy = kFrameDy);
    int FrameLayer() const { return m_Base + kLayers; }

  protected:
    int AppearFadeMs() const override { return 700; }
    int LeaveFadeMs() const override { return 700; }
    int LayerCount() const override { return kLayers + 1; }
    void OnAppearStart() override;
    void OnLeaveStart() override;

  private:
    std::string m_FrameBitmap;
    int m_FrameDx = kFrameDx, m_FrameDy = kFrameDy;
};
