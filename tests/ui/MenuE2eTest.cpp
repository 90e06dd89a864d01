// tovel-play on the menu fixture folder: through the logo and the title into the main menu, and from
// the start column into the story.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "support/PlayRun.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

TEST(MenuE2e, ClickThroughLogoAndTitleAndStartTheMainStory) {
    CTempDir dir;
    menufixture::WriteGameFolder(dir.Path());
    const std::string input =
        "200 lclick 400 300\n"   // the logo's fade-in: skipped
        "2000 lclick 400 300\n"  // the warning: skipped
        "6600 shot title.png\n"  // the title with its start prompt
        "6700 lclick 400 300\n"  // start
        "10200 move 150 130\n"   // the left column's first item opens the start column
        "11000 move 420 170\n"   // the start column's second item: the main story
        "11300 shot mainmenu.png\n"
        "11400 lclick 420 170\n";
    CPlayResult r = RunTovelPlay(dir.Path(), input, {"--until-ms", "16000"});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    std::vector<long long> scenes;
    for (const auto& line : r.Events("scene")) scenes.push_back(CPlayResult::IntField(line, "id"));
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[0], 1);
    EXPECT_EQ(scenes[1], 2);
    EXPECT_EQ(scenes[2], 5);
    EXPECT_EQ(scenes[3], 3);
    // The main menu's sounds: hovers on channel 50, the click on channel 51.
    int hovers = 0, clicks = 0;
    for (const auto& line : r.Events("sound")) {
        if (CPlayResult::StrField(line, "op") != "play") continue;
        hovers += CPlayResult::IntField(line, "ch") == 50 && CPlayResult::IntField(line, "t") > 9000;
        clicks += CPlayResult::IntField(line, "ch") == 51;
    }
    EXPECT_EQ(hovers, 2);
    EXPECT_EQ(clicks, 1);
    // The story begins about 3.1 s after the click.
    const auto sceneLines = r.Events("scene");
    const long long storyAt = CPlayResult::IntField(sceneLines[3], "t");
    EXPECT_GE(storyAt, 11400 + 3100);
    EXPECT_LE(storyAt, 11400 + 3100 + 100);
    // Keep the pictures for a look.
    const fs::path keep = fs::path(TOVEL_BINARY_DIR) / "ui-shots";
    fs::create_directories(keep);
    for (const char* shot : {"title.png", "mainmenu.png"}) {
        ASSERT_TRUE(fs::exists(dir.Path() / shot)) << shot;
        fs::copy_file(dir.Path() / shot, keep / shot, fs::copy_options::overwrite_existing);
    }
}
