// What the window backend keeps from the game: key repeats and the pointer over the menu bar.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/WindowInput.h"

// Holding a key the game reads acts once: Enter would toggle the text window on every repeat, Space
// would read on, Ctrl would restart skipping. Keys the game does not read repeat as usual.
TEST(WindowInputTest, RepeatsOfTheGamesKeysAreDropped) {
    for (uint32_t key :
         {vk::Return, vk::Control, vk::Space, vk::Escape, vk::F4, 16u, 18u, 116u, 120u, 122u, 123u})
        EXPECT_FALSE(KeyRepeatReachesGame(key)) << key;
    for (uint32_t key : {37u, 38u, 39u, 40u, uint32_t('A'), 112u})
        EXPECT_TRUE(KeyRepeatReachesGame(key)) << key;
}

// Full screen on a 1280 x 720 display: the bar lies over the picture across the whole width; the pointer
// over it is the bar's, below it the game's.
TEST(WindowInputTest, PointerOverTheShownMenuBarBelongsToTheBar) {
    CMenuBarArea bar;
    bar.shown = true;
    bar.width = 1280;
    bar.height = 19;
    bar.popupX = 0;
    bar.popupY = 19;
    bar.popupW = 150;
    bar.popupH = 44;
    struct Case {
        int x, y;
        bool popupOpen, owned;
    };
    const Case cases[] = {
        {0, 0, false, true},     {1279, 18, false, true}, {640, 10, false, true}, {1280, 5, false, false},
        {100, 19, false, false}, {-1, 5, false, false},   {10, -1, false, false}, {20, 30, false, false},
        {20, 30, true, true},    {149, 62, true, true},   {150, 30, true, false}, {20, 63, true, false},
    };
    for (const auto& c : cases) {
        bar.popupOpen = c.popupOpen;
        EXPECT_EQ(MenuBarOwnsPointer(bar, c.x, c.y), c.owned)
            << c.x << "," << c.y << " popup " << c.popupOpen;
    }
    // A hidden bar owns nothing: the pointer at the top left reaches the game, which shows the bar.
    bar.shown = false;
    bar.popupOpen = true;
    EXPECT_FALSE(MenuBarOwnsPointer(bar, 0, 0));
    EXPECT_FALSE(MenuBarOwnsPointer(bar, 20, 30));
}

// Sharp scaling: the smallest whole-pixel blow-up that reaches the shown size, and whole-number scales
// recognised (they need nearest neighbour alone).
TEST(WindowInputTest, SharpScalingFactors) {
    struct {
        int w, h, prescale;
        bool integer;
    } cases[] = {{800, 600, 1, true},    {1200, 900, 2, false},  {1600, 1200, 2, true},
                 {1440, 1080, 2, false}, {1920, 1440, 3, false}, {2400, 1800, 3, true},
                 {2880, 2160, 4, false}, {640, 480, 1, false},   {8000, 6000, 4, true},
                 {1600, 1199, 2, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(SharpPrescale(c.w, c.h), c.prescale) << c.w << "x" << c.h;
        EXPECT_EQ(IntegerScale(c.w, c.h), c.integer) << c.w << "x" << c.h;
    }
}
