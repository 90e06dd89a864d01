// The swimsuit gallery as a scene: one page of eight costumes per heroine, their counters, the viewer
// opened on the clicked costume with the others following, the second variant's availability.
#include "GalleryTest.h"
#include "base/Encoding.h"
#include "gallery/SwimsuitGalleryScene.h"
#include "gallery/ThumbnailGrid.h"

namespace {

using namespace galleryfixture;

// Drives the swimsuit gallery with the mouse at the positions the shared gallery fixture gives.
class SwimsuitGalleryTest : public CGalleryTest {
  protected:
    // Valid only while the swimsuit gallery is the current scene; the cast is not checked.
    CSwimsuitGalleryScene& Scene() { return *static_cast<CSwimsuitGalleryScene*>(app->CurrentScene()); }
    // Hovering a heroine's column shows her page; one frame lets the scene react to the move.
    void ShowHeroine(int h) {
        Move(ColumnX(), ColumnY(h));
        Frames(1);
    }
    void OpenEntry(int e) {
        Move(EntryX(e), EntryY(e));
        Click(EntryX(e), EntryY(e));
        // Waits at most 10 frames for state 210, after which the tests expect the viewer to be
        // open.
        RunUntil([] { return CSwimsuitGalleryScene::State() == 210; }, 10);
    }
    void ClickButton(int b) {
        Move(ButtonX(b), ButtonY());
        Click(ButtonX(b), ButtonY());
    }
};

// With no flags, each heroine's eight entries (layers 670 to 677) show the empty picture and the
// remaining seven of the fifteen slots show nothing. Clicking entry 0 leaves the scene in state 20
// with no viewer.
TEST_F(SwimsuitGalleryTest, AFreshRecordLocksEveryCostumeOfEveryHeroine) {
    StartAt(kSceneSwimsuitGallery);
    for (int h = 0; h < 4; ++h) {
        ShowHeroine(h);
        ASSERT_TRUE(Scene().Grid());
        for (int e = 0; e < 15; ++e)
            EXPECT_EQ(PictureOf(670 + e), e < 8 ? "interface/appreciation/empty.bmp" : "") << h << " " << e;
        Click(EntryX(0), EntryY(0));
        Frames(2);
        EXPECT_EQ(CSwimsuitGalleryScene::State(), 20);
        EXPECT_FALSE(Scene().Viewer());
    }
}

// Flag 404 unlocks heroine 0's entry 3. Its counter starts at layer 595 + 5 × 3 = 610 and reads 1
// / 1: ones at 611, slash at 612, ones at 614.
TEST_F(SwimsuitGalleryTest, OnlyFlag404UnlocksCostumeThreeOfTheFirstHeroine) {
    StartAt(kSceneSwimsuitGallery, {404});
    ShowHeroine(0);
    EXPECT_EQ(PictureOf(673), "interface/appreciation/mat_3_1p.bmp");
    EXPECT_EQ(PictureOf(595 + 15 + 1), CThumbnailGrid::DigitPicture(1));
    EXPECT_EQ(PictureOf(595 + 15 + 2), CThumbnailGrid::DigitPicture(CThumbnailGrid::kSlash));
    EXPECT_EQ(PictureOf(595 + 15 + 4), CThumbnailGrid::DigitPicture(1));
    for (int e : {0, 1, 2, 4, 5, 6, 7})
        EXPECT_EQ(PictureOf(670 + e), "interface/appreciation/empty.bmp") << e;
    OpenEntry(3);
    ASSERT_TRUE(Scene().Viewer());
    CCgViewer& viewer = *Scene().Viewer();
    EXPECT_EQ(viewer.Current(), 0);
    EXPECT_EQ(BackdropPictureOf(89), "hai/b08_a.bmp");
    EXPECT_EQ(BackdropPictureOf(50), "sc/mat_3_0.bmp");
    EXPECT_EQ(viewer.ButtonFrame(CCgViewer::kVariant), CCgViewer::kUnavailable) << "picture 3";
    EXPECT_EQ(viewer.ButtonFrame(CCgViewer::kZoom), CCgViewer::kUnavailable);
    // With only one costume unlocked, both next and previous come back to it.
    for (int b : {CCgViewer::kNext, CCgViewer::kPrevious}) {
        ClickButton(b);
        EXPECT_EQ(viewer.Current(), 0);
        EXPECT_EQ(BackdropPictureOf(50), "sc/mat_3_0.bmp");
    }
}

// Flags 431, 432 and 438 unlock heroine 3's entries 0, 1 and 7. Starting at 7, next goes to 0,
// then 1, then 7 again, skipping the locked entries. Current counts from the opened costume, so it
// reads 0 after three steps.
TEST_F(SwimsuitGalleryTest, OpeningTheLastCostumeStepsOnCyclicallyOverTheLockedOnes) {
    StartAt(kSceneSwimsuitGallery, {431, 432, 438});
    ShowHeroine(3);
    OpenEntry(7);
    CCgViewer& viewer = *Scene().Viewer();
    EXPECT_EQ(BackdropPictureOf(50), "sc/nag_7_0.bmp");
    for (const char* figure : {"sc/nag_0_0.bmp", "sc/nag_1_0.bmp", "sc/nag_7_0.bmp"}) {
        ClickButton(CCgViewer::kNext);
        EXPECT_EQ(BackdropPictureOf(50), figure);
    }
    EXPECT_EQ(viewer.Current(), 0);
}

// Costume 3 offers no variant but costume 5 does. Turning it on puts the background in layer 690
// and the figure in 680, with the figure's left edge checked against 400 - (kFigureW - 40) / 2.
TEST_F(SwimsuitGalleryTest, TheSecondVariantIsOfferedForCostumeFiveAndShowsItsFigure) {
    StartAt(kSceneSwimsuitGallery, {404, 406});
    ShowHeroine(0);
    OpenEntry(3);
    CCgViewer& viewer = *Scene().Viewer();
    EXPECT_EQ(viewer.ButtonFrame(CCgViewer::kVariant), CCgViewer::kUnavailable);
    ClickButton(CCgViewer::kNext);
    EXPECT_EQ(BackdropPictureOf(50), "sc/mat_5_0.bmp");
    EXPECT_NE(viewer.ButtonFrame(CCgViewer::kVariant), CCgViewer::kUnavailable);
    ClickButton(CCgViewer::kVariant);
    EXPECT_TRUE(viewer.VariantOn());
    EXPECT_EQ(PictureOf(690), "hai/b08_a.bmp");
    EXPECT_EQ(PictureOf(680), "sc/mat_5_0s.bmp");
    EXPECT_EQ(Layer(680).dest.left, 400 - (kFigureW - 40) / 2);
    // A right click closes the viewer only; the heroine's page comes back.
    RightClick(400, 300);
    RunUntil([] { return CSwimsuitGalleryScene::State() == 20; }, 10);
    EXPECT_EQ(app->CurrentSceneId(), kSceneSwimsuitGallery);
    EXPECT_FALSE(Scene().Viewer());
    EXPECT_FALSE(HasPicture(680));
    EXPECT_EQ(PictureOf(673), "interface/appreciation/mat_3_1p.bmp");
    EXPECT_EQ(PictureOf(675), "interface/appreciation/mat_5_3p.bmp");
    EXPECT_EQ(PictureOf(481), "interface/appreciation/page_title_swimmingsuit.bmp");
}

// Moving within the lit heroine's column, over to her grid and back neither builds a grid nor
// plays another hover sound on channel 52. Moving to heroine 3 builds exactly one more grid, and
// column 4 has no grid at all.
TEST_F(SwimsuitGalleryTest, HoveringTheLitHeroineAgainKeepsHerGrid) {
    StartAt(kSceneSwimsuitGallery, {401});
    ShowHeroine(0);
    const int built = Scene().GridsBuilt();
    const int hovers = SoundEvents(52, "play");
    Move(ColumnX() + 4, ColumnY(0) + 2);
    Move(EntryX(0), EntryY(0));  // over to the grid: she stays lit
    Move(ColumnX(), ColumnY(0));
    EXPECT_EQ(Scene().GridsBuilt(), built);
    EXPECT_EQ(SoundEvents(52, "play"), hovers);
    EXPECT_EQ(Scene().Main().Frame(0), 1);
    EXPECT_EQ(SjisToUtf8(HelpLine()), "茉莉の水着を見られます。");
    ShowHeroine(3);
    EXPECT_EQ(Scene().GridsBuilt(), built + 1);
    Move(ColumnX(), ColumnY(4));
    EXPECT_FALSE(Scene().Grid());
    EXPECT_EQ(Scene().HoveredCategory(), 4);
}

// The costume's background (89) and figure (50) are released with the gallery: the black picture that
// closing the viewer puts in 89 does not stay for the story.
TEST_F(SwimsuitGalleryTest, LeavingAfterTheViewerLeavesOnlyTheBlackGroundOnTheBackdrop) {
    StartAt(kSceneSwimsuitGallery, {404});
    ShowHeroine(0);
    OpenEntry(3);
    ASSERT_EQ(BackdropPictureOf(50), "sc/mat_3_0.bmp");
    RightClick(400, 300);
    RunUntil([] { return CSwimsuitGalleryScene::State() == 20; }, 10);
    // The second right click lands on the page and leaves for the main menu.
    RightClick(400, 300);
    RunUntil([&] { return app->CurrentSceneId() == kSceneMainMenu; }, 10);
    ASSERT_EQ(app->CurrentSceneId(), kSceneMainMenu);
    // The ground layer is the only backdrop layer that still holds a picture.
    for (int b = 0; b < CBackdrop::kLayerCount; ++b)
        EXPECT_EQ(Layers().Backdrop()->Layer(b).surface != nullptr, b == CBackdrop::kGroundLayer) << b;
}

// The exit must happen within 200 ms of clock time and leave the scene's state at 0.
TEST_F(SwimsuitGalleryTest, ARightClickOnThePageLeavesAtOnce) {
    StartAt(kSceneSwimsuitGallery, {401});
    ShowHeroine(0);
    const uint32_t at = Now();
    RightClick(400, 300);
    RunUntil([&] { return app->CurrentSceneId() == kSceneMainMenu; }, 10);
    EXPECT_EQ(app->CurrentSceneId(), kSceneMainMenu);
    EXPECT_LT(Now() - at, 200u);
    EXPECT_EQ(CSwimsuitGalleryScene::State(), 0);
}

}  // namespace
