// The application's text: its windows, the backing, the conversation bar and the picture buttons as
// they appear in the composed frame.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "base/Encoding.h"
#include "media/AlphaSurface.h"
#include "media/SoundDevice.h"
#include "media/SoundManager.h"
#include "shell/InputRouter.h"
#include "support/TestPictures.h"
#include "text/MessageBack.h"
#include "text/MessageWindow.h"

namespace {

// Test text is written in UTF-8 and converted to Shift JIS, the encoding the windows take.
std::string Sj(const char* utf8) {
    return Utf8ToSjis(utf8);
}

// Screen rows of text row k of the story window.
constexpr int RowTop(int k) {
    // Row k spans 34 pixels from 490 + 34k: row 0 is 490-524 and row 2 is 558-592.
    return 490 + 34 * k;
}
constexpr int RowBottom(int k) {
    return 524 + 34 * k;
}

// Colours within `tolerance` per channel: an opaque alpha blend ends up to one step short of the
// source at 24 and 32 bits, and 16 bits keep 5 or 6 bits a channel.
bool Near(uint32_t a, uint32_t b, int tolerance = 1) {
    // Compares the three low bytes only; the top byte is ignored.
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

}  // namespace

class AppTextTest : public CAppWiringTest {
  protected:
    // Starts with the text speed setting given (0 instant, 1 12 ms, 2 33 ms) and runs the first frame.
    void StartWithSpeed(int speed) {
        // Saved before Start(), so the application reads the setting when it is built.
        ConfigRecord r = Config::Defaults();
        r.textSpeed = speed;
        SaveConfig(r);
        Start();
        // One frame runs so the back buffer holds a composed frame before any pixel check.
        ASSERT_TRUE(Frames(1));
    }
    // The input handlers take the main window as their first argument.
    CMainWindow* W() { return app->MainWindow(); }
};

TEST_F(AppTextTest, ConstructionMakesTheSoundAndTheWindows) {
    Start();
    ASSERT_NE(app->SoundDevice(), nullptr);
    EXPECT_TRUE(app->SoundDevice()->Available());
    ASSERT_NE(app->Sound(), nullptr);
    EXPECT_TRUE(app->Sound()->IsLoaded(99));
    ASSERT_NE(app->MessageWindow(), nullptr);
    ASSERT_NE(app->MessageWindow2(), nullptr);
    ASSERT_NE(app->HelpWindow(), nullptr);
    EXPECT_EQ(app->MessageWindow()->GetTextColor(), 0xFFFFFFu);
    EXPECT_EQ(app->MessageWindow2()->GetTextColor(), 0x00FFFFu);
    EXPECT_FALSE(app->MessageWindow()->HasMessage());
    EXPECT_FALSE(app->HelpWindow()->HasMessage());
    EXPECT_EQ(app->WindowEffect(), nullptr);
    EXPECT_FALSE(app->windowEffectRunning);
    EXPECT_FALSE(app->messageShowing);
    // A start with a working sound device shows no message box, unlike the silent start below.
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

TEST_F(AppTextTest, TextSpeedSettingGivesInstantTextAndTheCharacterDelay) {
    struct Case {
        int speed;
        bool instant;
        int delay;
    } cases[] = {{0, true, 0}, {1, false, 12}, {2, false, 33}};
    // Each speed starts its own application from a freshly saved settings file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        ConfigRecord r = Config::Defaults();
        r.textSpeed = c.speed;
        SaveConfig(r);
        Start();
        EXPECT_EQ(app->instantText, c.instant);
        EXPECT_EQ(app->textSpeed, c.speed);
        EXPECT_EQ(app->MessageWindow()->GetInterval(), c.delay);
        // Dropped at the end of each loop, so the next Start() builds a new application from the
        // new settings.
        app.reset();
    }
}

TEST_F(AppTextTest, WithoutASoundDeviceTheGameGoesOnSilent) {
    // With no audio device, the start shows one error box and leaves the device unavailable.
    platform.SetAudio(nullptr);
    Start();
    ASSERT_EQ(platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform.MessageBoxes()[0].text,
              "サウンドドライバの取得に失敗しました。\n今後、音声はでません。");
    EXPECT_EQ(platform.MessageBoxes()[0].caption, "エラー");
    EXPECT_FALSE(app->SoundDevice()->Available());
    // 64 zero bytes, which is not a valid wave. LoadSound, PlaySound and StopSound must still
    // return quietly and frames keep running.
    WriteFileBytes("se/a.wav", std::string(64, '\0'));
    app->LoadSound(10, "se/a.wav");
    app->PlaySound(10, false, 0, 0);
    app->StopSound(10, 1, 100);
    EXPECT_FALSE(app->Sound()->IsLoaded(10));
    EXPECT_TRUE(Frames(3));
}

TEST_F(AppTextTest, ShowMessageOpensTheBackingAndTheTextAppearsInTheFrame) {
    StartWithSpeed(0);
    // Nothing bright in the text area before a message is shown.
    EXPECT_EQ(BrightPixels(0, 456, 800, 600), 0);
    // "/n" breaks the line, giving ten characters on row 0 and five on row 1.
    app->ShowMessage(Sj("夏美"), Sj("あいうえおかきくけこ/nさしすせそ"));
    ASSERT_NE(app->WindowEffect(), nullptr);
    // The backing takes its transparency from the default settings and starts opening.
    EXPECT_EQ(app->WindowEffect()->GetTransparency(), 25);
    EXPECT_EQ(app->WindowEffect()->GetState(), CMessageBack::kOpening);
    EXPECT_TRUE(app->windowEffectRunning);
    EXPECT_TRUE(app->messageShowing);
    // The text state stays 0 until the next frame takes the window's result.
    EXPECT_EQ(app->textState, 0);
    ASSERT_TRUE(Frames(1));
    // Instant text: the whole (only) page in the first frame.
    EXPECT_EQ(app->textState, 3);
    // The name sits above the first text row, in rows 465-490.
    EXPECT_GT(BrightPixels(30, 465, 100, 490), 20);                  // the name
    // Text starts at x 60, and ten characters of about 22 pixels fit in 60-280.
    EXPECT_GT(BrightPixels(60, RowTop(0), 280, RowBottom(0)), 100);  // ten characters
    EXPECT_EQ(BrightPixels(290, RowTop(0), 660, RowBottom(0)), 0);   // and nothing after them
    EXPECT_GT(BrightPixels(60, RowTop(1), 170, RowBottom(1)), 50);
    EXPECT_EQ(BrightPixels(0, RowTop(2), 660, 600), 0);
    // The click-wait mark, frame 0 of the mark picture (red).
    EXPECT_EQ(app->MessageWindow()->GetMarkFrame(), 0);
    // Pixel 680, 560 lies in the click-wait mark.
    EXPECT_TRUE(Near(Pixel(680, 560), 0xFF0000u));
    // The backing opens in about 0.3 s, then reports that it no longer runs.
    ASSERT_TRUE(Frames(25));
    EXPECT_EQ(app->WindowEffect()->GetState(), CMessageBack::kOpen);
    EXPECT_FALSE(app->windowEffectRunning);
    EXPECT_GT(BrightPixels(60, RowTop(0), 280, RowBottom(0)), 100);
}

TEST_F(AppTextTest, AdvanceTextFollowsTheWindowsResults) {
    StartWithSpeed(1);  // 12 ms a character, 16 ms a frame
    app->ShowMessage(Sj("夏美"), Sj("あいうえお/nかきくけこ/nさしすせそ/nたちつてと"));
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(app->textState, 0);
    EXPECT_FALSE(app->MessageWindow()->IsPageComplete());
    // 0: typing; the advance completes the page and the state stays 0.
    app->AdvanceText();
    EXPECT_TRUE(app->MessageWindow()->IsPageComplete());
    EXPECT_EQ(app->textState, 0);
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(app->textState, 2);
    EXPECT_GT(BrightPixels(60, RowTop(2), 200, RowBottom(2)), 50);
    // 2: the next page, with the fourth line alone.
    app->AdvanceText();
    EXPECT_EQ(app->textState, 0);
    EXPECT_EQ(app->MessageWindow()->GetPageStart(), 3);
    // Runs up to 30 frames and stops once the state leaves 0.
    for (int i = 0; i < 30 && app->textState == 0; ++i) ASSERT_TRUE(Frames(1));
    EXPECT_EQ(app->textState, 3);
    EXPECT_GT(BrightPixels(60, RowTop(0), 200, RowBottom(0)), 50);
    EXPECT_EQ(BrightPixels(60, RowTop(1), 660, 600), 0);
    // 3: the message ends; the window is no longer drawn.
    app->AdvanceText();
    EXPECT_FALSE(app->messageShowing);
    EXPECT_EQ(app->textState, 0);
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(BrightPixels(0, 465, 800, 600), 0);
}

TEST_F(AppTextTest, MarkerWaitsAndAClickGoesOn) {
    StartWithSpeed(0);
    // "/c" is a click-wait marker after ten characters. The window waits with its unit at 10, and
    // the state becomes 1.
    app->ShowMessage("", Sj("あいうえおかきくけこ/cさしす"));
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(app->textState, 1);
    EXPECT_TRUE(app->MessageWindow()->IsWaiting());
    EXPECT_EQ(app->MessageWindow()->GetUnit(), 10);
    // A click is ignored while the scene handles clicks itself.
    app->clickAdvance = false;
    app->InputRouter()->OnLButtonDown(W(), 100, 100);
    EXPECT_TRUE(app->MessageWindow()->IsWaiting());
    // 1: the click steps over the marker.
    app->clickAdvance = true;
    app->InputRouter()->OnLButtonDown(W(), 100, 100);
    EXPECT_FALSE(app->MessageWindow()->IsWaiting());
    EXPECT_EQ(app->textState, 0);
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(app->textState, 3);
    // The three characters after the marker are drawn from x 60 + 10 * 22, at 22 pixels each.
    EXPECT_GT(BrightPixels(60 + 10 * 22, RowTop(0), 60 + 14 * 22, RowBottom(0)), 20);
}

TEST_F(AppTextTest, RightClickAndEnterHideTheTextInTheFrame) {
    // The bar pictures must be on disk before LoadConversationBar reads them.
    WriteBarPictures();
    StartWithSpeed(0);
    app->LoadConversationBar(false);
    app->barVisible = true;
    app->ShowMessage(Sj("夏美"), Sj("あいうえお"));
    ASSERT_TRUE(Frames(1));
    const int shown = BrightPixels(0, 456, 800, 600);
    EXPECT_GT(shown, 50);
    // Pixel 730, 460 lies in bar button 0 (dest 728, 456 to 792, 476) at frame 0. BarColour is
    // 0x00BBGGRR, so Rgb converts it.
    EXPECT_TRUE(Near(Pixel(730, 460), Rgb(BarColour(0, 0))));
    // A right click anywhere hides the text and the bar together: nothing bright in rows 456-600,
    // and the bar pixel is black.
    app->InputRouter()->OnRButtonDown(W(), 5, 5);
    EXPECT_TRUE(app->textHidden);
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(BrightPixels(0, 456, 800, 600), 0);
    EXPECT_EQ(Pixel(730, 460), 0u);
    // Enter shows it again, like a second right click.
    app->InputRouter()->OnKeyDown(W(), 13);
    EXPECT_FALSE(app->textHidden);
    ASSERT_TRUE(Frames(1));
    EXPECT_GT(BrightPixels(0, 456, 800, 600), 50);
    EXPECT_TRUE(Near(Pixel(730, 460), Rgb(BarColour(0, 0))));
}

TEST_F(AppTextTest, SecondWindowIsYellowAndShownAtOnce) {
    StartWithSpeed(2);
    app->ShowMessage("", Sj("あいうえお"));
    // Set before ShowMessage2. The second window shows its whole page at once, even at the slowest
    // speed.
    app->useWindow2 = true;
    app->ShowMessage2("", Sj("かきくけこ"));
    ASSERT_TRUE(Frames(1));
    EXPECT_TRUE(app->MessageWindow2()->IsPageComplete());
    int yellow = 0, white = 0;
    const std::vector<uint32_t> px = Grab();
    for (int y = RowTop(0); y < RowBottom(0); ++y)
        for (int x = 60; x < 180; ++x) {
            const uint32_t p = px[static_cast<size_t>(y) * 800 + x];
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            // Yellow has red and green high and blue low, while white has all three high. A white
            // count of 0 shows that no white text is drawn in this row.
            if (r > 160 && g > 160) (b < 60 ? yellow : white)++;
        }
    EXPECT_GT(yellow, 50);
    EXPECT_EQ(white, 0);
}

TEST_F(AppTextTest, PlainModeDrawsTheBackingOnlyWhenAskedAndTheHelpLine) {
    StartWithSpeed(0);
    CSurface* back = W()->GetBackBuffer();
    // layerMode false is plain mode, and transparency 0 makes the band opaque.
    app->layerMode = false;
    app->GetConfig().Record().transparency = 0;
    app->StartWindowEffect();
    // Painted white after the effect starts, so a pixel that stays white shows that nothing was
    // drawn there.
    back->Fill(0, 0, 800, 600, 0xFFFFFF);
    ASSERT_TRUE(Frames(25));
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);  // the backing is not drawn in plain mode by default
    app->effectInPlainMode = true;
    ASSERT_TRUE(Frames(1));
    // The band covers the top and bottom of the screen; the middle stays white.
    EXPECT_TRUE(Near(Pixel(5, 5), 0u));  // the band, opaque black
    EXPECT_TRUE(Near(Pixel(5, 590), 0u));
    EXPECT_EQ(Pixel(5, 300), 0xFFFFFFu);
    app->ShowHelp(Sj("　"), Sj("ヘルプの一行です"));
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(BrightPixels(30, RowTop(0), 300, RowBottom(0)), 0);  // not visible yet
    // The help line is drawn only once helpWindowVisible is set.
    app->helpWindowVisible = true;
    ASSERT_TRUE(Frames(1));
    EXPECT_GT(BrightPixels(30, RowTop(0), 300, RowBottom(0)), 100);
}

