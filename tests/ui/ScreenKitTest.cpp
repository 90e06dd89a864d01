// The screen kit on its own: the timed-screen base (class-wide state, waits, the frame's order), the
// picture tables, the screen modes, and a menu set on a bare layer table with a help sink of the test's.
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "UiTest.h"
#include "base/Encoding.h"
#include "media/Display.h"
#include "ui/MenuSet.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"
#include "ui/TimedScene.h"

namespace {

// Two screen classes of the test's: each records the frame's calls and drives a small sequence.
template <int N>
class CProbeScene : public CTimedScene<CProbeScene<N>> {
    using Base = CTimedScene<CProbeScene<N>>;

  public:
    // The probe is built with no application; the tests in this file only drive its sequence,
    // waits and class state.
    explicit CProbeScene(CApplication* app) : Base(app) {}
    // The sequence used by the tests. State 0 starts the wait and moves to 10. State 10 moves to
    // 20 once the wait reaches 500 ms. Any other state does nothing.
    void RunSequence() override {
        calls.push_back("run");
        // State() belongs to the class CProbeScene<N>, not to the object, so every object of one N
        // shares it. CProbeA and CProbeB are separate classes and keep separate states and wait
        // starts.
        switch (Base::State()) {
            case 0:
                Base::StartWaitIn(10);
                break;
            case 10:
                Base::AfterWait(500, 20);
                break;
            default:
                break;
        }
    }
    // Update and UpdateTimers only append to the log, so `calls` shows the order in which OnIdle
    // runs the frame's steps.
    void Update() override { calls.push_back("update"); }
    void UpdateTimers() override { calls.push_back("timers"); }
    // The protected waits, for the test.
    static void Start() { Base::StartWait(); }
    static uint32_t Since() { return Base::Elapsed(); }
    static bool Done(uint32_t ms) { return Base::Waited(ms); }
    static void Go(int state) { Base::SetState(state); }
    // A per-object log of the frame's calls in the order they came; the class-wide state and wait
    // are not kept here.
    std::vector<std::string> calls;
};
using CProbeA = CProbeScene<1>;
using CProbeB = CProbeScene<2>;

// The state and wait start live in the classes, not in objects, so they outlast each test. Both
// probe classes are reset here, so every test starts at state 0 with a wait start of 0.
class TimedSceneTest : public CPlatformTest {
  protected:
    TimedSceneTest() {
        CProbeA::ResetClassState();
        CProbeB::ResetClassState();
    }
    // Moves the platform clock that Elapsed and Waited read.
    void Advance(uint32_t ms) { platform.Clock().Advance(ms); }
};

// Two idle frames give run, update, timers twice. The sequence step runs before the widgets, and
// the timers run last.
TEST_F(TimedSceneTest, OnIdleRunsTheSequenceThenTheWidgetsThenTheTimers) {
    CProbeA scene(nullptr);
    scene.OnIdle(nullptr);
    scene.OnIdle(nullptr);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"run", "update", "timers", "run", "update", "timers"}));
}

TEST_F(TimedSceneTest, WaitsCountFromTheLastStartAndEndOnTheMillisecond) {
    platform.Clock().Set(1000);
    CProbeA::Start();
    Advance(499);
    EXPECT_EQ(CProbeA::Since(), 499u);
    EXPECT_FALSE(CProbeA::Done(500));
    // The clock now stands 500 ms after the start, so Done(500) turns true exactly on the
    // millisecond. Waited(ms) therefore holds when the elapsed time is at least ms.
    Advance(1);
    EXPECT_TRUE(CProbeA::Done(500));
    // A new start counts afresh.
    CProbeA::Start();
    EXPECT_EQ(CProbeA::Since(), 0u);
    // Right after a start nothing has elapsed, so even a 1 ms wait is not done.
    EXPECT_FALSE(CProbeA::Done(1));
}

TEST_F(TimedSceneTest, TheStateIsTheClassesAndOutlivesTheObject) {
    {
        CProbeA scene(nullptr);
        // The clock stands at 0 here because the fixture never set it, so A's wait starts at 0.
        scene.OnIdle(nullptr);  // 0: the wait starts, state 10
        EXPECT_EQ(CProbeA::State(), 10);
    }
    // Another class keeps its own pair.
    EXPECT_EQ(CProbeB::State(), 0);
    // The clock moves to 300 and B starts its own wait there. At the end B has 200 ms elapsed
    // while A's class wait, started at 0, has 500.
    Advance(300);
    CProbeB::Start();
    // A new object of the first class goes on where the class stands, with the class's wait.
    CProbeA again(nullptr);
    // 499 ms have passed since A's class start, one short of state 10's 500 ms, so the next frame
    // stays at 10.
    Advance(199);
    again.OnIdle(nullptr);
    EXPECT_EQ(CProbeA::State(), 10);
    Advance(1);
    again.OnIdle(nullptr);
    EXPECT_EQ(CProbeA::State(), 20);
    // B's elapsed time counts from its own start at 300, so B reads 500 - 300 = 200.
    EXPECT_EQ(CProbeB::Since(), 200u);
}

