/*
 * Runs the illustrated guide as a state machine in RunSequence; page changes and exits from the
 * mouse handlers only set m_Target or a state for it to act on. State 0 builds the background,
 * buttons, page counter and sounds. State 100 takes down what is shown, and 120 makes m_Target
 * current and draws either the scrollable contents list in its own layer or a composed page in
 * layer 514 + k. State 10 is idle, and states 200, 300 and 400-420 release the layers and call the
 * dictionary, main menu or story scene.
 */
#include "extras/IllustratedGuideScene.h"

#include <algorithm>
#include <string>

#include "base/Encoding.h"
#include "base/System.h"
#include "extras/FrameButton.h"
#include "extras/GuidePages.h"
#include "extras/GuideText.h"
#include "media/Display.h"
#include "media/LayerTable.h"
#include "platform/Platform.h"
#include "resources/File.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "story/GameState.h"
#include "text/TextFont.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

// There is one entry per contents row. indent moves the title and its hit box 20 pixels right,
// link makes the row clickable and accent-coloured, and page is what a click on it opens; rows
// with link 0 never use page.
const CIllustratedGuideScene::CContentsRow CIllustratedGuideScene::kRows[kContentsRows] = {
    {0, 0, 0},  {1, 1, 1},  {1, 1, 1},  {1, 1, 2},  {1, 1, 2},  {1, 1, 3},  {0, 1, 3},
    {0, 0, 0},  {1, 1, 4},  {1, 1, 4},  {0, 0, 0},  {1, 1, 5},  {1, 1, 5},  {1, 1, 5},
    {0, 1, 6},  {0, 1, 6},  {0, 1, 7},  {0, 1, 7},  {0, 1, 7},  {0, 1, 8},  {0, 1, 8},
    {0, 1, 9},  {0, 1, 9},  {0, 1, 9},  {0, 0, 0},  {1, 1, 10}, {1, 1, 10}, {0, 0, 0},
    {1, 1, 11}, {1, 1, 11}, {1, 1, 11}, {0, 1, 12}, {0, 1, 12}, {0, 1, 13}, {0, 1, 14},
    {0, 1, 14}, {0, 1, 14}, {0, 1, 14}, {0, 1, 15}, {0, 1, 15}, {0, 1, 15}, {0, 1, 15},
};

