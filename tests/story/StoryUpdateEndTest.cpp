// #update through the story scene at the depth of the desktop: once the transition has run its time, the
// picture that is shown and kept is the new scene, also for the zooms and slides whose last step leaves
// nothing of the new picture and for the effects that draw only at other depths.
#include <string>

#include "layers/LayerTestSupport.h"
#include "media/LayerTable.h"
#include "shell/MainWindow.h"
#include "story/StoryFixture.h"

namespace {

struct UpdateCase {
    int type;
    int depth;
};

std::string CaseName(const ::testing::TestParamInfo<UpdateCase>& info) {
    return "Type" + std::to_string(info.param.type) + "_" + std::to_string(info.param.depth);
}

class StoryUpdateEndTest : public CStoryTest, public ::testing::WithParamInterface<UpdateCase> {
  protected:
    // Pixels of two surfaces that differ in the rows [top, bottom).
    static int Differences(const CSurface& a, const CSurface& b, int top, int bottom) {
        int wrong = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 800; ++x)
                if (layer_test::Pixel(a, x, y) != layer_test::Pixel(b, x, y)) ++wrong;
        return wrong;
    }
};

TEST_P(StoryUpdateEndTest, TheNewSceneIsShownWhenTheTransitionEnds) {
    const UpdateCase& c = GetParam();
    platform.SetDesktopDepth(c.depth);
    // The old scene: grey with a red character in the centre. The new one: a gradient whose blue is
    // unlike anything of the old scene, with a yellow character on the left.
    WriteFileBytes("bg/old.bmp", SolidBmpFile(800, 600, 0x404040));
    WriteFileBytes("sc/c.bmp", SolidBmpFile(400, 600, 0x0000FF));
    WriteFileBytes("bg/new.bmp", MakeBmp24(800, 600, [](int x, int y) {
                       return 0xC00000u | static_cast<uint32_t>(y * 255 / 599) << 8 |
                              static_cast<uint32_t>(x * 255 / 799);
                   }));
    WriteFileBytes("sc/l.bmp", SolidBmpFile(300, 600, 0x00FFFF));
    Script("scr/begin.txt",
           "#load back bg/old\n#load center sc/c\n#update 0\n"
           "#load back bg/new\n#delete center\n#load left sc/l\n#update " +
               std::to_string(c.type) + " 300\n#set_var 55 1\nmsg\n");
    Begin();
    CLayerTable& layers = *app->Layers();
    ASSERT_EQ(app->ComposeSurface()->Depth(), c.depth);  // every surface has the desktop's pixel format
    for (int i = 0; i < 5 && layers.TransitionState() != CLayerTable::kScreenEffect; ++i) Frames(1);
    ASSERT_EQ(layers.TransitionState(), CLayerTable::kScreenEffect);
    int frames = 0;
    while (layers.TransitionState() != CLayerTable::kScreenIdle && frames < 100) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(layers.TransitionState(), CLayerTable::kScreenIdle);
    EXPECT_GE(frames * 16, 256);  // the transition ran its time
    ASSERT_NE(layers.Backdrop(), nullptr);
    const CSurface& scene = *layers.Backdrop()->Composite();
    // The kept composition, and the picture shown, between the top strip and the text window.
    EXPECT_EQ(Differences(*app->ComposeSurface(), scene, 0, 600), 0);
    EXPECT_EQ(Differences(*app->MainWindow()->GetBackBuffer(), scene, 40, 440), 0);
    // A later frame (the message on screen now) keeps the new scene above the window.
    Frames(25);
    EXPECT_EQ(Differences(*app->ComposeSurface(), scene, 0, 600), 0);
    EXPECT_EQ(Differences(*app->MainWindow()->GetBackBuffer(), scene, 40, 440), 0);
}

// Zoom (18), slide with trail (19), nothing drawn (24) and staged zoom (26) at every depth where they
// were seen; the ripples (20, 27) and the radial ripple (28) at depths they do not draw at.
INSTANTIATE_TEST_SUITE_P(Types, StoryUpdateEndTest,
                         ::testing::Values(UpdateCase{18, 32}, UpdateCase{19, 32}, UpdateCase{24, 32},
                                           UpdateCase{26, 32}, UpdateCase{18, 16}, UpdateCase{19, 15},
                                           UpdateCase{20, 16}, UpdateCase{27, 15}, UpdateCase{28, 16},
                                           UpdateCase{28, 24}),
                         CaseName);

}  // namespace
