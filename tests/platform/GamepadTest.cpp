// The game controller's mapping onto the mouse and keys of the game, free of any toolkit.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Gamepad.h"

namespace {

std::vector<CPlatformMessage> Press(CGamepadMapper& pad, EPadButton b, bool down) {
    std::vector<CPlatformMessage> out;
    pad.Button(b, down, out);
    return out;
}

}  // namespace

TEST(GamepadTest, ButtonsBecomeTheGamesClicksAndKeys) {
    struct {
        EPadButton button;
        uint32_t down, downW;
        uint32_t up, upW;  // 0: nothing on release
    } cases[] = {
        {EPadButton::A, wm::LButtonDown, 1, wm::LButtonUp, 0},
        {EPadButton::B, wm::RButtonDown, 2, wm::RButtonUp, 0},
        {EPadButton::X, wm::KeyDown, vk::Control, wm::KeyUp, vk::Control},
        {EPadButton::Start, wm::KeyDown, vk::Escape, wm::KeyUp, vk::Escape},
        {EPadButton::LeftShoulder, wm::MouseWheel, 120u << 16, 0, 0},
        {EPadButton::RightShoulder, wm::MouseWheel, static_cast<uint32_t>(-120) << 16, 0, 0},
    };
    for (const auto& c : cases) {
        CGamepadMapper pad;
        pad.SetPointer(123, 456);
        auto down = Press(pad, c.button, true);
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].message, c.down);
        EXPECT_EQ(down[0].wParam, c.downW);
        if (c.down == wm::LButtonDown || c.down == wm::RButtonDown) {
            EXPECT_EQ(down[0].lParam, MakeLParam(123, 456));
        }
        // A second press without a release is noise.
        EXPECT_TRUE(Press(pad, c.button, true).empty());
        auto up = Press(pad, c.button, false);
        if (c.up == 0) {
            EXPECT_TRUE(up.empty());
        } else {
            ASSERT_EQ(up.size(), 1u);
            EXPECT_EQ(up[0].message, c.up);
            EXPECT_EQ(up[0].wParam, c.upW);
        }
    }
    CGamepadMapper pad;
    EXPECT_TRUE(Press(pad, EPadButton::Y, true).empty());
    EXPECT_TRUE(Press(pad, EPadButton::Back, true).empty());
}

TEST(GamepadTest, StickAndDpadMoveThePointerFasterTheLongerTheyAreHeld) {
    CGamepadMapper pad;
    pad.SetPointer(100, 300);
    std::vector<CPlatformMessage> out;
    // Inside the dead zone nothing moves.
    pad.Axis(0, CGamepadMapper::kDeadZone);
    pad.Tick(16, out);
    EXPECT_TRUE(out.empty());
    // Full right: the first frame at the base speed, later frames faster.
    pad.Axis(0, 32767);
    pad.Tick(16, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, wm::MouseMove);
    const int first = pad.X() - 100;
    EXPECT_GE(first, 4);
    EXPECT_LE(first, 6);
    for (int i = 0; i < 40; ++i) pad.Tick(16, out);
    const int before = pad.X();
    pad.Tick(16, out);
    EXPECT_GE(pad.X() - before, 15);  // four times the base speed once held long enough
    EXPECT_EQ(out.back().lParam, MakeLParam(pad.X(), pad.Y()));
    // The pointer stops at the edge of the picture.
    for (int i = 0; i < 100; ++i) pad.Tick(16, out);
    EXPECT_EQ(pad.X(), 799);
    // Let go: the speed starts low again; the d-pad moves the same way.
    pad.Axis(0, 0);
    pad.Tick(16, out);
    Press(pad, EPadButton::Up, true);
    const int y = pad.Y();
    pad.Tick(16, out);
    EXPECT_LT(pad.Y(), y);
    EXPECT_GE(y - pad.Y(), 3);
    EXPECT_LE(y - pad.Y(), 5);
    Press(pad, EPadButton::Up, false);
    out.clear();
    pad.Tick(16, out);
    EXPECT_TRUE(out.empty());
}

TEST(GamepadTest, UnpluggingReleasesWhatWasHeld) {
    CGamepadMapper pad;
    Press(pad, EPadButton::X, true);  // skipping, as Ctrl held
    Press(pad, EPadButton::A, true);
    pad.Axis(1, 30000);
    std::vector<CPlatformMessage> out;
    pad.Disconnect(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].message, wm::LButtonUp);
    EXPECT_EQ(out[1].message, wm::KeyUp);
    EXPECT_EQ(out[1].wParam, vk::Control);
    out.clear();
    pad.Tick(16, out);
    EXPECT_TRUE(out.empty());  // the stick's last position is forgotten
}

TEST(GamepadTest, ButtonNamesOfTheRunner) {
    EPadButton b;
    ASSERT_TRUE(PadButtonFromName("start", b));
    EXPECT_EQ(b, EPadButton::Start);
    ASSERT_TRUE(PadButtonFromName("lb", b));
    EXPECT_EQ(b, EPadButton::LeftShoulder);
    EXPECT_FALSE(PadButtonFromName("A", b));
    EXPECT_FALSE(PadButtonFromName("", b));
}
