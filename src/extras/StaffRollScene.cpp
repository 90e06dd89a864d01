/*
 * Runs the staff roll on two separate clocks. RunSequence steps through the credit states: it
 * shows credit k in layer 540 + k and waits the table's time after each one. Update scrolls every
 * active credit up one pixel per step, and UpdateTimers drives the left-hand slideshow of grey
 * then colour pictures. Enter builds the background, the two black bands and the shades, picks the
 * variant from the story's heroine flags and starts the music. After the last credit's wait the
 * music fades, and the sequence waits for every credit to leave, pauses, runs End and returns to
 * the calling scene.
 */
#include "extras/StaffRollScene.h"

#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "save/GlobalData.h"
#include "shell/Application.h"
#include "story/GameState.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

namespace {

// Indices into kPictures, in the order Enter puts the pictures on the screen.
enum { kBackground, kTopShade, kBottomShade };
const CScreenPicture kPictures[] = {
    {560, "interface/staff/bg.bmp", 0, 0, EKey::None, 0, 0},
    {535, "interface/staff/temp2.bmp", 0, 11, EKey::Alpha, 0, 0},
    {536, "interface/staff/temp1.bmp", 0, 0, EKey::Alpha, 0, 0},  // placed above the bottom band
};
// Black bands over the credits where they enter and leave.
constexpr int kTopBand = 530;
// Created 144 high at kBottomBandTop, the bottom band spans y 456 to 600; the top band is 11 high
// at y 0.
constexpr int kBottomBand = 531;
constexpr int kBottomBandTop = 456;
// The slideshow: the grey (or fixed) picture in front, the colour picture behind it.
constexpr int kGreyLayer = 510;
constexpr int kColourLayer = 511;
constexpr int kSlideX = 32, kSlideY = 126;
// Every slideshow show and hide is given this 3000 ms.
constexpr int kSlideFadeMs = 3000;
// Each wait counts from the step before: first grey at 1000 ms, colour 4500 ms later, hidden 4600
// ms after that, next grey 4700 ms after the hide, so one slot takes 13800 ms.
constexpr uint32_t kFirstSlideMs = 1000, kGreyMs = 4500, kColourMs = 4600, kGoneMs = 4700;
// The credits: item k in layer 540 + k, entering at the bottom.
constexpr int kFirstCredit = 540;
// The last credit starts 120 pixels further right than the others; every credit starts with its
// top at y 454.
constexpr int kCreditX = 384, kLastCreditX = 504, kCreditY = 454;
// One pixel per step: slower while a slideshow picture is on the screen.
constexpr uint32_t kStepMs = 19, kSlowStepMs = 22;
constexpr int kMusicChannel = 3;
const char* const kMusic = CStaffRollScene::kThemeFile;
// kMusicFadeMs is the fade StopSound gets after the last credit's wait; kLastPauseMs is the pause
// once every credit has left.
constexpr uint32_t kMusicFadeMs = 2000, kLastPauseMs = 300;

}  // namespace

CStaffRollScene::CStaffRollScene(CApplication* app) : CTimedScene(app) {}

// With no layer table this returns false, so kCreditsLeaving then sees every credit as gone.
bool CStaffRollScene::HoldsPicture(int layer) const {
    const CLayerTable* layers = m_App->Layers();
    return layers && layers->Layer(layer).surface != nullptr;
}

void CStaffRollScene::Enter() {
    CLayerTable* layers = m_App->Layers();
    EnterScreenMode(*m_App, EScreenMode::Plain);
    PutPicture(layers, kPictures[kBackground]);
    if (layers) {
        layers->CreateLayer(kTopBand, 800, 11, false, false);
        layers->MoveTo(kTopBand, 0, 0);
        layers->ShowLayer(kTopBand, 0, 0);
        layers->CreateLayer(kBottomBand, 800, 144, false, false);
        layers->MoveTo(kBottomBand, 0, kBottomBandTop);
        layers->ShowLayer(kBottomBand, 0, 0);
    }
    PutPicture(layers, kPictures[kTopShade]);
    // The bottom shade is loaded, then moved so that its lower edge meets kBottomBandTop, and only
    // then shown; if it failed to load it keeps its table position.
    LoadPicture(layers, kPictures[kBottomShade]);
    if (layers && layers->Layer(kPictures[kBottomShade].layer).surface) {
        const int h = layers->Layer(kPictures[kBottomShade].layer).surface->Height();
        layers->MoveTo(kPictures[kBottomShade].layer, 0, kBottomBandTop - h);
    }
    ShowPicture(layers, kPictures[kBottomShade]);
    // The variant follows the heroines' flags of the story as they stand now.
    unsigned mask = 0;
    // Bit k is set when the story's flag gs::FlagOut(k) is non-zero. For example, only heroines 0
    // and 1 give mask 3 and variant 7; without a game state the mask stays 0, which gives variant
    // 1.
    if (const GameState* state = m_App->GetGameState())
        for (int k = 0; k < 4; ++k)
            if (state->flags[gs::FlagOut(k)]) mask |= 1u << k;
    m_Variant = staffroll::VariantOf(mask);
    m_App->LoadSound(kMusicChannel, kMusic);
    m_App->PlaySound(kMusicChannel, true, 0, 0);
}

