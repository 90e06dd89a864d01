// The action screen driven headless: an application in a folder of small pictures, the screen entered
// with a prepared GameState, the pointer moved and clicked through the input router.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "media/LayerTable.h"
#include "media/Surface.h"
#include "save/GlobalData.h"
#include "shell/InputRouter.h"
#include "simulation/ActionScene.h"
#include "story/GameState.h"
#include "support/AppHarness.h"
#include "support/PlayRun.h"
#include "support/TestPictures.h"

namespace {

CScene* ActionFactory(CApplication* app, int id) {
    if (id == kSceneCalendar) return new CActionScene(app);
    return CreateRecordingScene(app, id);
}

constexpr int kItemW = 100, kItemH = 36;
// Explanation n is 400 + n pixels wide, so a layer tells which one it holds.
constexpr int kExplanationBase = 400;
constexpr int kFigureW = 150;

class ActionSceneTest : public CAppTest {
  protected:
    ActionSceneTest() {
        WritePictures();
        CApplication::SetSceneFactory(ActionFactory);
        CActionScene::ResetClassState();
    }

    static void WritePictures() {
        const auto solid = [](uint32_t c) { return [c](int, int) { return c; }; };
        for (const auto& set : action::kMenuSets)
            for (int i = 0; i < set.count; ++i)
                WritePicture(set.items[i], kItemW, 3 * kItemH, solid(0x804020), 255);
        WritePicture("interface/action/tutorial01.bmp", 10, 10, solid(0xFFFFFF), 255);
        WritePicture("interface/appreciation/tutorial02.bmp", 20, 10, solid(0xFFFFFF), 255);
        WritePicture("interface/mainmenu/tutorial04.bmp", 264, 400, solid(0x202020), 128);
        for (int b = 4; b <= 6; ++b)
            WritePicture("interface/action/button0" + std::to_string(b) + ".bmp", 124, 90, solid(0x4080C0));
        for (int h : {8, 9, 10, 11, 13, 14, 15, 16, 18, 19, 20, 21}) {
            char name[48];
            std::snprintf(name, sizeof name, "interface/action/p_%02d.bmp", h);
            WritePicture(name, 60, 34, solid(0x00C0C0), 255);
        }
        for (const auto& place : action::kPlaceDefs) {
            WritePicture(place.planList, 144, 34, solid(0xC000C0), 255);
            if (*place.background) {
                std::string evening = place.background;
                evening[evening.size() - 5] = '3';
                WritePicture(place.background, 256, 192, solid(0x008000));
                WritePicture(evening, 255, 192, solid(0x004000));
            }
        }
        WritePicture("interface/action/t000.bmp", 560, 36, solid(0x101040));
        for (int n = 1; n <= 20; ++n) {
            char name[48];
            std::snprintf(name, sizeof name, "interface/action/t%03d.bmp", n);
            WritePicture(name, kExplanationBase + n, 24, solid(0x202060));
        }
        WritePicture("interface/title/bg.bmp", 800, 600, solid(0x301010));
        WritePicture("scene/bg.bmp", 240, 180, solid(0x0000FF));
        WritePicture("scene/fig.bmp", kFigureW, 300, solid(0x00FF00), 255);
        // The strip, its controls and the panels' pieces: enough for them to be drawn.
        WritePicture("interface/action/panel01.bmp", 50, 100, solid(0x404040));
        WritePicture("interface/action/panel02.bmp", 700, 100, solid(0x404040));
        WritePicture("interface/action/panel03.bmp", 50, 100, solid(0x404040));
        WritePicture("interface/action/return.bmp", 30, 60, solid(0x808080));
        WritePicture("interface/action/send.bmp", 30, 60, solid(0x808080));
        for (int i = 1; i <= 3; ++i)
            WritePicture("interface/action/button0" + std::to_string(i) + ".bmp", 60, 66, solid(0x808080));
        for (int k = 1; k <= 4; ++k) {
            WritePicture("interface/action/netap_name" + std::to_string(k) + ".bmp", 80, 14, solid(0xFFFFFF),
                         255);
            WritePicture("interface/action/netap_g.bmp", 200, 36, solid(0x202020), 200);
            WritePicture("interface/action/sin_name" + std::to_string(k) + ".bmp", 80, 14, solid(0xFFFFFF),
                         255);
        }
        WritePicture("interface/action/sinyou_g.bmp", 200, 36, solid(0x202020), 200);
    }