TEST_F(AppTextTest, ConversationBarGeometryAndFrames) {
    WriteBarPictures();
    for (int autoAdvance : {0, 1}) {
        SCOPED_TRACE(autoAdvance);
        ConfigRecord r = Config::Defaults();
        r.autoAdvance = static_cast<uint8_t>(autoAdvance);
        SaveConfig(r);
        Start();
        app->LoadConversationBar(false);
        // Button 1 follows autoAdvance (frame 2 when on, 0 when off), button 2 starts at frame 3,
        // and the rest start at 0.
        const int frames[6] = {0, autoAdvance ? 2 : 0, 3, 0, 0, 0};
        for (int i = 0; i < 6; ++i) {
            const CScreenButton& b = app->BarButton(i);
            ASSERT_NE(b.image, nullptr);
            EXPECT_EQ(b.frame, frames[i]);
            // Buttons stack down the right edge 24 pixels apart, each 64 x 20. Button i sits at
            // 728, 456 + 24i, and its source starts at row 20 * frame.
            EXPECT_EQ(b.dest, (CRect{728, 456 + 24 * i, 792, 476 + 24 * i})) << i;
            EXPECT_EQ(b.source, (CRect{0, 20 * frames[i], 64, 20 * frames[i] + 20})) << i;
        }
        app.reset();
    }
    SaveConfig(Config::Defaults());
    Start();
    ASSERT_TRUE(Frames(1));
    app->LoadConversationBar(false);
    app->SetButtonFrame(3, 1);
    EXPECT_EQ(app->BarButton(3).source, (CRect{0, 20, 64, 40}));
    // An 80-row picture of 20-row frames has frames 0-3. Frame 4 is ignored, leaving frame 1.
    app->SetButtonFrame(3, 4);  // there are four frames only
    EXPECT_EQ(app->BarButton(3).frame, 1);
    app->SetButtonFrame(6, 0);  // no such button: nothing happens
    // Hidden until the bar-visible byte is set, then every button at its frame.
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(Pixel(730, 460), 0u);
    app->barVisible = true;
    ASSERT_TRUE(Frames(1));
    // Button 3 is at frame 1, set above by SetButtonFrame.
    const int shownFrames[6] = {0, 0, 3, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Near(Pixel(760, 466 + 24 * i), Rgb(BarColour(i, shownFrames[i])))) << i;
    // Skipping shows button 0 at frame 2.
    app->StartSkip();
    EXPECT_EQ(app->BarButton(0).frame, 2);
    ASSERT_TRUE(Frames(1));
    EXPECT_TRUE(Near(Pixel(760, 466), Rgb(BarColour(0, 2))));
    app->StopSkip();
    EXPECT_EQ(app->BarButton(0).frame, 0);
    // The scene replay's sixth button.
    app->LoadConversationBar(true);
    ASSERT_NE(app->BarButton(5).image, nullptr);
    EXPECT_EQ(app->BarButton(5).image->Width(), 50);
    EXPECT_EQ(app->BarButton(5).dest, (CRect{728, 576, 778, 596}));
    EXPECT_EQ(app->BarButton(4).image->Width(), 64);
}

