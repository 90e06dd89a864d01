// The sample game played through tovel-play: from the logo through the title and the main menu ("本編から")
// into the story, read to its end and back to the title; one run reads every line by clicks and looks
// at screenshots, the others skip with Ctrl held and take the other branches of both choices.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "support/GameCopy.h"
#include "support/PlayRun.h"
#include "support/ReadFile.h"
#include "support/Shot.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

#ifdef TOVEL_DEMO_DIR

namespace {

// A frame of 33 ms keeps every timed behaviour (typing, transitions, waits go by the clock) and halves
// the frames to compose.
const std::vector<std::string> kPlayOptions = {"--frame-ms", "33"};

// Where the two choices of the story stand: option i of n at y = (i + 1) * 445 / (n + 1) + 11, 48 high.
constexpr int kFirstChoiceCount = 3;   // the afternoon: 茉莉, 栞, 芳乃
constexpr int kSecondChoiceCount = 4;  // the night: 茉莉, 栞, 芳乃, 渚
constexpr int kOptionHeight = 48;
int OptionTop(int option, int count) {
    return (option + 1) * 445 / (count + 1) + 11;
}
int OptionMiddle(int option, int count) {
    return OptionTop(option, count) + kOptionHeight / 2;
}
// A click here lies between the options of both choices: it reads on and never picks.
constexpr int kNeutralY = 180;

// Global flags of the story: 1500 the story was started, 1501-1504 the ending beside heroine 0-3 was
// seen, 1511-1513 heroine 0-2 was helped in the afternoon; flag 0 the story was completed once.
constexpr int kStartedFlag = 1500;
constexpr int kEndingFlag = 1501;
constexpr int kAfternoonFlag = 1511;
// Global flag 610: the ending theme (track 10) was heard, set at the end of the staff roll.
constexpr int kEndingThemeFlag = 610;
// The staff roll of #ending at the end of the epilogue plays about two minutes on a first playthrough
// (129.5 s with frames of 33 ms: the credits then move a pixel a frame).
constexpr int kRollMs = 131000;
// Global variable 951: the heroine (1-4) of the ending seen last; global variable n is the 32-bit
// number at byte 2000 + 4 n.
constexpr int kLastEndingVar = 951;
int GlobalVar(const std::string& global, int n) {
    const size_t at = 2000 + 4 * static_cast<size_t>(n);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(global.at(at + i));
    return static_cast<int>(v);
}

// The view buttons at the top right (104 x 28 each): the rooftop scene waits for a click on each.
const int kZoomButtonX = 628, kAltButtonX = 740, kViewButtonY = 20;

// The logo and the warning skipped, the title clicked, the start column opened and "本編から" (the main
// story, without the prologue) clicked: the story scene comes at about 14.7 s.
std::string ToTheMainStory(bool shots) {
    std::string in =
        "200 lclick 400 300\n"
        "2000 lclick 400 300\n";
    if (shots) in += "6600 shot title.png\n";
    in +=
        "6700 lclick 400 300\n"
        "10200 move 150 130\n"
        "11000 move 420 170\n";
    if (shots) in += "11300 shot menu.png\n";
    in += "11400 lclick 420 170\n";
    return in;
}
constexpr int kStoryFrom = 15000;

// The planning block before the night: the action screen comes up and "部屋で休む" (the main menu's last
// item, a place for every hour) is chosen for the four hours, then decided; the story goes on about 2.5 s
// after `at`.
std::string PlanTheAfternoon(int at) {
    std::string in = std::to_string(at) + " move 54 285\n";
    for (int i = 1; i <= 4; ++i) in += std::to_string(at + 300 * i) + " lclick 54 285\n";
    return in + std::to_string(at + 1500) + " lclick 300 426\n";
}

// Colour classes of the pictures.
bool Bright(int r, int g, int b) {
    return r > 200 && g > 200 && b > 200;
}  // message text, labels
bool OrangeHair(int r, int g, int b) {
    return r > 170 && g > 70 && g < 140 && b < 80;
}  // 茉莉's hair
bool RibbonRed(int r, int g, int b) {
    return r > 180 && g < 80 && b < 90;
}
bool TitleGold(int r, int g, int b) {
    return r > 200 && g > 150 && b < 170;
}
// A view button's pressed frame is pink; its other frames are navy.
bool ButtonPressed(int r, int g, int b) {
    return r > 200 && g < 170 && b > 120;
}
const CRect kZoomButton{576, 6, 680, 34};
const CRect kAltButton{688, 6, 792, 34};
// The text rows of the message window (the conversation bar stands to their right, from x 728).
const CRect kMessageRows{0, 470, 720, 590};
// 茉莉 at the centre: her hair and her ribbon.
const CRect kCentreHair{300, 50, 520, 250};
const CRect kCentreRibbon{350, 290, 450, 390};

std::vector<long long> Scenes(const CPlayResult& r) {
    std::vector<long long> ids;
    for (const auto& line : r.Events("scene")) ids.push_back(CPlayResult::IntField(line, "id"));
    return ids;
}

// The global flags the asset catalogues set (1-699) that are set.
std::vector<int> CatalogueFlags(const std::string& global) {
    std::vector<int> set;
    for (int f = 1; f < 700; ++f)
        if (global.at(f) == 1) set.push_back(f);
    return set;
}

// The catalogue flags a run through the options `afternoon` and `night` sets: the character pictures
// (costumes 0 and 1 of all four), the comet's event picture (91), the music of the common part (bgm01,
// bgm03, bgm05), the afternoon's music (bgm02 with 茉莉 and 芳乃, bgm04 with 栞), the four memories the
// epilogue calls (scenarios 442, 484, 524, 563), the ending's event pictures (two of the heroine's first
// family) and scenario, and the staff roll's theme (track 10, 610).
std::vector<int> ExpectedCatalogueFlags(int afternoon, int night) {
    std::set<int> flags = {91,  401, 402, 411, 412, 421, 422, 431, 432,
                           442, 484, 524, 563, 601, 603, 605, 610};
    const int afternoonMusic[3] = {602, 604, 602};
    const int endingPicture[4] = {1, 101, 201, 301};
    const int endingSecondPicture[4] = {2, 102, 203, 303};
    const int endingScenario[4] = {441, 481, 521, 561};
    // The ending's scenario is recorded on every afternoon: the montage calls the route, whose #end
    // records it before 栞's afternoon goes on to the notice screen.
    flags.insert(
        {afternoonMusic[afternoon], endingPicture[night], endingSecondPicture[night], endingScenario[night]});
    return std::vector<int>(flags.begin(), flags.end());
}

// What every run to the end shows: the scenes (the action screen of the planning block, the staff roll
// of #ending, and the notice screen after it when `notice`), no message box, exit code 0, the story
// completed, the ending theme heard, the read marks written.
void ExpectPlayedToTheEnd(const CPlayResult& r, const CGameCopy& game, bool notice = false) {
    if (notice)
        EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 3, 17, 3, 9, 3, 7, 2}))
            << "logo, title, main menu, story, action screen, story, staff roll, story, notice, title";
    else
        EXPECT_EQ(Scenes(r), (std::vector<long long>{1, 2, 5, 3, 17, 3, 9, 3, 2}))
            << "logo, title, main menu, story, action screen, story, staff roll, story, title";
    for (const auto& box : r.Events("msgbox")) ADD_FAILURE() << "message box: " << box;
    const auto exits = r.Events("exit");
    ASSERT_EQ(exits.size(), 1u) << r.stderrText;
    EXPECT_EQ(CPlayResult::IntField(exits[0], "code"), 0);
    EXPECT_EQ(r.exitCode, 0);
    const std::string global = game.Global();
    ASSERT_EQ(global.size(), 6000u);
    EXPECT_EQ(global[0], 1) << "the story-completed flag";
    EXPECT_EQ(global[kStartedFlag], 1);
    EXPECT_EQ(global[kEndingThemeFlag], 1) << "the staff roll played to its end";
    EXPECT_EQ(CReadFile(game).Size(), 2662000u);
}

