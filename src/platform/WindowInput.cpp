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