// ResetSequence zeroes only the class state and keeps the wait start. ResetClassState zeroes both,
// so afterwards Since is the raw clock value.
TEST_F(TimedSceneTest, ResetSequenceClearsOnlyTheStateAndResetClassStateBoth) {
    platform.Clock().Set(5000);
    CProbeA::Start();
    CProbeA::Go(30);
    CProbeA scene(nullptr);
    Advance(40);
    scene.ResetSequence();
    EXPECT_EQ(CProbeA::State(), 0);
    // The wait start of 5000 survived ResetSequence: 5040 - 5000 = 40.
    EXPECT_EQ(CProbeA::Since(), 40u);
    CProbeA::Go(30);
    CProbeA::ResetClassState();
    EXPECT_EQ(CProbeA::State(), 0);
    EXPECT_EQ(CProbeA::Since(), 5040u);  // the wait's start is back at 0
}

// ---- picture tables and menu sets on a bare layer table

class CFakeHelp : public CHelpSink {
  public:
    // Joins both lines with '|' so one string records each call. An empty first line shows as a
    // leading '|'.
    void ShowHelp(std::string_view line1, std::string_view line2) override {
        lines.emplace_back(std::string(line1) + "|" + std::string(line2));
    }
    std::vector<std::string> lines;
};

// Builds a display and a bare layer table on it, with no application. The game folder from the
// menu fixture and a 32-bit desktop depth come first, because the pictures and the display need
// them.
class BareKitTest : public CPlatformTest {
  protected:
    BareKitTest() {
        menufixture::WriteGameFolder(TempDir(), false);
        platform.SetDesktopDepth(32);
        display = std::make_unique<CDisplay>(true);
        layers = std::make_unique<CLayerTable>(display.get(), 0);
    }
    // Releases the layer table before the display it was built on.
    ~BareKitTest() override {
        layers.reset();
        display.reset();
    }
    // A layer counts as holding a picture when its surface is non-null.
    bool Has(int n) const { return layers->Layer(n).surface != nullptr; }
    std::unique_ptr<CDisplay> display;
    std::unique_ptr<CLayerTable> layers;
};

// Each row gives a layer, a picture path, a position and a key kind, then two more values. Only
// 506 has a fifth value of 5, which the show check below pairs with Effect(5).
const CScreenPicture kTable[] = {
    {999, "interface/title/bg.bmp", 0, 0, EKey::None, 0, 0},
    {506, "interface/title/title.bmp", 38, 23, EKey::Alpha, 5, 1000},
    {508, "interface/title/2003pelmet.bmp", 478, 563, EKey::ColourKey, 0, 0},
};

TEST_F(BareKitTest, PicturesOfATableAreLoadedPlacedKeyedShownAndReleasedTogether) {
    LoadPictures(layers.get(), kTable);
    for (const CScreenPicture& p : kTable) {
        const CLayerTable::CLayer& l = layers->Layer(p.layer);
        ASSERT_NE(l.surface, nullptr) << p.layer;
        EXPECT_EQ(l.dest.left, p.x) << p.layer;
        EXPECT_EQ(l.dest.top, p.y) << p.layer;
        // The colour-key flag is set only for EKey::ColourKey; EKey::Alpha and EKey::None leave it
        // off.
        EXPECT_EQ(l.colourKey, p.key == EKey::ColourKey) << p.layer;
        EXPECT_EQ(l.state, CLayerTable::kLayerIdle) << "loading does not show " << p.layer;
    }
    // The width comes from the loaded picture; the table gives only x and y.
    EXPECT_EQ(layers->Layer(506).dest.Width(), 520);
    ShowPictures(layers.get(), kTable);
    EXPECT_EQ(layers->Layer(999).state, CLayerTable::kLayerShowNext);
    // When effect 5 is available, layer 506 starts appearing. Otherwise it is shown on the next
    // frame like 999, whose effect is 0.
    EXPECT_EQ(layers->Layer(506).state,
              layers->Effect(5) ? CLayerTable::kLayerAppearing : CLayerTable::kLayerShowNext);
    ReleasePictures(layers.get(), kTable);
    // Release empties every layer named in the table.
    for (const CScreenPicture& p : kTable) EXPECT_FALSE(Has(p.layer)) << p.layer;
}