namespace {

enum { kBackground, kPageTitle };
const CScreenPicture kPictures[] = {
    {999, "interface/title/bg.bmp", 0, 0, EKey::None, 0, 0},
    {501, "interface/dictionary/page_title_02.bmp", 0, 18, EKey::Alpha, 0, 0},
};

// PointAtButtons and OnLButtonDown test every button and keep the last one hit, so this order
// decides which one wins if two button layers overlap.
enum { kToDictionary, kLeaveButton, kPrevious, kNext, kContentsButton, kButtons };
struct CButtonDef {
    int layer;
    const char* file;
    int x;
    const char* help;  // UTF-8; the contents button blanks the help window
};
const CButtonDef kButtonDefs[kButtons] = {
    {502, "interface/dictionary/button_14.bmp", 24, "単語辞書を閲覧できます。"},
    {504, "interface/dictionary/button_12.bmp", 176, "スク水の仕組を終了しメインメニューへ戻ります。"},
    {505, "interface/dictionary/return.bmp", 384, "閲覧ページを変更できます。"},
    {506, "interface/dictionary/send.bmp", 538, "閲覧ページを変更できます。"},
    {507, "interface/dictionary/button_15.bmp", 586, "　"},
};
constexpr int kButtonY = 422;

// The page counter: the window, the fixed "/15" and the current page's digits.
const CScreenPicture kCounter[] = {
    {553, "interface/dictionary/win05.bmp", 384, 422, EKey::None, 0, 0},
    {552, "interface/dictionary/p_s.bmp", 474, 422, EKey::ColourKey, 0, 0},
    {551, "interface/dictionary/p_1.bmp", 488, 422, EKey::ColourKey, 0, 0},
    {550, "interface/dictionary/p_5.bmp", 512, 422, EKey::ColourKey, 0, 0},
};
constexpr int kTensX = 422, kUnitsX = 449;

constexpr int kContentsWindow = 531;
constexpr int kContentsX = 112, kContentsY = 80, kContentsW = 568, kContentsH = 336;
constexpr int kUpLayer = 510, kDownLayer = 511;
constexpr int kScrollX = 648;
const char kThumbFile[] = "interface/dictionary/bar_02.bmp";
constexpr int kTrackLeft = 648, kTrackRight = 672, kTrackTop = 112, kTrackBottom = 384;
// The thumb travels kThumbTravel pixels down from kTrackTop across the kLastFirstRow scroll steps,
// so its top runs from 112 to 320 (kThumbMaxY).
constexpr int kThumbTravel = 208, kThumbMaxY = 320;
// Rows are 31 pixels apart both when drawn (17 + 31 * line inside the layer) and when hit-tested
// (97 + 31 * line on screen, since the layer sits at y 80).
constexpr int kRowPitch = 31;

constexpr int kPageX = 33, kPageY = 80;
constexpr int kPageEffect = 41, kPageMs = 400;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kContentsAccent = 0xFF9B9B;  // red 155, green 155, blue 255 as 0x00BBGGRR
constexpr uint32_t kPageAccent = 0xFF9696;      // red 150, green 150, blue 255

constexpr int kSoundHover = 64, kSoundDecide = 63, kSoundTurn = 65;
// kSounds load into channels 62-65, so kSoundDecide, kSoundHover and kSoundTurn play the second,
// third and fourth file.
constexpr int kFirstSoundChannel = 62;
const char* const kSounds[] = {"snd/sys/se01.ogg", "snd/sys/se02.ogg", "snd/sys/se03.ogg",
                               "snd/sys/se04.ogg"};

CDisplay* DisplayOf(CApplication* app) {
    return app->MainWindow() ? app->MainWindow()->GetDisplay() : nullptr;
}

}  // namespace

CIllustratedGuideScene::CIllustratedGuideScene(CApplication* app) : CTimedScene(app) {}

CIllustratedGuideScene::~CIllustratedGuideScene() {
    SetHand(false);
}

void CIllustratedGuideScene::SetHand(bool hand) {
    // Only an actual change reaches the platform cursor call, so OnMouseMove can call this on
    // every move.
    if (hand == m_Hand) return;
    m_Hand = hand;
    CSystem::Platform().Window().SetCursor(hand ? ECursor::Hand : ECursor::Arrow);
}

void CIllustratedGuideScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    GameState* state = m_App->GetGameState();
    switch (State()) {
        // Setup puts the background only if it is missing, but always puts the title picture. The
        // target page comes from the game state, clamped to 0-15, and m_Page -1 tells state 100
        // that nothing is shown yet.
        case 0:
            EnterScreenMode(*m_App, EScreenMode::PlainWithHelp);
            BlankHelp(*m_App);
            PutMissingPictures(layers, std::span(kPictures).first(1));
            PutPicture(layers, kPictures[kPageTitle]);
            if (!m_App->WindowEffect()) m_App->StartWindowEffect();
            for (const CButtonDef& b : kButtonDefs) PutFrameButton(layers, b.layer, b.file, b.x, kButtonY);
            PutPictures(layers, kCounter);
            for (int i = 0; i < 4; ++i) m_App->LoadSound(kFirstSoundChannel + i, kSounds[i]);
            m_Target = std::clamp(state ? state->vars[gs::kVarGuidePage] : 0, 0, kPages);
            m_Page = -1;
            m_HoveredButton = m_HoveredScroll = -1;
            m_Dragging = false;
            SetState(100);
            break;
        case 100:
            // The contents' layers are released at once. A page layer is instead hidden with
            // effect kPageEffect over kPageMs, and state 110 waits that out. With m_Page -1 (first
            // entry) there is nothing to take down.
            if (m_Page == 0) {
                if (layers)
                    for (int n : {kUpLayer, kDownLayer, kThumbLayer, kContentsLayer, kContentsWindow})
                        layers->ReleaseLayer(n);
                SetHand(false);
                SetState(120);
            } else if (m_Page >= 1) {
                if (layers) layers->HideLayer(514 + m_Page, kPageEffect, kPageMs);
                StartWaitIn(110);
            } else {
                SetState(120);
            }
            break;
        case 110:
            AfterWait(kPageMs, 120);
            break;
        case 120:
            m_Page = m_Target;
            ShowDigits();
            if (m_Page == 0) {
                if (layers) {
                    PutPlainPicture(layers, kContentsWindow, "interface/dictionary/win03.bmp", kContentsX,
                                    kContentsY, false);
                    layers->CreateLayer(kContentsLayer, kContentsW, kContentsH, true, false);
                    layers->MoveTo(kContentsLayer, kContentsX, kContentsY);
                    layers->ShowLayer(kContentsLayer, 0, 0);
                }
                // The contents always open at row 0. PointAtButtons(0, 0) then redraws every
                // button frame for the new page, so the contents button takes its chosen frame.
                ShowContents(0);
                PutFrameButton(layers, kUpLayer, "interface/dictionary/button_01.bmp", kScrollX, 88);
                PutFrameButton(layers, kDownLayer, "interface/dictionary/button_02.bmp", kScrollX, 384);
                if (layers) {
                    layers->LoadLayer(kThumbLayer, kThumbFile, false, false);
                    layers->ShowLayer(kThumbLayer, 0, 0);
                }
                PlaceGuideThumb();
                PointAtButtons(0, 0);
                SetState(140);
            } else {
                ShowPage(m_Page);
                PointAtButtons(0, 0);
                StartWaitIn(130);
            }
            break;
        case 130:
            AfterWait(kPageMs, 140);
            break;
        case 140:
            // State 140 only moves on to the idle state 10, the one state in which clicks on the
            // contents, right clicks and the wheel take effect.
            SetState(10);
            break;
        case 10:
            break;
        case 200:
        case 300:
            // Both exits release the controls but keep the background layer (999), and only the
            // main-menu exit blanks the help line. SetState(0) runs before CallScene so that the
            // guide starts from setup when it is called again.
            if (State() == 300) BlankHelp(*m_App);
            ReleaseControls(false, false);
            {
                const int next = State() == 200 ? kSceneDictionary : kSceneMainMenu;
                SetState(0);
                m_App->CallScene(next);
            }
            break;
        case 400:
            // The way back to the story also releases the background and drops the page layers
            // without their effect. It then switches the screen mode and starts a transition
            // before calling the story scene.
            ReleaseControls(true, true);
            SetState(410);
            break;
        case 410:
            EnterScreenMode(*m_App, EScreenMode::Layers);
            if (layers) layers->StartTransition(1, 0);
            SetState(420);
            break;
        case 420:
            SetState(0);
            m_App->CallScene(kSceneStory);
            break;
        default:
            break;
    }
}

void CIllustratedGuideScene::ReleaseControls(bool background, bool pagesAtOnce) {
    SetHand(false);
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    // Layer 999 is kPictures[kBackground] and 501 the page title. Layers 548-553 are the two
    // digits and the four counter pictures.
    if (background) layers->ReleaseLayer(999);
    layers->ReleaseLayer(501);
    for (const CButtonDef& b : kButtonDefs) layers->ReleaseLayer(b.layer);
    for (int n = 548; n <= 553; ++n) layers->ReleaseLayer(n);
    for (int n : {kUpLayer, kDownLayer, kThumbLayer, kContentsLayer, kContentsWindow})
        layers->ReleaseLayer(n);
    for (int k = 1; k <= kPages; ++k) {
        const int n = 514 + k;
        // Page layers are either dropped at once or faded out with the page effect, and only
        // layers that hold a surface are faded.
        if (pagesAtOnce)
            layers->ReleaseLayer(n);
        else if (layers->Layer(n).surface)
            layers->HideLayer(n, kPageEffect, kPageMs);
    }
}

