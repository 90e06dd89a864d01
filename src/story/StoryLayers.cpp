/*
 * Implements the layer helpers: completing picture names, mapping character position words to
 * layers and screen x, clamping free layer positions, and translating transition types into effect
 * numbers through one table shared by #update and #update_nw.
 */
#include "story/StoryLayers.h"

#include <algorithm>
#include <cstring>

namespace story_layers {

namespace {

constexpr int kScreenWidth = 800;
constexpr int kSideOffset = 180;

// Effect numbers of the transition types 0-30.
constexpr int kTypeEffects[] = {1,  5,  16, 6,  12, 20, 2,  9,  18, 19, 21, 22, 14, 15, 27, 26,
                                28, 24, 29, 30, 31, 33, 32, 35, 36, 37, 38, 31, 39, 40, 41};
constexpr int kUpdateTypes = 31;   // #update: 0-30
constexpr int kNoPauseTypes = 23;  // #update_nw: 0-22

}  // namespace

bool HasExtension(const std::string& name) {
    const size_t n = name.size();
    // Only offsets 1-4 before the last byte are checked, and the "after < n" test keeps the index
    // at zero or above, so a trailing "." does not count: "a.bmp" (n = 5) matches at after = 3.
    for (size_t after = 1; after <= 4 && after < n; ++after)
        if (name[n - 1 - after] == '.') return true;
    return false;
}

std::string CompletePictureName(const std::string& name) {
    return HasExtension(name) ? name : name + ".bmp";
}

int CharacterLayer(const char* position) {
    if (std::strcmp(position, "center") == 0) return kCenterLayer;
    if (std::strcmp(position, "left") == 0) return kLeftLayer;
    if (std::strcmp(position, "right") == 0) return kRightLayer;
    return -1;
}

bool IsCharacterLayer(int layer) {
    return layer == kCenterLayer || layer == kLeftLayer || layer == kRightLayer;
}

int CharacterX(int layer, int width) {
    // Width 400 gives (800 - 400) / 2 = 200; width 1000 counts as 800 and gives 0, so "left" is at
    // -180.
    const int centred = (kScreenWidth - std::clamp(width, 0, kScreenWidth)) / 2;
    if (layer == kLeftLayer) return centred - kSideOffset;
    if (layer == kRightLayer) return centred + kSideOffset;
    return centred;
}

int LayerPosition(int position) {
    constexpr int kLimit = 1 << 20;
    return std::clamp(position, -kLimit, kLimit);
}

int TransitionEffect(int type, bool withPause) {
    const int known = withPause ? kUpdateTypes : kNoPauseTypes;
    // #update_nw shares the table's first 23 entries; type 25 without a pause gives -1.
    if (type < 0 || type >= known) return -1;
    return kTypeEffects[type];
}

// The table must hold exactly one effect per #update type.
static_assert(sizeof kTypeEffects / sizeof kTypeEffects[0] == kUpdateTypes);

}  // namespace story_layers
