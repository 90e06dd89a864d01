#pragma once
// Named screen modes: how the application composes the frame while a screen runs, set in one call, and
// the menu-bar presets the screens set on entering.
//
// Plain modes draw the layer table whole every frame (layer mode off, the table's full-redraw byte on);
// layer modes draw only what changed (the story's way). Each mode also says whether the message backing
// (`effectInPlainMode`) and the help window (`helpWindowVisible`) are drawn over the layers, or leaves
// both as they are.
#include "shell/MainWindow.h"
#include "shell/Scene.h"

class CApplication;

enum class EScreenMode {
    Plain,              // layer mode off; the two window flags untouched
    PlainBare,          // layer mode off; neither the backing nor the help window
    PlainWithHelp,      // layer mode off; the backing and the help window over the layers
    PlainWithBacking,   // layer mode off; the backing only
    Layers,             // layer mode on; the two window flags untouched
    LayersBare,         // layer mode on; neither window
    LayersWithBacking,  // layer mode on; the backing only
};

// The menu-bar presets (the seven menu-enable bytes).
namespace screenmenus {
// The logo: quit, setup and about only.
inline constexpr CMenuStates kLogo{.returnToTitle = false,
                                   .quit = true,
                                   .save = false,
                                   .load = false,
                                   .skipToChoice = false,
                                   .setup = true,
                                   .about = true};
// The title, the main menu and the extras screens: everything but saving and skipping.
inline constexpr CMenuStates kTitle = kTitleMenus;
// The story: everything.
inline constexpr CMenuStates kStory{.returnToTitle = true,
                                    .quit = true,
                                    .save = true,
                                    .load = true,
                                    .skipToChoice = true,
                                    .setup = true,
                                    .about = true};
// A scene replay inside the story: no return to the title, no saving or loading.
inline constexpr CMenuStates kReplay{.returnToTitle = false,
                                     .quit = true,
                                     .save = false,
                                     .load = false,
                                     .skipToChoice = true,
                                     .setup = true,
                                     .about = true};
// The system menu and the save and load screens: quit and about only.
inline constexpr CMenuStates kOverlay{.returnToTitle = false,
                                      .quit = true,
                                      .save = false,
                                      .load = false,
                                      .skipToChoice = false,
                                      .setup = false,
                                      .about = true};
}  // namespace screenmenus

// Sets the frame flags of the mode (and the layer table's full-redraw byte).
void EnterScreenMode(CApplication& app, EScreenMode mode);
// The same, and the seven menu-enable bytes (when there is a window).
void EnterScreenMode(CApplication& app, EScreenMode mode, const CMenuStates& menus);

// The help window blanked: both lines one full-width space, as every menu screen does on entering and
// when an item is chosen.
void BlankHelp(CHelpSink& help);

// The menu-enable bytes as they are now (all off without a window), and setting them (nothing without a
// window): for screens that change a few and give them back when they leave.
CMenuStates CurrentMenus(const CApplication& app);
void SetMenus(CApplication& app, const CMenuStates& menus);

// What an overlay screen changes and gives back: the frame flags and the menu-enable bytes.
struct CScreenState {
    bool layerMode = true;
    bool effectInPlainMode = false;
    bool helpWindowVisible = false;
    bool pictureMode = false;
    CMenuStates menus;
};
CScreenState SaveScreenState(const CApplication& app);
// Restores every saved byte; the full-redraw byte follows the layer mode (on in plain drawing).
void RestoreScreenState(CApplication& app, const CScreenState& saved);
