#include "platform/WindowInput.h"

#include "platform/Platform.h"

bool KeyRepeatReachesGame(uint32_t virtualKey) {
    constexpr uint32_t kShift = 16, kAlt = 18;
    switch (virtualKey) {
        case vk::Return:
        case vk::Control:
        case vk::Space:
        case vk::Escape:
        case vk::F4:
        case kShift:
        case kAlt:
        // The engine's own keys act once a press too: a held F9 must not load again and again.
        case 116:  // F5, quick save
        case 120:  // F9, quick load
        case 122:  // F11, full screen
        case 123:  // F12, screenshot
            return false;
        default:
            return true;
    }
}

bool MenuBarOwnsPointer(const CMenuBarArea& area, int x, int y) {
    if (!area.shown) return false;
    if (x >= 0 && x < area.width && y >= 0 && y < area.height) return true;
    return area.popupOpen && x >= area.popupX && x < area.popupX + area.popupW && y >= area.popupY &&
           y < area.popupY + area.popupH;
}

int SharpPrescale(int w, int h) {
    int k = 1;
    // Four is 3200 x 2400, within every renderer's texture limit and enough for a 4K screen.
    while (k < 4 && (800 * k < w || 600 * k < h)) ++k;
    return k;
}

bool IntegerScale(int w, int h) {
    return w > 0 && w % 800 == 0 && h == w / 800 * 600;
}
