/*
 * Runs the music room as a timed scene. State 0 builds the screen, state 20 takes input and drives
 * playback from Update, and state 100 tears down and returns to the previous scene. A click on a
 * list entry or a button changes m_CurrentTrack and the play state (stopped, playing, paused).
 * m_StartTime and m_RemainingMs track how much of the current track is left, so that continuous
 * mode knows when to move on. The hover fields remember what the pointer was over, so hover sounds
 * play only on entering.
 */
#include "gallery/MusicRoomScene.h"

#include <cstdio>

#include "base/System.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "save/GlobalData.h"
#include "shell/Application.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

namespace {

// The fixed pictures: the background is kept from the calling screen when it is there.
enum { kBackground, kPageTitle, kFrame };
// Entries are handled by index: Enter puts the background only when missing and Leave never
// releases it, while the page title and the frame (from kPageTitle on) are put and released on
// every visit.
const CScreenPicture kPictures[] = {
    {999, "interface/title/bg.bmp", 0, 0, EKey::None, 0, 0},
    {501, "interface/music/page_title.bmp", 0, 20, EKey::Alpha, 0, 0},
    {590, "interface/music/frame.bmp", 0, 458, EKey::None, 0, 0},
};

// The six buttons, each a column of three frames: 0 normal, 1 under the pointer, 2 active.
struct CButtonDef {
    const char* file;
    int x;
};
// Indexed by button number; x places each button on the row at kButtonY.
const CButtonDef kButtonDefs[CMusicRoomScene::kButtons] = {
    {"interface/music/button05.bmp", 160}, {"interface/music/button03.bmp", 208},
    {"interface/music/button01.bmp", 256}, {"interface/music/button04.bmp", 304},
    {"interface/music/button06.bmp", 352}, {"interface/music/button07.bmp", 448},
};
constexpr int kButtonY = 530;
// The play/pause button swaps between these two pictures through SetPlayPicture.
const char kPlayPicture[] = "interface/music/button01.bmp";
const char kPausePicture[] = "interface/music/button02.bmp";

constexpr int kListX = 50;
constexpr int kListY = 86;
constexpr int kListPitch = 25;
constexpr int kTitleX = 58;
constexpr int kTitleY = 485;

constexpr int kFrames = 3;
constexpr int kFrameNormal = 0;
constexpr int kFrameHovered = 1;
constexpr int kFrameActive = 2;

// Enter loads "snd/sys/se01.ogg" to "se04.ogg" into channels 60 to 63.
constexpr int kFirstEffectChannel = 60;
constexpr int kEffectChannels = 4;
constexpr uint32_t kLeaveFadeMs = 1000;

// Loads a column of three frames into layer `n` at (x, y), frame 0 showing, shown at once.
void PutFramed(CLayerTable* layers, int n, const std::string& file, int x, int y, bool alpha) {
    if (!layers) return;
    layers->LoadLayer(n, file, alpha, false);
    const CSurface* picture = layers->Layer(n).surface;
    if (!picture) return;
    // Each frame is a third of the height: a 72-pixel picture shows rows 0 to 24 first. Rows left
    // over by the division are never shown.
    const int h = picture->Height() / kFrames;
    layers->SetSourceRect(n, 0, 0, picture->Width(), h);
    layers->SetDestXYWH(n, x, y, picture->Width(), h);
    layers->ShowLayer(n, 0, 0);
}

void ShowFrame(CLayerTable* layers, int n, int frame) {
    if (!layers) return;
    const CSurface* picture = layers->Layer(n).surface;
    if (!picture) return;
    const int h = picture->Height() / kFrames;
    // The rectangle is given as left, top, right, bottom, so frame 2 of a 72-pixel picture covers
    // rows 48 to 72. A layer that was never loaded, such as a locked track's, is skipped.
    layers->SetSourceRect(n, 0, h * frame, picture->Width(), h * (frame + 1));
}

}  // namespace

CMusicRoomScene::CMusicRoomScene(CApplication* app) : CTimedScene(app) {}

std::string CMusicRoomScene::TrackFile(int track) {
    char name[32];
    // Tracks are counted from 0 but named from 1: track 0 plays "snd/bgm01.ogg".
    std::snprintf(name, sizeof name, "snd/bgm%02d.ogg", track + 1);
    return name;
}

