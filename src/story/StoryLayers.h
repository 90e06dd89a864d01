#pragma once
// The scene layers as the story uses them: the fixed layers of the background and the three character
// positions, the completion of picture names, the character positions and the transition types of
// #update and #update_nw. Shared by the layer commands and by the rebuild of the screen after a load.
#include <string>

namespace story_layers {

constexpr int kLayerCount = 100;  // scene layers 0-99 (the backdrop's)
constexpr int kLeftLayer = 60;
constexpr int kRightLayer = 65;
constexpr int kCenterLayer = 70;
constexpr int kBackLayer = 90;

// The picture #delete back shows.
constexpr const char* kBlackPicture = "interface/black.bmp";

// Whether a name carries an extension: it contains a "." followed by one to four more bytes up to its
// end. (A "." is never the second byte of a Shift-JIS character, so bytes are counted.)
bool HasExtension(const std::string& name);
// The name as given when it carries an extension, else with ".bmp" appended.
std::string CompletePictureName(const std::string& name);

// The layer of a character position word ("center", "left", "right"), or -1.
int CharacterLayer(const char* position);
bool IsCharacterLayer(int layer);
// The x of a character picture `width` pixels wide on its layer: centred on the screen (a picture wider
// than the screen counts as 800 wide), "left" 180 pixels to the left of that, "right" 180 to the right.
int CharacterX(int layer, int width);

// A free layer's position as the layers take it: held within +-2^20, far off the screen yet such that
// the picture's edges (position + size) stay within 32 bits. GameState keeps the position as written.
int LayerPosition(int position);

// The effect number a transition type starts: #update knows types 0-30, #update_nw types 0-22; -1 for
// any other type. Type 17 (effect 24) runs with a rule picture.
int TransitionEffect(int type, bool withPause);
constexpr int kRuleType = 17;

}  // namespace story_layers
