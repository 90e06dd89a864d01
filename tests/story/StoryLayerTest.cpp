// The layer commands of the story scene: pictures written as bmp files into the game folder, loaded by
// scripts onto the scene layers, recorded in GameState, shown by the transitions of #update, and rebuilt
// from a GameState by the application after a load. Pixels are read from the composed frame.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "layers/LayerTestSupport.h"
#include "media/LayerTable.h"
#include "sound/OggTestFiles.h"
#include "story/StoryFixture.h"
#include "story/StoryLayers.h"

namespace {

constexpr uint32_t kGrey = 0x404040;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kBlack = 0x000000;

class StoryLayerTest : public CStoryTest {
  protected:
    CLayerTable& Layers() { return *app->Layers(); }
    const CBackdrop::CLayer& Scene(int b) { return Layers().Backdrop()->Layer(b); }
    // The last complete composition (the layer table draws only when something changes).
    uint32_t Probe(int x, int y) { return layer_test::Pixel(*app->ComposeSurface(), x, y); }
    uint32_t Colour(uint32_t c) { return layer_test::ImageRaw(app->ComposeSurface()->Depth(), c); }
    // Whether the composition shows the colour at (x, y): a picture drawn through its alpha map arrives
    // up to one step short of its colour, so each channel may differ by 2 (24 and 32 bits, the headless
    // desktop's depth).
    ::testing::AssertionResult Shows(int x, int y, uint32_t colour) {
        const uint32_t got = Probe(x, y), want = Colour(colour);
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>(got >> shift & 0xFF), b = static_cast<int>(want >> shift & 0xFF);
            if (a - b > 2 || b - a > 2)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", not " << want;
        }
        return ::testing::AssertionSuccess();
    }
    // Empties the scene layers and GameState for the next case.
    void Fresh() {
        app->CallScene(2);  // the story scene goes at the end of this frame
        Frames(1);
        Layers().ReleaseBackdrop();
        State().Reset();
    }
    // The grey background "bg/grey.bmp".
    void GreyBackground() { WriteFileBytes("bg/grey.bmp", SolidBmpFile(800, 600, kGrey)); }
    // A character picture of the width, red in its columns 0-179 and blue from column 180 on.
    void Character(const std::string& path, int width) {
        WriteFileBytes(path, MakeBmp24(width, 600, [](int x, int) { return x < 180 ? kRed : kBlue; }));
    }
    // Runs frames until the interpreter has set variable n, at most `limit` frames; the frames run.
    int FramesUntilVar(int n, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (Var(n) != 0) return i;
        }
        return -1;
    }
};

// ---- #load positions

struct PositionCase {
    const char* position;
    int width;
    int layer;
    int x;
};

