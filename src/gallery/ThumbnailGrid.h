#pragma once
// The thumbnail grid the galleries share: 15 entries in three columns and five rows right of the menus.
// Each entry is a thumbnail picture (two frames stacked vertically: 0 normal, 1 under the pointer) with
// a counter "seen / total" laid over its lower right corner, or the locked picture when nothing of it
// has been seen yet. The grid owns its layers: the thumbnail of entry e in layer first + 75 + e, the
// counter's five digit positions in layers first + 5e ... first + 5e + 4 (first = 595 in every gallery),
// all released when the grid is discarded.
//
// Use: make it, give every entry SetUnlocked or SetLocked (entries left alone stay empty), Draw, then
// feed pointer moves to Hover and clicks to HitTest.
#include <array>
#include <string>

class CLayerTable;

class CThumbnailGrid {
  public:
    static constexpr int kEntries = 15;
    static constexpr int kFirstLayer = 595;
    static constexpr int kDigitPositions = 5;
    // The counter's slash position, and the digit "picture" that stands for it in CounterDigits.
    static constexpr int kSlashPosition = 2;
    static constexpr int kSlash = 10;
    static constexpr int kNoDigit = -1;
    // Where the counter sits relative to the entry's corner.
    static constexpr int kCounterDx = 56;
    static constexpr int kCounterDy = 58;
    static constexpr const char* kLockedPicture = "interface/appreciation/empty.bmp";

    enum EState { kEmpty = 0, kLocked = 1, kUnlocked = 2, kHovered = 3 };

    struct CEntry {
        std::string picture;  // the thumbnail (unlocked entries)
        int state = kEmpty;
        int seen = 0;
        int total = 0;
        int x = 0, y = 0;
    };

    explicit CThumbnailGrid(CLayerTable* layers, int firstLayer = kFirstLayer);
    // Releases every layer of the grid.
    ~CThumbnailGrid();
    CThumbnailGrid(const CThumbnailGrid&) = delete;
    CThumbnailGrid& operator=(const CThumbnailGrid&) = delete;

    // Set-up before Draw (entries outside 0-14 are ignored). An unlocked entry shows `picture` with the
    // counter seen / total; a locked one the locked picture and no counter.
    void SetUnlocked(int e, const std::string& picture, int seen, int total);
    void SetLocked(int e);
    // Places and draws all 15 entries by their states.
    void Draw();

    // The pointer: unlocked entries under it go to the hovered state (frame 1), the others back to
    // frame 0. Returns the unlocked entry under the pointer, -1 when none.
    int Hover(int x, int y);
    // The unlocked (or hovered) entry whose thumbnail layer holds the point (edges included), -1 none.
    int HitTest(int x, int y) const;
    // Moves an entry to a state and draws what the change needs (0 releases its layers).
    void SetState(int e, int state);
    // Every entry to state 0: all layers released.
    void Clear();

    // Observations.
    const CEntry& Entry(int e) const { return m_Entries[Valid(e) ? e : 0]; }
    int FirstLayer() const { return m_First; }
    int ThumbnailLayer(int e) const { return m_First + 5 * kEntries + e; }
    int DigitLayer(int e, int position) const { return m_First + kDigitPositions * e + position; }

    // The entry's corner: x 466, 570 or 674 by column, y 52 + 80 per row.
    static int EntryX(int e) { return 466 + 104 * (e % 3); }
    static int EntryY(int e) { return 52 + 80 * (e / 3); }
    // The counter's five positions: the seen count right-aligned in 0-1, the slash in 2, the total
    // right-aligned in 3-4; tens only from 10 (kNoDigit where a position stays empty). Counts are cut to
    // 0-99.
    static std::array<int, kDigitPositions> CounterDigits(int seen, int total);
    // "interface/appreciation/0.bmp" ... "9.bmp", and "slash.bmp" for kSlash.
    static std::string DigitPicture(int digit);

  private:
    static bool Valid(int e) { return e >= 0 && e < kEntries; }
    void ReleaseEntry(int e);
    void ReleaseDigits(int e);
    void LoadThumbnail(int e);
    void DrawCounter(int e);
    void ShowFrame(int e, int frame);

    CLayerTable* m_Layers;
    int m_First;
    CEntry m_Entries[kEntries];
    // The state each entry was last drawn in (what a change has to redo).
    int m_Drawn[kEntries] = {};
};
