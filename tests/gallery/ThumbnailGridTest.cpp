// The thumbnail grid on a bare layer table: entry placement, locked and unlocked drawing, the counter's
// digits and their places, the pointer's frames, and the release of every layer.
#include <gtest/gtest.h>

#include <memory>

#include "gallery/ThumbnailGrid.h"
#include "media/Display.h"
#include "media/LayerTable.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"

namespace {

// One thumbnail frame is 96 by 72; thumb.bmp stacks two such frames.
constexpr int kThumbW = 96;
constexpr int kThumbH = 72;  // one frame
// Digit pictures of different widths, so that a place computed from the wrong picture shows.
int DigitWidth(int digit) {
    // Widths follow digit modulo 3 (0 → 7, 1 → 8, 2 → 9, 3 → 7 and so on) and the slash is 6, so
    // digit 4 is 8 wide.
    return digit == CThumbnailGrid::kSlash ? 6 : 7 + digit % 3;
}

// Owns a display, a layer table on it and a grid on the table. The destructor drops them in
// reverse order, grid first.
class ThumbnailGridTest : public CPlatformTest {
  protected:
    ThumbnailGridTest() {
        const std::string root = TempDir().string() + "/";
        WritePicture(root + "interface/appreciation/empty.bmp", kThumbW, kThumbH,
                     [](int, int) { return 0x00303030u; });
        // Two frames: the upper one red, the lower one green.
        WritePicture(root + "interface/appreciation/thumb.bmp", kThumbW, 2 * kThumbH,
                     [](int, int y) { return y < kThumbH ? 0x000000C0u : 0x0000C000u; });
        // Writes one picture for each index from 0 up to kSlash, which covers the slash picture.
        for (int d = 0; d <= CThumbnailGrid::kSlash; ++d)
            WritePicture(root + CThumbnailGrid::DigitPicture(d), DigitWidth(d), 12,
                         [](int, int) { return 0x00FFFFFFu; });
        platform.SetDesktopDepth(32);
        display = std::make_unique<CDisplay>(true);
        // The grid's layers live in this table; each test calls Make after loading any layers of
        // its own.
        layers = std::make_unique<CLayerTable>(display.get(), 0);
    }
    ~ThumbnailGridTest() override {
        grid.reset();
        layers.reset();
        display.reset();
    }
    void Make() { grid = std::make_unique<CThumbnailGrid>(layers.get()); }
    const CLayerTable::CLayer& Layer(int n) const { return layers->Layer(n); }
    std::string PictureOf(int n) const {
        const CSurface* s = Layer(n).surface;
        return s ? s->ImagePath() : std::string();
    }
    // Layers 595 to 684 are the grid's 90 layers: 75 counter layers (5 for each of 15 entries)
    // from 595, then 15 thumbnails from 670.
    int LayersHeld() const {
        int n = 0;
        for (int l = 595; l <= 684; ++l) n += Layer(l).surface != nullptr;
        return n;
    }