void CIllustratedGuideScene::ShowDigits() {
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    auto digit = [](int d) { return "interface/dictionary/p_" + std::to_string(d) + ".bmp"; };
    // The tens layer is released every time and reloaded only from page 10 up. Page 12 loads p_1
    // at x 422 and p_2 at x 449, while page 0 (the contents) shows just p_0.
    layers->ReleaseLayer(kTensLayer);
    if (m_Page >= 10) {
        layers->LoadLayer(kTensLayer, digit(m_Page / 10), false, true);
        layers->MoveTo(kTensLayer, kTensX, kButtonY);
        layers->ShowLayer(kTensLayer, 0, 0);
    }
    layers->LoadLayer(kUnitsLayer, digit(m_Page % 10), false, true);
    layers->MoveTo(kUnitsLayer, kUnitsX, kButtonY);
    layers->ShowLayer(kUnitsLayer, 0, 0);
}

void CIllustratedGuideScene::ShowContents(int first) {
    // The clamp to 0-32 (kLastFirstRow) means the ten rows drawn are at most rows 32-41, so kRows
    // is never read past its end.
    m_FirstRow = std::clamp(first, 0, kLastFirstRow);
    CLayerTable* layers = m_App->Layers();
    CSurface* surface = layers ? layers->Layer(kContentsLayer).surface : nullptr;
    CDisplay* display = DisplayOf(m_App);
    if (!surface || !display) return;
    // The whole layer is refilled before drawing, so no title from the previous scroll position
    // stays behind.
    surface->Fill(0, 0, kContentsW, kContentsH, kWhite);
    surface->ClearAlphaMap(kContentsW, kContentsH);
    CTextFont font(display, 24);
    for (int line = 0; line < kVisibleRows; ++line) {
        const int row = m_FirstRow + line;
        const std::string title = guidetext::ContentsTitle(m_App->GameText(), row);
        if (title.empty()) continue;
        font.DrawString(*surface, kRows[row].indent ? 30 : 10, 17 + kRowPitch * line, title,
                        kRows[row].link ? kContentsAccent : kWhite);
    }
}

void CIllustratedGuideScene::PlaceGuideThumb() {
    CLayerTable* layers = m_App->Layers();
    if (!layers || !layers->Layer(kThumbLayer).surface) return;
    // The thumb's y is proportional to the first row. Row 16 gives 16 * 208 / 32 + 112 = 216, and
    // row 32 gives 320, which min holds at kThumbMaxY.
    layers->MoveTo(kThumbLayer, kScrollX,
                   std::min(m_FirstRow * kThumbTravel / kLastFirstRow + kTrackTop, kThumbMaxY));
}

void CIllustratedGuideScene::UpdateTimers() {
    // The thumb is placed again on every timer tick while the contents are idle, so scrolling by
    // any route moves it without each handler doing so.
    if (State() == 10 && m_Page == 0) PlaceGuideThumb();
}

void CIllustratedGuideScene::ComposePage(int k) {
    CLayerTable* layers = m_App->Layers();
    CDisplay* display = DisplayOf(m_App);
    if (!layers || !display || k < 1 || k > kPages) return;
    const int n = 514 + k;
    layers->LoadLayer(n, "interface/dictionary/win04.bmp", false, false);
    CSurface* page = layers->Layer(n).surface;
    if (!page) return;
    // Each picture is probed with OpenDataFile, loaded into a temporary CPictureLayer, blitted at
    // its offset with its own size, then released. The text fragments are drawn after all the
    // pictures, so they lie over them.
    for (const CGuidePicture& p : GuidePagePictures(k)) {
        const std::string file = std::string("interface/dictionary/") + p.name + ".bmp";
        // A page's missing picture leaves its place blank without a word.
        CFile probe;
        if (!OpenDataFile(probe, file)) continue;
        probe.Close();
        CPictureLayer picture;
        if (picture.Load(*display, file, p.alpha, false) && picture.surface) {
            const int w = picture.surface->Width(), h = picture.surface->Height();
            page->Blit(*picture.surface, CRect{p.x, p.y, p.x + w, p.y + h}, CRect{0, 0, w, h}, false);
        }
        picture.Release(display);
    }
    CTextFont font(display, 16);
    for (const guidetext::CFragment& f : guidetext::PageFragments(m_App->GameText(), k))
        font.DrawString(*page, f.x, f.y, f.text, f.accent ? kPageAccent : kWhite);
    layers->MoveTo(n, kPageX, kPageY);
}

