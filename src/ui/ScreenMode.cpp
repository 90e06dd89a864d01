/*
 * Turns each screen mode into the application's frame flags, and reads, writes, saves and restores
 * those flags together with the main window's menu-enable states. FlagsOf gives each mode a triple
 * in which -1 leaves a flag untouched. SaveScreenState and RestoreScreenState let an overlay put
 * back exactly what it found, including pictureMode, which no mode changes. Every change of layer
 * mode goes through SetLayerMode, so the layer table's full-redraw flag stays in step with it.
 */
#include "ui/ScreenMode.h"

#include <string>

#include "base/Encoding.h"
#include "media/LayerTable.h"
#include "shell/Application.h"

namespace {

// What a mode sets: -1 leaves the flag as it is.
struct CModeFlags {
    bool layerMode;
    int effectInPlainMode;
    int helpWindowVisible;
};

CModeFlags FlagsOf(EScreenMode mode) {
    switch (mode) {
        case EScreenMode::Plain:
            return {false, -1, -1};
        case EScreenMode::PlainBare:
            return {false, 0, 0};
        case EScreenMode::PlainWithHelp:
            return {false, 1, 1};
        case EScreenMode::PlainWithBacking:
            return {false, 1, 0};
        case EScreenMode::Layers:
            return {true, -1, -1};
        case EScreenMode::LayersBare:
            return {true, 0, 0};
        case EScreenMode::LayersWithBacking:
            return {true, 1, 0};
    }
    // Reached only for a value outside the enumerators; it acts as Layers does.
    return {true, -1, -1};
}

void SetLayerMode(CApplication& app, bool layerMode) {
    app.layerMode = layerMode;
    // Plain drawing redraws the whole table every frame; layer mode only what changed.
    if (CLayerTable* layers = app.Layers()) layers->fullRedraw = !layerMode;
}

}  // namespace

void EnterScreenMode(CApplication& app, EScreenMode mode) {
    const CModeFlags f = FlagsOf(mode);
    SetLayerMode(app, f.layerMode);
    // For example, PlainWithBacking turns the backing on and the help window off, while Plain
    // leaves both as they are.
    if (f.effectInPlainMode >= 0) app.effectInPlainMode = f.effectInPlainMode != 0;
    if (f.helpWindowVisible >= 0) app.helpWindowVisible = f.helpWindowVisible != 0;
}

void EnterScreenMode(CApplication& app, EScreenMode mode, const CMenuStates& menus) {
    // The menus are set first, then the frame flags.
    SetMenus(app, menus);
    EnterScreenMode(app, mode);
}

void BlankHelp(CHelpSink& help) {
    // Converted once and kept; a full-width space gives both lines visible content rather than
    // empty strings.
    static const std::string blank = Utf8ToSjis("　");
    help.ShowHelp(blank, blank);
}

CMenuStates CurrentMenus(const CApplication& app) {
    const CMainWindow* w = app.MainWindow();
    if (!w) return {.quit = false, .setup = false, .about = false};
    return {.returnToTitle = w->MenuEnabled(menu::kReturnToTitle),
            .quit = w->MenuEnabled(menu::kQuit),
            .save = w->MenuEnabled(menu::kSave),
            .load = w->MenuEnabled(menu::kLoad),
            .skipToChoice = w->MenuEnabled(menu::kSkipToChoice),
            .setup = w->MenuEnabled(menu::kSetup),
            .about = w->MenuEnabled(menu::kAbout)};
}

void SetMenus(CApplication& app, const CMenuStates& menus) {
    if (CMainWindow* w = app.MainWindow()) w->SetMenus(menus);
}

CScreenState SaveScreenState(const CApplication& app) {
    return {.layerMode = app.layerMode,
            .effectInPlainMode = app.effectInPlainMode,
            .helpWindowVisible = app.helpWindowVisible,
            .pictureMode = app.pictureMode,
            .menus = CurrentMenus(app)};
}

void RestoreScreenState(CApplication& app, const CScreenState& saved) {
    // This goes through SetLayerMode so that the full-redraw flag is restored along with the layer
    // mode.
    SetLayerMode(app, saved.layerMode);
    app.effectInPlainMode = saved.effectInPlainMode;
    app.helpWindowVisible = saved.helpWindowVisible;
    app.pictureMode = saved.pictureMode;
    SetMenus(app, saved.menus);
}
