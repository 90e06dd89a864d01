/*
 * Plays a timed notice sequence on a wall of 200 x 150 screens, four to a row, then calls the
 * title scene. RunSequence puts a still on every screen and then animated noise with a looping
 * sound. One picture is then revealed every 350 ms on a random noise screen, followed by dimming
 * and the notice pictures, which stay until a left click before everything fades. UpdateTimers
 * steps the noise animation and, once m_Shuffle is set, swaps pictures. m_Noise and m_Shown record
 * what each screen shows so that OnDisplayModeChanged can redraw the wall.
 */
#include "extras/NoticeScene.h"

#include <cstdio>
#include <string>

#include "media/Display.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "media/Surface.h"
#include "shell/Application.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

namespace {

// The notice pictures over the dimmed wall.
const CScreenPicture kNoticePictures[] = {
    {101, "interface/kokuchi/material01.bmp", 272, 16, EKey::Alpha, 5, 1300},
    {102, "interface/kokuchi/material02.bmp", 8, 24, EKey::Alpha, 5, 1300},
    {103, "interface/kokuchi/material03.bmp", 112, 232, EKey::Alpha, 5, 1300},
    {104, "interface/kokuchi/material04.bmp", 12, 358, EKey::Alpha, 5, 1300},
    {105, "interface/kokuchi/material05.bmp", 456, 408, EKey::Alpha, 5, 1300},
    {106, "interface/kokuchi/material06.bmp", 16, 456, EKey::Alpha, 5, 1300},
    {107, "interface/kokuchi/material07.bmp", 232, 544, EKey::Alpha, 5, 1300},
};
constexpr int kNoticeHideMs = 800;
constexpr int kGround = 90;        // backdrop layer: black
constexpr int kFirstScreen = 530;  // screen s in layer 530 + s
constexpr int kScreenWidth = 200, kScreenHeight = 150;
constexpr int kDimLayer = 520;
constexpr int kFadeMs = 1300;
constexpr uint32_t kStillMs = 1500, kNoiseMs = 1000, kRevealMs = 350, kShownWaitMs = 1400, kLeaveMs = 800,
                   kWallGoneMs = 1400 + 700, kShuffleMs = 700;
constexpr int kNoiseChannel = 9;
const char kNoiseSound[] = "snd/sys/noise.ogg";
constexpr uint32_t kNoiseFadeMs = 16000;

std::string KokuchiFile(int number) {
    char name[48];
    std::snprintf(name, sizeof name, "interface/kokuchi/%03d.bmp", number);
    return name;
}

// The file of picture index 1-23: 004-021, then 023-027.
int FileNumber(int index) {
    // Index 18 maps to file 021 and index 19 to 023, so file 022 is never loaded.
    return index <= 18 ? index + 3 : index + 4;
}

}  // namespace

CNoticeScene::CNoticeScene(CApplication* app) : CTimedScene(app) {
    LoadSurfaces();
}

CNoticeScene::~CNoticeScene() {
    ReleaseSurfaces();
}

void CNoticeScene::ResetShuffleMemory() {
    // Only this method clears the shuffle memory; ResetSequence does not touch it.
    s_LastChanged = -1;
    s_ShuffleStarted = false;
    s_ShuffleTimer = 0;
}

void CNoticeScene::LoadSurfaces() {
    CDisplay* display = m_App && m_App->MainWindow() ? m_App->MainWindow()->GetDisplay() : nullptr;
    if (!display) return;
    m_Still = display->CreateSurfaceFromImage(KokuchiFile(0));
    // File 000 is the still and files 001-003 are the noise frames. m_Pictures[0] stays unloaded,
    // because index 0 means noise.
    for (int i = 0; i < 3; ++i) m_NoiseFrames[i] = display->CreateSurfaceFromImage(KokuchiFile(1 + i));
    for (int d = 1; d < kPictureCount; ++d)
        m_Pictures[d] = display->CreateSurfaceFromImage(KokuchiFile(FileNumber(d)));
}

void CNoticeScene::ReleaseSurfaces() {
    CDisplay* display = m_App && m_App->MainWindow() ? m_App->MainWindow()->GetDisplay() : nullptr;
    auto release = [display](CSurface*& s) {
        // The pointer is cleared even when there is no display, so a LoadSurfaces after this
        // starts from nulls.
        if (display) display->ReleaseSurface(s);
        s = nullptr;
    };
    release(m_Still);
    for (CSurface*& s : m_NoiseFrames) release(s);
    for (CSurface*& s : m_Pictures) release(s);
}