// The times (seconds) at which the view buttons' click sound (channel 53) played in the story.
std::vector<long long> ViewClicks(const CPlayResult& r) {
    std::vector<long long> clicks;
    for (const auto& line : r.Events("sound"))
        if (CPlayResult::IntField(line, "ch") == 53 && CPlayResult::StrField(line, "op") == "play" &&
            CPlayResult::IntField(line, "t") > kStoryFrom)
            clicks.push_back(CPlayResult::IntField(line, "t") / 1000);
    return clicks;
}

// Which of the flags first .. first + count - 1 are set.
std::vector<int> FlagsSet(const std::string& global, int first, int count) {
    std::vector<int> set;
    for (int i = 0; i < count; ++i)
        if (global.at(first + i) == 1) set.push_back(i);
    return set;
}

}  // namespace

// Reads every line by left clicks (Space after the last choice, which the title ignores), takes the
// first option of both choices, engages the zoom and the alternate view where the rooftop scene waits
// for them, and looks at the screen at chosen moments.
TEST(DemoE2e, ReadByClicksWithTheFirstOptionsAndLookAtTheScreens) {
    CGameCopy game(TOVEL_DEMO_DIR);
    constexpr int kFirstPick = 45500;  // the first choice is on screen from about 43.3 s
    constexpr int kZoomClick = 53000;  // the zoom wait holds from about 50.6 s until this click
    constexpr int kAltClick = 57500;   // the alternate wait from about 54.5 s
    constexpr int kPlanAt = 90800;     // the action screen from about 89.7 s
    constexpr int kPlanShift = 7200;   // what the planning block adds to the rest of the story
    constexpr int kSecondPick = 117000 + kPlanShift;  // the second choice is on screen from about 120.7 s
    constexpr int kUntil = 143000 + kPlanShift + kRollMs;  // the title comes back after the roll
    std::string in = ToTheMainStory(true);
    for (int t = kStoryFrom; t < kUntil - 1000; t += 450)
        in += std::to_string(t) + (t < kSecondPick ? " lclick 400 " + std::to_string(kNeutralY) : " key 32") +
              "\n";
    in += std::to_string(kFirstPick) + " lclick 400 " + std::to_string(OptionMiddle(0, kFirstChoiceCount)) +
          "\n";
    in += std::to_string(kZoomClick) + " lclick " + std::to_string(kZoomButtonX) + " " +
          std::to_string(kViewButtonY) + "\n";
    in += std::to_string(kAltClick) + " lclick " + std::to_string(kAltButtonX) + " " +
          std::to_string(kViewButtonY) + "\n";
    in += std::to_string(kSecondPick) + " lclick 400 " + std::to_string(OptionMiddle(0, kSecondChoiceCount)) +
          "\n";
    in += PlanTheAfternoon(kPlanAt);
    const std::pair<const char*, int> shots[] = {
        {"classroom", 26000},            // 茉莉 surprised in the morning classroom, speaking
        {"choice1", kFirstPick - 300},   // the afternoon's three options over the shaded classroom
        {"rooftop", kFirstPick + 3000},  // 茉莉 on the rooftop
        {"viewwait", kZoomClick - 100},  // waiting for the zoom view: the normal view
        {"zoom", kAltClick - 100},       // the zoom view, scrolled to the cursor, waiting for the alternate
        {"zoomalt", kAltClick + 1500},   // the zoom and the alternate view together
        {"hill", kAltClick + 49500 + kPlanShift},  // three of them on the night hill
        {"choice2", kSecondPick - 300},            // the night's four options
        {"ending", kSecondPick + 3000},            // 茉莉's ending picture
        {"again", kUntil - 500},                   // the title again
    };
    for (const auto& [name, t] : shots) in += std::to_string(t) + " shot " + name + ".png\n";
    std::vector<std::string> options = kPlayOptions;
    options.insert(options.end(), {"--until-ms", std::to_string(kUntil)});
    CPlayResult r = RunTovelPlay(game.Path(), in, options);
    ExpectPlayedToTheEnd(r, game);
    const std::string global = game.Global();
    EXPECT_EQ(FlagsSet(global, kAfternoonFlag, 3), std::vector<int>{0});
    EXPECT_EQ(FlagsSet(global, kEndingFlag, 4), std::vector<int>{0});
    // The picks: channel 50 plays the pick sound at the two clicks, and nothing else happens there.
    std::vector<long long> picks;
    for (const auto& line : r.Events("sound"))
        if (CPlayResult::IntField(line, "ch") == 50 && CPlayResult::StrField(line, "op") == "play" &&
            CPlayResult::IntField(line, "t") > kStoryFrom)
            picks.push_back(CPlayResult::IntField(line, "t") / 1000);
    EXPECT_EQ(picks, (std::vector<long long>{kFirstPick / 1000, kSecondPick / 1000}));
    EXPECT_EQ(ViewClicks(r), (std::vector<long long>{kZoomClick / 1000, kAltClick / 1000}));
    EXPECT_EQ(GlobalVar(global, kLastEndingVar), 1) << "茉莉's ending seen last";
    EXPECT_EQ(CatalogueFlags(global), ExpectedCatalogueFlags(0, 0));
    // The scripts read, in the order they were first read; the lines of the branches not taken and of
    // blocks are not marked.
    const CReadFile read(game);
    EXPECT_EQ(read.Scripts(),
              (std::vector<std::string>{"scr/begin.txt", "scr/sub_intro.txt", "scr/plan.txt",
                                        "scr/montage.txt", "scr/sinario/mat_h_00_01.txt", "scr/epilogue.txt",
                                        "scr/sinario/mat_h_01_01.txt", "scr/sinario/sio_h_01_01.txt",
                                        "scr/sinario/yos_h_01_01.txt", "scr/sinario/nag_h_02_01.txt"}));
    for (int line : {1, 33, 81, 90, 96, 177, 230}) EXPECT_TRUE(read.Read("scr/begin.txt", line)) << line;
    for (int line : {0, 5, 91, 129, 152, 186}) EXPECT_FALSE(read.Read("scr/begin.txt", line)) << line;
    EXPECT_TRUE(read.Read("scr/sinario/mat_h_00_01.txt", 27)) << "its #end";
    EXPECT_FALSE(read.Read("scr/sinario/mat_h_00_01.txt", 28));

    {
        CShot s(game.Path() / "title.png");
        ASSERT_TRUE(s.Ok());
        EXPECT_GT(s.Count({150, 60, 460, 170}, TitleGold), 3000) << "the title logo";
        EXPECT_LT(s.R(400, 300), 60) << "the night sky";
        EXPECT_GT(s.B(400, 300), s.R(400, 300));
    }
    {
        CShot s(game.Path() / "menu.png");
        ASSERT_TRUE(s.Ok());
        EXPECT_GT(s.Count({0, 470, 800, 600}, Bright), 300) << "the help line of 本編から";
    }
    {
        CShot s(game.Path() / "classroom.png");
        ASSERT_TRUE(s.Ok());
        // The beige right wall and the blue sky in the left window of the morning classroom.
        EXPECT_NEAR(s.R(730, 150), 186, 12);
        EXPECT_NEAR(s.G(730, 150), 178, 12);
        EXPECT_NEAR(s.B(730, 150), 161, 12);
        EXPECT_GT(s.B(60, 150), s.R(60, 150) + 60);
        EXPECT_GT(s.Count(kCentreHair, OrangeHair), 8000) << "茉莉 at the centre";
        EXPECT_GT(s.Count(kCentreRibbon, RibbonRed), 500);
        EXPECT_GT(s.Count(kMessageRows, Bright), 500) << "her words in the message window";
    }
    for (const auto& [name, count] : {std::pair<const char*, int>{"choice1.png", kFirstChoiceCount},
                                      std::pair<const char*, int>{"choice2.png", kSecondChoiceCount}}) {
        SCOPED_TRACE(name);
        CShot s(game.Path() / name);
        ASSERT_TRUE(s.Ok());
        // Every option shows its label; between the options there is none; the message window is empty.
        for (int i = 0; i < count; ++i) {
            const int top = OptionTop(i, count);
            EXPECT_GT(s.Count({160, top, 640, top + kOptionHeight}, Bright), 400) << "option " << i;
            if (i + 1 < count) {
                EXPECT_EQ(s.Count({160, top + kOptionHeight + 3, 640, OptionTop(i + 1, count) - 3}, Bright),
                          0);
            }
        }
        EXPECT_EQ(s.Count(kMessageRows, Bright), 0);
    }
    {
        // The shading halves the scene: the sunset classroom's wall is dark now.
        CShot s(game.Path() / "choice1.png");
        ASSERT_TRUE(s.Ok());
        EXPECT_LT(s.R(730, 150), 120);
        EXPECT_GT(s.R(730, 150), s.B(730, 150) + 25);
    }
    {
        CShot s(game.Path() / "rooftop.png");
        ASSERT_TRUE(s.Ok());
        EXPECT_GT(s.B(100, 60), s.R(100, 60) + 40) << "the daytime sky";
        EXPECT_GT(s.Count(kCentreHair, OrangeHair), 8000) << "茉莉 at the centre";
        EXPECT_GT(s.Count(kCentreRibbon, RibbonRed), 500);
        EXPECT_GT(s.Count(kMessageRows, Bright), 500);
    }
    {
        // The views: the zoom view doubles 茉莉 (scrolled to the cursor at the clicks' place), the
        // alternate view puts her in the winter blazer; each engaged view shows its button pressed.
        CShot normal(game.Path() / "viewwait.png"), zoom(game.Path() / "zoom.png"),
            both(game.Path() / "zoomalt.png");
        ASSERT_TRUE(normal.Ok() && zoom.Ok() && both.Ok());
        const CRect above{0, 0, 800, 450};
        const int hairNormal = normal.Count(above, OrangeHair);
        EXPECT_GT(hairNormal, 8000) << "茉莉 in the normal view";
        EXPECT_GT(zoom.Count(above, OrangeHair), 3 * hairNormal) << "茉莉 twice the size";
        EXPECT_EQ(normal.Count(kZoomButton, ButtonPressed), 0);
        EXPECT_EQ(normal.Count(kAltButton, ButtonPressed), 0);
        EXPECT_GT(zoom.Count(kZoomButton, ButtonPressed), 1000) << "the zoom button pressed";
        EXPECT_EQ(zoom.Count(kAltButton, ButtonPressed), 0);
        EXPECT_GT(both.Count(kZoomButton, ButtonPressed), 1000);
        EXPECT_GT(both.Count(kAltButton, ButtonPressed), 1000) << "the alternate button pressed";
        // Her chest in the zoom view: the white blouse of the uniform, then the navy blazer.
        const CRect chest{240, 340, 360, 440};
        EXPECT_GT(zoom.Count(chest, Bright), 6000) << "the sailor blouse";
        EXPECT_EQ(both.Count(chest, Bright), 0);
        EXPECT_GT(both.Count(chest, [](int r, int, int b) { return b > r + 30 && r < 90; }), 10000)
            << "the winter blazer";
        EXPECT_GT(both.Count(above, OrangeHair), 3 * hairNormal) << "still zoomed";
    }
    {
        CShot s(game.Path() / "hill.png");
        ASSERT_TRUE(s.Ok());
        EXPECT_LT(s.R(700, 60), 40) << "the night sky";
        EXPECT_GT(s.B(700, 60), s.R(700, 60));
        // Left, centre, right: 茉莉's orange, 栞's lilac and 芳乃's green sweaters.
        EXPECT_GT(s.Count({150, 300, 290, 420},
                          [](int r, int g, int b) { return r > 150 && g > 90 && g < 150 && b < 100; }),
                  8000);
        EXPECT_GT(s.Count({330, 300, 470, 420}, [](int r, int g, int b) { return b > g + 20 && r > 100; }),
                  8000);
        EXPECT_GT(s.Count({510, 300, 650, 420}, [](int r, int g, int) { return g > r + 40; }), 8000);
    }
    {
        CShot s(game.Path() / "ending.png");
        ASSERT_TRUE(s.Ok());
        EXPECT_GT(s.Count({250, 100, 550, 450}, OrangeHair), 15000) << "茉莉 close up";
        EXPECT_LT(s.R(700, 100), 60) << "under the night sky";
    }
    {
        CShot s(game.Path() / "again.png");
        ASSERT_TRUE(s.Ok());
        EXPECT_GT(s.Count({150, 60, 460, 170}, TitleGold), 3000) << "the title logo again";
    }
}

