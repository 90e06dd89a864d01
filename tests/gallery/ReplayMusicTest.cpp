/*
 * Sets up the music room and replay gallery tests on the headless platform. The constructor writes
 * a small game folder into the test's temporary directory: generated bitmaps, Ogg tones and a
 * Shift-JIS text file. It then installs a scene factory that builds the two real screens and a
 * recording scene for every other id, and resets both screens' class state. The helpers that reach
 * through app expect StartAt to have run first. Mouse helpers call the input router directly, and
 * SoundEvents counts lines of the platform's event log.
 */
#include "ReplayMusicTest.h"

#include <cstdio>

#include "base/Encoding.h"
#include "gallery/MusicRoomScene.h"
#include "gallery/ReplayGalleryScene.h"
#include "shell/InputRouter.h"
#include "sound/OggTestFiles.h"
#include "support/PlayRun.h"
#include "support/TestPictures.h"
#include "text/MessageWindow.h"
#include "text/TextLayout.h"

namespace fs = std::filesystem;

namespace replaymusicfixture {

// Track 0 lasts 1000 ms and each later track 100 ms more, so track 3 lasts 1300 ms and no two
// tracks share a length.
uint32_t TrackLengthMs(int track) {
    return 1000 + 100 * static_cast<uint32_t>(track);
}

}  // namespace replaymusicfixture

namespace {

using namespace replaymusicfixture;

// Writes a mono tone. The frame count is rate × ms / 1000, taken in 64 bits so the product cannot
// overflow 32 bits; 22050 Hz for 1300 ms gives 28665 frames.
void WriteOgg(const fs::path& path, int rate, uint32_t ms) {
    const int frames = static_cast<int>(static_cast<uint64_t>(rate) * ms / 1000);
    WriteFileBytes(path, EncodeOgg(1, rate, MakeTone(1, rate, frames)));
}

// The music room and replay gallery ids get their real scenes; every other id gets whatever
// CreateRecordingScene makes.
CScene* ReplayMusicFactory(CApplication* app, int id) {
    switch (id) {
        case kSceneMusicRoom:
            return new CMusicRoomScene(app);
        case kSceneReplayGallery:
            return new CReplayGalleryScene(app);
        default:
            return CreateRecordingScene(app, id);
    }
}

}  // namespace

CReplayMusicTest::CReplayMusicTest() {
    const fs::path root = TempDir();
    const fs::path ui = root / "interface";
    WritePanel(ui / "title/bg.bmp", 800, 600, Rgb(20, 30, 80));
    WritePanel(ui / "music/page_title.bmp", 400, 50, Rgb(200, 180, 90), 255);
    WritePanel(ui / "music/frame.bmp", 800, 142, Rgb(30, 30, 60));
    // The pause picture is wider than the play picture, so that the swap shows in the layer's place.
    for (int b = 1; b <= 7; ++b)
        WriteFramedButton(ui / "music" / ("button0" + std::to_string(b) + ".bmp"),
                          b == 2 ? kPauseWidth : kButtonWidth, kButtonFrame);
    // For each track the folder gets three files: its three-frame list button, its title panel
    // whose green part grows by 10 per index, and its Ogg at 22050 Hz lasting TrackLengthMs(t).
    for (int t = 0; t < CMusicRoomScene::kTracks; ++t) {
        WriteFramedButton(root / CMusicRoomScene::ListPicture(t), kListWidth, kListFrame, 255);
        WritePanel(root / CMusicRoomScene::TitlePicture(t), 300, 40, Rgb(90, 40 + 10 * t, 40));
        WriteOgg(root / CMusicRoomScene::TrackFile(t), 22050, TrackLengthMs(t));
    }
    // The replay gallery: its menus, the grid's pictures and the game texts of two scenes.
    WritePanel(ui / "appreciation/page_title_h.bmp", 400, 50, Rgb(180, 120, 200), 255);
    WritePanel(ui / "mainmenu/tutorial01.bmp", 200, 300, Rgb(60, 70, 110), 80);
    WritePanel(ui / "mainmenu/tutorial04.bmp", 260, 400, Rgb(30, 30, 60));
    WritePanel(ui / "appreciation/tutorial02.bmp", 24, 24, Rgb(255, 200, 0));
    for (int m = 1; m <= 8; ++m)
        WriteFramedButton(ui / "appreciation" / ("menu0" + std::to_string(m) + ".bmp"), kMenuWidth,
                          kMenuFrame);
    WritePanel(ui / "appreciation/empty.bmp", kThumbWidth, kThumbFrame, Rgb(40, 40, 40));
    for (int d = 0; d <= 9; ++d)
        WritePanel(ui / "appreciation" / (std::to_string(d) + ".bmp"), kDigitWidth, 12, Rgb(250, 250, 250));
    WritePanel(ui / "appreciation/slash.bmp", kDigitWidth, 12, Rgb(250, 250, 250));
    // Each thumbnail is two frames tall, the upper kThumbFrame rows darker than the lower.
    for (const char* t : {"mat006p", "mat019_2p", "mat001_2p", "tok400p", "nag307_3p"})
        WritePicture((ui / "appreciation" / (std::string(t) + ".bmp")).string(), kThumbWidth, 2 * kThumbFrame,
                     [](int, int y) { return y < kThumbFrame ? Rgb(90, 120, 160) : Rgb(200, 220, 250); });
    // The game texts are written as UTF-8 in the source and stored in Shift-JIS.
    WriteFileBytes(root / "scr/gametext.txt", Utf8ToSjis("heroine.1=茉莉\n"
                                                         "gallery.replay.help={name}の場面\n"
                                                         "gallery.replay.help.return=もどる\n"
                                                         "replay.tok_h_00_01.kind=みんな　思い出\n"
                                                         "replay.tok_h_00_01.title=彗星の夜\n"));
    WriteOgg(root / "effect/mute.ogg", 22050, 100);
    // The mute effect lasts 100 ms and each of the four system sounds se01 to se04 lasts 200 ms.
    for (int s = 1; s <= 4; ++s) WriteOgg(root / ("snd/sys/se0" + std::to_string(s) + ".ogg"), 22050, 200);
    CApplication::SetSceneFactory(ReplayMusicFactory);
    // The class state is reset after the files are in place, so each test starts without what an
    // earlier test left in the scene classes.
    CMusicRoomScene::ResetClassState();
    CReplayGalleryScene::ResetClassState();
}

