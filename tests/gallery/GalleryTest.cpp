/*
 * Writes a small game folder under a temporary directory before each test and gives the gallery
 * tests a way to start a scene and drive it. The folder holds the title and menu pictures, the
 * gallery menu items and thumbnails, the counter digits, the CG pictures with their variants, the
 * costume background and figures, two system sounds, two scripts and a Shift-JIS text table. The
 * constructor then installs a scene factory that builds the real CG and swimsuit galleries and
 * recording scenes for every other id. It also clears the galleries' class-wide state and the
 * recording log, so nothing carries over from an earlier test. The helpers send input through the
 * application's input router, read pictures back from the layer table, and count sound events in
 * the headless platform's event log.
 */
#include "GalleryTest.h"

#include "base/Encoding.h"
#include "gallery/CgGalleryScene.h"
#include "gallery/SwimsuitGalleryScene.h"
#include "gallery/ThumbnailGrid.h"
#include "shell/InputRouter.h"
#include "sound/OggTestFiles.h"
#include "support/PlayRun.h"
#include "support/TestPictures.h"
#include "text/MessageWindow.h"
#include "text/TextLayout.h"

namespace fs = std::filesystem;
using namespace galleryfixture;

namespace {

// Every pixel gets the same colour; alpha goes to WritePicture unchanged.
void Plain(const fs::path& path, int w, int h, uint32_t colour, int alpha = -1) {
    WritePicture(
        path.string(), w, h, [colour](int, int) { return colour; }, alpha);
}

// A column of `frames` frames of `h` rows, each a shade of its own.
void FramedPicture(const fs::path& path, int w, int h, int frames, int alpha = -1) {
    // The shade depends only on which frame a row falls in, so frames differ in red. For example,
    // h = 30 and frames = 3 give a 90-row picture: rows 0–29 have red 60, rows 30–59 red 110, and
    // rows 60–89 red 160.
    WritePicture(
        path.string(), w, frames * h, [h](int, int y) { return Rgb(60 + 50 * (y / h), 90, 140); }, alpha);
}

// Ids other than the two galleries get a recording scene, so a call that leaves a gallery is
// logged instead of run.
CScene* GalleryFactory(CApplication* app, int id) {
    switch (id) {
        case kSceneCgGallery:
            return new CCgGalleryScene(app);
        case kSceneSwimsuitGallery:
            return new CSwimsuitGalleryScene(app);
        default:
            return CreateRecordingScene(app, id);
    }
}

}  // namespace

CGalleryTest::CGalleryTest() {
    const fs::path root = TempDir();
    const fs::path a = root / "interface/appreciation";
    Plain(root / "interface/title/bg.bmp", 800, 600, Rgb(20, 30, 90));
    Plain(root / "interface/mainmenu/tutorial01.bmp", 24, 300, Rgb(200, 180, 90), 255);
    Plain(root / "interface/mainmenu/tutorial04.bmp", 160, 400, Rgb(20, 20, 50), 128);
    Plain(a / "page_title_cg.bmp", 400, 50, Rgb(200, 200, 120), 255);
    Plain(a / "page_title_swimmingsuit.bmp", 400, 50, Rgb(120, 200, 200), 255);
    Plain(a / "tutorial02.bmp", 24, 12, Rgb(255, 220, 120), 255);
    // Seven menu items, each three 30-row frames stacked into a 90-row picture.
    for (int n = 1; n <= 7; ++n) FramedPicture(a / ("menu0" + std::to_string(n) + ".bmp"), 140, 30, 3, 255);
    Plain(a / "empty.bmp", kThumbW, kThumbH, Rgb(40, 40, 40));
    // Each thumbnail is two frames of kThumbH rows, so 144 rows in all.
    for (const char* t : {"mat002p", "mat019p", "sio207p", "yos100p", "mat_3_1p", "mat_5_3p", "nag_7_4p",
                          "nag_0_0p", "nag_1_2p", "mat_0_0p"})
        FramedPicture(a / (std::string(t) + ".bmp"), kThumbW, kThumbH, 2);
    // The loop runs up to kSlash inclusive: the digits and the slash share DigitPicture, and only
    // the slash picture is narrower.
    for (int d = 0; d <= CThumbnailGrid::kSlash; ++d)
        Plain(root / CThumbnailGrid::DigitPicture(d), d == CThumbnailGrid::kSlash ? kSlashW : kDigitW, 12,
              Rgb(255, 255, 255));
    for (int b = 1; b <= 5; ++b)
        FramedPicture(root / ("interface/cg/menu0" + std::to_string(b) + ".bmp"), 100, 24, 4);
    // mat002: four pictures, the first two with both variants; the zoom twice the screen.
    for (const char* p : {"mat002_0", "mat002_1", "mat002_2h", "mat002_4h", "mat019_0", "sio207_0"})
        Plain(root / "cg" / (std::string(p) + ".bmp"), 800, 600, Rgb(120, 60, 60));
    for (const char* p : {"mat002_0", "mat002_1"}) {
        // The zoom picture varies with position (red x/8 and green y/8, each 0–199), so a scrolled
        // view shows different pixels at each offset.
        WritePicture((root / "cg" / (std::string(p) + "z.bmp")).string(), 1600, 1200,
                     [](int x, int y) { return Rgb(x / 8, y / 8, 100); });
        Plain(root / "cg" / (std::string(p) + "s.bmp"), 800, 600, Rgb(60, 120, 60));
        Plain(root / "cg" / (std::string(p) + "zs.bmp"), 1600, 1200, Rgb(60, 60, 120));
    }
    Plain(root / "hai/b08_a.bmp", 800, 600, Rgb(90, 160, 220));
    // Eight figures each for two heroines, 16 in all; each "s" variant is 40 columns narrower and
    // 20 rows shorter.
    for (const char* who : {"mat", "nag"})
        for (int j = 0; j < 8; ++j) {
            const std::string figure = std::string(who) + "_" + std::to_string(j) + "_0";
            Plain(root / "sc" / (figure + ".bmp"), kFigureW, 600, Rgb(220, 180, 160), 255);
            Plain(root / "sc" / (figure + "s.bmp"), kFigureW - 40, 580, Rgb(160, 180, 220), 255);
        }
    for (const char* s : {"se01", "se02"})
        WriteFileBytes(root / "snd/sys" / (std::string(s) + ".ogg"),
                       EncodeOgg(1, 22050, MakeTone(1, 22050, 2205)));
    WriteFileBytes(root / "scr/begin.txt", "#wait 600000\r\n");
    // The table is converted to Shift-JIS, the encoding HelpLine reports; {name} stays in the text
    // as written here.
    WriteFileBytes(root / "scr/gametext.txt",
                   Utf8ToSjis("heroine.1=茉莉\nheroine.2=栞\nheroine.3=芳乃\nheroine.4=渚\n"
                              "gallery.cg.help={name}のＣＧを見られます。\n"
                              "gallery.swimsuit.help={name}の水着を見られます。\n"));
    CApplication::SetSceneFactory(GalleryFactory);
    // Both galleries keep class-wide state, so it is cleared here alongside the recording log.
    CCgGalleryScene::ResetClassState();
    CSwimsuitGalleryScene::ResetClassState();
    CRecordingScene::log.clear();
}

