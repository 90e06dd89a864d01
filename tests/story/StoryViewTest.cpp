// The zoom view and the alternate view: the variant picture names, offering and withdrawing, the two
// buttons with their frames and sounds, every switch between the four view states with its delays, the
// pictures of each state, scrolling with the mouse and the application's large picture.
#include <filesystem>
#include <string>

#include "media/Backdrop.h"
#include "media/LayerTable.h"
#include "media/Surface.h"
#include "story/StoryFixture.h"
#include "story/ViewVariants.h"
#include "support/PlayRun.h"

namespace {

// The pictures of the fixture (colours 0x00BBGGRR). The double-size backgrounds are gradients, so that
// the part of them on screen shows in the pixels.
constexpr uint32_t kRoom = 0x404040;
constexpr uint32_t kRoomAlt = 0x800080;
constexpr uint32_t kChar = 0x0000F0;
constexpr uint32_t kCharAlt = 0xF00000;
constexpr uint32_t kCharZoom = 0x0000A0;
constexpr uint32_t kCharZoomAlt = 0xA00000;
uint32_t RoomZoom(int x, int y) {
    return 0x200000u | static_cast<uint32_t>((y / 8) << 8) | static_cast<uint32_t>(x / 8);
}
uint32_t RoomZoomAlt(int x, int y) {
    return 0x600000u | static_cast<uint32_t>((y / 8) << 8) | static_cast<uint32_t>(x / 8);
}
// 0x00BBGGRR as the presented screen holds it (0x00RRGGBB).
uint32_t Rgb(uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// Whether two 0x00RRGGBB colours differ by at most 2 in every channel: an opaque alpha blend keeps the
// high half of its products and may lose a little of the source.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF),
                  e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > 2 || e - a > 2)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// The buttons' screen rectangles: b_zoom at (576, 6), b_suke at (688, 6), 100 x 20 each.
constexpr int kZoomX = 576, kAltX = 688, kButtonY = 6;

class StoryViewTest : public CStoryTest {
  protected:
    void WritePictures() {
        WritePicture("hai/room.bmp", 800, 600, [](int, int) { return kRoom; });
        WritePicture("hai/rooms.bmp", 800, 600, [](int, int) { return kRoomAlt; });
        WritePicture("hai_b/roomz.bmp", 1600, 1200, RoomZoom);
        WritePicture("hai_b/roomzs.bmp", 1600, 1200, RoomZoomAlt);
        WritePicture(
            "sc/mat_1_0.bmp", 400, 600, [](int, int) { return kChar; }, 255);
        WritePicture(
            "sc/mat_1_0s.bmp", 400, 600, [](int, int) { return kCharAlt; }, 255);
        WritePicture(
            "sc_b/mat_1_0z.bmp", 800, 1200, [](int, int) { return kCharZoom; }, 255);
        WritePicture(
            "sc_b/mat_1_0zs.bmp", 800, 1200, [](int, int) { return kCharZoomAlt; }, 255);
    }
    uint32_t Now() { return platform.Clock().Milliseconds(); }
    void RunFor(uint32_t ms) {
        const uint32_t end = Now() + ms;
        while (static_cast<int32_t>(Now() - end) < 0) Frames(1);
    }
    // Mouse input through the window, so that the cursor position follows it; one frame.
    void Post(uint32_t message, int x, int y) {
        CScriptedInput in;
        in.time = Now();
        in.message = CPlatformMessage{message, 0, MakeLParam(x, y)};
        platform.Window().Script(in);
    }
    void Move(int x, int y) {
        Post(wm::MouseMove, x, y);
        Frames(1);
    }
    void Click(int x, int y) {
        Post(wm::LButtonDown, x, y);
        Post(wm::LButtonUp, x, y);
        Frames(1);
    }
    int SoundOps(int channel, const std::string& op) const {
        int count = 0;
        for (const std::string& line : platform.Events())
            if (CPlayResult::StrField(line, "ev") == "sound" &&
                CPlayResult::IntField(line, "ch") == channel && CPlayResult::StrField(line, "op") == op)
                ++count;
        return count;
    }
    const CBackdrop::CLayer& Layer(int b) { return app->Layers()->Backdrop()->Layer(b); }
    std::string LayerFile(int b) {
        const CSurface* s = Layer(b).surface;
        return s ? s->ImagePath() : std::string();
    }
    int State_() { return Story()->viewState; }
    bool MenuEnabled(uint32_t id) { return platform.Window().MenuItemEnabled(id); }
    // The 32-bit pixel (0x00RRGGBB) of a surface.
    static uint32_t Pixel(const CSurface& s, int x, int y) {
        const uint8_t* p = s.Row(y) + 4 * x;
        return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    }
    // The story with a background and a centre character on screen, both views offered, held at a long
    // pause.
    void BeginWithViews(const std::string& extra = std::string()) {
        WritePictures();
        Script("scr/begin.txt",
               "#zoom_on\n#trans_on\n#load back hai/room\n#load center sc/mat_1_0\n#update 0\n" + extra +
                   "#wait 1000000\n");
        Begin();
        Frames(3);
        ASSERT_TRUE(Story()->zoomOffered);
        ASSERT_TRUE(Story()->altOffered);
    }
};

TEST(ViewVariantName, BuildsTheNamesOfTheThreeVariants) {
    using V = EViewVariant;
    struct Case {
        const char* path;
        V variant;
        bool eventPictures;
        const char* name;
    } cases[] = {
        {"sc/mat_1_0.bmp", V::Zoom, false, "sc_b/mat_1_0z.bmp"},
        {"hai/room01.bmp", V::Zoom, false, "hai_b/room01z.bmp"},
        {"cg/mat019_0.bmp", V::Zoom, false, "cg/mat019_0z.bmp"},
        {"cg/mat019_0.bmp", V::Zoom, true, "cg_b/mat019_0z.bmp"},
        {"sc/mat_1_0.bmp", V::Alternate, true, "sc/mat_1_0s.bmp"},
        {"cg/mat019_0.bmp", V::Alternate, true, "cg/mat019_0s.bmp"},
        {"sc/mat_1_0.bmp", V::ZoomAlternate, false, "sc_b/mat_1_0zs.bmp"},
        {"hai/room01.bmp", V::ZoomAlternate, false, "hai_b/room01zs.bmp"},
        {"cg/mat019_0.bmp", V::ZoomAlternate, true, "cg/mat019_0zs.bmp"},  // never cg_b
        // Without a point the suffix ends the name; the first point decides, even in a folder.
        {"sc/noext", V::Zoom, false, "sc_b/noextz"},
        {"a.b/sc/x.bmp", V::Zoom, false, "az.b/sc/x.bmp"},
        // A folder text is replaced wherever it begins, also inside a longer name.
        {"misc/x.bmp", V::Zoom, false, "misc_b/xz.bmp"},
        {"event/cg/x.bmp", V::Zoom, true, "event/cg_b/xz.bmp"},
        {"sc/sc/x.y.bmp", V::Zoom, false, "sc_b/sc_b/xz.y.bmp"},
        {"", V::Alternate, false, "s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ViewVariantName(c.path, c.variant, c.eventPictures), c.name);
    }
}

TEST_F(StoryViewTest, ZoomVariantOfAnEventPictureFollowsFlag750) {
    WritePicture("cg/mat019_0.bmp", 800, 600, [](int, int) { return 0x101010u; });
    WritePicture("cg/mat019_0z.bmp", 1600, 1200, [](int, int) { return 0x202020u; });
    WritePicture("cg_b/mat019_0z.bmp", 1600, 1200, [](int, int) { return 0x303030u; });
    struct Case {
        const char* offer;
        int flag750;
        const char* zoomed;
        uint32_t colour;
    } cases[] = {{"#zoom_on", 0, "cg/mat019_0z.bmp", 0x202020},
                 {"#extra_zoom_on", 1, "cg_b/mat019_0z.bmp", 0x303030}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        app.reset();
        Script("scr/begin.txt",
               std::string(c.offer) +
                   "\n#load back cg/mat019_0.bmp\n#update 0\n#zoom_wait\n#set_var 50 1\n#wait 100000\n");
        Begin();
        Frames(3);
        EXPECT_EQ(State().flags[750], c.flag750);
        EXPECT_EQ(Var(50), 0);  // the script waits for the player
        Click(kZoomX + 10, kButtonY + 5);
        EXPECT_EQ(State_(), 1);
        EXPECT_EQ(LayerFile(90), c.zoomed);
        Frames(1);
        EXPECT_EQ(Var(50), 1);
        RunFor(420);
        ASSERT_TRUE(app->pictureMode);
        ASSERT_NE(app->LargePicture(), nullptr);
        EXPECT_EQ(app->LargePicture()->ImagePath(), c.zoomed);
        EXPECT_EQ(Pixel(*app->LargePicture(), 1000, 900), Rgb(c.colour));
        EXPECT_EQ(Boxes(), 0u);
    }
}

TEST_F(StoryViewTest, ZoomIsOfferedOnlyWhenItsPictureSetsAreInstalled) {
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        bool character;
        bool offered;
    } cases[] = {
        {"nothing installed, no character", {}, {}, false, true},
        {"nothing installed, a character", {}, {}, true, false},
        {"folders", {"sc_b", "hai_b"}, {}, true, true},
        {"archives", {}, {"sc_b.dat", "hai_b.dat"}, true, true},
        {"one folder and one archive", {"sc_b"}, {"hai_b.dat"}, true, true},
        {"only sc_b", {"sc_b"}, {}, true, false},
        {"a file named like the folder", {}, {"sc_b", "hai_b"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        namespace fs = std::filesystem;
        for (const char* p : {"sc_b", "hai_b", "sc_b.dat", "hai_b.dat"}) fs::remove_all(p);
        for (const std::string& f : c.folders) fs::create_directories(f);
        for (const std::string& f : c.files) WriteFileBytes(f, "x");
        WritePicture(
            "sc/mat_1_0.bmp", 400, 600, [](int, int) { return kChar; }, 255);
        Script("scr/begin.txt",
               std::string(c.character ? "#load center sc/mat_1_0\n" : "") + "#zoom_on\n#wait 100000\n");
        Begin();
        Frames(2);
        EXPECT_EQ(Story()->zoomOffered, c.offered);
        EXPECT_EQ(app->PictureButton(kButtonZoom).visible, c.offered);
        // The request is recorded either way.
        EXPECT_TRUE(Story()->zoomRequested);
        EXPECT_EQ(State().zoomEnabled, 1);
        EXPECT_EQ(State().zoomViewActive, 1);
    }
}

TEST_F(StoryViewTest, OfferingAndWithdrawingShowAndHideTheButtons) {
    Script("scr/begin.txt", "#extra_zoom_on\n#trans_on\n#zoom_off\n#trans_off\n#zoom_on\n#wait 100000\n");
    Begin();
    EXPECT_FALSE(app->PictureButton(kButtonZoom).visible);
    EXPECT_FALSE(app->PictureButton(kButtonSuke).visible);
    Frames(1);
    EXPECT_TRUE(app->PictureButton(kButtonZoom).visible);
    EXPECT_EQ(app->PictureButton(kButtonZoom).frame, 0);
    EXPECT_EQ(State().flags[750], 1);
    Frames(1);
    EXPECT_TRUE(app->PictureButton(kButtonSuke).visible);
    EXPECT_EQ(State().altViewEnabled, 1);
    EXPECT_TRUE(Story()->altOffered);
    State().flags[995] = 1;
    State().flags[996] = 1;
    Frames(1);
    EXPECT_FALSE(app->PictureButton(kButtonZoom).visible);
    EXPECT_FALSE(Story()->zoomOffered);
    EXPECT_FALSE(Story()->zoomRequested);
    EXPECT_EQ(State().zoomEnabled, 0);
    EXPECT_EQ(State().zoomViewActive, 0);
    EXPECT_EQ(State().flags[750], 0);
    EXPECT_EQ(State().flags[995], 0);
    EXPECT_EQ(State().flags[996], 1);
    EXPECT_TRUE(MenuEnabled(menu::kLoad));
    EXPECT_TRUE(MenuEnabled(menu::kSave));
    Frames(1);
    EXPECT_FALSE(app->PictureButton(kButtonSuke).visible);
    EXPECT_FALSE(Story()->altOffered);
    EXPECT_EQ(State().altViewEnabled, 0);
    EXPECT_EQ(State().flags[996], 0);
    Frames(1);
    EXPECT_TRUE(app->PictureButton(kButtonZoom).visible);
    EXPECT_EQ(State().flags[750], 0);  // #zoom_on leaves event pictures out
}

TEST_F(StoryViewTest, ButtonsShowHoverAndPlayTheHoverSoundOncePerEntry) {
    BeginWithViews();
    const int hovers = SoundOps(52, "play");
    Move(kZoomX + 50, kButtonY + 10);
    EXPECT_EQ(app->PictureButton(kButtonZoom).frame, 1);
    EXPECT_EQ(app->PictureButton(kButtonSuke).frame, 0);
    EXPECT_EQ(SoundOps(52, "play"), hovers + 1);
    Move(kZoomX + 60, kButtonY + 12);
    Frames(3);  // the scene looks at the cursor every frame: still the same entry
    EXPECT_EQ(SoundOps(52, "play"), hovers + 1);
    // From one button straight to the other is a new entry; the edges belong to the buttons.
    Move(kAltX + 100, kButtonY + 20);
    EXPECT_EQ(app->PictureButton(kButtonZoom).frame, 0);
    EXPECT_EQ(app->PictureButton(kButtonSuke).frame, 1);
    EXPECT_EQ(SoundOps(52, "play"), hovers + 2);
    Move(kAltX + 101, kButtonY + 20);
    EXPECT_EQ(app->PictureButton(kButtonSuke).frame, 0);
    Move(kAltX, kButtonY);
    EXPECT_EQ(SoundOps(52, "play"), hovers + 3);
    Move(400, 300);
    EXPECT_EQ(app->PictureButton(kButtonSuke).frame, 0);
    EXPECT_EQ(SoundOps(52, "play"), hovers + 3);
    EXPECT_EQ(SoundOps(52, "load"), 1);
    EXPECT_EQ(SoundOps(53, "load"), 1);
}

// Every switch between the four states, with the buttons' frames, the menu items, the pictures of the
// state, the delays and the hand-over to the large picture.
TEST_F(StoryViewTest, SwitchingRoundTripsThroughAllFourStates) {
    BeginWithViews();
    struct Step {
        int button;       // kButtonZoom or kButtonSuke
        int stateAtOnce;  // right after the click
        uint32_t delay;   // until the new state's pictures come (500 ms for the delayed switches)
        int state;        // the state then
        bool menus;       // load, save and setup enabled
    } steps[] = {
        // 0 -z-> 1 -a-> 3 -z-> 2 -a-> 0
        {kButtonZoom, 1, 0, 1, false},
        {kButtonSuke, 1, 500, 3, false},
        {kButtonZoom, 2, 0, 2, true},
        {kButtonSuke, 0, 0, 0, true},
        // 0 -a-> 2 -z-> 3 -a-> 1 -z-> 0
        {kButtonSuke, 2, 0, 2, true},
        {kButtonZoom, 2, 500, 3, false},
        {kButtonSuke, 3, 500, 1, false},
        {kButtonZoom, 0, 0, 0, true},
    };
    // The pictures of each state (layer 90, layer 70 and its x when not zoomed).
    const char* background[4] = {"hai/room.bmp", "hai_b/roomz.bmp", "hai/room.bmp", "hai_b/roomz.bmp"};
    const char* character[4] = {"sc/mat_1_0.bmp", "sc_b/mat_1_0z.bmp", "sc/mat_1_0s.bmp",
                                "sc_b/mat_1_0zs.bmp"};
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        const int clicks = SoundOps(53, "play");
        const int x = s.button == kButtonZoom ? kZoomX + 20 : kAltX + 20;
        Click(x, kButtonY + 5);
        EXPECT_EQ(SoundOps(53, "play"), clicks + 1);
        EXPECT_FALSE(app->clickAdvance);  // not a click on the text
        EXPECT_EQ(State_(), s.stateAtOnce);
        EXPECT_TRUE(Story()->ViewChanging());
        // A click while the change runs is ignored.
        Click(kZoomX + 20, kButtonY + 5);
        EXPECT_EQ(SoundOps(53, "play"), clicks + 1);
        if (s.delay) {
            RunFor(s.delay - 40);
            EXPECT_EQ(State_(), s.stateAtOnce);
            RunFor(60);
        }
        EXPECT_EQ(State_(), s.state);
        EXPECT_EQ(LayerFile(90), background[s.state]);
        EXPECT_EQ(LayerFile(70), character[s.state]);
        const bool zoomed = s.state == 1 || s.state == 3;
        if (!zoomed) {
            EXPECT_EQ(Layer(70).dest.left, 200);
        }
        EXPECT_FALSE(app->pictureMode);  // the cross-fade runs on the layers
        EXPECT_EQ(app->Layers()->TransitionEffect(), app->Layers()->Effect(5));
        for (uint32_t id : {menu::kLoad, menu::kSave, menu::kSetup}) EXPECT_EQ(MenuEnabled(id), s.menus);
        RunFor(420);
        EXPECT_FALSE(Story()->ViewChanging());
        EXPECT_EQ(app->pictureMode, zoomed);
        EXPECT_EQ(app->PictureButton(kButtonZoom).frame, zoomed ? 2 : 1);  // the mouse is on it
        EXPECT_EQ(app->PictureButton(kButtonSuke).frame, s.state >= 2 ? 2 : 0);
        if (zoomed) {
            ASSERT_NE(app->LargePicture(), nullptr);
            EXPECT_EQ(app->LargePicture()->ImagePath(), background[s.state]);
            EXPECT_TRUE(app->LargePictureHasCharacter(CApplication::kLargeCentre));
            EXPECT_STREQ(app->LargePictureCharacter(CApplication::kLargeCentre), character[s.state]);
            EXPECT_FALSE(app->LargePictureHasCharacter(CApplication::kLargeLeft));
            // The character drawn onto the large picture: centred at x 800, from row 0.
            EXPECT_TRUE(
                Near(Pixel(*app->LargePicture(), 401, 1199), Rgb(s.state == 1 ? kCharZoom : kCharZoomAlt)));
            // With a character shown the background is the zoom variant in state 3 too.
            EXPECT_EQ(Pixel(*app->LargePicture(), 399, 10), Rgb(RoomZoom(399, 10)));
        } else {
            EXPECT_EQ(app->LargePicture(), nullptr);
        }
    }
    Click(300, 300);
    EXPECT_TRUE(app->clickAdvance);
    EXPECT_EQ(State_(), 0);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(StoryViewTest, AlternateBackgroundStandsInWhenNoCharacterIsShown) {
    WritePictures();
    Script("scr/begin.txt", "#trans_on\n#zoom_on\n#load back hai/room\n#update 0\n#wait 100000\n");
    Begin();
    Frames(3);
    Click(kAltX + 5, kButtonY + 5);
    EXPECT_EQ(LayerFile(90), "hai/rooms.bmp");
    RunFor(420);
    // Zoom and alternate: the zoom-and-alternate background, also on the large picture.
    Click(kZoomX + 5, kButtonY + 5);
    RunFor(520);
    EXPECT_EQ(LayerFile(90), "hai_b/roomzs.bmp");
    RunFor(420);
    ASSERT_NE(app->LargePicture(), nullptr);
    EXPECT_EQ(app->LargePicture()->ImagePath(), "hai_b/roomzs.bmp");
    EXPECT_EQ(Pixel(*app->LargePicture(), 1000, 1000), Rgb(RoomZoomAlt(1000, 1000)));
}

TEST_F(StoryViewTest, TheZoomedPicturesFollowTheMouse) {
    BeginWithViews();
    Click(kZoomX + 20, kButtonY + 5);
    struct Case {
        int mx, my;     // the mouse
        int sx, sy;     // the window onto the double-size picture
        CRect charSrc;  // the centre character's source and destination
        CRect charDest;
        int bgX;  // a screen column where the background shows
    } cases[] = {
        {200, 100, 200, 100, {0, 100, 600, 700}, {200, 0, 800, 600}, 10},
        {600, 700, 600, 600, {200, 600, 800, 1200}, {0, 0, 600, 600}, 700},
        {0, 0, 0, 0, {0, 0, 400, 600}, {400, 0, 800, 600}, 10},
        {900, 0, 800, 0, {400, 0, 800, 600}, {0, 0, 400, 600}, 500},
    };
    // Before the hand-over the layers scroll; after it the large picture scrolls with them.
    for (bool large : {false, true}) {
        if (large) RunFor(420);
        ASSERT_EQ(app->pictureMode, large);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.mx) + "," + std::to_string(c.my) + (large ? " large" : " layers"));
            Move(c.mx, c.my);
            Frames(1);
            EXPECT_EQ(Story()->ScrollX(), c.sx);
            EXPECT_EQ(Story()->ScrollY(), c.sy);
            EXPECT_EQ(Layer(90).source, (CRect{c.sx, c.sy, c.sx + 800, c.sy + 600}));
            EXPECT_EQ(Layer(90).dest, (CRect{0, 0, 800, 600}));
            EXPECT_EQ(Layer(70).source, c.charSrc);
            EXPECT_EQ(Layer(70).dest, c.charDest);
            if (large) {
                EXPECT_EQ(app->LargePictureSource(), (CRect{c.sx, c.sy, c.sx + 800, c.sy + 600}));
            }
            // On screen, once the cross-fade into the view is over.
            if (large) {
                EXPECT_EQ(platform.Display().ScreenPixel(c.bgX, 300),
                          Rgb(RoomZoom(c.sx + c.bgX, c.sy + 300)));
                EXPECT_TRUE(Near(platform.Display().ScreenPixel(c.charDest.left + 5, 200), Rgb(kCharZoom)));
            }
        }
    }
}