void CIllustratedGuideScene::ShowPage(int k) {
    ComposePage(k);
    if (CLayerTable* layers = m_App->Layers()) layers->ShowLayer(514 + k, kPageEffect, kPageMs);
}

void CIllustratedGuideScene::PointAtButtons(int x, int y) {
    CLayerTable* layers = m_App->Layers();
    int over = -1;
    for (int b = 0; b < kButtons; ++b)
        if (LayerHit(layers, kButtonDefs[b].layer, x, y)) over = b;
    // The contents button is chosen and still while the contents are shown.
    if (over == kContentsButton && m_Page == 0) over = -1;
    for (int b = 0; b < kButtons; ++b) {
        // The contents button takes frame 2 while the contents are shown, the button under the
        // pointer takes 1, and the rest take 0.
        const int frame = b == kContentsButton && m_Page == 0 ? 2 : b == over ? 1 : 0;
        SetButtonFrame(layers, kButtonDefs[b].layer, frame);
    }
    // Help and the hover sound come only when the pointer moves onto a different button, not on
    // every move over the same one. The leave button's line can be replaced by the game text under
    // guide.help.leave.
    if (over >= 0 && over != m_HoveredButton) {
        std::string help = Utf8ToSjis(kButtonDefs[over].help);
        if (over == kLeaveButton) help = guidetext::Help(m_App->GameText(), guidetext::kGuideLeaveHelp, help);
        m_App->ShowHelp(over == kContentsButton ? Utf8ToSjis("　") : std::string(), help);
        m_App->PlaySound(kSoundHover, false, 0, 0);
    }
    m_HoveredButton = over;
}

int CIllustratedGuideScene::RowAt(int x, int y) const {
    for (int line = 0; line < kVisibleRows; ++line) {
        const int row = m_FirstRow + line;
        const int left = kRows[row].indent ? 142 : 122;
        if (x >= left && x <= 612 && y >= 97 + kRowPitch * line && y <= 121 + kRowPitch * line) return row;
    }
    return -1;
}

void CIllustratedGuideScene::OnMouseMove(HWindow, int x, int y) {
    const int state = State();
    // Moves are ignored during setup (0) and once a leave state (200 and up) is set. Button hover
    // works during page turns, but the scroll controls and rows only work in the idle contents.
    if (state < 10 || state > 199) return;
    PointAtButtons(x, y);
    if (state != 10 || m_Page != 0) return;
    if (m_Dragging) {
        // While dragging, the pointer's y maps back to a first row by the inverse of
        // PlaceGuideThumb. For y 216, (216 - 112) * 32 / 208 = 16; above the track gives 0, and at
        // or below 320 gives 32.
        if (y <= kTrackTop)
            ShowContents(0);
        else if (y < kThumbMaxY)
            ShowContents((y - kTrackTop) * kLastFirstRow / kThumbTravel);
        else
            ShowContents(kLastFirstRow);
    }
    CLayerTable* layers = m_App->Layers();
    int scroll = -1;
    if (LayerHit(layers, kUpLayer, x, y)) scroll = 0;
    if (LayerHit(layers, kDownLayer, x, y)) scroll = 1;
    SetButtonFrame(layers, kUpLayer, scroll == 0 ? 1 : 0);
    SetButtonFrame(layers, kDownLayer, scroll == 1 ? 1 : 0);
    if (scroll >= 0 && scroll != m_HoveredScroll) m_App->PlaySound(kSoundHover, false, 0, 0);
    m_HoveredScroll = scroll;
    const int row = RowAt(x, y);
    SetHand(row >= 0 && kRows[row].link);
}

void CIllustratedGuideScene::Leave() {
    const GameState* state = m_App->GetGameState();
    // With flag kFlagReturnToStory set the guide goes to state 400, back to the story. Without the
    // flag or without a game state it goes to state 300, the main menu.
    SetState(state && state->flags[gs::kFlagReturnToStory] ? 400 : 300);
}

