/*
 * Builds a small game folder in a temporary directory: one flat colour per picture file, and short
 * tones as the two sounds. It then installs a factory that makes the real staff roll and notice
 * scenes, with recording scenes for every other id. The constructor also resets both scenes'
 * class-wide state. The helpers drive the application and read it back: StartAt enters the story
 * and then the scene under test; the clicks go through the input router; SoundEvents and
 * LayerPixel read the headless platform's event log and a layer's pixels.
 */
#include "EndingTest.h"

#include <cstdio>

#include "extras/NoticeScene.h"
#include "extras/StaffRollScene.h"
#include "extras/StaffRollTables.h"
#include "shell/InputRouter.h"
#include "sound/OggTestFiles.h"
#include "support/PlayRun.h"
#include "support/TestPictures.h"

namespace fs = std::filesystem;

namespace {

// Every pixel gets the same colour, so one sampled pixel tells which file a layer holds; the alpha
// is handed on to WritePicture unchanged.
void Flat(const fs::path& path, int w, int h, uint32_t colour, int alpha = -1) {
    WritePicture(
        path.string(), w, h, [colour](int, int) { return colour; }, alpha);
}

CScene* EndingFactory(CApplication* app, int id) {
    switch (id) {
        case kSceneStaffRoll:
            return new CStaffRollScene(app);
        case kSceneNotice:
            return new CNoticeScene(app);
        default:
            return CreateRecordingScene(app, id);
    }
}

}  // namespace

// Each file number gets its own colour: n = 3 gives Rgb(24, 229, 79), and the blue wraps, so n =
// 17 gives 261 & 0xFF = 5.
uint32_t CEndingTest::KokuchiColour(int n) {
    return Rgb(8 * n, 250 - 7 * n, (40 + 13 * n) & 0xFF);
}

CEndingTest::CEndingTest() {
    const fs::path root = TempDir();
    const fs::path staff = root / "interface/staff";
    Flat(staff / "bg.bmp", 800, 600, Rgb(10, 16, 40));
    Flat(staff / "temp1.bmp", 800, 40, Rgb(0, 0, 0), 128);
    Flat(staff / "temp2.bmp", 800, 40, Rgb(0, 0, 0), 128);
    // Each credit's height grows by 4 per index, so its size also tells which credit it is.
    for (int k = 0; k < staffroll::kCredits; ++k)
        Flat(root / staffroll::CreditPicture(k), 300, 60 + 4 * k, Rgb(200, 200, 10 * k));
    // Every slideshow name of every variant in grey and colour, and the fixed pictures.
    for (int v = 1; v <= staffroll::kVariants; ++v)
        for (int s = 0; s < staffroll::kSlots; ++s) {
            const char* name = staffroll::SlideName(v, s);
            Flat(root / staffroll::GreyPicture(name), 320, 240, Rgb(128, 128, 128));
            Flat(root / staffroll::ColourPicture(name), 320, 240, Rgb(220, 90, 60));
        }
    for (int s = 0; s < staffroll::kSlots; ++s)
        Flat(root / staffroll::FixedPicture(s), 320, 240, Rgb(30, 60, 200));
    const fs::path kokuchi = root / "interface/kokuchi";
    // Files 000 to 027 are written, except 022.
    for (int n = 0; n <= 27; ++n) {
        if (n == 22) continue;  // no picture index names it
        char name[16];
        std::snprintf(name, sizeof name, "%03d.bmp", n);
        Flat(kokuchi / name, 200, 150, KokuchiColour(n));
    }
    for (int i = 1; i <= 7; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "material%02d.bmp", i);
        Flat(kokuchi / name, 200, 40, Rgb(250, 250, 250), 255);
    }
    // A single encoded tone serves as both the ending theme and the noise.
    const std::string tone = EncodeOgg(2, 22050, MakeTone(2, 22050, 22050));
    WriteFileBytes(root / "snd/bgm10.ogg", tone);
    WriteFileBytes(root / "snd/sys/noise.ogg", tone);
    WriteFileBytes(root / "scr/begin.txt", "#wait 600000\r\n");
    // The factory is set before Start builds the application. Without the resets, state kept by an
    // earlier test's scenes, such as the notice shuffle, could carry over.
    CApplication::SetSceneFactory(EndingFactory);
    CStaffRollScene::ResetClassState();
    CNoticeScene::ResetClassState();
    CNoticeScene::ResetShuffleMemory();
}

// The story is entered first so the tested scene is called from it; each Frames(1) runs the frame
// that makes the scene just called.
CApplication& CEndingTest::StartAt(int scene) {
    Start();
    SetCutEffectIfMissing(*app);
    app->CallScene(kSceneStory);
    Frames(1);
    app->CallScene(scene);
    Frames(1);
    return *app;
}

std::string CEndingTest::PictureOf(int n) {
    const CSurface* s = app->Layers()->Layer(n).surface;
    return s ? s->ImagePath() : std::string();
}

void CEndingTest::Click(int x, int y) {
    app->InputRouter()->OnLButtonDown(app->MainWindow(), x, y);
    app->InputRouter()->OnLButtonUp(app->MainWindow(), x, y);
}

void CEndingTest::RightClick(int x, int y) {
    app->InputRouter()->OnRButtonDown(app->MainWindow(), x, y);
    app->InputRouter()->OnRButtonUp(app->MainWindow(), x, y);
}

int CEndingTest::SoundEvents(int channel, const std::string& op, const std::string& file) {
    int count = 0;
    for (const std::string& line : platform.Events()) {
        if (CPlayResult::StrField(line, "ev") != "sound") continue;
        if (CPlayResult::IntField(line, "ch") != channel || CPlayResult::StrField(line, "op") != op) continue;
        // An empty `file` counts every matching event; otherwise a substring of the logged file
        // name is enough.
        if (!file.empty() && CPlayResult::StrField(line, "file").find(file) == std::string::npos) continue;
        ++count;
    }
    return count;
}

uint32_t CEndingTest::LayerPixel(int layer, int x, int y) {
    CSurface* s = app->Layers()->Layer(layer).surface;
    // 0xFFFFFFFF marks no surface, no pixels or a 16-bit surface. No Rgb result can equal it,
    // since the top byte of those results is 0.
    if (!s || !s->HasPixels() || s->BytesPerPixel() < 3) return 0xFFFFFFFF;
    const uint8_t* p = s->Row(y) + x * s->BytesPerPixel();
    // The bytes sit in memory as blue, green, red.
    return Rgb(p[2], p[1], p[0]);
}
