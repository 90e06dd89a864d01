/*
 * Builds a small game folder in a temporary directory: generated pictures for the dictionary and
 * guide screens, encoded tones for system sounds and voices, a begin script, guide game text and a
 * Shift-JIS word list. It then installs a scene factory so that only the three extras screens are
 * real. The helpers send mouse input through the application's input router, read layer pictures
 * and the help window's text, and count logged sound events. StartAt must run before any helper
 * that touches app, since each of them dereferences it.
 */
#include "ExtrasTest.h"

#include <cstdio>

#include "base/Encoding.h"
#include "extras/GuideDisclaimerScene.h"
#include "extras/IllustratedGuideScene.h"
#include "extras/WordDictionaryScene.h"
#include "shell/InputRouter.h"
#include "sound/OggTestFiles.h"
#include "support/PlayRun.h"
#include "support/TestPictures.h"
#include "text/MessageWindow.h"
#include "text/TextLayout.h"

namespace fs = std::filesystem;

namespace extrasfixture {

// The eight fixed entries are extended with plain terms 星8, 星9 and so on up to count, then cut
// back when count is below eight. For example, count 3 keeps あ行, 天の川 and 一番星, and any count of 0
// or less gives an empty list.
std::vector<CWordSpec> Words(int count) {
    std::vector<CWordSpec> words = {
        {"#a", false, "あ行", "", -1},    {"", true, "天の川", "voice/w1.ogg", -1},
        {"", true, "一番星", "", 4},      {"", true, "宇宙", "voice/w3.ogg", -1},
        {"", true, "オリオン座", "", -1}, {"#k", false, "か行", "", -1},
        {"", true, "火星", "", -1},       {"", true, "金星", "voice/w7.ogg", 2},
    };
    for (int i = static_cast<int>(words.size()); i < count; ++i)
        words.push_back({"", true, "星" + std::to_string(i), "", -1});
    words.resize(std::min<size_t>(words.size(), static_cast<size_t>(std::max(count, 0))));
    return words;
}

std::string Explanation(int entry) {
    return "説明" + std::to_string(entry) + "の一行目";
}

// A heading is one #content_title line. A term is a link or none line, then its voice path (an
// empty line when it has none), the word, the word with （名）, its explanation and the ##
// terminator. Entry 2 gives #content link 4, an empty line, 一番星, 一番星（名）, 説明2の一行目 and ##.
std::string WordFile(const std::vector<CWordSpec>& words) {
    std::string text = "// test list\n";
    for (size_t i = 0; i < words.size(); ++i) {
        const CWordSpec& w = words[i];
        // A row marker goes before an entry of either kind.
        if (!w.row.empty()) text += w.row + "\n";
        if (!w.term) {
            text += "#content_title " + w.word + "\n";
            continue;
        }
        text += w.link >= 0 ? "#content link " + std::to_string(w.link) + "\n" : "#content none\n";
        text +=
            w.voice + "\n" + w.word + "\n" + w.word + "（名）\n" + Explanation(static_cast<int>(i)) + "\n";
        // The second explanation line depends on the index, not on the entry's content, so only
        // entry 7 gets it and a list shorter than eight lacks it.
        if (i == 7) text += "二行目\n";
        text += "##\n";
    }
    text += "#end\n";
    // The whole text, including the header comment and #end, is converted from UTF-8 to Shift-JIS
    // in one pass.
    return Utf8ToSjis(text);
}

}  // namespace extrasfixture

namespace {

// Only the dictionary, guide and disclaimer ids get real scenes; every other id gets a recording
// scene, so leaving a screen can be checked by scene id.
CScene* ExtrasFactory(CApplication* app, int id) {
    switch (id) {
        case kSceneDictionary:
            return new CWordDictionaryScene(app);
        case kSceneGuide:
            return new CIllustratedGuideScene(app);
        case kSceneGuideDisclaimer:
            return new CGuideDisclaimerScene(app);
        default:
            return CreateRecordingScene(app, id);
    }
}

}  // namespace

