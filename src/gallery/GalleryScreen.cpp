/*
 * Builds the surroundings the picture galleries share. The background and the decoration are put
 * only when absent, so moving from one gallery to another keeps them and does not replay the
 * decoration's fade, while the page title is replaced on each entry. It also fills the five-item
 * heroine column, whose help lines come from game text with the heroine's name put in.
 */
#include "gallery/GalleryScreen.h"

#include "base/Encoding.h"
#include "shell/Application.h"
#include "ui/MenuSet.h"
#include "ui/ScreenMode.h"

namespace gallery {

namespace {

constexpr int kFadeEffect = 5;
const CScreenPicture kBackground = {kBackgroundLayer, "interface/title/bg.bmp", 0, 0, EKey::None, 0, 0};
const CScreenPicture kDecoration = {
    kDecorationLayer, "interface/mainmenu/tutorial01.bmp", 20, 104, EKey::Alpha, kFadeEffect, 700};
// The heroines' items, then the return item.
const char* const kColumnItems[5] = {
    "interface/appreciation/menu04.bmp", "interface/appreciation/menu01.bmp",
    "interface/appreciation/menu02.bmp", "interface/appreciation/menu03.bmp",
    "interface/appreciation/menu05.bmp",
};

}  // namespace

void EnterGalleryScreen(CApplication& app, const char* pageTitle) {
    CLayerTable* layers = app.Layers();
    EnterScreenMode(app, EScreenMode::PlainWithHelp);
    if (!HasPicture(layers, kBackground)) PutPicture(layers, kBackground);
    PutPicture(layers, {kPageTitleLayer, pageTitle, 0, 18, EKey::Alpha, 0, 0});
    if (!HasPicture(layers, kDecoration)) PutPicture(layers, kDecoration);
    app.LoadSound(kHoverChannel, "snd/sys/se01.ogg");
    app.LoadSound(kDecideChannel, "snd/sys/se02.ogg");
    // Started only when it is not already running, so re-entering from another gallery screen
    // leaves the running effect as it is.
    if (!app.WindowEffect()) app.StartWindowEffect();
}

void ReleasePageTitle(CApplication& app) {
    // The decoration is released with the title, so the next EnterGalleryScreen puts it again and
    // fades it in.
    app.ReleaseLayer(kDecorationLayer);
    app.ReleaseLayer(kPageTitleLayer);
}

std::string HeroineHelp(CApplication& app, const char* helpKey, int heroine) {
    std::string line = SjisToUtf8(app.GameText().Get(helpKey));
    // Heroine i takes the game-text key of heroine i + 1, so column item 0 shows the name under
    // HeroineKey(1).
    const std::string name = SjisToUtf8(app.GameText().Get(game_text::HeroineKey(heroine + 1)));
    const std::string mark = "{name}";
    // The search resumes after the inserted name, so a name that itself contains "{name}" is not
    // expanded again.
    for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + name.size()))
        line.replace(at, mark.size(), name);
    return line;
}

void ConfigureHeroineColumn(CApplication& app, CMenuSet& set, const char* helpKey, const char* returnHelp) {
    set.SetPosition(64, 110, 40);
    set.SetBaseLayer(485);
    set.SetCount(5);
    set.SetSlide(64);
    for (int i = 0; i < 4; ++i) set.SetItem(i, kColumnItems[i], 0, HeroineHelp(app, helpKey, i));
    set.SetItem(4, kColumnItems[4], 0, returnHelp);
    set.SetMarker("interface/appreciation/tutorial02.bmp");
}

}  // namespace gallery