TEST_F(StoryViewTest, ZoomWaitHoldsTheScriptUntilTheViewIsEngaged) {
    WritePictures();
    Script("scr/begin.txt",
           "#zoom_on\n#trans_on\n#load back hai/room\n#update 0\n#trans_wait\n#set_var 50 1\n#zoom_wait\n"
           "#set_var 51 1\n#wait 100000\n");
    Begin();
    RunFor(300);
    EXPECT_TRUE(Story()->altWait);
    EXPECT_EQ(Var(50), 0);
    Click(kAltX + 5, kButtonY + 5);
    Frames(1);
    EXPECT_EQ(Var(50), 1);
    EXPECT_TRUE(Story()->zoomWait);
    RunFor(420);
    Click(kZoomX + 5, kButtonY + 5);  // state 2 -> 3 after 500 ms
    RunFor(300);
    EXPECT_EQ(Var(51), 0);
    RunFor(300);
    EXPECT_EQ(Var(51), 1);
    EXPECT_EQ(State_(), 3);
}

TEST_F(StoryViewTest, WithdrawingAnEngagedViewLeavesItsState) {
    struct Case {
        const char* name;
        std::vector<int> clicks;  // buttons, each followed by the change's time
        const char* withdraw;
        int state;
        const char* background;
        const char* character;
        bool large;
    } cases[] = {
        {"zoom off in 1", {kButtonZoom}, "#zoom_off", 0, "hai/room.bmp", "sc/mat_1_0.bmp", false},
        {"zoom off in 3",
         {kButtonZoom, kButtonSuke},
         "#zoom_off",
         2,
         "hai/room.bmp",
         "sc/mat_1_0s.bmp",
         false},
        {"trans off in 2", {kButtonSuke}, "#trans_off", 0, "hai/room.bmp", "sc/mat_1_0.bmp", false},
        {"trans off in 3",
         {kButtonZoom, kButtonSuke},
         "#trans_off",
         1,
         "hai_b/roomz.bmp",
         "sc_b/mat_1_0z.bmp",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        // The script waits for the player's view, then withdraws one.
        BeginWithViews(std::string("#set_var 50 1\n#wait 3000\n") + c.withdraw + "\n");
        for (int b : c.clicks) {
            Click(b == kButtonZoom ? kZoomX + 5 : kAltX + 5, kButtonY + 5);
            RunFor(1000);
        }
        Frames(1);
        RunFor(3100 - 1000 * static_cast<uint32_t>(c.clicks.size()));
        EXPECT_EQ(State_(), c.state);
        EXPECT_EQ(LayerFile(90), c.background);
        EXPECT_EQ(LayerFile(70), c.character);
        RunFor(420);
        EXPECT_EQ(app->pictureMode, c.large);
        EXPECT_TRUE(MenuEnabled(menu::kLoad));
        EXPECT_TRUE(MenuEnabled(menu::kSave));
    }
}

TEST_F(StoryViewTest, LoadAndUpdateApplyTheEngagedView) {
    WritePictures();
    WritePicture(
        "sc/mat_2_0.bmp", 200, 600, [](int, int) { return 0x00F0F0u; }, 255);
    WritePicture(
        "sc_b/mat_2_0z.bmp", 400, 1200, [](int, int) { return 0x00A0A0u; }, 255);
    Script("scr/begin.txt",
           "#zoom_on\n#load back hai/room\n#update 0\n#zoom_wait\n#wait 1000\n"
           "#load left sc/mat_2_0\n#set_var 50 1\n#wait 500\n#update 1 300\n#wait 100000\n");
    Begin();
    Frames(3);
    Click(kZoomX + 5, kButtonY + 5);
    Move(100, 50);
    RunFor(420);
    ASSERT_TRUE(app->pictureMode);
    State().zoomEnabled = 0;
    RunFor(1000);
    // #load left: the picture as loaded (the view re-applies itself at #update).
    EXPECT_EQ(Var(50), 1);
    EXPECT_EQ(LayerFile(60), "sc/mat_2_0.bmp");
    RunFor(100);
    // #update: the zoom view offered again, the zoomed variant placed in the window; the large picture
    // comes back once the transition has run.
    EXPECT_EQ(State().zoomEnabled, 1);
    EXPECT_FALSE(app->pictureMode);
    EXPECT_EQ(LayerFile(60), "sc_b/mat_2_0z.bmp");
    // Centre 440 in the double-size picture, 400 wide, window at x 100: screen x 440 - 200 - 100.
    EXPECT_EQ(Layer(60).dest, (CRect{140, 0, 540, 600}));
    EXPECT_EQ(Layer(60).source, (CRect{0, 50, 400, 650}));
    RunFor(420);
    ASSERT_TRUE(app->pictureMode);
    EXPECT_STREQ(app->LargePictureCharacter(CApplication::kLargeLeft), "sc_b/mat_2_0z.bmp");
    EXPECT_TRUE(Near(Pixel(*app->LargePicture(), 440 - 200, 10), Rgb(0x00A0A0)));
    EXPECT_EQ(Pixel(*app->LargePicture(), 440 - 201, 10), Rgb(RoomZoom(239, 10)));
}

TEST_F(StoryViewTest, ANewStorySceneOffersTheViewsAgain) {
    WritePictures();
    Script("scr/begin.txt", "#wait 100000\n");
    Start();
    Frames(1);
    State().zoomEnabled = 1;
    State().altViewEnabled = 1;
    State().layerShown[90] = 1;
    GameState::CopyField(State().layerFile[90], "hai/room.bmp");
    // Back from the dictionary with the alternate view engaged and only that button shown.
    State().vars[980] = 2;
    State().flags[995] = 0;
    State().flags[996] = 1;
    Begin();
    EXPECT_TRUE(Story()->zoomOffered);
    EXPECT_TRUE(Story()->altOffered);
    EXPECT_TRUE(Story()->zoomRequested);  // offering records the request
    EXPECT_EQ(State().zoomViewActive, 1);
    EXPECT_FALSE(app->PictureButton(kButtonZoom).visible);
    EXPECT_TRUE(app->PictureButton(kButtonSuke).visible);
    EXPECT_EQ(State().flags[996], 0);
    EXPECT_EQ(Story()->viewState, 2);
    EXPECT_EQ(LayerFile(90), "hai/rooms.bmp");
    EXPECT_EQ(State().vars[980], 0);

    // Without the dictionary's flags both offered buttons show.
    app->CallScene(kSceneTitle);
    Frames(1);
    app->CallScene(kSceneStory);
    Frames(1);
    EXPECT_TRUE(app->PictureButton(kButtonZoom).visible);
    EXPECT_TRUE(app->PictureButton(kButtonSuke).visible);
    EXPECT_EQ(Story()->viewState, 0);
}

TEST_F(StoryViewTest, LargePictureIsClampedRestoredAtANewDepthAndReleasedAtTheTitle) {
    WritePictures();
    Start();
    Frames(1);
    const std::string characters[CApplication::kLargeCharacters] = {"sc_b/mat_1_0z.bmp", "", ""};
    app->BuildLargePicture("hai_b/roomz.bmp", characters);
    ASSERT_TRUE(app->pictureMode);
    CSurface* large = app->LargePicture();
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->Width(), 1600);
    EXPECT_TRUE(Near(Pixel(*large, 400, 0), Rgb(kCharZoom)));
    EXPECT_TRUE(Near(Pixel(*large, 1199, 1199), Rgb(kCharZoom)));
    EXPECT_EQ(Pixel(*large, 1200, 0), Rgb(RoomZoom(1200, 0)));
    struct Case {
        int x, y;
        CRect clamped;
    } cases[] = {
        {-50, 700, {0, 600, 800, 1200}},
        {900, -1, {800, 0, 1600, 600}},
        {300, 200, {300, 200, 1100, 800}},
    };
    for (const Case& c : cases) {
        app->SetLargePictureView(c.x, c.y);
        Frames(1);
        EXPECT_EQ(app->LargePictureSource(), c.clamped);
        // No backdrop is made yet: the screen is the large picture.
        const int px = 10, py = 20;
        const int lx = c.clamped.left + px, ly = c.clamped.top + py;
        const bool onCharacter = lx >= 400 && lx < 1200;
        EXPECT_TRUE(
            Near(platform.Display().ScreenPixel(px, py), Rgb(onCharacter ? kCharZoom : RoomZoom(lx, ly))));
    }
    // A new depth: the picture from its file again, the character drawn onto it again.
    ASSERT_EQ(app->SetScreenMode(16), 16);
    large = app->LargePicture();
    ASSERT_EQ(large->Depth(), 16);
    const auto pixel16 = [large](int x, int y) {
        const uint8_t* p = large->Row(y) + 2 * x;
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    };
    EXPECT_EQ(pixel16(800, 100), (0xA0 >> 3) << 11);  // the character's red
    EXPECT_EQ(pixel16(10, 0), 0x20 >> 3);             // the background: red 1 and green 0 are lost, blue 0x20
    app->ReturnToTitle();
    EXPECT_FALSE(app->pictureMode);
    EXPECT_EQ(app->LargePicture(), nullptr);
    EXPECT_FALSE(app->LargePictureHasCharacter(CApplication::kLargeCentre));
}