TEST_F(BareKitTest, PutMissingPicturesKeepsWhatIsThereAndTheHelpersTolerateNoTable) {
    // The same layer as the table's 999, placed at 5,7 instead of 0,0, to see whether
    // PutMissingPictures overwrites it.
    const CScreenPicture moved{999, "interface/title/bg.bmp", 5, 7, EKey::None, 0, 0};
    PutPicture(layers.get(), moved);
    ASSERT_TRUE(Has(999));
    PutMissingPictures(layers.get(), kTable);
    // 999 was kept where it was; the empty ones were put.
    EXPECT_EQ(layers->Layer(999).dest.left, 5);
    EXPECT_TRUE(Has(506));
    EXPECT_TRUE(Has(508));
    EXPECT_EQ(layers->Layer(508).dest.top, 563);
    // Without a layer table nothing happens and nothing breaks.
    PutPictures(nullptr, kTable);
    HidePictures(nullptr, kTable);
    ReleasePictures(nullptr, kTable);
    // A null layer table makes HasPicture answer false rather than fail.
    EXPECT_FALSE(HasPicture(nullptr, kTable[0]));
    EXPECT_TRUE(HasPicture(layers.get(), kTable[0]));
}

TEST_F(BareKitTest, AMenuSetWorksOnALayerTableAndAHelpSinkAlone) {
    CFakeHelp help;
    {
        CMenuSet set(layers.get(), &help);
        // With these values item i's top is 110 + i * 40, so item 1 sits at 150, as checked below.
        set.SetPosition(64, 110, 40);
        // Item i goes in layer 503 + i and the marker in 503 + kMaxItems + 1, as the checks below
        // read them.
        set.SetBaseLayer(503);
        set.SetCount(2);
        set.SetItem(0, "interface/mainmenu/menu01.bmp", 0, "いち");
        set.SetItem(1, "interface/mainmenu/menu02.bmp", 0, "に");
        set.SetMarker("interface/mainmenu/tutorial02.bmp");
        set.Show();
        // A few updates let the show place the items before their layers are checked.
        for (int i = 0; i < 8; ++i) set.Update();
        EXPECT_TRUE(Has(503));
        EXPECT_TRUE(Has(504));
        // The items start a slide to the left; their pictures are a third of the sheet high.
        int l, t, r, b;
        set.ItemRect(1, l, t, r, b);
        EXPECT_EQ(t, 150);
        // The item sheet holds three frames stacked top to bottom, so one item is a third of the
        // sheet high.
        EXPECT_EQ(b - t, menufixture::kItemHeight / 3);
        EXPECT_EQ(set.HitTest(l + 1, t + 1), 1);
        set.HoverEnter(1);
        ASSERT_EQ(help.lines.size(), 1u);
        // The set passes an empty first line and the item's text, converted from the UTF-8 literal
        // to Shift-JIS.
        EXPECT_EQ(help.lines[0], "|" + Utf8ToSjis("に"));
        EXPECT_TRUE(Has(503 + CMenuSet::kMaxItems + 1));  // the marker
        // A second enter while the hover flag holds tells nothing.
        set.HoverEnter(1);
        EXPECT_EQ(help.lines.size(), 1u);
        // Frame 2 is the third frame of the sheet, so layer 504's source starts two frame heights
        // down.
        set.SetFrame(1, 2);
        EXPECT_EQ(layers->Layer(504).source.top, 2 * menufixture::kItemHeight / 3);
    }
    // The set releases its layers when it goes.
    EXPECT_FALSE(Has(503));
    // Item 1's layer goes as well.
    EXPECT_FALSE(Has(504));
    // The marker's layer is released with the items.
    EXPECT_FALSE(Has(503 + CMenuSet::kMaxItems + 1));
}

TEST_F(BareKitTest, AMenuSetWithoutLayersOrSinkDoesNothing) {
    // With no layer table and no help sink, every call is a no-op. HitTest answers -1, meaning no
    // item.
    CSubMenuSet set(nullptr, nullptr);
    set.SetCount(2);
    set.SetItem(0, "interface/mainmenu/menu01.bmp", 0, "いち");
    set.Show();
    for (int i = 0; i < 6; ++i) set.Update();
    set.HoverEnter(0);
    EXPECT_EQ(set.HitTest(0, 0), -1);
}

