#pragma once
// What the picture galleries share around their grids: the entering steps (background, page title,
// decoration, the two sounds, the help window over the message backing), the heroine column, the help
// lines made from the game's text, and the sounds.
#include <string>

#include "ui/ScreenPictures.h"

class CApplication;
class CMenuSet;

namespace gallery {

constexpr int kHoverChannel = 52;
constexpr int kDecideChannel = 53;
constexpr int kBackgroundLayer = 999;
constexpr int kPageTitleLayer = 481;
constexpr int kDecorationLayer = 482;

// Background (when missing), the page title, the decoration (when missing, faded in), the sounds and
// the message backing; the help window on.
void EnterGalleryScreen(CApplication& app, const char* pageTitle);
// The page title and the decoration released.
void ReleasePageTitle(CApplication& app);
// The five-item column of heroines and return at (64, 110); `helpKey` names the game text of the
// heroines' help line (its "{name}" replaced by heroine.1-4), `returnHelp` the return item's.
void ConfigureHeroineColumn(CApplication& app, CMenuSet& set, const char* helpKey, const char* returnHelp);
// The game text's help line for heroine h (UTF-8).
std::string HeroineHelp(CApplication& app, const char* helpKey, int heroine);

}  // namespace gallery