// Pictures to look at: the zoom view scrolled and the alternate view, at 32 bits.
TEST_F(StoryViewTest, ScreenshotsOfTheZoomAndTheAlternateView) {
    BeginWithViews();
    const std::filesystem::path dir = std::filesystem::path(TOVEL_BINARY_DIR) / "shots";
    std::filesystem::create_directories(dir);
    Click(kZoomX + 5, kButtonY + 5);
    Move(300, 150);
    RunFor(420);
    ASSERT_TRUE(app->pictureMode);
    Frames(1);
    EXPECT_EQ(platform.Display().ScreenPixel(10, 300), Rgb(RoomZoom(310, 450)));
    EXPECT_TRUE(platform.WriteScreenshot((dir / "story_zoom_view.png").string()));
    Click(kZoomX + 5, kButtonY + 5);
    RunFor(420);
    Click(kAltX + 5, kButtonY + 5);
    RunFor(420);
    Frames(1);
    EXPECT_EQ(platform.Display().ScreenPixel(10, 300), Rgb(kRoom));
    EXPECT_TRUE(Near(platform.Display().ScreenPixel(400, 300), Rgb(kCharAlt)));
    EXPECT_TRUE(platform.WriteScreenshot((dir / "story_alternate_view.png").string()));
}

}  // namespace