// Skips with Ctrl held (a key-down every half second starts skipping whenever a message shows) and picks
// the other options: every option of both choices is taken in one run or another. Skipping does not pass
// the rooftop's view waits: the run through 茉莉's afternoon clicks the two view buttons.
TEST(DemoE2e, SkipWithCtrlThroughEveryOtherBranch) {
    struct CCase {
        int afternoon;  // option of the first choice
        int night;      // option of the second choice
        int planAt;     // the action screen is up (from about 23.8 s, 27.5 s after the rooftop)
    };
    for (const CCase c : {CCase{1, 1, 24800}, CCase{2, 2, 24800}, CCase{0, 3, 28500}}) {
        SCOPED_TRACE("options " + std::to_string(c.afternoon) + ", " + std::to_string(c.night));
        CGameCopy game(TOVEL_DEMO_DIR);
        constexpr int kFirstPick = 22000;   // on screen from about 19.2 s
        constexpr int kZoomClick = 24000;   // the rooftop's zoom wait holds from about 22.9 s
        constexpr int kAltClick = 25500;    // the alternate wait from about 24.1 s
        constexpr int kSecondPick = 35500;  // on screen from about 33.5 s at the latest
        // The title comes back after the roll (the picks' clicks stop the skip; the next key-down starts
        // it again); 栞's afternoon ends on the notice screen, which waits for a click about 13 s after
        // the roll.
        const bool notice = c.afternoon == 1;
        constexpr int kNoticeClick = 40500 + kRollMs + 15000;
        const int kUntil = notice ? kNoticeClick + 5000 : 40500 + kRollMs;
        const bool rooftop = c.afternoon == 0;
        std::string in = ToTheMainStory(false);
        for (int t = kStoryFrom; t < kUntil - 1000; t += 500) in += std::to_string(t) + " keydown 17\n";
        in += std::to_string(kFirstPick) + " lclick 400 " +
              std::to_string(OptionMiddle(c.afternoon, kFirstChoiceCount)) + "\n";
        if (rooftop) {
            in += std::to_string(kZoomClick) + " lclick " + std::to_string(kZoomButtonX) + " " +
                  std::to_string(kViewButtonY) + "\n";
            in += std::to_string(kAltClick) + " lclick " + std::to_string(kAltButtonX) + " " +
                  std::to_string(kViewButtonY) + "\n";
        }
        in += std::to_string(kSecondPick) + " lclick 400 " +
              std::to_string(OptionMiddle(c.night, kSecondChoiceCount)) + "\n";
        in += PlanTheAfternoon(c.planAt);
        if (notice) in += std::to_string(kNoticeClick) + " lclick 400 300\n";
        std::vector<std::string> options = kPlayOptions;
        options.insert(options.end(), {"--until-ms", std::to_string(kUntil)});
        CPlayResult r = RunTovelPlay(game.Path(), in, options);
        ExpectPlayedToTheEnd(r, game, notice);
        const std::string global = game.Global();
        EXPECT_EQ(FlagsSet(global, kAfternoonFlag, 3), std::vector<int>{c.afternoon});
        EXPECT_EQ(FlagsSet(global, kEndingFlag, 4), std::vector<int>{c.night});
        EXPECT_EQ(GlobalVar(global, kLastEndingVar), c.night + 1);
        EXPECT_EQ(CatalogueFlags(global), ExpectedCatalogueFlags(c.afternoon, c.night));
        std::vector<long long> clicks;
        if (rooftop) clicks = {kZoomClick / 1000, kAltClick / 1000};
        EXPECT_EQ(ViewClicks(r), clicks);
    }
}