CApplication& CGalleryTest::StartAt(int scene, std::initializer_list<int> flags) {
    Start();
    SetCutEffectIfMissing(*app);
    // Flags are set after Start builds the application but before CallScene, so the scene sees
    // them when it is created.
    for (int f : flags) app->GetGlobalData()->SetFlag(f, 1);
    app->CallScene(scene);
    // The column glides in over about two seconds.
    const uint32_t until = Now() + 3000;
    RunUntil([&] { return Now() >= until; });
    return *app;
}

int CGalleryTest::EntryX(int e) {
    // The 20-pixel offset moves from an entry's corner into its picture.
    return CThumbnailGrid::EntryX(e) + 20;
}

int CGalleryTest::EntryY(int e) {
    return CThumbnailGrid::EntryY(e) + 20;
}

std::string CGalleryTest::PictureOf(int n) {
    const CSurface* s = app->Layers()->Layer(n).surface;
    // An empty string when the layer has no surface.
    return s ? s->ImagePath() : std::string();
}

std::string CGalleryTest::BackdropPictureOf(int b) {
    const CBackdrop* backdrop = app->Layers()->Backdrop();
    // A missing backdrop and an empty layer both give an empty string.
    const CSurface* s = backdrop ? backdrop->Layer(b).surface : nullptr;
    return s ? s->ImagePath() : std::string();
}

void CGalleryTest::Move(int x, int y) {
    app->InputRouter()->OnMouseMove(app->MainWindow(), x, y);
}

void CGalleryTest::Click(int x, int y) {
    app->InputRouter()->OnLButtonDown(app->MainWindow(), x, y);
    app->InputRouter()->OnLButtonUp(app->MainWindow(), x, y);
}

void CGalleryTest::RightClick(int x, int y) {
    app->InputRouter()->OnRButtonDown(app->MainWindow(), x, y);
    app->InputRouter()->OnRButtonUp(app->MainWindow(), x, y);
}

int CGalleryTest::SoundEvents(int channel, const std::string& op) {
    int count = 0;
    for (const std::string& line : platform.Events()) {
        if (CPlayResult::StrField(line, "ev") != "sound") continue;
        // Only lines whose "ev" field is "sound" count, and only when both the channel and the
        // operation match.
        if (CPlayResult::IntField(line, "ch") == channel && CPlayResult::StrField(line, "op") == op) ++count;
    }
    return count;
}

std::string CGalleryTest::HelpLine() {
    const CTextWindow* help = app->HelpWindow();
    // An empty string when there is no help window or it holds no lines.
    if (!help || help->GetLayout().GetLineCount() < 1) return "";
    return help->GetLayout().GetLine(0);
}