TEST_F(AppTextTest, PictureButtonsFramesAndColourKey) {
    WritePictureButtons();
    StartWithSpeed(0);
    // 11 with no picture button loaded. Each loaded button raises it to that button's bottom edge.
    EXPECT_EQ(app->TopStripBottom(), 11);
    app->LoadPictureButton(kButtonZoom);
    const CScreenButton& zoom = app->PictureButton(kButtonZoom);
    ASSERT_NE(zoom.image, nullptr);
    // b_zoom is 45 rows in three frames, so each frame is 15 rows, placed at 576, 6.
    EXPECT_EQ(zoom.source, (CRect{0, 0, 30, 15}));
    EXPECT_EQ(zoom.dest, (CRect{576, 6, 606, 21}));
    EXPECT_FALSE(zoom.visible);
    // Loading does not show the button. The strip bottom becomes 6 + 15 = 21.
    EXPECT_EQ(app->TopStripBottom(), 21);
    app->LoadPictureButton(kButtonSuke);
    // 62 rows: thirds of 20 by integer division.
    EXPECT_EQ(app->PictureButton(kButtonSuke).dest, (CRect{688, 6, 728, 26}));
    EXPECT_EQ(app->TopStripBottom(), 26);
    struct Case {
        int frame;
        CRect source;
    } cases[] = {{1, {0, 15, 30, 30}}, {2, {0, 30, 30, 45}}, {0, {0, 0, 30, 15}}};
    // Frame f selects source rows 15f to 15f + 15.
    for (const Case& c : cases) {
        app->SetPictureButtonFrame(kButtonZoom, c.frame);
        EXPECT_EQ(zoom.source, c.source) << c.frame;
        EXPECT_EQ(zoom.frame, c.frame);
    }
    app->SetPictureButtonFrame(kButtonZoom, 2);
    app->SetPictureButtonFrame(kButtonZoom, 3);  // three frames only
    EXPECT_EQ(zoom.frame, 2);
    ASSERT_TRUE(Frames(1));
    // Pixel 585, 10 lies inside b_zoom's dest.
    EXPECT_EQ(Pixel(585, 10), 0u);  // hidden
    app->ShowPictureButton(kButtonZoom, true);
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(Pixel(585, 10), Rgb(PictureColour(2)));
    // Column 0 of the picture is the pure green key, so the screen pixel at x 576 stays black.
    EXPECT_EQ(Pixel(576, 10), 0u);  // the keyed column stays out
    EXPECT_EQ(Pixel(700, 10), 0u);  // b_suke is not shown
    // Hidden text hides the picture buttons as well.
    app->textHidden = true;
    ASSERT_TRUE(Frames(1));
    EXPECT_EQ(Pixel(585, 10), 0u);
    app->textHidden = false;
    app->ReleasePictureButton(kButtonSuke);
    // Releasing b_suke brings the strip bottom back to b_zoom's 21.
    EXPECT_EQ(app->TopStripBottom(), 21);
}