void CIllustratedGuideScene::OnLButtonDown(HWindow, int x, int y) {
    const int state = State();
    if (state < 10 || state > 199) return;
    CLayerTable* layers = m_App->Layers();
    int button = -1;
    for (int b = 0; b < kButtons; ++b)
        if (LayerHit(layers, kButtonDefs[b].layer, x, y)) button = b;
    switch (button) {
        case kToDictionary:
            m_App->PlaySound(kSoundDecide, false, 0, 0);
            SetState(200);
            return;
        case kLeaveButton:
            m_App->PlaySound(kSoundDecide, false, 0, 0);
            Leave();
            return;
        case kPrevious:
            // Previous from page 1 goes to the contents (0) and does nothing on the contents. Next
            // works from the contents up to page 14.
            if (m_Page > 0) {
                m_Target = m_Page - 1;
                m_App->PlaySound(kSoundTurn, false, 0, 0);
                SetState(100);
            }
            return;
        case kNext:
            if (m_Page >= 0 && m_Page <= kPages - 1) {
                m_Target = m_Page + 1;
                m_App->PlaySound(kSoundTurn, false, 0, 0);
                SetState(100);
            }
            return;
        case kContentsButton:
            if (m_Page != 0) {
                m_Target = 0;
                m_App->PlaySound(kSoundDecide, false, 0, 0);
                SetState(100);
            }
            return;
        default:
            break;
    }
    // Below the buttons, clicks reach the scroll controls and rows only while the contents are
    // idle in state 10.
    if (state != 10 || m_Page != 0) return;
    if (LayerHit(layers, kUpLayer, x, y)) {
        if (m_FirstRow > 0) ShowContents(m_FirstRow - 1);
        return;
    }
    if (LayerHit(layers, kDownLayer, x, y)) {
        if (m_FirstRow < kLastFirstRow) ShowContents(m_FirstRow + 1);
        return;
    }
    if (LayerHit(layers, kThumbLayer, x, y)) {
        m_Dragging = true;
        return;
    }
    // A click on the track outside the thumb pages by ten rows toward the click. From first row
    // 28, a click below the thumb gives min(38, 32) = 32.
    if (x >= kTrackLeft && x <= kTrackRight && y >= kTrackTop && y <= kTrackBottom) {
        const int thumbTop = layers ? layers->Layer(kThumbLayer).dest.top : kTrackTop;
        ShowContents(y < thumbTop ? std::max(m_FirstRow - kVisibleRows, 0)
                                  : std::min(m_FirstRow + kVisibleRows, kLastFirstRow));
        return;
    }
    const int row = RowAt(x, y);
    if (row >= 0 && kRows[row].link) {
        m_App->PlaySound(kSoundDecide, false, 0, 0);
        m_Target = kRows[row].page;
        SetState(100);
    }
}

void CIllustratedGuideScene::OnLButtonUp(HWindow, int, int) {
    m_Dragging = false;
}

void CIllustratedGuideScene::OnRButtonDown(HWindow, int, int) {
    // A right click leaves only from the idle state, never during a page turn.
    if (State() == 10) Leave();
}

void CIllustratedGuideScene::OnMouseWheel(HWindow, int direction) {
    if (State() != 10 || m_Page != 0) return;
    // A negative direction scrolls down one row and a positive one up, staying within 0-32.
    if (direction < 0 && m_FirstRow < kLastFirstRow)
        ShowContents(m_FirstRow + 1);
    else if (direction > 0 && m_FirstRow > 0)
        ShowContents(m_FirstRow - 1);
}

void CIllustratedGuideScene::OnDisplayModeChanged(int) {
    // Only a shown page is rebuilt for the new display depth, and it is shown at once without its
    // effect; the contents are left as they are.
    if (State() != 10 || m_Page < 1) return;
    ComposePage(m_Page);
    if (CLayerTable* layers = m_App->Layers()) layers->ShowLayer(514 + m_Page, 0, 0);
}
