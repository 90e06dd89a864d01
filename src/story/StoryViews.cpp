// The two optional views of the story picture: the zoom view (double-size pictures seen through an
// 800 x 600 window that follows the mouse, handed to the application's large picture once it has
// settled) and the alternate view (alternate versions of the same pictures). Scripts offer and withdraw
// them; the player switches them with the two small buttons at the top right.
#include <algorithm>
#include <filesystem>
#include <string>

#include "base/System.h"
#include "media/Backdrop.h"
#include "media/LayerTable.h"
#include "media/Surface.h"
#include "shell/Application.h"
#include "story/GameState.h"
#include "story/StoryScene.h"
#include "story/ViewVariants.h"

namespace {

constexpr int kBackground = 90;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// The character layers, with the horizontal centre of their picture in the double-size view and their
// place on the large picture.
struct CCharacterLayer {
    int layer;
    int centre;
    int large;
};
constexpr CCharacterLayer kCharacters[] = {
    {70, 800, CApplication::kLargeCentre},
    {60, 440, CApplication::kLargeLeft},
    {65, 1160, CApplication::kLargeRight},
};

// Which variant a picture is loaded as (0: the picture itself).
enum { kPlain = 0, kZoomed = 1, kAlternate = 2, kZoomedAlternate = 3 };

// Pending steps of a view change.
enum { kStepNone = 0, kStepSwitch = 1, kStepHandOver = 2, kStepSettle = 3 };

constexpr int kViewEffect = 5;  // cross-fade
constexpr uint32_t kViewTransitionMs = 400;
constexpr uint32_t kSwitchDelayMs = 500;
constexpr uint32_t kHandOverMs = 400;

constexpr int kHoverChannel = 52;
constexpr int kClickChannel = 53;

// The double-size picture sets are installed as folders or as archives.
bool Installed(const char* name) {
    std::error_code ec;
    return std::filesystem::is_directory(name, ec) ||
           std::filesystem::is_regular_file(std::string(name) + ".dat", ec);
}

bool ZoomSetsInstalled() {
    return Installed("sc_b") && Installed("hai_b");
}

}  // namespace

// ---- construction and destruction

void CStoryScene::InitViews() {
    zoomRequested = m_State->zoomViewActive != 0;
    m_App->LoadPictureButton(kButtonZoom);
    m_App->LoadPictureButton(kButtonSuke);
    if (m_State->zoomEnabled || m_State->zoomViewActive) OfferZoomView();
    if (m_State->altViewEnabled) OfferAltView();
    // Back from the dictionary with the alternate view engaged. The value is used up, so that a game
    // saved later starts its views in state 0 when it is loaded.
    if (m_State->vars[gs::kVarViewState] == kViewAlternate) {
        m_State->vars[gs::kVarViewState] = 0;
        EnterViewState(kViewAlternate);
    }
}

void CStoryScene::RestoreViewButtons() {
    if (!m_State->flags[gs::kFlagZoomButton] && !m_State->flags[gs::kFlagAltButton]) return;
    m_App->ShowPictureButton(kButtonZoom, m_State->flags[gs::kFlagZoomButton] != 0);
    m_App->ShowPictureButton(kButtonSuke, m_State->flags[gs::kFlagAltButton] != 0);
    m_State->flags[gs::kFlagZoomButton] = 0;
    m_State->flags[gs::kFlagAltButton] = 0;
}

void CStoryScene::ReleaseViews() {
    // The next scene draws its layers: the large picture must not stay in front of them.
    m_App->ReleaseLargePicture();
    m_App->ReleasePictureButton(kButtonZoom);
    m_App->ReleasePictureButton(kButtonSuke);
}

// ---- offering and withdrawing

void CStoryScene::OfferZoomView() {
    zoomRequested = true;
    m_State->zoomViewActive = 1;
    const bool character = m_State->layerShown[60] || m_State->layerShown[65] || m_State->layerShown[70];
    if (character && !ZoomSetsInstalled()) return;
    zoomOffered = true;
    m_App->SetPictureButtonFrame(kButtonZoom, 0);
    m_App->ShowPictureButton(kButtonZoom, true);
}

void CStoryScene::OfferAltView() {
    altOffered = true;
    m_App->SetPictureButtonFrame(kButtonSuke, 0);
    m_App->ShowPictureButton(kButtonSuke, true);
}

void CStoryScene::CmdZoomOn(bool eventPictures) {
    if (eventPictures) m_State->flags[gs::kFlagEventZoom] = 1;
    m_State->zoomEnabled = 1;
    OfferZoomView();
}