std::string CMusicRoomScene::ListPicture(int track) {
    char name[48];
    std::snprintf(name, sizeof name, "interface/music/n%04d.bmp", track + 1);
    return name;
}

std::string CMusicRoomScene::TitlePicture(int track) {
    char name[48];
    std::snprintf(name, sizeof name, "interface/music/m%04d.bmp", track + 1);
    return name;
}

bool CMusicRoomScene::Unlocked(int track) const {
    const GlobalData* global = m_App->GetGlobalData();
    // The unlock flag is also numbered from 1. Without global data, every track counts as locked.
    return global && track >= 0 && track < kTracks && global->Flag(gd::FlagMusicTrack(track + 1)) != 0;
}

int CMusicRoomScene::FindUnlocked(int track, int step) const {
    // Tries the track `step` away first and the track itself last, since i = kTracks wraps back to
    // it; the result is -1 only when no track is unlocked. With step -1 from track 0, kTracks - 1
    // is tried first.
    for (int i = 1; i <= kTracks; ++i) {
        const int t = ((track + step * i) % kTracks + kTracks) % kTracks;
        if (Unlocked(t)) return t;
    }
    return -1;
}

void CMusicRoomScene::RunSequence() {
    switch (State()) {
        case 0:
            Enter();
            // State 20 does nothing here; Update and the input handlers act only in this state.
            SetState(20);
            break;
        case 20:  // interactive
            break;
        case 100:
            Leave();
            // Resetting to 0 makes the next visit to the scene run Enter again.
            SetState(0);
            m_App->ReturnToPreviousScene();
            break;
        default:
            break;
    }
}

void CMusicRoomScene::Enter() {
    CLayerTable* layers = m_App->Layers();
    EnterScreenMode(*m_App, EScreenMode::Plain);
    PutMissingPictures(layers, std::span(kPictures).first(1));
    PutPictures(layers, std::span(kPictures).subspan(kPageTitle));
    for (int b = 0; b < kButtons; ++b)
        PutFramed(layers, ButtonLayer(b), kButtonDefs[b].file, kButtonDefs[b].x, kButtonY, false);
    // Locked tracks get no list layer, so they are never drawn and ListEntryAt never returns them.
    for (int t = 0; t < kTracks; ++t)
        if (Unlocked(t))
            PutFramed(layers, ListLayer(t), ListPicture(t), kListX, kListY + kListPitch * t, true);
    // Starting from the last track with step 1 makes the search begin at track 0, so the lowest
    // unlocked track becomes current.
    const int first = FindUnlocked(kTracks - 1, 1);
    // With no track unlocked, the play, step and continuous buttons do nothing, and no title is
    // shown.
    m_NoTracks = first < 0;
    if (!m_NoTracks) {
        MarkCurrent(first);
        ShowTitle(first);
    }
    for (int c = 0; c < kEffectChannels; ++c) {
        char file[32];
        std::snprintf(file, sizeof file, "snd/sys/se%02d.ogg", c + 1);
        m_App->LoadSound(kFirstEffectChannel + c, file);
    }
}

void CMusicRoomScene::Leave() {
    m_App->StopSound(kMusicChannel, 1, kLeaveFadeMs);
    if (CLayerTable* layers = m_App->Layers()) {
        for (int t = 0; t < kTracks; ++t) layers->ReleaseLayer(ListLayer(t));
        layers->ReleaseLayer(kTitleLayer);
        for (int b = 0; b < kButtons; ++b) layers->ReleaseLayer(ButtonLayer(b));
    }
    // The background is left for the screen that called the music room.
    ReleasePictures(m_App->Layers(), std::span(kPictures).subspan(kPageTitle));
}

void CMusicRoomScene::MarkCurrent(int track) {
    m_CurrentTrack = track;
    CLayerTable* layers = m_App->Layers();
    // Every entry's frame is rewritten, so the previous current entry goes back to normal.
    for (int t = 0; t < kTracks; ++t)
        ShowFrame(layers, ListLayer(t), t == track ? kFrameActive : kFrameNormal);
}

