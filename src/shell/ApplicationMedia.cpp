/*
 * Sends the application's sound calls on to the sound manager and logs most of them as "sound"
 * events; each sound method does nothing while there is no manager. It also keeps the backing, the
 * two story windows, the help window and the buttons that the frame draws. Each bar or picture
 * button has one picture with all its frames stacked vertically. Loading fixes the destination
 * rectangle, and a frame change recomputes only the source band, using the picture's height
 * divided by the frame count.
 */
#include "base/System.h"
#include "media/AlphaSurface.h"
#include "media/Display.h"
#include "media/SoundManager.h"
#include "media/Surface.h"
#include "resources/EngineFiles.h"
#include "resources/SoundFileName.h"
#include "shell/Application.h"
#include "text/MessageBack.h"
#include "text/MessageWindow.h"

// The application's sound forwarders, its text windows and their drawing in the frame, the conversation
// bar and the two picture buttons.

namespace {

// The silent sound's channel keeps its sound through ReleaseAllSounds.
constexpr int kLastReleasedChannel = 98;
// StopSound's quick fade.
constexpr uint32_t kQuickFadeMs = 66;

// The conversation bar: a column of buttons at the right edge above the text, four frames a picture.
constexpr int kBarX = 728;
// Button i has its top edge at 456 + 24 i, so the sixth button (i 5) starts at row 576.
constexpr int kBarY = 456;
constexpr int kBarPitch = 24;
constexpr int kBarFrames = 4;
// LoadConversationBar swaps the sixth entry for kRecollectionButton6 when it loads the scene
// replay's bar.
const char* const kBarPaths[CApplication::kBarButtons] = {
    "interface/conversation/button01.bmp", "interface/conversation/button02.bmp",
    "interface/conversation/button03.bmp", "interface/conversation/button04.bmp",
    "interface/conversation/button05.bmp", "interface/conversation/button06.bmp"};
const char* const kRecollectionButton6 = "interface/recollection/button06.bmp";

// The picture buttons: three frames a picture.
constexpr int kPictureFrames = 3;
const char* const kPicturePaths[kPictureButtonCount] = {"interface/conversation/b_zoom.bmp",
                                                        "interface/conversation/b_suke.bmp"};
// The zoom button sits at x 576 and the suke button at x 688, both 6 rows from the top.
const int kPictureX[kPictureButtonCount] = {576, 688};
constexpr int kPictureY = 6;
// The top strip restored each frame when no picture button exists: the backing's band.
constexpr int kDefaultTopStrip = 11;

}  // namespace

// ---- the text parts of the frame

void CApplication::DrawWindowEffectInFrame(CSurface& screen) {
    // A Draw result of 3 deletes the backing. A result of 0 only clears windowEffectRunning and
    // keeps the backing, which goes on drawing every frame. Any other result leaves the flag as it
    // was.
    if (!m_WindowEffect) return;
    const int result = m_WindowEffect->Draw(screen);
    if (result == 3) {
        m_WindowEffect.reset();
        windowEffectRunning = false;
    } else if (result == 0) {
        windowEffectRunning = false;
    }
}

// Only one of the two story windows is drawn in a frame; useWindow2 chooses which one.
void CApplication::DrawMessageWindows(CSurface& screen) {
    // 6.
    if (useWindow2)
        DrawMessageWindow2(screen);
    else
        DrawMessageWindow(screen);
}

// Bar buttons are copied without the colour key and all hide together through barVisible. Picture
// buttons use the colour key and each needs its own visible flag.
void CApplication::DrawButtons(CSurface& screen) {
    if (barVisible) {
        for (CScreenButton& b : m_Bar)
            if (b.image) screen.Blit(*b.image, b.dest, b.source, false);
    }
    for (CScreenButton& b : m_PictureButtons)
        if (b.visible && b.image) screen.Blit(*b.image, b.dest, b.source, true);
}

// A button that is loaded but hidden still sets the strip. For example, a suke picture 60 rows
// tall gives 6 + 20 = 26.
int CApplication::TopStripBottom() const {
    if (m_PictureButtons[kButtonSuke].image) return m_PictureButtons[kButtonSuke].dest.bottom;
    if (m_PictureButtons[kButtonZoom].image) return m_PictureButtons[kButtonZoom].dest.bottom;
    return kDefaultTopStrip;
}

// ---- sound

void CApplication::TraceSound(int channel, const char* op, const std::string& file) {
    CEventFields fields;
    fields.Int("ch", channel).Str("op", op);
    if (!file.empty()) fields.Str("file", file);
    CSystem::Platform().Event("sound", fields);
}