// The folder is complete before StartAt builds the application, so every test in this fixture
// starts from the same files.
CExtrasTest::CExtrasTest() {
    const fs::path root = TempDir();
    const fs::path d = root / "interface/dictionary";
    WritePicture((root / "interface/title/bg.bmp").string(), 800, 600,
                 [](int x, int y) { return Rgb(20 + y / 8, 30 + x / 20, 90 + y / 6); });
    WritePanel(d / "page_title.bmp", 300, 50, Rgb(200, 200, 120), 255);
    WritePanel(d / "page_title_02.bmp", 300, 50, Rgb(200, 120, 200), 255);
    WritePanel(d / "win01.bmp", 180, 330, Rgb(30, 30, 60));
    WritePanel(d / "win02.bmp", 560, 330, Rgb(30, 30, 60));
    WritePanel(d / "win03.bmp", 568, 336, Rgb(30, 30, 60));
    WritePanel(d / "win04.bmp", 734, 336, Rgb(30, 30, 60));
    WritePanel(d / "win05.bmp", 150, 40, Rgb(30, 60, 30));
    WritePanel(d / "okotowari.bmp", 800, 600, Rgb(200, 40, 40));
    // The %02d padding gives the ten names menu01.bmp to menu10.bmp.
    for (int n = 1; n <= 10; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "menu%02d.bmp", n);
        WriteFramedButton(d / name, 72, 48);
    }
    for (const char* b : {"button_10.bmp", "button_12.bmp", "button_14.bmp", "button_15.bmp"})
        WriteFramedButton(d / b, 140, 40);
    WriteFramedButton(d / "button_13.bmp", 32, 30);
    WriteFramedButton(d / "button_01.bmp", 24, 24);
    WriteFramedButton(d / "button_02.bmp", 24, 24);
    WriteFramedButton(d / "return.bmp", 36, 40);
    WriteFramedButton(d / "send.bmp", 40, 40);
    WritePanel(d / "bar_01.bmp", 24, 20, Rgb(200, 200, 200));
    WritePanel(d / "bar_02.bmp", 24, 20, Rgb(200, 200, 200));
    for (const char* p : {"p_0", "p_1", "p_2", "p_3", "p_4", "p_5", "p_6", "p_7", "p_8", "p_9", "p_s"})
        WritePanel(d / (std::string(p) + ".bmp"), 20, 40, Rgb(220, 220, 220));
    WritePanel(d / "title03.bmp", 200, 30, Rgb(90, 90, 200), 255);
    WritePanel(d / "ill_04_01.bmp", 150, 120, Rgb(90, 160, 90));
    for (const char* s : {"se01", "se02", "se03", "se04"})
        WriteFileBytes(root / "snd/sys" / (std::string(s) + ".ogg"),
                       EncodeOgg(1, 22050, MakeTone(1, 22050, 2205)));
    WriteFileBytes(root / "effect/mute.ogg", EncodeOgg(1, 22050, MakeTone(1, 22050, 2205)));
    for (const char* v : {"w1", "w3", "w7"})
        WriteFileBytes(root / "voice" / (std::string(v) + ".ogg"),
                       EncodeOgg(1, 22050, MakeTone(1, 22050, 2205)));
    WriteFileBytes(root / "scr/begin.txt", "#wait 600000\r\n");
    WriteFileBytes(root / "scr/gametext.txt",
                   Utf8ToSjis("guide.contents.0=はじめに\nguide.contents.1=星のいろ\n"
                              "guide.page.4.1=20|40|w|白い文\nguide.page.4.2=20|60|a|青い語\n"));
    // Twenty entries: the eight fixed ones and 星8 to 星19.
    WriteWordList(20);
    CApplication::SetSceneFactory(ExtrasFactory);
    // These scenes keep state in static members, which outlive a single test, so it is reset here
    // together with the recording log.
    CWordDictionaryScene::ResetClassState();
    CIllustratedGuideScene::ResetClassState();
    CGuideDisclaimerScene::ResetClassState();
    CRecordingScene::log.clear();
}

void CExtrasTest::WriteWordList(int count) {
    const fs::path path = TempDir() / "scr/dic_word.txt";
    // A negative count deletes the file so a test can run without a word list; fs::remove reports
    // no error when the file is already absent.
    if (count < 0) {
        fs::remove(path);
        return;
    }
    WriteFileBytes(path, extrasfixture::WordFile(extrasfixture::Words(count)));
}

CApplication& CExtrasTest::StartAt(int scene) {
    // Start creates app, which the next two calls dereference.
    Start();
    SetCutEffectIfMissing(*app);
    app->CallScene(scene);
    return *app;
}

std::string CExtrasTest::PictureOf(int n) {
    // An empty layer gives an empty string instead of a path.
    const CSurface* s = app->Layers()->Layer(n).surface;
    return s ? s->ImagePath() : std::string();
}

void CExtrasTest::Move(int x, int y) {
    app->InputRouter()->OnMouseMove(app->MainWindow(), x, y);
}

void CExtrasTest::Press(int x, int y) {
    app->InputRouter()->OnLButtonDown(app->MainWindow(), x, y);
}

void CExtrasTest::Release(int x, int y) {
    app->InputRouter()->OnLButtonUp(app->MainWindow(), x, y);
}

// Press and release arrive together, with no frame run between them.
void CExtrasTest::Click(int x, int y) {
    Press(x, y);
    Release(x, y);
}

void CExtrasTest::RightClick(int x, int y) {
    app->InputRouter()->OnRButtonDown(app->MainWindow(), x, y);
    app->InputRouter()->OnRButtonUp(app->MainWindow(), x, y);
}

void CExtrasTest::Wheel(int direction) {
    app->InputRouter()->OnMouseWheel(app->MainWindow(), direction);
}

uint32_t CExtrasTest::Now() {
    return platform.Clock().Milliseconds();
}

// Counts sound events on channel with operation op. A non-empty file only has to appear inside the
// event's file field, so a short name such as snd/sys/noise.ogg matches a longer path.
int CExtrasTest::SoundEvents(int channel, const std::string& op, const std::string& file) {
    int count = 0;
    for (const std::string& line : platform.Events()) {
        if (CPlayResult::StrField(line, "ev") != "sound") continue;
        if (CPlayResult::IntField(line, "ch") != channel || CPlayResult::StrField(line, "op") != op) continue;
        if (!file.empty() && CPlayResult::StrField(line, "file").find(file) == std::string::npos) continue;
        ++count;
    }
    return count;
}

std::string CExtrasTest::HelpLine() {
    const CTextWindow* help = app->HelpWindow();
    // Returns an empty string when there is no help window or it holds no line.
    if (!help || help->GetLayout().GetLineCount() < 1) return "";
    return help->GetLayout().GetLine(0);
}