void CMusicRoomScene::ShowTitle(int track) {
    if (CLayerTable* layers = m_App->Layers()) {
        layers->LoadLayer(kTitleLayer, TitlePicture(track), false, false);
        layers->MoveTo(kTitleLayer, kTitleX, kTitleY);
        layers->ShowLayer(kTitleLayer, 0, 0);
    }
}

void CMusicRoomScene::SetPlayPicture(bool playing) {
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    const int n = ButtonLayer(kPlayPause);
    // The new picture takes the place and frame 0; its frame follows the state from the next Update.
    PutFramed(layers, n, playing ? kPausePicture : kPlayPicture, kButtonDefs[kPlayPause].x, kButtonY, false);
}

void CMusicRoomScene::PlayPause(int track) {
    switch (m_PlayState) {
        case kStopped:
            m_App->LoadSound(kMusicChannel, TrackFile(track));
            m_App->PlaySound(kMusicChannel, true, 0, 0);
            SetPlayPicture(true);
            m_PlayState = kPlaying;
            // Without a sound manager the remaining time is 0, so continuous play moves on after
            // only kTrackGapMs.
            m_RemainingMs = m_App->Sound() ? m_App->Sound()->GetDuration(kMusicChannel) : 0;
            m_StartTime = TimeGetTime();
            break;
        case kPlaying: {
            // The fade keeps the play position: the track resumes where it was paused.
            m_App->StopSound(kMusicChannel, 0, 0);
            SetPlayPicture(false);
            m_PlayState = kPaused;
            const uint32_t played = TimeGetTime() - m_StartTime;
            // Clamped so the unsigned subtraction cannot wrap: 180000 ms remaining with 60000
            // played gives 120000, and 200000 played gives 0.
            m_RemainingMs = played < m_RemainingMs ? m_RemainingMs - played : 0;
            break;
        }
        case kPaused:
            m_App->ResumeSound(kMusicChannel);
            SetPlayPicture(true);
            m_PlayState = kPlaying;
            // Only the clock restarts; m_RemainingMs already holds what was left at the pause.
            m_StartTime = TimeGetTime();
            break;
        default:
            break;
    }
}

void CMusicRoomScene::StopPlaying() {
    m_Continuous = false;
    // A hovered continuous button keeps its hover frame; OnMouseMove resets it when the pointer
    // leaves.
    if (m_HoveredButton != kContinuous) ShowFrame(m_App->Layers(), ButtonLayer(kContinuous), kFrameNormal);
    SetPlayPicture(false);
    m_PlayState = kStopped;
    m_App->StopSound(kMusicChannel, 0, 0);
}

void CMusicRoomScene::RestartIfActive() {
    if (m_PlayState == kStopped) return;
    // StopPlaying sets kStopped, so PlayPause then loads m_CurrentTrack and plays it from the
    // start; a paused track therefore comes back playing. StopPlaying also clears m_Continuous.
    StopPlaying();
    PlayPause(m_CurrentTrack);
}

void CMusicRoomScene::SelectTrack(int track) {
    if (track < 0 || track >= kTracks) return;
    // MarkCurrent must come first, because RestartIfActive plays m_CurrentTrack.
    MarkCurrent(track);
    RestartIfActive();
    ShowTitle(track);
}

void CMusicRoomScene::NextTrack() {
    // With a single unlocked track, FindUnlocked returns the current one, and a playing track
    // restarts from its beginning.
    const int next = FindUnlocked(m_CurrentTrack, 1);
    if (next < 0) return;
    MarkCurrent(next);
    RestartIfActive();
    ShowTitle(next);
}

void CMusicRoomScene::PreviousTrack() {
    const int previous = FindUnlocked(m_CurrentTrack, -1);
    if (previous < 0) return;
    MarkCurrent(previous);
    RestartIfActive();
    ShowTitle(previous);
}

void CMusicRoomScene::Update() {
    if (State() != 20) return;
    CLayerTable* layers = m_App->Layers();
    // Set again on every update because SetPlayPicture puts frame 0 and OnMouseMove resets the
    // buttons that are not under the pointer.
    if (m_PlayState != kStopped) ShowFrame(layers, ButtonLayer(kPlayPause), kFrameActive);
    if (!m_Continuous) return;
    ShowFrame(layers, ButtonLayer(kContinuous), kFrameActive);
    // Time since the last start or resume is compared with what remained at that moment plus the
    // gap. A paused track never advances.
    if (m_PlayState == kPlaying && TimeGetTime() - m_StartTime >= m_RemainingMs + kTrackGapMs) {
        NextTrack();
        // NextTrack clears m_Continuous through RestartIfActive and StopPlaying, so the flag is
        // set again to keep the run going.
        m_Continuous = true;
    }
}

