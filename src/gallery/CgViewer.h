#pragma once
// The picture viewer the galleries share: the pictures of one gallery entry shown full screen one at a
// time, with five buttons along the bottom (previous, next, zoom, second variant, close). Pictures not
// seen yet are skipped. A picture may offer a zoomed version (larger than the screen, panned with the
// pointer) and a second variant; their files are the picture's path with "z", "s" or "zs" before the
// extension. A picture may carry an overlay (the swimsuit gallery's figure over its background): the
// overlay is laid over the picture centred, and the second variant then changes only the overlay.
//
// Layers: the picture in backdrop layer 89 and its overlay in backdrop layer 50 (changed through a
// screen transition); the variants in layers 690 (picture) and 680 (overlay), with zoom and second
// variant together in 670 and 660; the buttons in first .. first + 4 (first = 500).
#include <string>
#include <vector>

class CLayerTable;

struct CViewerPicture {
    std::string file;
    std::string overlay;  // empty: none
    bool seen = false;
    bool zoom = false;
    bool variant = false;
};

class CCgViewer {
  public:
    static constexpr int kMaxPictures = 15;
    static constexpr int kFirstButtonLayer = 500;
    static constexpr int kPictureLayer = 89;  // backdrop
    static constexpr int kOverlayLayer = 50;  // backdrop
    static constexpr int kVariantLayer = 690;
    static constexpr int kVariantOverlayLayer = 680;
    static constexpr int kBothLayer = 670;
    static constexpr int kBothOverlayLayer = 660;
    static constexpr int kButtonY = 572;
    static constexpr int kFadeEffect = 5;
    static constexpr int kPictureFadeMs = 700;
    static constexpr int kVariantFadeMs = 600;

    enum EButton { kPrevious = 0, kNext = 1, kZoom = 2, kVariant = 3, kClose = 4, kButtons = 5 };
    // Button frames: normal, under the pointer, chosen, unavailable.
    enum EFrame { kNormal = 0, kLit = 1, kChosen = 2, kUnavailable = 3 };

    explicit CCgViewer(CLayerTable* layers, int firstButtonLayer = kFirstButtonLayer);
    // Releases the buttons and the variant layers (the picture stays until Close).
    ~CCgViewer();
    CCgViewer(const CCgViewer&) = delete;
    CCgViewer& operator=(const CCgViewer&) = delete;

    // Filling, before Start; pictures beyond kMaxPictures are ignored.
    void AddPicture(const CViewerPicture& picture);
    // Opens on the first seen picture (picture 0 when none is) and loads the buttons.
    void Start();
    // The pointer: button frames, and panning a zoomed picture.
    void OnMouseMove(int x, int y);
    // A click: acts on the button under it. True when it was the close button.
    bool OnClick(int x, int y);
    // The button actions.
    void Next();
    void Previous();
    void ToggleZoom();
    void ToggleVariant();
    // Releases every layer of the viewer and leaves the backdrop black (the gallery's screen covers it).
    void Close();
    // The backdrop layers a closed viewer leaves, released when its gallery is left: the backdrop is the
    // story's, and a new game or a replay must find under its pictures nothing but the black ground.
    static void ReleaseBackdrop(CLayerTable* layers);

    // Observations.
    int Count() const { return static_cast<int>(m_Pictures.size()); }
    const CViewerPicture& Picture(int k) const { return m_Pictures.at(static_cast<size_t>(k)); }
    int Current() const { return m_Current; }
    bool ZoomOn() const { return m_ZoomOn; }
    bool VariantOn() const { return m_VariantOn; }
    int ButtonFrame(int b) const { return b >= 0 && b < kButtons ? m_Frames[b] : kUnavailable; }
    int ButtonLayer(int b) const { return m_FirstButton + b; }
    // The button under the point (edges included), -1 none.
    int ButtonAt(int x, int y) const;

    // "cg/a_0.bmp" with "zs" gives "cg/a_0zs.bmp" (before the last extension of the file name).
    static std::string VariantPath(const std::string& path, const std::string& suffix);

  private:
    void ShowCurrent();
    void SetButtonFrame(int b, int frame);
    void SetAvailability();
    // Loads `file` into layer n (and the overlay's `overlay` into m) and fades both in.
    void PutVariant(int n, const std::string& file, int m, const std::string& overlay);
    void FadeOut(int n);
    // The zoomed picture follows the pointer.
    void Place();
    void Step(int direction);
    void PutVariantOf(bool zoom, bool variant);
    void FadeOutVariantOf(bool zoom, bool variant);

    CLayerTable* m_Layers;
    int m_FirstButton;
    std::vector<CViewerPicture> m_Pictures;
    int m_Current = 0;
    bool m_ZoomOn = false;
    bool m_VariantOn = false;
    int m_Frames[kButtons] = {};
    int m_PointerX = 0, m_PointerY = 0;
    bool m_Started = false;
};