TEST_F(AppTextTest, DepthSwitchKeepsTheWindowsDrawingAtTheNewDepth) {
    WriteBarPictures();
    WritePictureButtons();
    // The headless display offers a 16-bit full-screen mode, so SetScreenMode(16) can succeed.
    platform.Display().SetFullScreenModes({16});
    StartWithSpeed(0);
    app->LoadConversationBar(false);
    app->barVisible = true;
    app->LoadPictureButton(kButtonZoom);
    app->ShowPictureButton(kButtonZoom, true);
    app->ShowMessage(Sj("夏美"), Sj("あいうえおかきくけこ"));
    app->ShowHelp("", Sj("ヘルプ"));
    ASSERT_TRUE(Frames(1));
    // Skipping starts before the switch, to check that it survives the bar's reload.
    app->StartSkip();
    // Every surface the windows, backing and buttons hold must be rebuilt at 16 bits.
    ASSERT_EQ(app->SetScreenMode(16), 16);
    EXPECT_EQ(W()->GetBackBuffer()->Depth(), 16);
    EXPECT_EQ(app->MessageWindow()->GetTextLayer()->Depth(), 16);
    EXPECT_EQ(app->MessageWindow2()->GetTextLayer()->Depth(), 16);
    EXPECT_EQ(app->HelpWindow()->GetTextLayer()->Depth(), 16);
    EXPECT_EQ(app->MessageWindow()->GetMarkImage()->Depth(), 16);
    EXPECT_EQ(app->WindowEffect()->GetBox()->Depth(), 16);
    EXPECT_EQ(app->WindowEffect()->GetBand()->Depth(), 16);
    EXPECT_EQ(app->PictureButton(kButtonZoom).image->Depth(), 16);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(app->BarButton(i).image->Depth(), 16) << i;
    // The bar is loaded anew, and skipping keeps its button 0 at frame 2.
    EXPECT_EQ(app->BarButton(0).frame, 2);
    EXPECT_TRUE(app->HelpWindow()->HasMessage());
    // (Skipping would end the message at the next frame.)
    app->StopSkip();
    ASSERT_TRUE(Frames(1));
    // The text, name, bar and picture button still draw after the switch. A tolerance of 8 covers
    // the rounding of 5 or 6 bits per channel.
    EXPECT_GT(BrightPixels(60, RowTop(0), 280, RowBottom(0)), 100);
    EXPECT_GT(BrightPixels(30, 465, 100, 490), 20);
    EXPECT_TRUE(Near(Pixel(760, 466), Rgb(BarColour(0, 0)), 8));
    EXPECT_TRUE(Near(Pixel(585, 10), Rgb(PictureColour(0)), 8));
    // The mark at its current frame; its pure colours survive 5-6-5.
    EXPECT_EQ(Pixel(680, 560), Rgb(kMarkColours[app->MessageWindow()->GetMarkFrame()]));
}

TEST_F(AppTextTest, ApplyConfigReachesTheBackingAndTheWindow) {
    StartWithSpeed(2);
    app->ShowMessage("", Sj("あ"));
    ConfigRecord& c = app->GetConfig().Record();
    c.transparency = 50;
    c.textSpeed = 1;
    c.ruby = 0;
    // ApplyConfig passes the edited record to the backing, the window and the instant-text flag.
    // Transparency 50 gives alpha 128, speed 1 gives 12 ms and ruby 0 turns ruby off.
    app->ApplyConfig();
    EXPECT_EQ(app->WindowEffect()->GetTransparency(), 50);
    EXPECT_EQ(app->WindowEffect()->GetAlpha(), 128);
    EXPECT_EQ(app->MessageWindow()->GetInterval(), 12);
    EXPECT_FALSE(app->MessageWindow()->GetRubyDisplay());
    EXPECT_FALSE(app->instantText);
    c.textSpeed = 0;
    c.ruby = 1;
    app->ApplyConfig();
    // Speed 0 gives a zero interval and instant text.
    EXPECT_EQ(app->MessageWindow()->GetInterval(), 0);
    EXPECT_TRUE(app->MessageWindow()->GetRubyDisplay());
    EXPECT_TRUE(app->instantText);
}