// Overwrites the track the constructor wrote, at 11025 Hz instead of 22050; 500 ms gives 11025 ×
// 500 / 1000 = 5512 frames after truncation.
void CReplayMusicTest::WriteTrack(int track, uint32_t ms) {
    WriteOgg(TempDir() / CMusicRoomScene::TrackFile(track), 11025, ms);
}

CApplication& CReplayMusicTest::StartAt(int scene, std::initializer_list<int> globalFlags) {
    Start();
    SetCutEffectIfMissing(*app);
    // The flags are set to 1 before CallScene, so the scene sees them as soon as it is entered.
    for (int f : globalFlags) app->GetGlobalData()->SetFlag(f, 1);
    app->CallScene(scene);
    // The switch ends this frame; the scene's first state runs in the next.
    Frames(2);
    return *app;
}

// A three-frame picture's frame height is its height / 3, and the source top divided by it gives
// the frame: 120 rows with top 80 give frame 2. Returns -1 for an empty layer, or for a picture
// under three rows tall, where h is 0.
int CReplayMusicTest::FrameOf(int n) {
    const CLayerTable::CLayer& layer = Layer(n);
    if (!layer.surface) return -1;
    const int h = layer.surface->Height() / 3;
    return h ? layer.source.top / h : -1;
}

int CReplayMusicTest::PictureHeight(int n) {
    return Layer(n).surface ? Layer(n).surface->Height() : 0;
}

void CReplayMusicTest::Move(int x, int y) {
    app->InputRouter()->OnMouseMove(app->MainWindow(), x, y);
}

// A button down and up at the same point make one click.
void CReplayMusicTest::Click(int x, int y) {
    app->InputRouter()->OnLButtonDown(app->MainWindow(), x, y);
    app->InputRouter()->OnLButtonUp(app->MainWindow(), x, y);
}

void CReplayMusicTest::RightClick(int x, int y) {
    app->InputRouter()->OnRButtonDown(app->MainWindow(), x, y);
    app->InputRouter()->OnRButtonUp(app->MainWindow(), x, y);
}

uint32_t CReplayMusicTest::Now() {
    return platform.Clock().Milliseconds();
}

void CReplayMusicTest::SetFrameMs(uint32_t ms) {
    platform.Window().SetFrameMs(ms);
}

// Counts logged events of kind sound with the given channel and operation; an empty file matches
// every file name.
int CReplayMusicTest::SoundEvents(int channel, const std::string& op, const std::string& file) {
    int count = 0;
    for (const std::string& line : platform.Events()) {
        if (CPlayResult::StrField(line, "ev") != "sound") continue;
        if (CPlayResult::IntField(line, "ch") != channel || CPlayResult::StrField(line, "op") != op) continue;
        if (!file.empty() && CPlayResult::StrField(line, "file") != file) continue;
        ++count;
    }
    return count;
}

std::string CReplayMusicTest::HelpLine(int line) {
    const CTextWindow* help = app->HelpWindow();
    // Returns an empty string when there is no help window or the line is past its last line.
    if (!help || help->GetLayout().GetLineCount() <= line) return "";
    return help->GetLayout().GetLine(line);
}