    std::unique_ptr<CDisplay> display;
    std::unique_ptr<CLayerTable> layers;
    std::unique_ptr<CThumbnailGrid> grid;
};

// CounterDigits returns tens, ones, slash, tens, ones. A tens place is kNoDigit below ten, and a
// count above 99 shows as 99.
TEST(ThumbnailGridCounter, DigitsAreRightAlignedWithTensOnlyFromTen) {
    constexpr int N = CThumbnailGrid::kNoDigit;
    constexpr int S = CThumbnailGrid::kSlash;
    struct Case {
        int seen, total;
        std::array<int, 5> digits;
    } cases[] = {
        {1, 4, {N, 1, S, N, 4}},   {12, 14, {1, 2, S, 1, 4}}, {9, 10, {N, 9, S, 1, 0}},
        {10, 10, {1, 0, S, 1, 0}}, {1, 1, {N, 1, S, N, 1}},   {0, 0, {N, 0, S, N, 0}},
        {150, 7, {9, 9, S, N, 7}},  // cut to two digits
    };
    for (const Case& c : cases)
        EXPECT_EQ(CThumbnailGrid::CounterDigits(c.seen, c.total), c.digits) << c.seen << "/" << c.total;
}

// Columns are 104 apart from x 466 and rows 80 apart from y 52. Entry 4 is column 1 of row 1, and
// entry 14 is column 2 of row 4, giving (674, 372).
TEST(ThumbnailGridPlaces, EntriesFillThreeColumnsAndFiveRows) {
    EXPECT_EQ(CThumbnailGrid::EntryX(0), 466);
    EXPECT_EQ(CThumbnailGrid::EntryX(4), 570);
    EXPECT_EQ(CThumbnailGrid::EntryX(14), 674);
    EXPECT_EQ(CThumbnailGrid::EntryY(2), 52);
    EXPECT_EQ(CThumbnailGrid::EntryY(3), 132);
    EXPECT_EQ(CThumbnailGrid::EntryY(14), 372);
}

// Locked entries hold only their thumbnail layers, so 15 pictures in all, and no counter digits.
TEST_F(ThumbnailGridTest, LockedEntriesShowTheEmptyPictureWithoutCounterAndCannotBeHit) {
    Make();
    for (int e = 0; e < CThumbnailGrid::kEntries; ++e) grid->SetLocked(e);
    grid->Draw();
    for (int e = 0; e < CThumbnailGrid::kEntries; ++e) {
        const int n = grid->ThumbnailLayer(e);
        EXPECT_EQ(n, 670 + e);
        EXPECT_EQ(PictureOf(n), "interface/appreciation/empty.bmp") << e;
        EXPECT_EQ(Layer(n).dest.left, CThumbnailGrid::EntryX(e));
        EXPECT_EQ(Layer(n).dest.top, CThumbnailGrid::EntryY(e));
        for (int b = 0; b < 5; ++b) EXPECT_FALSE(Layer(595 + 5 * e + b).surface) << e << " " << b;
        const int x = CThumbnailGrid::EntryX(e) + 10, y = CThumbnailGrid::EntryY(e) + 10;
        EXPECT_EQ(grid->HitTest(x, y), -1);
        EXPECT_EQ(grid->Hover(x, y), -1);
        EXPECT_EQ(grid->Entry(e).state, CThumbnailGrid::kLocked);
    }
    EXPECT_EQ(LayersHeld(), 15);
}

// Entry 4's digits 1, 2, /, 1, 4 go to layers 615 to 619. Each place is x + 56 + b × that digit's
// own width, so the slash (width 6, b = 2) sits at x + 68.
TEST_F(ThumbnailGridTest, AnUnlockedEntryShowsFrameZeroAndTheCounterAtItsDigitWidths) {
    Make();
    grid->SetUnlocked(4, "interface/appreciation/thumb.bmp", 12, 14);
    grid->SetUnlocked(0, "interface/appreciation/thumb.bmp", 1, 4);
    grid->SetLocked(1);
    grid->Draw();
    const int x = CThumbnailGrid::EntryX(4), y = CThumbnailGrid::EntryY(4);
    const CLayerTable::CLayer& thumb = Layer(674);
    EXPECT_EQ(thumb.source, (CRect{0, 0, kThumbW, kThumbH}));
    EXPECT_EQ(thumb.dest, (CRect{x, y, x + kThumbW, y + kThumbH}));
    const int expected[5] = {1, 2, CThumbnailGrid::kSlash, 1, 4};
    for (int b = 0; b < 5; ++b) {
        const int n = 595 + 5 * 4 + b;
        EXPECT_EQ(PictureOf(n), CThumbnailGrid::DigitPicture(expected[b])) << b;
        EXPECT_TRUE(Layer(n).colourKey) << b;
        EXPECT_EQ(Layer(n).dest.left, x + 56 + b * DigitWidth(expected[b])) << b;
        EXPECT_EQ(Layer(n).dest.top, y + 58) << b;
    }
    // 1 / 4: the tens positions stay empty.
    EXPECT_FALSE(Layer(595).surface);
    EXPECT_EQ(PictureOf(596), CThumbnailGrid::DigitPicture(1));
    EXPECT_EQ(PictureOf(597), CThumbnailGrid::DigitPicture(CThumbnailGrid::kSlash));
    EXPECT_FALSE(Layer(598).surface);
    EXPECT_EQ(PictureOf(599), CThumbnailGrid::DigitPicture(4));
    // Entries given nothing stay empty.
    EXPECT_FALSE(Layer(670 + 2).surface);
    // Eleven pictures: two thumbnails, five digits for entry 4, three for entry 0, and the empty
    // picture of locked entry 1.
    EXPECT_EQ(LayersHeld(), 2 + 5 + 3 + 1);
}

// Hovering entry 0 moves its source down one frame on the same surface. Edges count as inside, so
// x + 96, y + 72 still hits.
TEST_F(ThumbnailGridTest, ThePointerLightsOnlyTheUnlockedEntryUnderItWithoutReloading) {
    Make();
    grid->SetUnlocked(0, "interface/appreciation/thumb.bmp", 1, 1);
    grid->SetUnlocked(1, "interface/appreciation/thumb.bmp", 1, 1);
    grid->SetLocked(2);
    grid->Draw();
    const CSurface* loaded = Layer(670).surface;
    const int x = CThumbnailGrid::EntryX(0), y = CThumbnailGrid::EntryY(0);
    EXPECT_EQ(grid->Hover(x + kThumbW, y + kThumbH), 0) << "edges included";
    EXPECT_EQ(grid->Entry(0).state, CThumbnailGrid::kHovered);
    EXPECT_EQ(Layer(670).source, (CRect{0, kThumbH, kThumbW, 2 * kThumbH}));
    EXPECT_EQ(Layer(670).dest, (CRect{x, y, x + kThumbW, y + kThumbH}));
    EXPECT_EQ(Layer(670).surface, loaded);
    EXPECT_EQ(grid->Entry(1).state, CThumbnailGrid::kUnlocked);
    // Over entry 1: 0 goes back to frame 0.
    EXPECT_EQ(grid->Hover(CThumbnailGrid::EntryX(1) + 5, y + 5), 1);
    EXPECT_EQ(grid->Entry(0).state, CThumbnailGrid::kUnlocked);
    EXPECT_EQ(Layer(670).source, (CRect{0, 0, kThumbW, kThumbH}));
    EXPECT_EQ(Layer(671).source.top, kThumbH);
    // Over the locked entry and over nothing: nothing lit, the locked one unchanged.
    EXPECT_EQ(grid->Hover(CThumbnailGrid::EntryX(2) + 5, y + 5), -1);
    EXPECT_EQ(grid->Entry(1).state, CThumbnailGrid::kUnlocked);
    EXPECT_EQ(grid->Entry(2).state, CThumbnailGrid::kLocked);
    EXPECT_EQ(PictureOf(672), "interface/appreciation/empty.bmp");
    EXPECT_EQ(grid->HitTest(10, 10), -1);
    EXPECT_EQ(grid->HitTest(x + 1, y + 1), 0);
}

// Layers 594 and 685 lie just outside the grid's range and must survive. After Clear, drawing
// entry 3 alone at 1 / 2 takes four layers: the thumbnail, then ones, slash and ones.
TEST_F(ThumbnailGridTest, DiscardingTheGridReleasesAllItsLayersAndNothingElse) {
    layers->LoadLayer(594, "interface/appreciation/empty.bmp", false, false);
    layers->LoadLayer(685, "interface/appreciation/empty.bmp", false, false);
    Make();
    for (int e = 0; e < CThumbnailGrid::kEntries; ++e)
        if (e % 2)
            grid->SetUnlocked(e, "interface/appreciation/thumb.bmp", e, 14);
        else
            grid->SetLocked(e);
    grid->Draw();
    EXPECT_GT(LayersHeld(), 15);
    grid->Clear();
    EXPECT_EQ(LayersHeld(), 0);
    grid->SetUnlocked(3, "interface/appreciation/thumb.bmp", 1, 2);
    grid->Draw();
    EXPECT_EQ(LayersHeld(), 4);
    grid.reset();
    EXPECT_EQ(LayersHeld(), 0);
    EXPECT_TRUE(Layer(594).surface);
    EXPECT_TRUE(Layer(685).surface);
}

// The counter is still drawn at 596, but with no thumbnail the point (470, 60), inside entry 0,
// neither hits nor hovers it.
TEST_F(ThumbnailGridTest, AMissingThumbnailLeavesItsLayerEmptyAndUnhittable) {
    Make();
    grid->SetUnlocked(0, "interface/appreciation/missing.bmp", 1, 1);
    grid->Draw();
    EXPECT_FALSE(Layer(670).surface);
    EXPECT_TRUE(Layer(596).surface) << "the counter is drawn all the same";
    EXPECT_EQ(grid->HitTest(470, 60), -1);
    EXPECT_EQ(grid->Hover(470, 60), -1);
}

}  // namespace