    // Builds the application, lets `prepare` set the story's values and enters the screen.
    void Enter(const std::function<void(GameState&)>& prepare = nullptr) {
        Start();
        SetCutEffectIfMissing(*app);
        GameState& state = *app->GetGameState();
        state.Reset();
        state.vars[gs::kVarDay] = 2;
        state.vars[gs::kVarHour] = 13;
        if (prepare) prepare(state);
        app->CallScene(kSceneCalendar);
        Frames(40);
        ASSERT_NE(Scene(), nullptr);
        ASSERT_EQ(CActionScene::State(), 20);
    }
    CActionScene* Scene() { return dynamic_cast<CActionScene*>(app->CurrentScene()); }
    GameState& State() { return *app->GetGameState(); }
    const CLayerTable::CLayer& Layer(int n) { return app->Layers()->Layer(n); }
    bool Has(int n) { return Layer(n).surface != nullptr; }
    int Width(int n) { return Has(n) ? Layer(n).surface->Width() : -1; }
    int ExplanationShown() { return Has(902) ? Width(902) - kExplanationBase : 0; }

    void Move(int x, int y) {
        app->InputRouter()->OnMouseMove(app->MainWindow(), x, y);
        Frames(1);
    }
    // Clicks, then runs a frame unless told not to (to see the state the click left).
    void Click(int x, int y, bool frame = true) {
        app->InputRouter()->OnLButtonDown(app->MainWindow(), x, y);
        app->InputRouter()->OnLButtonUp(app->MainWindow(), x, y);
        if (frame) Frames(1);
    }
    void RightClick(int x, int y, bool frame = true) {
        app->InputRouter()->OnRButtonDown(app->MainWindow(), x, y);
        app->InputRouter()->OnRButtonUp(app->MainWindow(), x, y);
        if (frame) Frames(1);
    }
    // The middle of item i of set s where it comes to rest.
    static int ItemX(int s) { return action::kMenuSets[s].x + 20; }
    static int ItemY(int s, int i) { return action::kMenuSets[s].y + 40 * i + 15; }
    void MoveToItem(int s, int i) { Move(ItemX(s), ItemY(s, i)); }
    // Opens the sub-menu that holds the place and lets its items glide in, then points at the place.
    void PointAtPlace(int place) {
        const action::CPlaceDef& def = *action::Place(place);
        if (def.set >= 1 && def.set <= 4) MoveToItem(0, def.set == 1 ? 0 : def.set - 1);
        if (def.set == 5) {
            MoveToItem(0, 0);
            Frames(30);
            MoveToItem(1, 0);
        }
        Frames(30);
        MoveToItem(def.set, def.item);
    }
    void ChoosePlace(int place) {
        PointAtPlace(place);
        const action::CPlaceDef& def = *action::Place(place);
        Click(ItemX(def.set), ItemY(def.set, def.item));
    }
    void ClickButton(int b, bool frame = true) { Click(8 + 136 * b + 20, 416 + 10, frame); }
    int SoundEvents(int channel, const std::string& op) {
        int count = 0;
        for (const std::string& line : platform.Events())
            if (CPlayResult::StrField(line, "ev") == "sound" &&
                CPlayResult::IntField(line, "ch") == channel && CPlayResult::StrField(line, "op") == op)
                ++count;
        return count;
    }
};

TEST_F(ActionSceneTest, EnteringSetsUpTheScreen) {
    Enter([](GameState& s) {
        s.vars[gs::kVarDay] = 0;
        s.flags[gs::FlagPlaceClosed(1, 7)] = 1;
    });
    CActionScene& scene = *Scene();
    // Day 0 shows the strip at view day 1, hour 21.
    EXPECT_TRUE(scene.Controls().strip.shown);
    EXPECT_EQ(scene.Controls().strip.viewDay, 1);
    EXPECT_EQ(scene.Controls().strip.viewHour, 21);
    EXPECT_TRUE(Has(900));
    EXPECT_FALSE(app->layerMode);
    EXPECT_FALSE(app->helpWindowVisible);
    EXPECT_TRUE(Has(999));
    EXPECT_TRUE(Has(903));
    EXPECT_EQ(Layer(903).dest.left, 8);
    EXPECT_EQ(Layer(903).dest.top, 376);
    for (int ch = 56; ch <= 59; ++ch) EXPECT_EQ(SoundEvents(ch, "load"), 1) << ch;
    // The closed flags are the copy of GameState's.
    EXPECT_TRUE(scene.Closed(1, 7));
    EXPECT_FALSE(scene.Closed(0, 7));
    // Hour labels of the afternoon block, the command buttons, decide disabled.
    for (int r = 0; r < 4; ++r) {
        EXPECT_TRUE(Has(704 + r)) << r;
        EXPECT_EQ(Layer(704 + r).dest.top, 50 + 38 * r);
    }
    EXPECT_EQ(Layer(711).dest.left, 144);
    EXPECT_EQ(scene.ButtonFrame(CActionScene::kBack), 0);
    EXPECT_EQ(scene.ButtonFrame(CActionScene::kDecide), 2);
    // The main menu glides in; the sub-menus stay closed.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Has(500 + i)) << i;
    EXPECT_FALSE(Has(550));
    EXPECT_EQ(Layer(500).dest.left, 34);
}

TEST_F(ActionSceneTest, MainItemZeroShowsTrustAndOpensTheSchoolMenu) {
    Enter();
    MoveToItem(0, 0);
    EXPECT_EQ(ExplanationShown(), 16);
    EXPECT_TRUE(Scene()->Panels().TrustShown());
    EXPECT_FALSE(Scene()->Panels().NetaShown());
    EXPECT_EQ(SoundEvents(56, "play"), 1);
    Frames(30);
    EXPECT_TRUE(Has(550));
    // Item 1 swaps the panels and opens M2 instead.
    MoveToItem(0, 1);
    EXPECT_FALSE(Scene()->Panels().TrustShown());
    EXPECT_TRUE(Scene()->Panels().NetaShown());
    EXPECT_FALSE(Has(902));
    Frames(30);
    EXPECT_TRUE(Has(575));
    // Staying on the same item does nothing more.
    Move(ItemX(0) + 3, ItemY(0, 1));
    EXPECT_EQ(SoundEvents(56, "play"), 2);
}

TEST_F(ActionSceneTest, PreviewsFromGameStateOrTheDefaults) {
    Enter([](GameState& s) {
        GameState::CopyField(s.placeBackground[0][1], "scene/bg.bmp");  // place 17 (number 1)
        GameState::CopyField(s.placeFigure[0][1], "scene/fig.bmp");
    });
    PointAtPlace(17);
    ASSERT_TRUE(Has(915));
    EXPECT_EQ(Width(915), 240);
    EXPECT_EQ(Layer(915).dest.left, 320);
    EXPECT_EQ(Layer(915).dest.top, 150);
    ASSERT_TRUE(Has(904));
    EXPECT_EQ(Layer(904).dest.left, 520 - kFigureW / 2);
    EXPECT_EQ(Layer(904).dest.top, 0);
    // Place 18 has no strings: its default background, no figure.
    MoveToItem(5, 1);
    EXPECT_EQ(Width(915), 256);
    EXPECT_FALSE(Has(904));
    // Place 1 at 13:00: the default (number 23 reads nothing).
    MoveToItem(0, 4);
    EXPECT_EQ(Width(915), 256);
    // Place 5 has no default: no background at all.
    PointAtPlace(5);
    EXPECT_FALSE(Has(915));
    EXPECT_FALSE(Has(904));
}

TEST_F(ActionSceneTest, EveningUsesTheThirdForm) {
    Enter([](GameState& s) { s.vars[gs::kVarHour] = 18; });
    MoveToItem(0, 4);
    EXPECT_EQ(Width(915), 255);
}

TEST_F(ActionSceneTest, SpecialPlaceClosesLaterRowsAndOpensWhenTakenBack) {
    Enter([](GameState& s) { s.vars[gs::VarNeta(1)] = 8; });
    ChoosePlace(10);
    CActionScene& scene = *Scene();
    EXPECT_EQ(scene.Chosen(0), 10);
    EXPECT_EQ(scene.CurrentRow(), 1);
    EXPECT_EQ(SoundEvents(57, "play"), 1);
    ASSERT_TRUE(Has(700));
    EXPECT_EQ(Layer(700).dest.left, 648);
    EXPECT_TRUE(scene.Closed(1, 14));
    EXPECT_TRUE(scene.Closed(3, 14));
    // Closed for row 1: a click does nothing and the explanation of M3 appears on entering it again.
    Move(ItemX(3), ItemY(3, 0));
    MoveToItem(3, 1);
    EXPECT_EQ(ExplanationShown(), 2);
    Click(ItemX(3), ItemY(3, 1));
    EXPECT_EQ(scene.CurrentRow(), 1);
    EXPECT_EQ(SoundEvents(57, "play"), 1);
    EXPECT_FALSE(Has(915));
    // Taken back: open again in every row.
    RightClick(600, 300);
    EXPECT_EQ(scene.CurrentRow(), 0);
    EXPECT_FALSE(Has(700));
    EXPECT_EQ(scene.Chosen(0), action::kNoPlace);
    EXPECT_FALSE(scene.Closed(0, 14));
    EXPECT_FALSE(scene.Closed(2, 14));
}

TEST_F(ActionSceneTest, AllSpecialPlacesClosedMakeMainItemTwoUnavailable) {
    Enter();  // every neta 0
    CActionScene& scene = *Scene();
    EXPECT_TRUE(scene.Closed(0, 2));
    EXPECT_EQ(scene.Set(0).Frame(2), 2);
    MoveToItem(0, 2);
    EXPECT_EQ(ExplanationShown(), 2);
    Frames(30);
    EXPECT_FALSE(Has(600));  // M3 never opened
    EXPECT_EQ(SoundEvents(56, "play"), 0);
}

TEST_F(ActionSceneTest, ClosedItemIsNotChosenAndLeavesThePreviewReleased) {
    Enter([](GameState& s) { s.flags[gs::FlagPlaceClosed(0, 6)] = 1; });  // place 2 in row 0
    PointAtPlace(3);
    EXPECT_TRUE(Has(915));
    MoveToItem(1, 1);
    EXPECT_EQ(ExplanationShown(), 8);
    EXPECT_EQ(Scene()->Set(1).Frame(1), 2);
    Click(ItemX(1), ItemY(1, 1));
    EXPECT_EQ(Scene()->CurrentRow(), 0);
    EXPECT_EQ(SoundEvents(57, "play"), 0);
    EXPECT_FALSE(Has(915));
    EXPECT_FALSE(Has(904));
    EXPECT_FALSE(Has(902));
    Frames(5);
    EXPECT_FALSE(Has(915));
}

TEST_F(ActionSceneTest, BackWithNoRowChangesNothingButTheHover) {
    Enter();
    RightClick(600, 300);
    EXPECT_EQ(CActionScene::State(), 20);
    EXPECT_EQ(Scene()->CurrentRow(), 0);
    ClickButton(CActionScene::kBack);
    EXPECT_EQ(CActionScene::State(), 20);
    EXPECT_EQ(Scene()->CurrentRow(), 0);
    EXPECT_EQ(SoundEvents(57, "play"), 1);
    // Decide is not clickable before all rows are chosen.
    ClickButton(CActionScene::kDecide);
    EXPECT_EQ(CActionScene::State(), 20);
    EXPECT_EQ(SoundEvents(57, "play"), 1);
}

TEST_F(ActionSceneTest, FourRowsThenBackToTenFreesTheFourthRow) {
    Enter();
    for (int place : {17, 2, 18, 23}) ChoosePlace(place);
    Frames(2);
    CActionScene& scene = *Scene();
    EXPECT_EQ(CActionScene::State(), 40);
    EXPECT_EQ(scene.ButtonFrame(CActionScene::kDecide), 0);
    EXPECT_FALSE(Has(915));
    // The menus do not react in state 40.
    MoveToItem(0, 4);
    EXPECT_EQ(scene.Hovered(0), -1);
    RightClick(600, 300, false);
    EXPECT_EQ(CActionScene::State(), 10);
    EXPECT_EQ(scene.CurrentRow(), 3);
    EXPECT_FALSE(Has(703));
    Frames(2);
    EXPECT_EQ(CActionScene::State(), 20);
    EXPECT_EQ(scene.Chosen(3), action::kNoPlace);
    EXPECT_EQ(scene.Chosen(2), 18);
    EXPECT_EQ(scene.ButtonFrame(CActionScene::kDecide), 2);
    // Chosen again, and button04 in state 40 also returns to 10.
    ChoosePlace(23);
    Frames(2);
    ASSERT_EQ(CActionScene::State(), 40);
    ClickButton(CActionScene::kBack, false);
    EXPECT_EQ(CActionScene::State(), 10);
    EXPECT_EQ(scene.CurrentRow(), 3);
    // Clear empties the plan.
    Frames(2);
    ClickButton(CActionScene::kClear);
    EXPECT_EQ(scene.CurrentRow(), 0);
    for (int r = 0; r < 4; ++r) EXPECT_FALSE(Has(700 + r));
    Frames(1);
    EXPECT_EQ(scene.Chosen(0), action::kNoPlace);
}

// The last hour of a block: two places say a word of their own, the others release the explanation.
TEST_F(ActionSceneTest, LastRowExplanationsOfTheRooftopAndTheClubRoom) {
    struct {
        int hour, item, explanation;
    } cases[] = {{13, 3, 18}, {8, 3, 18}, {18, 3, 0}, {18, 2, 19}, {13, 2, 0}, {8, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("hour " + std::to_string(c.hour) + " item " + std::to_string(c.item));
        CActionScene::ResetClassState();
        app.reset();
        Enter([&](GameState& s) { s.vars[gs::kVarHour] = c.hour; });
        MoveToItem(0, 4);
        for (int r = 0; r < 3; ++r) Click(ItemX(0), ItemY(0, 4));
        ASSERT_EQ(Scene()->CurrentRow(), 3);
        MoveToItem(0, 0);
        Frames(30);
        MoveToItem(1, c.item);
        EXPECT_EQ(ExplanationShown(), c.explanation);
        EXPECT_TRUE(Has(915)) << "the preview all the same";
    }
}

TEST_F(ActionSceneTest, DecideCommitsAndCallsTheStory) {
    Enter([](GameState& s) {
        s.vars[gs::VarMeetingPlace(0, 2, 1)] = 2;  // heroine 2 in row 1 (14:00) at place 2
        s.vars[gs::VarMeetingPlate(0, 2, 1)] = 6;
        s.flags[gs::FlagPlaceClosed(3, 27)] = 1;
        GameState::CopyField(s.placeFigure[2][4], "scene/fig.bmp");
        s.zoomViewActive = 1;
    });
    for (int place : {17, 2, 18, 22}) ChoosePlace(place);
    Frames(2);
    ASSERT_EQ(CActionScene::State(), 40);
    Move(8 + 136 * 2 + 20, 426);
    EXPECT_EQ(Scene()->ButtonFrame(CActionScene::kDecide), 1);
    ClickButton(CActionScene::kDecide);
    Frames(3);
    EXPECT_EQ(app->CurrentSceneId(), kSceneStory);
    EXPECT_EQ(CActionScene::State(), 0);
    GameState& s = State();
    EXPECT_EQ(s.vars[37], 17);
    EXPECT_EQ(s.vars[38], 2);
    EXPECT_EQ(s.vars[39], 18);
    EXPECT_EQ(s.vars[40], 22);
    // Day 2 (index 1), 14:00 (hour index 5), heroine 2.
    EXPECT_EQ(app->GetGlobalData()->Variable(gd::VarCalendarCell(1, 5, 2)), 6);
    EXPECT_EQ(s.flags[gs::FlagPlaceClosed(3, 27)], 0);
    EXPECT_EQ(s.vars[gs::VarMeetingPlace(0, 2, 1)], 0);
    EXPECT_EQ(s.vars[gs::VarMeetingPlate(0, 2, 1)], 0);
    EXPECT_EQ(s.placeFigure[2][4][0], 0);
    EXPECT_EQ(s.zoomViewActive, 0);
    EXPECT_TRUE(app->layerMode);
    for (int n : {999, 700, 703, 704, 710, 712, 900, 902, 903, 493, 495, 498}) EXPECT_FALSE(Has(n)) << n;
}

TEST_F(ActionSceneTest, TheFrameThatResumesTheStoryHoldsNoneOfTheSixMenuSets) {
    // A quick last choice: the sub-menu items are still fading out when 決定 is clicked.
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick last choice" : "after the fades");
        CActionScene::ResetClassState();
        Enter();
        // The story's picture waits on the backdrop under the screen.
        CLayerTable& layers = *app->Layers();
        layers.CreateBackdropLayer(50, 800, 600, false, false);
        layers.Backdrop()->Layer(50).surface->Fill(0, 0, 800, 600, 0x3070B0);
        layers.ShowBackdropLayer(50);
        for (int place : {17, 2, 18, 22}) ChoosePlace(place);
        if (!quick) Frames(120);
        ASSERT_EQ(CActionScene::State(), 40);
        Move(8 + 136 * 2 + 20, 426);
        ClickButton(CActionScene::kDecide, false);
        // Frame by frame until the story is asked for: that frame is the first that resumes it.
        for (int i = 0; i < 10 && app->CurrentSceneId() != kSceneStory; ++i) Frames(1);
        ASSERT_EQ(app->CurrentSceneId(), kSceneStory);
        ASSERT_FALSE(app->switchPending);
        for (const auto& set : action::kMenuSets)
            for (int n = set.firstLayer; n <= set.firstLayer + CMenuSet::kLayers; ++n)
                EXPECT_FALSE(Has(n)) << n;
        // Every pixel of the frame that resumes the story is the story's, and stays so.
        const uint32_t story = platform.Display().ScreenPixel(799, 599);
        for (int frame = 0; frame < 3; ++frame) {
            int differing = 0;
            for (uint32_t p : platform.Display().Screen()) differing += p != story;
            EXPECT_EQ(differing, 0) << frame;
            Frames(1);
        }
        app.reset();
    }
}

TEST_F(ActionSceneTest, DepthChangeRebuildsTheStripAndTheNetaPanel) {
    Enter([](GameState& s) { s.vars[gs::VarNeta(0)] = 3; });
    MoveToItem(0, 1);
    Frames(70);
    ASSERT_TRUE(Scene()->Panels().NetaShown());
    ASSERT_TRUE(Has(900));
    // Spoil the strip's first row; a rebuild paints the panel colour again.
    CSurface* strip = Layer(900).surface;
    std::memset(strip->Row(0), 0xFF, 16);
    uint32_t before = 0;
    std::memcpy(&before, strip->Row(0), 4);
    Scene()->OnDisplayModeChanged(32);
    strip = Layer(900).surface;
    ASSERT_NE(strip, nullptr);
    uint32_t after = 0;
    std::memcpy(&after, strip->Row(0), 4);
    EXPECT_NE(after, before);
    EXPECT_TRUE(Scene()->Panels().NetaShown());
    EXPECT_TRUE(Has(720));
}

}  // namespace