void CStoryScene::CmdZoomOff() {
    m_State->flags[gs::kFlagEventZoom] = 0;
    m_State->zoomEnabled = 0;
    zoomRequested = false;
    m_State->zoomViewActive = 0;
    m_State->flags[gs::kFlagZoomButton] = 0;
    m_App->ReleaseLargePicture();
    zoomOffered = false;
    m_App->ShowPictureButton(kButtonZoom, false);
    if (CBackdrop* backdrop = m_App->Layers() ? m_App->Layers()->Backdrop() : nullptr) {
        backdrop->SetSource(kBackground, 0, 0, kScreenWidth, kScreenHeight);
        backdrop->SetDest(kBackground, 0, 0, kScreenWidth, kScreenHeight);
        backdrop->Compose();
    }
    m_ViewStep = kStepNone;
    if (viewState == kViewZoom) {
        viewState = kViewNormal;
        LoadViewPictures(kViewNormal);
    } else if (viewState == kViewZoomAlternate) {
        viewState = kViewAlternate;
        LoadViewPictures(kViewAlternate);
    } else if (viewState == kViewNormal && !altOffered) {
        LoadViewPictures(kViewNormal);
    }
    if (CLayerTable* layers = m_App->Layers()) layers->StartTransition(1, 0);
    if (CMainWindow* w = m_App->MainWindow()) {
        w->SetMenuEnabled(menu::kLoad, true);
        w->SetMenuEnabled(menu::kSave, true);
    }
}

void CStoryScene::CmdTransOn() {
    m_State->altViewEnabled = 1;
    OfferAltView();
}

void CStoryScene::CmdTransOff() {
    m_State->altViewEnabled = 0;
    altOffered = false;
    m_State->flags[gs::kFlagAltButton] = 0;
    m_App->ShowPictureButton(kButtonSuke, false);
    m_ViewStep = kStepNone;
    if (viewState == kViewAlternate) {
        viewState = kViewNormal;
        LoadViewPictures(kViewNormal);
    } else if (viewState == kViewZoomAlternate) {
        m_App->ReleaseLargePicture();
        viewState = kViewZoom;
        LoadViewPictures(kViewZoom);
        // The zoomed pictures settle into the large picture as after a click.
        ScheduleViewStep(kStepHandOver, kHandOverMs);
    } else if (viewState == kViewNormal && !zoomOffered) {
        LoadViewPictures(kViewNormal);
    }
    if (CLayerTable* layers = m_App->Layers()) layers->StartTransition(1, 0);
    if (CMainWindow* w = m_App->MainWindow()) {
        w->SetMenuEnabled(menu::kLoad, true);
        w->SetMenuEnabled(menu::kSave, true);
    }
}

// The script waits until the player has engaged the view (Update clears the wait).
void CStoryScene::CmdZoomWait() {
    zoomWait = true;
}

void CStoryScene::CmdTransWait() {
    altWait = true;
}

// ---- the parts of #load and #update

void CStoryScene::ZoomCheckForLoad(const char* position) {
    if (!zoomOffered) return;
    const std::string p = position;
    if ((p == "center" || p == "left" || p == "right") && !ZoomSetsInstalled()) m_State->zoomEnabled = 0;
    zoomRequested = true;
    m_State->zoomViewActive = 1;
}

void CStoryScene::PlaceLayersForZoomView() {
    if (!ZoomViewEngaged()) return;
    PlaceZoomLayers(m_ScrollX, m_ScrollY);
    if (CLayerTable* layers = m_App->Layers()) layers->StartTransition(1, 0);
}

void CStoryScene::OfferZoomForUpdate() {
    if (m_State->zoomViewActive) m_State->zoomEnabled = 1;
}

// The view state decides which variants of the pictures now in the layers are shown. The large picture
// is built again from them once the script's transition has run.
void CStoryScene::ReapplyView(uint32_t transitionMs) {
    if (viewState == kViewNormal) return;
    if (ZoomViewEngaged()) m_App->ReleaseLargePicture();
    LoadViewPictures(viewState);
    // A switch the player asked for still comes; otherwise the zoomed pictures settle again.
    if (ZoomViewEngaged() && m_ViewStep != kStepSwitch)
        ScheduleViewStep(kStepHandOver, std::max(transitionMs, kHandOverMs));
}

// ---- the pictures of the view states

const char* CStoryScene::Variant(const char* path, int variant) {
    static const EViewVariant kKinds[] = {EViewVariant::Zoom, EViewVariant::Zoom, EViewVariant::Alternate,
                                          EViewVariant::ZoomAlternate};
    if (variant == kPlain) {
        GameState::CopyField(m_VariantName, path);
    } else {
        const std::string name =
            ViewVariantName(path, kKinds[variant], m_State->flags[gs::kFlagEventZoom] != 0);
        GameState::CopyField(m_VariantName, name.c_str());
    }
    return m_VariantName;
}