// The top-left 200 x 150 of the picture into the screen's layer; a missing picture leaves it as it is.
void CNoticeScene::CopyToScreen(int screen, CSurface* picture) {
    CLayerTable* layers = m_App->Layers();
    if (!layers || !picture) return;
    CSurface* target = layers->Layer(kFirstScreen + screen).surface;
    if (!target) return;
    const CRect r{0, 0, kScreenWidth, kScreenHeight};
    target->Blit(*picture, r, r, false);
}

void CNoticeScene::ShowOnScreen(int screen, int index) {
    if (index == 0) {
        // Index 0 puts the screen back on noise, and UpdateTimers then draws its frames starting
        // at frame 0.
        m_Noise[screen] = true;
        m_NoiseFrame[screen] = 0;
        return;
    }
    m_Noise[screen] = false;
    if (index > 0 && index < kPictureCount) CopyToScreen(screen, m_Pictures[index]);
}

// Black at half strength over the whole wall: the alpha map taken from a mid-grey picture.
void CNoticeScene::MakeDimming() {
    CLayerTable* layers = m_App->Layers();
    CDisplay* display = m_App->MainWindow() ? m_App->MainWindow()->GetDisplay() : nullptr;
    if (!layers || !display) return;
    layers->CreateLayer(kDimLayer, 800, 600, true, false);
    CSurface* dim = layers->Layer(kDimLayer).surface;
    CSurface* grey = display->CreateSurface(800, 600);
    if (dim && grey) {
        // The grey's level becomes the dim layer's alpha. The temporary grey surface is released
        // whether or not the layer was created.
        grey->Fill(0, 0, 800, 600, 0x7F7F7F);
        dim->AlphaFromSurface(*grey);
    }
    display->ReleaseSurface(grey);
}

// The next screen still on noise, found by drawing numbers until one lands on such a screen.
void CNoticeScene::Reveal() {
    ++m_Revealed;
    // Once the last screen is revealed, the looping noise sound is stopped and its channel
    // released, and the event reports the stop to the platform.
    if (m_Revealed == kScreens && m_App->Sound()) {
        m_App->Sound()->Stop(kNoiseChannel);
        CSystem::Platform().Event("sound", CEventFields().Int("ch", kNoiseChannel).Str("op", "stop"));
        m_App->ReleaseSound(kNoiseChannel);
    }
    bool any = false;
    // The draw loop below ends only on a noise screen, so it is entered only if at least one
    // remains.
    for (bool n : m_Noise) any = any || n;
    if (!any) return;
    int screen = 0;
    do screen = GameRand() % kScreens;
    while (!m_Noise[screen]);
    ShowOnScreen(screen, m_Revealed);
    // The reveal count serves as both the picture index and the record in m_Shown, so the first
    // reveal shows picture 1.
    m_Shown[screen] = m_Revealed;
}

void CNoticeScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    switch (State()) {
        case kEnter:
            m_App->LoadSound(kNoiseChannel, kNoiseSound);
            if (layers) {
                layers->ReleaseBackdrop();
                layers->CreateBackdropLayer(kGround, 800, 600, false, false);
                layers->ShowBackdropLayer(kGround);
                layers->StartTransition(1, 0);
            }
            // GameRand is seeded with 1 on each entry, before any reveal or shuffle draw.
            GameSrand(1);
            SetState(kMakeScreens);
            break;
        case kMakeScreens:
            EnterScreenMode(*m_App, EScreenMode::Plain);
            for (int s = 0; s < kScreens && layers; ++s) {
                const int n = kFirstScreen + s;
                layers->CreateLayer(n, kScreenWidth, kScreenHeight, false, false);
                layers->ShowLayer(n, 0, 0);
                // Screen s sits at (200 * (s % 4), 150 * (s / 4)), so screen 5 is at (200, 150).
                layers->MoveTo(n, kScreenWidth * (s % 4), kScreenHeight * (s / 4));
            }
            SetState(kStill);
            break;
        case kStill:
            for (int s = 0; s < kScreens; ++s) CopyToScreen(s, m_Still);
            StartWaitIn(kStillWait);
            break;
        case kStillWait:
            AfterWait(kStillMs, kNoise);
            break;
        case kNoise:
            m_App->PlaySound(kNoiseChannel, true, 0, 0);
            for (int s = 0; s < kScreens; ++s) {
                m_Noise[s] = true;
                m_NoiseFrame[s] = 0;
                m_Shown[s] = 0;
            }
            StartWaitIn(kNoiseWait);
            break;
        case kNoiseWait:
            AfterWait(kNoiseMs, kStartReveals);
            break;
        case kStartReveals:
            // The noise sound starts fading over 16 s as the reveals begin, and m_Revealed 0 means
            // no picture is shown yet.
            m_App->StopSound(kNoiseChannel, 1, kNoiseFadeMs);
            m_Revealed = 0;
            StartWaitIn(kReveal);
            break;
        case kReveal:
            if (!Waited(kRevealMs)) break;
            Reveal();
            // After the last reveal, kLastReveal waits one more 350 ms before the shuffling and
            // dimming start.
            StartWaitIn(m_Revealed < kScreens ? kReveal : kLastReveal);
            break;
        case kLastReveal:
            if (!Waited(kRevealMs)) break;
            m_Shuffle = true;
            MakeDimming();
            if (layers) layers->ShowLayer(kDimLayer, 5, kFadeMs);
            StartWaitIn(kDimming);
            break;
        case kDimming:
            AfterWait(kShownWaitMs, kNotices);
            break;
        case kNotices:
            PutPictures(layers, kNoticePictures);
            StartWaitIn(kNoticesWait);
            break;
        case kNoticesWait:
            AfterWait(kShownWaitMs, kWaitClick);
            break;
        case kWaitClick:
            break;  // OnLButtonDown goes on
        case kLeave:
            for (const CScreenPicture& p : kNoticePictures) HidePicture(layers, p, 5, kNoticeHideMs);
            StartWaitIn(kLeaveWait);
            break;
        case kLeaveWait:
            AfterWait(kLeaveMs, kWallOff);
            break;
        case kWallOff:
            // Noise and shuffling stop first, so that UpdateTimers no longer draws on screens that
            // are fading out.
            m_Shuffle = false;
            for (bool& n : m_Noise) n = false;
            for (int s = 0; s < kScreens && layers; ++s) layers->HideLayer(kFirstScreen + s, 5, kFadeMs);
            if (layers) layers->HideLayer(kDimLayer, 5, kFadeMs);
            StartWaitIn(kWallOffWait);
            break;
        case kWallOffWait:
            AfterWait(kWallGoneMs, kToTitle);
            break;
        case kToTitle:
            // The state is reset before calling the title scene, so the next run starts from
            // kEnter.
            SetState(kEnter);
            m_App->CallScene(kSceneTitle);
            break;
        default:
            break;
    }
}