// List entries are hit with all four edges included.
int CMusicRoomScene::ListEntryAt(int x, int y) const {
    const CLayerTable* layers = m_App->Layers();
    if (!layers) return -1;
    for (int t = 0; t < kTracks; ++t) {
        const CLayerTable::CLayer& layer = layers->Layer(ListLayer(t));
        if (!layer.surface) continue;
        const CRect& d = layer.dest;
        if (x >= d.left && x <= d.right && y >= d.top && y <= d.bottom) return t;
    }
    return -1;
}

// Buttons are hit without their right edge.
int CMusicRoomScene::ButtonAt(int x, int y) const {
    const CLayerTable* layers = m_App->Layers();
    if (!layers) return -1;
    for (int b = 0; b < kButtons; ++b) {
        const CLayerTable::CLayer& layer = layers->Layer(ButtonLayer(b));
        if (!layer.surface) continue;
        const CRect& d = layer.dest;
        // If two buttons touch, a point on their shared border counts only for the right-hand one.
        if (x >= d.left && x < d.right && y >= d.top && y <= d.bottom) return b;
    }
    return -1;
}

void CMusicRoomScene::OnButton(int button) {
    switch (button) {
        case kPrevious:
            if (!m_NoTracks) PreviousTrack();
            break;
        case kStop:
            StopPlaying();
            break;
        case kPlayPause:
            if (!m_NoTracks) PlayPause(m_CurrentTrack);
            break;
        case kNext:
            if (!m_NoTracks) NextTrack();
            break;
        case kContinuous:
            if (!m_NoTracks) {
                m_Continuous = true;
                // A paused track stays paused; continuous mode then waits until it is playing.
                if (m_PlayState == kStopped) PlayPause(m_CurrentTrack);
            }
            break;
        case kReturn:
            // The scene is left on the next RunSequence, in state 100.
            SetState(100);
            break;
        default:
            return;
    }
    // Unknown buttons have already returned without a sound. With no tracks, even stop and return
    // make no click sound.
    if (!m_NoTracks) m_App->PlaySound(kClickChannel, false, 0, 0);
}

void CMusicRoomScene::OnLButtonDown(HWindow, int x, int y) {
    if (State() != 20) return;
    const int entry = ListEntryAt(x, y);
    if (entry >= 0) SelectTrack(entry);
    const int button = ButtonAt(x, y);
    if (button >= 0) OnButton(button);
}

void CMusicRoomScene::OnRButtonDown(HWindow, int, int) {
    // A right click leaves the room like the return button, but without the click sound.
    if (State() == 20) SetState(100);
}

void CMusicRoomScene::OnMouseMove(HWindow, int x, int y) {
    if (State() != 20) return;
    CLayerTable* layers = m_App->Layers();
    const int entry = ListEntryAt(x, y);
    // The hover sound and frame come only on entering an entry that is not the current one;
    // staying on it plays nothing more.
    if (entry >= 0 && entry != m_CurrentTrack && entry != m_HoveredTrack) {
        m_App->PlaySound(kHoverChannel, false, 0, 0);
        ShowFrame(layers, ListLayer(entry), kFrameHovered);
    }
    m_HoveredTrack = entry;
    for (int t = 0; t < kTracks; ++t)
        if (t != entry) ShowFrame(layers, ListLayer(t), t == m_CurrentTrack ? kFrameActive : kFrameNormal);
    const int button = ButtonAt(x, y);
    if (button >= 0 && button != m_HoveredButton) {
        m_App->PlaySound(kHoverChannel, false, 0, 0);
        ShowFrame(layers, ButtonLayer(button), kFrameHovered);
    }
    m_HoveredButton = button;
    for (int b = 0; b < kButtons; ++b)
        if (b != button) ShowFrame(layers, ButtonLayer(b), kFrameNormal);
}