// The same input twice gives the same pictures, byte for byte: mid-transition, mid-typing and still.
TEST(DemoE2e, TwoRunsOfTheSameInputGiveIdenticalScreenshots) {
    std::string in = ToTheMainStory(true);
    for (int t = kStoryFrom; t < 30000; t += 450)
        in += std::to_string(t) + " lclick 400 " + std::to_string(kNeutralY) + "\n";
    const int moments[] = {15500, 17600, 23000, 24200, 26000, 29900};
    for (int t : moments) in += std::to_string(t) + " shot at" + std::to_string(t) + ".png\n";
    std::vector<std::string> options = kPlayOptions;
    options.insert(options.end(), {"--until-ms", "30000"});
    CGameCopy first(TOVEL_DEMO_DIR), second(TOVEL_DEMO_DIR);
    CPlayResult r1 = RunTovelPlay(first.Path(), in, options);
    CPlayResult r2 = RunTovelPlay(second.Path(), in, options);
    EXPECT_EQ(r1.exitCode, 0);
    EXPECT_EQ(r2.exitCode, 0);
    EXPECT_EQ(r1.log, r2.log);
    std::vector<std::string> names = {"title.png", "menu.png"};
    for (int t : moments) names.push_back("at" + std::to_string(t) + ".png");
    std::vector<std::string> pictures;
    for (const auto& name : names) {
        const std::string a = ReadFileBytes(first.Path() / name);
        ASSERT_GT(a.size(), 1000u) << name;
        EXPECT_TRUE(a == ReadFileBytes(second.Path() / name)) << name;
        pictures.push_back(a);
    }
    // The moments differ from each other: the runs did not stand still.
    for (size_t i = 1; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures[i - 1]) << names[i];
}

#endif  // TOVEL_DEMO_DIR