TEST_F(StoryLayerTest, CharacterPositionsFollowThePictureWidth) {
    const PositionCase cases[] = {
        {"center", 400, 70, 200}, {"left", 400, 60, 20},    {"right", 400, 65, 380},
        {"center", 1000, 70, 0},  {"left", 1000, 60, -180}, {"right", 1000, 65, 180},
    };
    GreyBackground();
    Character("sc/w400.bmp", 400);
    Character("sc/w1000.bmp", 1000);
    Start();
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + std::to_string(c.width));
        const std::string pic = "sc/w" + std::to_string(c.width);
        Script("scr/begin.txt", "#load back bg/grey\n#load " + std::string(c.position) + " " + pic +
                                    "\n#update 0\n#set_var 55 1\nmsg\n");
        Begin();
        Frames(1);
        ASSERT_EQ(Var(55), 0);  // #update ended the step
        EXPECT_EQ(State().layerShown[c.layer], 1);
        EXPECT_EQ(State().layerAlpha[c.layer], 1);
        EXPECT_EQ(State().layerX[c.layer], c.x);
        EXPECT_EQ(State().layerY[c.layer], 0);
        EXPECT_EQ(std::string(State().layerFile[c.layer]), pic + ".bmp");
        EXPECT_EQ(State().layerShown[90], 1);
        EXPECT_EQ(State().layerAlpha[90], 0);
        EXPECT_EQ(std::string(State().layerFile[90]), "bg/grey.bmp");
        EXPECT_EQ(Scene(c.layer).dest.left, c.x);
        // The cut of type 0 was drawn in the same frame.
        const int shown = std::min(c.width, 800);
        // Screen x 0 shows the picture's column -x when it starts left of the screen.
        if (c.x > 0) {
            EXPECT_TRUE(Shows(c.x - 1, 300, kGrey));
        }
        if (c.x >= 0) {
            EXPECT_TRUE(Shows(c.x, 300, kRed));
        } else {
            EXPECT_TRUE(Shows(0, 300, -c.x >= 180 ? kBlue : kRed));
        }
        EXPECT_TRUE(Shows(std::min(c.x + shown, 800) - 1, 599, kBlue));  // the last column on screen
        if (c.x + shown < 800) {
            EXPECT_TRUE(Shows(c.x + shown, 300, kGrey));
        }
        const int fixed = c.layer == 70   ? CStoryScene::kFixedCenter
                          : c.layer == 60 ? CStoryScene::kFixedLeft
                                          : CStoryScene::kFixedRight;
        EXPECT_EQ(std::string(Story()->FixedPicture(fixed).file), pic + ".bmp");
        EXPECT_TRUE(Story()->FixedPicture(fixed).shown);
        EXPECT_EQ(std::string(Story()->FixedPicture(CStoryScene::kFixedBack).file), "bg/grey.bmp");
        Fresh();
    }
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(StoryLayerTest, UnknownPositionLoadsNothing) {
    GreyBackground();
    Script("scr/begin.txt", "#load middle bg/grey\n#delete middle\n#set_var 55 1\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Var(55), 1);  // both ran on
    for (int b = 0; b < 100; ++b) EXPECT_EQ(State().layerShown[b], 0) << b;
    EXPECT_EQ(Boxes(), 0u);
}

// ---- the ".bmp" rule

TEST_F(StoryLayerTest, PictureNamesGetBmpUnlessTheyCarryAnExtension) {
    struct Case {
        const char* written;
        const char* loaded;
    };
    const Case cases[] = {
        {"bg01", "bg01.bmp"},                  // no point
        {"bg/p02.bmp", "bg/p02.bmp"},          // a point and three letters: as named
        {"bg/p03.abc", "bg/p03.abc"},          // likewise, of a kind without a reader
        {"bg/p04.a", "bg/p04.a"},              // one letter after the point
        {"bg/p05.abcd", "bg/p05.abcd"},        // four
        {"bg/p06.abcde", "bg/p06.abcde.bmp"},  // five or more: appended
        {"bg.old/p07", "bg.old/p07.bmp"},      // the point lies further back
        {"bg/p08.", "bg/p08..bmp"},            // nothing after the point
        {"bg/p09.x.longer", "bg/p09.x.longer.bmp"},
    };
    // Every name with ".bmp" appended exists as an 8-pixel picture: a name kept as written but loaded
    // with ".bmp" would show it instead of the black ground its own (unreadable) kind leaves.
    for (const Case& c : cases) {
        const std::string name = c.loaded;
        const bool bmp = name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0;
        WriteFileBytes(bmp ? name : name + ".bmp", SolidBmpFile(8, 8, kRed));
    }
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string name = c.loaded;
        const bool bmp = name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0;
        EXPECT_EQ(story_layers::CompletePictureName(c.written), name);
        Script("scr/begin.txt", std::string("#load back ") + c.written + "\nmsg\n");
        Begin();
        Frames(1);
        EXPECT_EQ(std::string(State().layerFile[90]), name);
        ASSERT_NE(Scene(90).surface, nullptr);
        EXPECT_EQ(Scene(90).surface->Width(), bmp ? 8 : 800);
        Fresh();
    }
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(StoryLayerTest, MissingBackgroundLeavesTheBlackGroundButIsRecorded) {
    GreyBackground();
    Script("scr/begin.txt", "#load back bg/grey\n#update 0\n#load back bg/none\n#update 0\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_TRUE(Shows(400, 300, kGrey));
    Frames(1);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(BoxText(0), "bg/none.bmp");
    EXPECT_EQ(State().layerShown[90], 1);
    EXPECT_EQ(std::string(State().layerFile[90]), "bg/none.bmp");
    EXPECT_TRUE(Shows(400, 300, kBlack));
}

// ---- #load_sp and #delete_sp

TEST_F(StoryLayerTest, LoadSpWithAndWithoutAlpha) {
    GreyBackground();
    WriteFileBytes("effect/x.bmp", SolidBmpFile(20, 10, kYellow));
    // The alpha map of x: transparent everywhere, so only a picture loaded without it covers the ground.
    WriteFileBytes("effect/x.alp", std::string(200, '\0'));
    Script("scr/begin.txt",
           "#load back bg/grey\n"
           "#load_sp 40 100 50 effect/x.bmp a\n"
           "#load_sp 41 300 60 effect/x b\n"
           "#load_sp 42 500 70 effect/x A\n"
           "#update 0\nmsg\n");
    Begin();
    Frames(2);
    const struct { int layer, x, y, alpha; } cases[] = {{40, 100, 50, 1}, {41, 300, 60, 0}, {42, 500, 70, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        EXPECT_EQ(State().layerShown[c.layer], 1);
        EXPECT_EQ(State().layerAlpha[c.layer], c.alpha);
        EXPECT_EQ(State().layerX[c.layer], c.x);
        EXPECT_EQ(State().layerY[c.layer], c.y);
        EXPECT_EQ(std::string(State().layerFile[c.layer]), "effect/x.bmp");
        EXPECT_TRUE(Shows(c.x + 5, c.y + 5, c.alpha ? kGrey : kYellow));
        EXPECT_TRUE(Shows(c.x + 19, c.y + 9, c.alpha ? kGrey : kYellow));
        EXPECT_TRUE(Shows(c.x + 20, c.y + 5, kGrey));
        EXPECT_TRUE(Shows(c.x - 1, c.y, kGrey));
    }
    EXPECT_EQ(Boxes(), 0u);
}

// Positions at the ends of 32 bits: the record keeps them as written, the layers hold them far off the
// screen with whole edges (position + size never wraps), and nothing of them is drawn.
TEST_F(StoryLayerTest, LoadSpAtTheEndsOfThirtyTwoBitsStaysOffTheScreen) {
    GreyBackground();
    WriteFileBytes("effect/x.bmp", SolidBmpFile(20, 10, kYellow));
    Script("scr/begin.txt",
           "#load back bg/grey\n"
           "#load_sp 40 2147483647 2147483647 effect/x\n"
           "#load_sp 41 -2147483648 -2147483648 effect/x\n"
           "#load_sp 42 99999999999 -99999999999 effect/x\n"
           "#update 0\nmsg\n");
    Begin();
    Frames(2);
    EXPECT_EQ(State().layerX[40], 2147483647);
    EXPECT_EQ(State().layerY[41], -2147483647 - 1);
    for (int b : {40, 41, 42}) {
        SCOPED_TRACE(b);
        const CRect& dest = Scene(b).dest;
        EXPECT_EQ(static_cast<int64_t>(dest.right) - dest.left, 20);
        EXPECT_EQ(static_cast<int64_t>(dest.bottom) - dest.top, 10);
        EXPECT_TRUE(dest.left >= 800 || dest.right <= 0);
    }
    EXPECT_TRUE(Shows(0, 0, kGrey));
    EXPECT_TRUE(Shows(799, 599, kGrey));
    // The rebuild after a load takes the recorded positions the same way.
    app->RestorePresentation();
    for (int b : {40, 41, 42})
        EXPECT_EQ(static_cast<int64_t>(Scene(b).dest.right) - Scene(b).dest.left, 20) << b;
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(StoryLayerTest, DeleteSpReleasesTheLayerAndLayersOutsideTheSceneAreRefused) {
    GreyBackground();
    WriteFileBytes("effect/x.bmp", SolidBmpFile(20, 10, kYellow));
    Script("scr/begin.txt",
           "#load back bg/grey\n"
           "#load_sp 40 100 50 effect/x\n"
           "#update 0\n"
           "#delete_sp 40\n"
           "#load_sp 100 0 0 effect/x\n"
           "#delete_sp -1\n"
           "#update 0\n"
           "#set_var 55 1\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_TRUE(Shows(105, 55, kYellow));
    Frames(1);
    ASSERT_EQ(Boxes(), 2u);
    EXPECT_NE(BoxText(0).find("#load_sp : 100"), std::string::npos);
    EXPECT_NE(BoxText(1).find("#delete_sp : -1"), std::string::npos);
    EXPECT_EQ(State().layerShown[40], 0);
    EXPECT_EQ(Scene(40).surface, nullptr);
    EXPECT_EQ(std::string(State().layerFile[40]), "effect/x.bmp");  // only the shown byte goes
    Frames(1);
    EXPECT_EQ(Var(55), 1);
    EXPECT_TRUE(Shows(105, 55, kGrey));
}

// ---- #delete

TEST_F(StoryLayerTest, DeleteLeftIsRecordedInGameStateAsASaveCopiesIt) {
    GreyBackground();
    Character("hai/left.bmp", 400);
    WriteFileBytes("interface/black.bmp", SolidBmpFile(800, 600, kBlack));
    Script("scr/begin.txt",
           "#load back bg/grey\n#load left hai/left\n#update 0\n"
           "#delete left\n#update 0\n"
           "#delete back\n#update 0\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_TRUE(Shows(20, 300, kRed));
    EXPECT_EQ(State().layerShown[60], 1);
    Frames(1);
    // A save slot is a byte copy of GameState.
    const GameState slot = State();
    EXPECT_EQ(slot.layerShown[60], 0);
    EXPECT_EQ(slot.layerFile[60][0], '\0');
    EXPECT_EQ(slot.layerAlpha[60], 1);
    EXPECT_EQ(slot.layerX[60], 20);
    EXPECT_EQ(Scene(60).surface, nullptr);
    EXPECT_FALSE(Story()->FixedPicture(CStoryScene::kFixedLeft).shown);
    EXPECT_EQ(std::string(Story()->FixedPicture(CStoryScene::kFixedLeft).file), "hai/left.bmp");
    EXPECT_TRUE(Shows(20, 300, kGrey));
    Frames(1);
    EXPECT_EQ(std::string(State().layerFile[90]), "interface/black.bmp");
    EXPECT_EQ(State().layerShown[90], 1);
    EXPECT_EQ(std::string(Story()->FixedPicture(CStoryScene::kFixedBack).file), "interface/black.bmp");
    EXPECT_TRUE(Shows(400, 300, kBlack));
    EXPECT_EQ(Boxes(), 0u);
}

// ---- #update: durations, effects and the pause

TEST_F(StoryLayerTest, UpdateDurationsAndThePause) {
    struct Case {
        const char* line;
        int effect;
        uint32_t ms;
    };
    const Case cases[] = {
        {"#update 5", 20, 1000},        {"#update 5 20000", 20, 1000}, {"#update 5 -1", 20, 1000},
        {"#update 5 10000", 20, 10000}, {"#update 2 700", 16, 700},    {"#update 30 400", 41, 400},
    };
    GreyBackground();
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Script("scr/begin.txt", std::string("#load back bg/grey\n") + c.line + "\n#set_var 55 1\nmsg\n");
        Begin();
        Frames(1);
        ASSERT_NE(Story(), nullptr);
        EXPECT_EQ(Layers().TransitionState(), CLayerTable::kScreenEffect);
        EXPECT_EQ(Layers().TransitionEffect(), Layers().Effect(c.effect));
        EXPECT_TRUE(Story()->waitActive);
        EXPECT_EQ(Story()->waitDuration, c.ms);
        // The step is held for the duration (frames of 16 ms), then the script goes on.
        const int frames = FramesUntilVar(55, 1000);
        EXPECT_GE(frames * 16, static_cast<int>(c.ms)) << frames;
        EXPECT_LE(frames * 16, static_cast<int>(c.ms) + 2 * 16) << frames;
        Fresh();
    }
}

TEST_F(StoryLayerTest, UpdateOneZeroPausesUntilTheNextFrame) {
    GreyBackground();
    Script("scr/begin.txt", "#load back bg/grey\n#update 1 0\n#set_var 55 1\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Layers().TransitionEffect(), Layers().Effect(5));
    EXPECT_EQ(Story()->waitDuration, 0u);
    EXPECT_EQ(Var(55), 0);
    Frames(1);
    EXPECT_EQ(Var(55), 1);
}

TEST_F(StoryLayerTest, CutsAndUnknownTypesDoNotPause) {
    GreyBackground();
    Start();
    for (const char* line : {"#update 0 500", "#update 31 500", "#update -2 500"}) {
        SCOPED_TRACE(line);
        Script("scr/begin.txt", std::string("#load back bg/grey\n") + line + "\n#set_var 55 1\nmsg\n");
        Begin();
        Frames(1);
        // The cut is drawn in the frame that asked for it.
        EXPECT_EQ(Layers().TransitionState(), CLayerTable::kScreenIdle);
        EXPECT_TRUE(Shows(400, 300, kGrey));
        EXPECT_FALSE(Story()->waitActive);
        Frames(1);
        EXPECT_EQ(Var(55), 1);
        Fresh();
    }
}

TEST_F(StoryLayerTest, SkippingStartsTheTransitionWithoutAPause) {
    GreyBackground();
    Script("scr/begin.txt", "#load back bg/grey\n#update 5 800\n#set_var 55 1\nmsg\n");
    Begin();
    app->GetConfig().Record().skipCondition = 0;  // skip all text: no line here has been read
    app->StartSkip();
    Frames(1);
    EXPECT_FALSE(Story()->waitActive);
    // Effects are off while skipping: a cut, drawn at once.
    EXPECT_EQ(Layers().TransitionState(), CLayerTable::kScreenIdle);
    EXPECT_TRUE(Shows(400, 300, kGrey));
    Frames(1);
    EXPECT_EQ(Var(55), 1);
}

TEST_F(StoryLayerTest, EffectsSwitchedOffInTheSettingsDoNotPause) {
    GreyBackground();
    Script("scr/begin.txt", "#load back bg/grey\n#update 5 800\n#set_var 55 1\nmsg\n");
    Begin();
    app->GetConfig().Record().screenEffects = 0;
    app->ApplyConfig();
    Frames(1);
    EXPECT_FALSE(Story()->waitActive);
    Frames(1);
    EXPECT_EQ(Var(55), 1);
}

TEST_F(StoryLayerTest, RuleTransitionThroughUpdate) {
    GreyBackground();
    Character("sc/c.bmp", 400);
    // The rule picture: a gradient, so that the reveal advances across the screen.
    WriteFileBytes("rule/r01.bmp", MakeBmp24(800, 600, [](int x, int) {
                       const uint32_t v = static_cast<uint32_t>(x * 255 / 799);
                       return v | v << 8 | v << 16;
                   }));
    Script("scr/begin.txt",
           "#load back bg/grey\n#load center sc/c\n#update 17 600 rule/r01\n#set_var 55 1\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Layers().TransitionState(), CLayerTable::kScreenRule);
    EXPECT_TRUE(Story()->waitActive);
    EXPECT_EQ(Story()->waitDuration, 600u);
    const int frames = FramesUntilVar(55);
    EXPECT_GE(frames * 16, 600);
    EXPECT_EQ(Layers().TransitionState(), CLayerTable::kScreenIdle);
    EXPECT_TRUE(Shows(200, 300, kRed));
    EXPECT_TRUE(Shows(10, 300, kGrey));
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(StoryLayerTest, UpdateNwGoesOnWhileTheTransitionRuns) {
    GreyBackground();
    Script("scr/begin.txt",
           "#load back bg/grey\n#update_nw 5 800\n#set_var 55 1\n#update_nw 25 800\n#set_var 56 1\nmsg\n");
    Begin();
    Frames(1);
    EXPECT_EQ(Layers().TransitionState(), CLayerTable::kScreenEffect);
    EXPECT_EQ(Layers().TransitionEffect(), Layers().Effect(20));
    EXPECT_FALSE(Story()->waitActive);
    EXPECT_EQ(Var(55), 0);
    Frames(1);
    EXPECT_EQ(Var(55), 1);
    // Types 23-30 belong to #update only: type 25 shows the layers at once, as type 0.
    EXPECT_EQ(Layers().TransitionState(), CLayerTable::kScreenIdle);
    Frames(1);
    EXPECT_EQ(Var(56), 1);
}

// ---- the rebuild after a load

TEST_F(StoryLayerTest, RestorePresentationRebuildsTheLayersFromAGameStateCopy) {
    GreyBackground();
    Character("sc/wide.bmp", 1000);
    Character("sc/narrow.bmp", 400);
    WriteFileBytes("effect/x.bmp", SolidBmpFile(20, 10, kYellow));
    WriteFileBytes("effect/x.alp", std::string(200, '\0'));
    WriteFileBytes("effect/y.bmp", SolidBmpFile(20, 10, kYellow));
    Start();
    Frames(1);
    // The slot to load: background, two characters with wrong recorded positions (the positions come
    // from the widths), two free pictures with and without alpha.
    GameState slot;
    slot.Reset();
    auto record = [&slot](int b, const char* file, bool alpha, int x, int y) {
        slot.layerShown[b] = 1;
        slot.layerAlpha[b] = alpha ? 1 : 0;
        slot.layerX[b] = x;
        slot.layerY[b] = y;
        GameState::CopyField(slot.layerFile[b], file);
    };
    record(90, "bg/grey.bmp", false, 33, 44);
    record(60, "sc/wide.bmp", true, 7, 9);
    record(65, "sc/narrow.bmp", true, 0, 0);
    record(30, "effect/x.bmp", true, 100, 200);
    record(31, "effect/y.bmp", false, 300, 400);
    GameState::CopyField(slot.layerFile[40], "effect/y.bmp");  // recorded but not shown
    // What the screen held before the load: pictures on layers the slot leaves empty.
    Layers().LoadBackdropLayer(40, "effect/y.bmp", false, false);
    Layers().LoadBackdropLayer(70, "sc/narrow.bmp", true, false);
    State() = slot;
    app->RestorePresentation();
    Layers().StartTransition(1, 0);
    Frames(1);
    EXPECT_EQ(Scene(40).surface, nullptr);
    EXPECT_EQ(Scene(70).surface, nullptr);
    EXPECT_EQ(Scene(90).dest.left, 0);
    EXPECT_EQ(Scene(60).dest.left, -180);
    EXPECT_EQ(Scene(65).dest.left, 380);
    EXPECT_TRUE(Shows(0, 100, kBlue));    // column 180 of the wide left picture
    EXPECT_TRUE(Shows(380, 100, kBlue));  // layer 60 lies over the red columns of layer 65
    EXPECT_TRUE(Shows(620, 100, kBlue));  // the right picture's columns 240-399
    EXPECT_TRUE(Shows(779, 100, kBlue));
    EXPECT_TRUE(Shows(780, 100, kGrey));
    EXPECT_TRUE(Shows(105, 205, kBlue));    // layer 30 with its transparent alpha map over 60
    EXPECT_TRUE(Shows(305, 405, kYellow));  // layer 31 plain
    EXPECT_EQ(Boxes(), 0u);
    // A slot without any picture leaves the black ground.
    slot.Reset();
    State() = slot;
    app->RestorePresentation();
    Layers().StartTransition(1, 0);
    Frames(1);
    EXPECT_TRUE(Shows(400, 300, kBlack));
    EXPECT_TRUE(Shows(0, 0, kBlack));
    ASSERT_NE(Scene(90).surface, nullptr);
    EXPECT_EQ(Scene(90).surface->Width(), 800);
}

// A slot from a damaged file: a layer or channel name that fills its field is read no further.
TEST_F(StoryLayerTest, RestorePresentationReadsDamagedNamesWithinTheirFields) {
    Start();
    Frames(1);
    State().Reset();
    State().layerShown[41] = 1;
    std::memset(State().layerFile[41], 'a', sizeof State().layerFile[41]);
    State().channelLooping[2] = 1;
    std::memset(State().channelFile[2], 'b', sizeof State().channelFile[2]);
    app->RestorePresentation();
    EXPECT_EQ(strnlen(State().layerFile[41], 512), 511u);
    EXPECT_EQ(strnlen(State().channelFile[2], 512), 511u);
    EXPECT_EQ(Scene(41).surface, nullptr);
}

TEST_F(StoryLayerTest, TheStorySceneTakesItsPictureCopiesFromTheRecord) {
    GreyBackground();
    Character("sc/c.bmp", 400);
    Script("scr/begin.txt", "#load back bg/grey\n#load center sc/c\n#update 0\nmsg\n");
    Begin();
    Frames(1);
    app->CallScene(kSceneStory);  // a new story scene, as after another scene or a load
    Frames(1);
    ASSERT_NE(Story(), nullptr);
    EXPECT_EQ(std::string(Story()->FixedPicture(CStoryScene::kFixedBack).file), "bg/grey.bmp");
    EXPECT_EQ(std::string(Story()->FixedPicture(CStoryScene::kFixedCenter).file), "sc/c.bmp");
    EXPECT_TRUE(Story()->FixedPicture(CStoryScene::kFixedCenter).shown);
    EXPECT_FALSE(Story()->FixedPicture(CStoryScene::kFixedLeft).shown);
}

}  // namespace

// The rebuild plays again the music channels whose channelLooping byte is set and stops the others
// (#stop clears the byte but leaves the name, and a stopped music must not come back).
TEST_F(StoryLayerTest, RestorePresentationPlaysTheLoopingChannelsAgain) {
    WriteFileBytes("snd/bgm01.ogg", EncodeOgg(2, 22050, MakeTone(2, 22050, 22050)));
    WriteFileBytes("snd/bgm02.ogg", EncodeOgg(2, 22050, MakeTone(2, 22050, 22050)));
    Start();
    Frames(1);
    GameState slot;
    slot.Reset();
    slot.channelLooping[2] = 1;
    GameState::CopyField(slot.channelFile[2], "snd/bgm01.ogg");
    GameState::CopyField(slot.channelFile[3], "snd/bgm02.ogg");  // stopped: the name stays
    State() = slot;
    const size_t before = platform.Events().size();
    app->RestorePresentation();
    std::vector<std::string> sounds;
    for (size_t i = before; i < platform.Events().size(); ++i)
        if (platform.Events()[i].find("\"ev\":\"sound\"") != std::string::npos)
            sounds.push_back(platform.Events()[i]);
    auto has = [&sounds](const std::string& part) {
        return std::any_of(sounds.begin(), sounds.end(),
                           [&part](const std::string& e) { return e.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("\"ch\":2,\"op\":\"load\",\"file\":\"snd/bgm01.ogg\""));
    EXPECT_TRUE(has("\"ch\":2,\"op\":\"play\""));
    EXPECT_FALSE(has("\"ch\":3,"));
    EXPECT_FALSE(has("bgm02"));
}