// ---- screen modes on the application

class ScreenModeTest : public CUiTest {
  protected:
    // Clears the scene factory before starting the application, so the screen-mode tests run
    // without any scene of this file.
    void SetUp() override {
        CApplication::SetSceneFactory(nullptr);
        Start();
    }
    // Writes the three application flags and sets fullRedraw equal to layerMode. Each mode leaves
    // fullRedraw as the inverse of layerMode, so the test can see every change.
    void Set(bool layerMode, bool effect, bool help) {
        app->layerMode = layerMode;
        app->effectInPlainMode = effect;
        app->helpWindowVisible = help;
        Layers().fullRedraw = layerMode;
    }
};

TEST_F(ScreenModeTest, EachModeSetsItsFlagsAndLeavesTheOthers) {
    // -1: the flag keeps what it was (tried from both values).
    struct Case {
        EScreenMode mode;
        bool layerMode;
        // For effect and help, -1 keeps the value from before, 0 turns the flag off and 1 turns it
        // on.
        int effect, help;
    } cases[] = {
        {EScreenMode::Plain, false, -1, -1},          {EScreenMode::PlainBare, false, 0, 0},
        {EScreenMode::PlainWithHelp, false, 1, 1},    {EScreenMode::PlainWithBacking, false, 1, 0},
        {EScreenMode::Layers, true, -1, -1},          {EScreenMode::LayersBare, true, 0, 0},
        {EScreenMode::LayersWithBacking, true, 1, 0},
    };
    for (const Case& c : cases) {
        for (bool before : {false, true}) {
            // Each run starts from the opposite layer mode, with both flags at `before`. A mode
            // that leaves a flag alone then shows the same value in both passes.
            Set(!c.layerMode, before, before);
            EnterScreenMode(*app, c.mode);
            const int n = static_cast<int>(c.mode);
            EXPECT_EQ(app->layerMode, c.layerMode) << n;
            // For every mode, fullRedraw ends as the inverse of layerMode.
            EXPECT_EQ(Layers().fullRedraw, !c.layerMode) << n;
            EXPECT_EQ(app->effectInPlainMode, c.effect < 0 ? before : c.effect == 1) << n << before;
            EXPECT_EQ(app->helpWindowVisible, c.help < 0 ? before : c.help == 1) << n << before;
        }
    }
}

TEST_F(ScreenModeTest, MenusAreSetWithTheModeAndAScreenStateComesBackWhole) {
    CMainWindow* w = app->MainWindow();
    // The story menus enable every id in [kFirst, kFirst + kCount).
    EnterScreenMode(*app, EScreenMode::PlainBare, screenmenus::kStory);
    for (uint32_t id = menu::kFirst; id < menu::kFirst + menu::kCount; ++id)
        EXPECT_TRUE(w->MenuEnabled(id)) << id;
    Set(true, true, false);
    app->pictureMode = true;
    // The saved state covers layerMode, fullRedraw, both flags, pictureMode and the menus;
    // RestoreScreenState brings all of them back.
    const CScreenState saved = SaveScreenState(*app);
    EnterScreenMode(*app, EScreenMode::PlainWithHelp, screenmenus::kOverlay);
    app->pictureMode = false;
    // The overlay menus turn off save, return to title and setup, but keep quit and about.
    EXPECT_FALSE(w->MenuEnabled(menu::kSave));
    EXPECT_FALSE(w->MenuEnabled(menu::kReturnToTitle));
    EXPECT_FALSE(w->MenuEnabled(menu::kSetup));
    EXPECT_TRUE(w->MenuEnabled(menu::kQuit));
    EXPECT_TRUE(w->MenuEnabled(menu::kAbout));
    RestoreScreenState(*app, saved);
    EXPECT_TRUE(app->layerMode);
    EXPECT_FALSE(Layers().fullRedraw);
    EXPECT_TRUE(app->effectInPlainMode);
    EXPECT_FALSE(app->helpWindowVisible);
    EXPECT_TRUE(app->pictureMode);
    for (uint32_t id = menu::kFirst; id < menu::kFirst + menu::kCount; ++id)
        EXPECT_TRUE(w->MenuEnabled(id)) << id;
    // CurrentMenus reads the enabled state back from the window after the restore.
    const CMenuStates now = CurrentMenus(*app);
    EXPECT_TRUE(now.save && now.load && now.skipToChoice && now.returnToTitle);
}

}  // namespace