void CStoryScene::LoadViewPictures(int state) {
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    const bool zoomed = state == kViewZoom || state == kViewZoomAlternate;
    const bool character = m_State->layerShown[60] || m_State->layerShown[65] || m_State->layerShown[70];
    // The background: its alternate picture stands in for the characters' when none is shown.
    static const int kBackgroundVariant[2][4] = {
        {kPlain, kZoomed, kAlternate, kZoomedAlternate},  // no character shown
        {kPlain, kZoomed, kPlain, kZoomed},               // a character shown
    };
    const char* background = m_State->layerFile[kBackground];
    if (background[0] == '\0') {
        m_App->ReleaseBackdropLayer(kBackground);  // the black ground
    } else {
        layers->LoadBackdropLayer(kBackground, Variant(background, kBackgroundVariant[character][state]),
                                  false, false);
    }
    for (const CCharacterLayer& c : kCharacters) {
        if (!m_State->layerShown[c.layer]) {
            layers->ReleaseBackdropLayer(c.layer);
            continue;
        }
        layers->LoadBackdropLayer(c.layer, Variant(m_State->layerFile[c.layer], state), true, false);
        if (!zoomed) layers->MoveBackdropDest(c.layer, m_State->layerX[c.layer], m_State->layerY[c.layer]);
    }
    if (zoomed) {
        int x = 0, y = 0;
        CSystem::Platform().Window().CursorPos(x, y);
        m_ScrollX = std::clamp(x, 0, kScreenWidth);
        m_ScrollY = std::clamp(y, 0, kScreenHeight);
        PlaceZoomLayers(m_ScrollX, m_ScrollY);
    }
}

// The window (x, y)-(x + 800, y + 600) onto the double-size picture: the background through that source
// rectangle on the whole screen; a character of width w, whose centre lies at c in the double-size
// picture, at screen x c - w / 2 - x, showing its rows y to y + 600, cut at the screen's edges.
void CStoryScene::PlaceZoomLayers(int x, int y) {
    CBackdrop* backdrop = m_App->Layers() ? m_App->Layers()->Backdrop() : nullptr;
    if (!backdrop) return;
    backdrop->SetSource(kBackground, x, y, x + kScreenWidth, y + kScreenHeight);
    backdrop->SetDest(kBackground, 0, 0, kScreenWidth, kScreenHeight);
    for (const CCharacterLayer& c : kCharacters) {
        const CSurface* picture = backdrop->Layer(c.layer).surface;
        if (!m_State->layerShown[c.layer] || !picture) continue;
        const int w = picture->Width();
        const int left = c.centre - w / 2 - x;
        CRect src{0, y, w, std::min(y + kScreenHeight, picture->Height())};
        CRect dest{left, 0, left + w, src.Height()};
        ClipRectPair(dest, src, kScreenWidth, kScreenHeight);
        // Wholly outside the screen (or below the picture): nothing of it is drawn.
        if (src.Width() <= 0 || src.Height() <= 0) src = dest = CRect{};
        backdrop->SetSource(c.layer, src.left, src.top, src.right, src.bottom);
        backdrop->SetDest(c.layer, dest.left, dest.top, dest.right, dest.bottom);
    }
    // One composition for all the moves.
    backdrop->Compose();
}

void CStoryScene::ScrollView(int x, int y) {
    x = std::clamp(x, 0, kScreenWidth);
    y = std::clamp(y, 0, kScreenHeight);
    if (x == m_ScrollX && y == m_ScrollY) return;
    m_ScrollX = x;
    m_ScrollY = y;
    PlaceZoomLayers(x, y);
    if (m_App->pictureMode) {
        m_App->SetLargePictureView(x, y);
        return;
    }
    // The layer table shows a changed backdrop only through a transition: a cut, unless one runs.
    CLayerTable* layers = m_App->Layers();
    if (layers && layers->TransitionState() == CLayerTable::kScreenIdle) layers->StartTransition(1, 0);
}