// SoundFileName returns the file to load and sets the ogg flag that picks the loader.
void CApplication::LoadSound(int channel, const std::string& path) {
    if (!m_Sound) return;
    bool ogg = true;
    const std::string file = SoundFileName(path, &ogg);
    if (ogg)
        m_Sound->LoadOgg(channel, file);
    else
        m_Sound->LoadWave(channel, file);
    // The log tells whether the channel holds the sound now: a missing or unreadable file leaves it empty.
    CEventFields fields;
    fields.Int("ch", channel)
        .Str("op", "load")
        .Str("file", file)
        .Int("ok", m_Sound->IsLoaded(channel) ? 1 : 0);
    CSystem::Platform().Event("sound", fields);
}

void CApplication::ReleaseSound(int channel) {
    if (!m_Sound) return;
    m_Sound->Release(channel);
    TraceSound(channel, "release");
}

void CApplication::ReleaseAllSounds() {
    if (!m_Sound) return;
    // The bound is inclusive, so channels 0 to 98 are released and channel 99 keeps its sound.
    for (int n = 0; n <= kLastReleasedChannel; ++n) m_Sound->Release(n);
}

void CApplication::PlaySound(int channel, bool loop, int how, uint32_t timeMs) {
    if (!m_Sound) return;
    // Any how other than 0 or 1 neither plays nor logs.
    if (how == 0) {
        m_Sound->Play(channel, loop);
        TraceSound(channel, "play");
    } else if (how == 1) {
        m_Sound->PlayFadeIn(channel, timeMs, loop);
        TraceSound(channel, "fadein");
    }
}

void CApplication::StopSound(int channel, int how, uint32_t timeMs) {
    if (!m_Sound) return;
    // Both branches fade out rather than stop at once; how 0 only fixes the fade at 66 ms.
    if (how == 0) {
        m_Sound->FadeOut(channel, kQuickFadeMs);
        TraceSound(channel, "fadeout");
    } else if (how == 1) {
        m_Sound->FadeOut(channel, timeMs);
        TraceSound(channel, "fadeout");
    }
}

void CApplication::ResumeSound(int channel) {
    if (!m_Sound) return;
    m_Sound->Resume(channel, true);
    TraceSound(channel, "resume");
}

// ---- text

int CApplication::CreationDepth() const {
    // A depth of 0 comes back when there is neither a recorded depth nor a display.
    if (m_SurfaceDepth) return m_SurfaceDepth;
    CDisplay* display = m_MainWindow ? m_MainWindow->GetDisplay() : nullptr;
    return display ? display->SurfaceDepth() : 0;
}

CMessageWindow* CApplication::MakeMessageWindow() {
    CDisplay* display = m_MainWindow->GetDisplay();
    // Without a display no window is made and the caller gets null.
    if (!display) return nullptr;
    auto* window = new CMessageWindow(display, CreationDepth());
    window->SetInterval(TextDelayForSpeed(m_Config.Record().textSpeed));
    // A window made anew follows the settings at once, not only from the next ApplyConfig.
    window->SetRubyDisplay(m_Config.Record().ruby != 0);
    // An empty message makes the window start blank.
    window->SetMessage("", "");
    return window;
}

void CApplication::StartWindowEffect() {
    CDisplay* display = m_MainWindow->GetDisplay();
    if (!display) return;
    // Assigning a new backing deletes any earlier one, so calling this again restarts the backing.
    m_WindowEffect = std::make_unique<CMessageBack>(display);
    m_WindowEffect->SetTransparency(m_Config.Record().transparency);
    m_WindowEffect->Open();
    windowEffectRunning = true;
}

void CApplication::DeleteWindowEffect() {
    m_WindowEffect.reset();
    windowEffectRunning = false;
}

void CApplication::ShowMessage(std::string_view name, std::string_view text) {
    // A backing that is already open is kept rather than restarted.
    if (!m_WindowEffect) StartWindowEffect();
    if (m_MessageWindow) m_MessageWindow->SetMessage(name, text);
    messageShowing = true;
    // Resetting textState stops the click-wait mark of the previous message until Update reports
    // again.
    textState = 0;
}

void CApplication::ShowMessage2(std::string_view name, std::string_view text) {
    if (!m_MessageWindow2) return;
    m_MessageWindow2->SetMessage(name, text);
    // Click makes the second window show all of its text at once.
    m_MessageWindow2->Click();
}

void CApplication::ShowHelp(std::string_view line1, std::string_view line2) {
    if (m_HelpWindow) m_HelpWindow->Show(line1, line2);
}

void CApplication::DrawMessageWindow(CSurface& screen) {
    if (!messageShowing || !m_MessageWindow) return;
    textState = m_MessageWindow->Update(screen);
    // A non-zero Update result means the text has finished, so the click-wait mark is drawn on
    // top.
    if (textState != 0) m_MessageWindow->DrawMark(screen);
}