void CNoticeScene::ResetSequence() {
    SetState(kEnter);
    m_Shuffle = false;
}

// A change every 700 ms: a screen other than the one changed last, and a picture index no screen shows
// (0 turns the screen back to noise), so no two screens ever show the same.
void CNoticeScene::Shuffle(uint32_t now) {
    if (!s_ShuffleStarted) {
        s_ShuffleStarted = true;
        s_ShuffleTimer = now;
        return;
    }
    // The first call only records the time. After that, a change happens each time more than 700
    // ms have passed since the last one.
    if (now - s_ShuffleTimer <= kShuffleMs) return;
    s_ShuffleTimer = now;
    int screen = 0, index = 0;
    for (;;) {
        screen = GameRand() % kScreens;
        index = GameRand() % kPictureCount;
        bool taken = false;
        // Index 0 counts as taken while any screen shows noise, so the shuffle puts at most one
        // screen back on noise at a time. The loop keeps drawing until the screen differs from the
        // last one changed and the index is free.
        for (int s = 0; s < kScreens; ++s) taken = taken || m_Shown[s] == index;
        if (screen != s_LastChanged && !taken) break;
    }
    s_LastChanged = screen;
    m_Shown[screen] = index;
    ShowOnScreen(screen, index);
}

void CNoticeScene::UpdateTimers() {
    for (int s = 0; s < kScreens; ++s) {
        if (!m_Noise[s]) continue;
        // Each noise screen steps through frames 0, 1 and 2 on every timer tick.
        CopyToScreen(s, m_NoiseFrames[m_NoiseFrame[s]]);
        m_NoiseFrame[s] = (m_NoiseFrame[s] + 1) % 3;
    }
    if (m_Shuffle) Shuffle(TimeGetTime());
}

void CNoticeScene::OnLButtonDown(HWindow, int, int) {
    if (State() == kWaitClick) SetState(kLeave);
}

// The surfaces come again at the new depth; the wall is drawn again from what each screen shows.
void CNoticeScene::OnDisplayModeChanged(int) {
    const int state = State();
    CLayerTable* layers = m_App->Layers();
    // The dim layer is rebuilt only in the states where it is up, from kDimming up to kWallOff.
    if (state >= kDimming && state < kWallOff) {
        MakeDimming();
        if (layers) layers->ShowLayer(kDimLayer, 0, 0);
    }
    ReleaseSurfaces();
    LoadSurfaces();
    for (int s = 0; s < kScreens; ++s) {
        // Before kNoise the screens hold the still. After that each screen is redrawn from
        // m_Shown, where 0 puts it back on noise, but from kWallOff on only screens showing a
        // picture are redrawn.
        if (state < kNoise)
            CopyToScreen(s, m_Still);
        else if (m_Shown[s] > 0 || state < kWallOff)
            ShowOnScreen(s, m_Shown[s]);
    }
}