void CStoryScene::HandOverToLargePicture() {
    if (!ZoomViewEngaged()) return;
    const bool character = m_State->layerShown[60] || m_State->layerShown[65] || m_State->layerShown[70];
    const int variant = viewState == kViewZoom ? kZoomed : kZoomedAlternate;
    const char* background = m_State->layerFile[kBackground];
    const std::string base =
        background[0]
            ? Variant(background, viewState == kViewZoomAlternate && !character ? kZoomedAlternate : kZoomed)
            : std::string();
    // Every shown character is drawn onto it, so that the picture is the view whatever their number.
    std::string characters[CApplication::kLargeCharacters];
    for (const CCharacterLayer& c : kCharacters)
        if (m_State->layerShown[c.layer]) characters[c.large] = Variant(m_State->layerFile[c.layer], variant);
    m_App->BuildLargePicture(base, characters);
    m_App->SetLargePictureView(m_ScrollX, m_ScrollY);
}

// ---- switching

void CStoryScene::SetViewMenus(bool enabled) {
    if (CMainWindow* w = m_App->MainWindow()) {
        w->SetMenuEnabled(menu::kLoad, enabled);
        w->SetMenuEnabled(menu::kSave, enabled);
        w->SetMenuEnabled(menu::kSetup, enabled);
    }
}

void CStoryScene::ScheduleViewStep(int step, uint32_t delay, int target) {
    m_ViewStep = step;
    m_ViewTarget = target;
    m_ViewTimerStart = TimeGetTime();
    m_ViewDelay = delay;
}

void CStoryScene::EnterViewState(int state) {
    m_App->ReleaseLargePicture();
    LoadViewPictures(state);
    if (CLayerTable* layers = m_App->Layers()) layers->StartTransition(kViewEffect, kViewTransitionMs);
    viewState = state;
    if (ZoomViewEngaged())
        ScheduleViewStep(kStepHandOver, kHandOverMs);
    else
        ScheduleViewStep(kStepSettle, kViewTransitionMs);
}

void CStoryScene::RunViewAnimation() {
    if (m_ViewStep == kStepNone || TimeGetTime() - m_ViewTimerStart < m_ViewDelay) return;
    const int step = m_ViewStep;
    m_ViewStep = kStepNone;
    switch (step) {
        case kStepSwitch:
            EnterViewState(m_ViewTarget);
            break;
        case kStepHandOver:
            HandOverToLargePicture();
            break;
        default:
            break;
    }
}

bool CStoryScene::HitViewButton(int which, int x, int y) const {
    const CScreenButton& b = m_App->PictureButton(static_cast<EPictureButton>(which));
    // Edges included.
    return b.visible && b.image && x >= b.dest.left && x <= b.dest.right && y >= b.dest.top &&
           y <= b.dest.bottom;
}

bool CStoryScene::ViewButtonClick(int x, int y) {
    const bool zoom = HitViewButton(kButtonZoom, x, y);
    const bool alt = !zoom && HitViewButton(kButtonSuke, x, y);
    if (!zoom && !alt) return false;
    if (ViewChanging()) return true;
    m_App->PlaySound(kClickChannel, false, 0, 0);
    if (zoom) {
        switch (viewState) {
            case kViewNormal:
                SetViewMenus(false);
                EnterViewState(kViewZoom);
                break;
            case kViewZoom:
                SetViewMenus(true);
                EnterViewState(kViewNormal);
                break;
            case kViewAlternate:
                SetViewMenus(false);
                ScheduleViewStep(kStepSwitch, kSwitchDelayMs, kViewZoomAlternate);
                break;
            default:
                SetViewMenus(true);
                EnterViewState(kViewAlternate);
                break;
        }
    } else {
        switch (viewState) {
            case kViewNormal:
                EnterViewState(kViewAlternate);
                break;
            case kViewZoom:
                SetViewMenus(false);
                ScheduleViewStep(kStepSwitch, kSwitchDelayMs, kViewZoomAlternate);
                break;
            case kViewAlternate:
                SetViewMenus(true);
                EnterViewState(kViewNormal);
                break;
            default:
                ScheduleViewStep(kStepSwitch, kSwitchDelayMs, kViewZoom);
                break;
        }
    }
    return true;
}

// Hover frames and sound of the view buttons, and the scrolling of the zoomed picture.
void CStoryScene::ViewHover(int x, int y) {
    int over = 0;
    if (HitViewButton(kButtonZoom, x, y))
        over = 1;
    else if (HitViewButton(kButtonSuke, x, y))
        over = 2;
    if (over != 0 && over != m_HoveredView) m_App->PlaySound(kHoverChannel, false, 0, 0);
    m_HoveredView = over;
    m_App->SetPictureButtonFrame(kButtonZoom, ZoomViewEngaged() ? 2 : over == 1 ? 1 : 0);
    m_App->SetPictureButtonFrame(kButtonSuke, AltViewEngaged() ? 2 : over == 2 ? 1 : 0);
    if (ZoomViewEngaged()) ScrollView(x, y);
}