void CApplication::DrawMessageWindow2(CSurface& screen) {
    if (messageShowing && m_MessageWindow2) m_MessageWindow2->Update(screen);
}

void CApplication::DrawHelpWindow(CSurface& screen) {
    if (helpWindowVisible && m_HelpWindow) m_HelpWindow->Update(screen);
}

void CApplication::DrawWindowEffect(CSurface& screen) {
    // Unlike the drawing done inside the frame, this one deletes the backing on 3 and never
    // touches windowEffectRunning.
    if (m_WindowEffect && m_WindowEffect->Draw(screen) == 3) m_WindowEffect.reset();
}

// ---- the conversation bar and the picture buttons

void CApplication::ReleaseConversationBar() {
    CDisplay* display = m_MainWindow ? m_MainWindow->GetDisplay() : nullptr;
    for (CScreenButton& b : m_Bar) {
        if (display) display->ReleaseSurface(b.image);
        // Resetting to a default button also sets frame 0, empty rectangles and visible false.
        b = CScreenButton{};
    }
}

void CApplication::LoadConversationBar(bool recollection) {
    ReleaseConversationBar();
    // The choice is recorded even when there is no display to load with, so a later reload can
    // reuse it.
    m_BarRecollection = recollection;
    CDisplay* display = m_MainWindow->GetDisplay();
    if (!display) return;
    for (int i = 0; i < kBarButtons; ++i) {
        const char* path = i == 5 && recollection ? kRecollectionButton6 : kBarPaths[i];
        m_Bar[i].image = display->CreateAlphaSurfaceFromImage(path);
    }
    SetButtonFrame(0, 0);
    // The second button starts on frame 2 while the settings have auto-advance on, and the third
    // button always starts on frame 3.
    SetButtonFrame(1, m_Config.Record().autoAdvance ? 2 : 0);
    SetButtonFrame(2, 3);
    for (int i = 3; i < kBarButtons; ++i) SetButtonFrame(i, 0);
}

void CApplication::SetButtonFrame(int i, int frame) {
    // Out-of-range calls are ignored. A valid frame is stored even without a picture, but its
    // rectangles then stay unset.
    if (i < 0 || i >= kBarButtons || frame < 0 || frame >= kBarFrames) return;
    CScreenButton& b = m_Bar[i];
    b.frame = frame;
    if (!b.image) return;
    // For example, a 72 x 96 picture gives h 24. Frame 2 of button 1 then takes source
    // (0,48)-(72,72) and draws at (728,480)-(800,504).
    const int w = b.image->Width(), h = b.image->Height() / kBarFrames;
    b.source = CRect{0, frame * h, w, frame * h + h};
    const int y = kBarY + kBarPitch * i;
    b.dest = CRect{kBarX, y, kBarX + w, y + h};
}

void CApplication::ReleasePictureButton(EPictureButton which) {
    CScreenButton& b = m_PictureButtons[which];
    if (b.image && m_MainWindow && m_MainWindow->GetDisplay())
        m_MainWindow->GetDisplay()->ReleaseSurface(b.image);
    b = CScreenButton{};
}

void CApplication::LoadPictureButton(EPictureButton which) {
    ReleasePictureButton(which);
    CDisplay* display = m_MainWindow->GetDisplay();
    if (!display) return;
    CScreenButton& b = m_PictureButtons[which];
    // Picture buttons are plain surfaces, while the bar's buttons are alpha surfaces.
    b.image = display->CreateSurfaceFromImage(kPicturePaths[which]);
    if (!b.image) return;
    const int w = b.image->Width(), h = b.image->Height() / kPictureFrames;
    b.dest = CRect{kPictureX[which], kPictureY, kPictureX[which] + w, kPictureY + h};
    SetPictureButtonFrame(which, 0);
}

void CApplication::ShowPictureButton(EPictureButton which, bool visible) {
    // Only the flag changes; the picture stays loaded and still decides TopStripBottom.
    m_PictureButtons[which].visible = visible;
}

void CApplication::SetPictureButtonFrame(EPictureButton which, int frame) {
    if (frame < 0 || frame >= kPictureFrames) return;
    CScreenButton& b = m_PictureButtons[which];
    b.frame = frame;
    if (!b.image) return;
    const int w = b.image->Width(), h = b.image->Height() / kPictureFrames;
    b.source = CRect{0, frame * h, w, frame * h + h};
}

// Lists every bar and button picture with its purpose. The replay's sixth button is always
// included, whichever bar is loaded.
void ConversationBarFiles(CEngineFiles& out) {
    for (const char* path : kBarPaths) out.push_back({path, "the conversation bar"});
    out.push_back({kRecollectionButton6, "the conversation bar of a scene replay"});
    for (const char* path : kPicturePaths) out.push_back({path, "the view buttons"});
}