// Records the layer's destination rectangle, which Update then moves. Without a layer table
// nothing is loaded and the credit stays inactive.
void CStaffRollScene::ShowCredit(int item) {
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    const int n = kFirstCredit + item;
    layers->LoadLayer(n, staffroll::CreditPicture(item), false, false);
    layers->MoveTo(n, item == staffroll::kCredits - 1 ? kLastCreditX : kCreditX, kCreditY);
    layers->ShowLayer(n, 0, 0);
    m_Credits[item].rect = layers->Layer(n).dest;
    m_Credits[item].active = true;
}

// Reached from kLastPause or from a skip. It sets the ending-music global flag and releases every
// slideshow, picture, band and credit layer. Marking the credits inactive leaves Update nothing to
// move. It then stops the music channel and reports the stop as a platform event.
void CStaffRollScene::End() {
    if (GlobalData* global = m_App->GetGlobalData()) global->SetFlag(gd::kFlagEndingMusic, 1);
    if (CLayerTable* layers = m_App->Layers()) {
        for (int n : {kGreyLayer, kColourLayer}) layers->ReleaseLayer(n);
        ReleasePicture(layers, kPictures[kBackground]);
        ReleasePicture(layers, kPictures[kTopShade]);
        ReleasePicture(layers, kPictures[kBottomShade]);
        layers->ReleaseLayer(kTopBand);
        layers->ReleaseLayer(kBottomBand);
        for (int k = 0; k < staffroll::kCredits; ++k) layers->ReleaseLayer(kFirstCredit + k);
    }
    for (CCredit& c : m_Credits) c.active = false;
    if (CSoundManager* sound = m_App->Sound()) {
        sound->Stop(kMusicChannel);
        CSystem::Platform().Event("sound", CEventFields().Int("ch", kMusicChannel).Str("op", "stop"));
    }
}

// The credit wait states are contiguous: after credit k the state is kAfterCredit + k, so twenty
// credits use 200 to 219, all below kCreditsLeaving.
void CStaffRollScene::RunSequence() {
    const int state = State();
    if (state == kEnter) {
        Enter();
        SetState(kShowCredit);
    } else if (state == kShowCredit) {
        ShowCredit(0);
        StartWaitIn(kAfterCredit);
    } else if (state >= kAfterCredit && state < kAfterCredit + staffroll::kCredits) {
        // The next credit (or the music's fade) comes in the frame the wait ends, so that the waits
        // do not grow by a frame each.
        const int item = state - kAfterCredit;
        if (!Waited(staffroll::CreditWait(item))) return;
        if (item + 1 < staffroll::kCredits) {
            ShowCredit(item + 1);
            StartWaitIn(kAfterCredit + item + 1);
        } else {
            // After the last credit's own wait (5500 ms for item 19) no credit follows; the music
            // fades over 2000 ms while the credits on screen keep scrolling.
            m_App->StopSound(kMusicChannel, 1, kMusicFadeMs);
            SetState(kCreditsLeaving);
        }
    } else if (state == kCreditsLeaving) {
        // Waits until no credit layer holds a surface; Update releases each one once its bottom
        // passes the top of the screen.
        bool left = true;
        for (int k = 0; k < staffroll::kCredits; ++k) left = left && !HoldsPicture(kFirstCredit + k);
        if (left) StartWaitIn(kLastPause);
    } else if (state == kLastPause) {
        AfterWait(kLastPauseMs, kEnd);
    } else if (state == kEnd) {
        End();
        SetState(kReturn);
    } else if (state == kReturn) {
        // The state returns to kEnter, so a later call builds the screen again.
        m_App->ReturnToPreviousScene();
        EnterScreenMode(*m_App, EScreenMode::Layers);
        SetState(kEnter);
    }
}

// One pixel per step for every credit on the screen; what is left of a step is not carried over to the
// next frame. A credit reaching the top is cut from above until it is gone.
void CStaffRollScene::Update() {
    // A frame without a whole step leaves the timer alone, so its time adds up. At 19 ms per step,
    // three 8 ms frames give one pixel at the third (24 ms), and the 5 ms left over is dropped.
    const uint32_t now = TimeGetTime();
    if (m_FirstScroll) {
        m_FirstScroll = false;
        m_ScrollTimer = now;
    }
    CLayerTable* layers = m_App->Layers();
    // Nothing scrolls from kEnd on, so the layers End released are not touched again.
    if (!layers || State() >= kEnd) return;
    const uint32_t step = HoldsPicture(kGreyLayer) ? kSlowStepMs : kStepMs;
    bool moved = false;
    for (int k = 0; k < staffroll::kCredits; ++k) {
        CCredit& c = m_Credits[k];
        if (!c.active) continue;
        const int n = kFirstCredit + k;
        // Every credit reads the same shared timer, so all active credits move by the same number
        // of pixels in a frame.
        uint32_t elapsed = now - m_ScrollTimer;
        while (elapsed >= step) {
            --c.rect.top;
            --c.rect.bottom;
            elapsed -= step;
            moved = true;
        }
        const CSurface* picture = layers->Layer(n).surface;
        // The destination top is pinned at 0 and the source shows only the picture's lowest rows.
        // For example, a 40-pixel-high credit with bottom 25 shows source rows 15 to 40.
        if (c.rect.top < 0 && picture) {
            c.rect.top = 0;
            layers->SetSourceRect(n, 0, picture->Height() - c.rect.bottom, picture->Width(),
                                  picture->Height());
        }
        // With its bottom at 0 nothing of the credit is left: its layer is released and it turns
        // inactive.
        if (c.rect.bottom <= 0) {
            layers->ReleaseLayer(n);
            c.active = false;
        }
        layers->SetDestRect(n, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
    }
    if (moved) m_ScrollTimer = now;
}

// When no flag of the slide's range is set, or there is no global data, m_Replaced is set and the
// slot's fixed ending picture is loaded instead. ShowColour and the later hide follow that choice.
void CStaffRollScene::ShowGrey(int slot) {
    CLayerTable* layers = m_App->Layers();
    const char* name = staffroll::SlideName(m_Variant, slot);
    const GlobalData* global = m_App->GetGlobalData();
    m_Replaced = !(global && staffroll::SlideUnlocked(*global, name));
    if (!layers) return;
    layers->LoadLayer(kGreyLayer, m_Replaced ? staffroll::FixedPicture(slot) : staffroll::GreyPicture(name),
                      false, false);
    layers->MoveTo(kGreyLayer, kSlideX, kSlideY);
    layers->ShowLayer(kGreyLayer, 5, kSlideFadeMs);
}

void CStaffRollScene::ShowColour(int slot) {
    CLayerTable* layers = m_App->Layers();
    // A replaced slot has no colour picture; the fixed picture stays on layer 510 until
    // kSlideColour hides it.
    if (m_Replaced || !layers) return;
    layers->LoadLayer(kColourLayer, staffroll::ColourPicture(staffroll::SlideName(m_Variant, slot)), false,
                      false);
    layers->MoveTo(kColourLayer, kSlideX, kSlideY);
    layers->ShowLayer(kColourLayer, 5, kSlideFadeMs);
}

// The slideshow runs beside the credits by its own clock: every wait counts from the step before.
void CStaffRollScene::UpdateTimers() {
    // Returns from kEnd on, so a skip also halts the slideshow.
    if (State() >= kEnd) return;
    const uint32_t now = TimeGetTime();
    CLayerTable* layers = m_App->Layers();
    switch (m_SlideState) {
        case kSlideStart:
            // The first call only records the clock; the first grey picture comes kFirstSlideMs
            // after it.
            m_SlideTimer = now;
            m_SlideState = kSlideFirstWait;
            break;
        case kSlideFirstWait:
            if (now - m_SlideTimer < kFirstSlideMs) break;
            m_Slot = 0;
            ShowGrey(m_Slot);
            m_SlideTimer = now;
            m_SlideState = kSlideGrey;
            break;
        case kSlideGrey:
            if (now - m_SlideTimer < kGreyMs) break;
            // For an unlocked slide the grey is hidden while the colour picture is shown, both
            // with kSlideFadeMs.
            if (!m_Replaced) {
                if (layers) layers->HideLayer(kGreyLayer, 5, kSlideFadeMs);
                ShowColour(m_Slot);
            }
            m_SlideTimer = now;
            m_SlideState = kSlideColour;
            break;
        case kSlideColour:
            if (now - m_SlideTimer < kColourMs) break;
            // Hides whichever layer holds the slot's visible picture. After slot 7 the state
            // becomes kSlideDone, which the default case leaves idle.
            if (layers) layers->HideLayer(m_Replaced ? kGreyLayer : kColourLayer, 5, kSlideFadeMs);
            m_SlideTimer = now;
            m_SlideState = m_Slot + 1 < staffroll::kSlots ? kSlideGone : kSlideDone;
            break;
        case kSlideGone:
            if (now - m_SlideTimer < kGoneMs) break;
            ShowGrey(++m_Slot);
            m_SlideTimer = now;
            m_SlideState = kSlideGrey;
            break;
        default:
            break;
    }
}

// Only a player who has completed the story once may cut the roll short; it then ends at once.
void CStaffRollScene::Skip() {
    const GlobalData* global = m_App->GetGlobalData();
    if (!global || !global->Flag(gd::kFlagStoryCompleted)) return;
    // The guard keeps a click during kEnd or kReturn from setting kEnd again and running End a
    // second time.
    if (State() < kEnd) SetState(kEnd);
}

void CStaffRollScene::OnLButtonDown(HWindow, int, int) {
    Skip();
}

void CStaffRollScene::OnRButtonDown(HWindow, int, int) {
    Skip();
}
