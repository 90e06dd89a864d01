/*
 * Tests the message window and the help window by drawing on an 800 x 600 surface of a headless
 * display and probing pixels. The helpers assume text rows from y 490, each 34 high, of 22-pixel
 * cells from x 60, with the name strip above them from 465. The fixture enters a temporary folder
 * and writes the mark picture there before any window is made. Time moves only when a test
 * advances the platform clock. Frame advances it, clears the screen to black and returns Update's
 * result: in these tests 0 while typing, 1 waiting at a marker, 2 with a complete page and more to
 * come, and 3 on the last complete page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "base/Encoding.h"
#include "media/AlphaSurface.h"
#include "media/Display.h"
#include "media/Surface.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"
#include "text/MessageWindow.h"
#include "text/TextLayout.h"

namespace {

// Characters with ink in every cell.
std::string Inked(int from, int n) {
    // 35 hiragana of three UTF-8 bytes each.
    static const char* all = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも";
    std::string s;
    for (int i = 0; i < n; ++i) {
        // Indices wrap: Inked(33, 3) gives characters 33, 34 and 0.
        int k = (from + i) % 35;
        s += std::string(all + 3 * k, 3);
    }
    return Utf8ToSjis(s);
}

class TextWindowTest : public CPlatformTest {
  protected:
    void SetUp() override {
        // The temporary folder is entered first, so the mark picture's relative path lands in it
        // before UseDepth builds the window.
        TempDir();
        WriteMarkPicture();
        UseDepth(32);
    }
    void TearDown() override { Destroy(); }
    void UseDepth(int depth) {
        // The old window and surfaces go before the new depth is set and a new display is made.
        Destroy();
        platform.SetDesktopDepth(depth);
        display = std::make_unique<CDisplay>(true);
        screen = display->CreateSurface(800, 600);
        window = std::make_unique<CMessageWindow>(display.get(), depth);
    }
    void Destroy() {
        // The windows, built on the display, go before it; the screen is handed back to the
        // display that made it.
        window.reset();
        help.reset();
        if (display) display->ReleaseSurface(screen);
        screen = nullptr;
        display.reset();
    }
    void ClearScreen(uint32_t colour = 0) { screen->Fill(0, 0, 800, 600, colour); }
    // Update on a black screen.
    int Frame(CTextWindow& w, uint32_t advanceMs) {
        // The clock moves before Update, so typing is measured from the new time.
        platform.Clock().Advance(advanceMs);
        ClearScreen();
        return w.Update(*screen);
    }
    bool Ink(int x, int y) {
        CRgb p = PixelAt(*screen, x, y);
        // A channel above 40 counts as ink, so faint dark fringes do not.
        return p.r > 40 || p.g > 40 || p.b > 40;
    }
    bool CellInked(int left, int top, int width, int height) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                if (Ink(x, y)) return true;
        return false;
    }
    // Cells of text row k with ink, counted from the first while each has some.
    int InkedCells(int k, int textLeft = 60, int size = 22) {
        int n = 0;
        while (n < 30 && CellInked(textLeft + n * size, 490 + 34 * k, size, 34)) ++n;
        return n;
    }
    bool AnyInk(int left, int top, int right, int bottom) {
        return CellInked(left, top, right - left, bottom - top);
    }

    std::unique_ptr<CDisplay> display;
    CSurface* screen = nullptr;
    std::unique_ptr<CMessageWindow> window;
    std::unique_ptr<CHelpWindow> help;
};

// The line break inside message text.
const std::string kN = "/n";

TEST_F(TextWindowTest, FourLineMessageTurnsToASecondPage) {
    window->SetInterval(12);
    std::string text = Inked(0, 5) + kN + Inked(5, 6) + kN + Inked(11, 7) + kN + Inked(20, 4);
    // Four lines; a page shows three.
    EXPECT_EQ(window->SetMessage("", text), 4);
    // Each unit and each line end takes one interval: 6 + 7 + 8 steps for the first page.
    for (int i = 1; i < 21; ++i) ASSERT_EQ(Frame(*window, 12), 0) << i;
    EXPECT_EQ(Frame(*window, 12), 2);
    EXPECT_EQ(InkedCells(0), 5);
    EXPECT_EQ(InkedCells(1), 6);
    EXPECT_EQ(InkedCells(2), 7);
    EXPECT_EQ(Frame(*window, 12), 2);  // the complete page stays
    window->Click();
    EXPECT_EQ(window->GetPageStart(), 3);
    // Four characters and the line end are five steps: four frames of 0, then 3 on the fifth.
    for (int i = 1; i < 5; ++i) ASSERT_EQ(Frame(*window, 12), 0) << i;
    EXPECT_EQ(Frame(*window, 12), 3);
    EXPECT_EQ(InkedCells(0), 4);
    EXPECT_EQ(InkedCells(1), 0);
    // Only the first row of the second page holds ink.
    EXPECT_FALSE(AnyInk(0, 524, 800, 600));
}

TEST_F(TextWindowTest, LateFrameCatchesUp) {
    window->SetInterval(12);
    window->SetMessage("", Inked(0, 20));
    // 11 ms is short of one 12 ms interval, so no unit is shown.
    EXPECT_EQ(Frame(*window, 11), 0);
    EXPECT_EQ(window->GetUnit(), 0);
    EXPECT_EQ(InkedCells(0), 0);
    EXPECT_EQ(Frame(*window, 29), 0);  // 40 ms since the message began
    // 40 / 12 gives 3 units at once; at 52 ms, 4.
    EXPECT_EQ(window->GetUnit(), 3);
    EXPECT_EQ(InkedCells(0), 3);
    EXPECT_EQ(Frame(*window, 12), 0);
    EXPECT_EQ(InkedCells(0), 4);
}

TEST_F(TextWindowTest, IntervalZeroShowsThePageInTheFirstFrame) {
    window->SetInterval(0);
    window->SetMessage(Utf8ToSjis("なまえ"), Inked(0, 5) + kN + Inked(5, 6) + kN + Inked(11, 7));
    // Interval 0: the whole page and the result 3 in one frame.
    EXPECT_EQ(Frame(*window, 0), 3);
    EXPECT_EQ(InkedCells(0), 5);
    EXPECT_EQ(InkedCells(1), 6);
    EXPECT_EQ(InkedCells(2), 7);
    // The three-character name spans 66 pixels from x 30 in the name strip.
    EXPECT_TRUE(AnyInk(30, 465, 30 + 66, 490));  // the name
}

TEST_F(TextWindowTest, ClickWhileTypingCompletesThePage) {
    for (int lines : {3, 4}) {
        SCOPED_TRACE(lines);
        window->SetInterval(33);
        std::string text = Inked(0, 5);
        for (int i = 1; i < lines; ++i) text += kN + Inked(i * 5, 5);
        window->SetMessage("", text);
        // After 33 ms, one interval, one character is shown.
        EXPECT_EQ(Frame(*window, 33), 0);
        EXPECT_EQ(InkedCells(0), 1);
        window->Click();
        // The click completes the page: 3 for a single page, 2 when a fourth line is still to
        // come.
        EXPECT_EQ(Frame(*window, 0), lines == 3 ? 3 : 2);
        EXPECT_EQ(InkedCells(0), 5);
        EXPECT_EQ(InkedCells(2), 5);
    }
}

TEST_F(TextWindowTest, MarkerStopsTypingUntilTheClick) {
    window->SetInterval(12);
    window->SetMessage("", Inked(0, 10) + "/c" + Inked(10, 5));
    EXPECT_EQ(window->GetClass(0, 10), CTextWindow::kMarker);
    // 360 ms is enough for the ten units before the marker; Update then returns 1.
    EXPECT_EQ(Frame(*window, 12 * 30), 1);
    EXPECT_EQ(window->GetUnit(), 10);
    EXPECT_EQ(InkedCells(0), 10);
    EXPECT_EQ(Frame(*window, 100), 1);  // waiting stays
    EXPECT_EQ(InkedCells(0), 10);
    window->Click();
    EXPECT_EQ(Frame(*window, 0), 0);
    EXPECT_EQ(InkedCells(0), 11);  // the marker is not drawn: the 11th character shows
    // Another 360 ms types the remaining units and ends on the last page.
    EXPECT_EQ(Frame(*window, 12 * 30), 3);
    EXPECT_EQ(InkedCells(0), 15);
}

TEST_F(TextWindowTest, EmptyNameShowsTextAndEmptyStrip) {
    window->SetInterval(0);
    window->SetMessage("", Inked(0, 3));
    EXPECT_EQ(Frame(*window, 0), 3);
    EXPECT_EQ(InkedCells(0), 3);
    // An empty name leaves the whole name strip dark.
    EXPECT_FALSE(AnyInk(0, 465, 800, 490));
}

TEST_F(TextWindowTest, BothEmptyShowNothing) {
    window->SetInterval(0);
    window->SetMessage(Utf8ToSjis("なまえ"), Inked(0, 3));
    Frame(*window, 0);
    ASSERT_TRUE(AnyInk(0, 465, 800, 600));
    // Empty name and text give 0 lines and no message.
    EXPECT_EQ(window->SetMessage("", ""), 0);
    EXPECT_FALSE(window->HasMessage());
    Frame(*window, 0);
    // Neither the next frame nor the mark after a click draws anything.
    EXPECT_FALSE(AnyInk(0, 0, 800, 600));
    window->Click();
    window->DrawMark(*screen);
    EXPECT_FALSE(AnyInk(0, 0, 800, 600));
}

TEST_F(TextWindowTest, ClickOnTheLastCompletePageKeepsIt) {
    window->SetMessage("", Inked(0, 4));
    window->Click();
    // No interval is set here; the click completes the single page.
    EXPECT_EQ(Frame(*window, 0), 3);
    window->Click();
    // A second click leaves the complete last page in place.
    EXPECT_EQ(Frame(*window, 0), 3);
    EXPECT_EQ(InkedCells(0), 4);
}

TEST_F(TextWindowTest, RubyStandsCentredOverItsBase) {
    for (bool rubyOn : {true, false}) {
        SCOPED_TRACE(rubyOn);
        window->SetRubyDisplay(rubyOn);
        // "<r2>" puts the following text as ruby over the two units before it.
        window->SetMessage("", Inked(0, 2) + "<r2>" + Inked(10, 3) + "</r>");
        CAlphaSurface* layer = window->GetTextLayer();
        ASSERT_NE(layer, nullptr);
        // Centre 60 + 0 + 22 * 2 / 2 = 82; three ruby characters of 10 pixels start at 82 - 15.
        bool inside = false, outside = false;
        for (int y = 25; y < 36; ++y)
            for (int x = 0; x < 800; ++x) {
                const uint8_t* e =
                    layer->GetAlphaMap() + static_cast<size_t>(y) * layer->AlphaPitch() + x * 4;
                if (e[0] == 0) continue;
                (x >= 67 && x < 97 ? inside : outside) = true;
            }
        EXPECT_EQ(inside, rubyOn);
        EXPECT_FALSE(outside);
        // The line keeps the base characters only; the ruby text is not part of it.
        EXPECT_EQ(window->GetLayout().GetLine(0), Inked(0, 2));
    }
}

TEST_F(TextWindowTest, LinksAreDrawnRed) {
    window->SetInterval(0);
    // The link covers units 2 and 3, between "<jump0007>" and "</end>".
    window->SetMessage("", Inked(0, 2) + "<jump0007>" + Inked(2, 2) + "</end>" + Inked(4, 2));
    ASSERT_EQ(window->GetLayout().GetLinkCount(), 1);
    CAlphaSurface* layer = window->GetTextLayer();
    // The highlight rectangle: x 60 + 2 * 22 .. + 2 * 22, rows 25 .. 58 of the layer.
    for (auto [x, y] : {std::pair{104, 25}, std::pair{147, 58}, std::pair{120, 40}}) {
        CRgb p = PixelAt(*layer, x, y);
        EXPECT_EQ(p.r, 255);
        EXPECT_EQ(p.g + p.b, 0);
    }
    // Just outside the highlight, on either side, the layer's green is 255.
    EXPECT_EQ(PixelAt(*layer, 103, 40).g, 255);
    EXPECT_EQ(PixelAt(*layer, 148, 40).g, 255);
    Frame(*window, 0);
    int red = 0, white = 0;
    for (int y = 490; y < 524; ++y)
        for (int x = 60; x < 60 + 6 * 22; ++x) {
            CRgb p = PixelAt(*screen, x, y);
            // Pixels with red under 100 count as background and are skipped.
            if (p.r < 100) continue;
            // Columns 2 and 3 run from x 104 to 147; ink there must be pure red, ink elsewhere
            // white.
            bool link = x >= 104 && x < 148;
            if (link) {
                EXPECT_EQ(p.g + p.b, 0) << x << "," << y;
                ++red;
            } else {
                EXPECT_GT(p.g, 100) << x << "," << y;
                ++white;
            }
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(white, 20);
}

// "/c" is a unit of the line but never drawn: the ruby and the link after it stand over the characters
// as drawn, one size to the left of the marker's unit count.
TEST_F(TextWindowTest, RubyAndLinkAfterAMarkerStandOverTheirCharacters) {
    for (int depth : {32, 16}) {
        SCOPED_TRACE(depth);
        // Each pass rebuilds the display and window at the given depth.
        UseDepth(depth);
        window->SetInterval(0);
        // Units: two characters, the marker, two ruby bases, one character, a link of two (units 6-7).
        window->SetMessage("", Inked(0, 2) + "/c" + Inked(2, 2) + "<r2>" + Inked(10, 3) + "</r>" +
                                   Inked(4, 1) + "<jump0007>" + Inked(5, 2) + "</end>");
        const CTextLayout& layout = window->GetLayout();
        ASSERT_EQ(layout.GetRubyCount(), 1);
        // Units: two characters (0-1), the marker (2), then the bases at 3 and 4.
        ASSERT_EQ(layout.GetRuby(0).start, 3);
        ASSERT_EQ(layout.GetLinkCount(), 1);
        ASSERT_EQ(layout.GetLink(0).start, 6);
        CAlphaSurface* layer = window->GetTextLayer();
        ASSERT_NE(layer, nullptr);
        // The bases are drawn in columns 2 and 3: centre 60 + 2 * 22 + 22 = 126, the ruby from 126 - 15.
        const int entry = depth == 32 ? 4 : 3;
        int left = 800, right = -1;
        for (int y = 25; y < 36; ++y)
            for (int x = 0; x < 800; ++x)
                if (layer->GetAlphaMap()[static_cast<size_t>(y) * layer->AlphaPitch() + x * entry] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // The ruby's ink must lie near 111 to 141, the centre 126 plus or minus 15, allowing
        // anti-aliased edges.
        EXPECT_GE(left, 111);
        EXPECT_LE(left, 115);
        EXPECT_LT(right, 141);
        EXPECT_GE(right, 134);
        // The link is drawn in columns 5 and 6: highlight x 170-213 (pure red; the rest stays white).
        auto red = [&](int x) {
            if (depth == 32) {
                const CRgb p = PixelAt(*layer, x, 40);
                return p.r == 255 && p.g == 0 && p.b == 0;
            }
            // At depth 16 a pixel is two bytes, compared whole with 0xF800.
            uint16_t v;
            std::memcpy(&v, layer->Row(40) + 2 * x, 2);
            return v == 0xF800;
        };
        // Columns 5 and 6 start at 60 + 5 * 22 = 170 and end before 214.
        for (int x : {170, 190, 213}) EXPECT_TRUE(red(x)) << x;
        for (int x : {169, 214}) EXPECT_FALSE(red(x)) << x;
    }
}

TEST_F(TextWindowTest, TextColourAndSizeApplyToTheNextMessage) {
    window->SetInterval(0);
    // In 0x00BBGGRR, 0x00FFFF is full red and green with no blue.
    window->SetTextColor(0x00FFFF);  // yellow
    window->SetTextSize(30);
    // Colour and size are set before the message, and the message uses them.
    window->SetMessage("", Inked(0, 3));
    Frame(*window, 0);
    // Cells of 30 pixels: three characters fill x 60 to 149.
    EXPECT_EQ(InkedCells(0, 60, 30), 3);
    bool yellow = false;
    for (int y = 490; y < 524; ++y)
        for (int x = 60; x < 150; ++x) {
            CRgb p = PixelAt(*screen, x, y);
            EXPECT_EQ(p.b, 0);
            if (p.r > 200 && p.g > 200) yellow = true;
        }
    EXPECT_TRUE(yellow);
}

TEST_F(TextWindowTest, LongLinesTypeToTheirEnd) {
    // The 27th unit carries a ruby and "「" pulls its follower: a line of 29 units.
    std::string text =
        Inked(0, 26) + Inked(26, 1) + "<r1>" + Inked(30, 1) + "</r>" + Utf8ToSjis("「") + Inked(27, 3);
    window->SetMessage("", text);
    ASSERT_EQ(window->GetLayout().GetLineCount(), 2);
    // 29 two-byte units are 58 bytes.
    ASSERT_EQ(std::string(window->GetLayout().GetLine(0)).size(), 58u);
    EXPECT_EQ(window->GetClass(0, 28), CTextWindow::kCharacter);
    EXPECT_EQ(window->GetClass(0, 29), CTextWindow::kEndOfLine);
    EXPECT_EQ(Frame(*window, 0), 3);
    EXPECT_EQ(InkedCells(1), 2);
}

TEST_F(TextWindowTest, MarkCyclesSixFramesInSixTenthsOfASecond) {
    window->SetMessage("", Inked(0, 3));
    ASSERT_NE(window->GetMarkImage(), nullptr);
    auto frameShown = [&] {
        // The centre of the first frame's width at x 678, y 560; each channel may differ by less
        // than 3.
        CRgb p = PixelAt(*screen, 678 + kMarkFrameWidth / 2, 560);
        for (int f = 0; f < 6; ++f) {
            uint32_t c = kMarkColours[f];
            if (std::abs(p.r - static_cast<int>(c & 0xFF)) < 3 &&
                std::abs(p.g - static_cast<int>((c >> 8) & 0xFF)) < 3 &&
                std::abs(p.b - static_cast<int>(c >> 16)) < 3)
                return f;
        }
        return -1;
    };
    ClearScreen();
    window->DrawMark(*screen);
    EXPECT_EQ(frameShown(), 0);
    platform.Clock().Advance(99);
    window->DrawMark(*screen);
    // 99 ms keeps frame 0; each further 100 ms moves one frame.
    EXPECT_EQ(frameShown(), 0);           // more than 99 ms are needed
    window->SetMessage("", Inked(0, 3));  // the mark's timer starts again with the message
    for (int step = 1; step <= 6; ++step) {
        platform.Clock().Advance(100);
        ClearScreen();
        window->DrawMark(*screen);
        // Six steps of 100 ms wrap back to frame 0.
        EXPECT_EQ(window->GetMarkFrame(), step % 6) << step;
        EXPECT_EQ(frameShown(), step % 6);
    }
    // Only one frame's width is drawn.
    EXPECT_FALSE(AnyInk(678 + kMarkFrameWidth, 558, 800, 600));
}

TEST_F(TextWindowTest, DepthChangeRendersThePageAgain) {
    window->SetInterval(0);
    window->SetMessage("", Inked(0, 5) + kN + Inked(5, 5) + kN + Inked(10, 5) + kN + Inked(15, 4));
    Frame(*window, 0);
    // The click moves to the second page before the depth changes.
    window->Click();
    platform.SetDesktopDepth(16);
    display->ReleaseSurface(screen);
    screen = display->CreateSurface(800, 600);
    // The screen is remade at 16 bits before the window renders its layer and mark again.
    window->DepthChanged(16);
    ASSERT_EQ(window->GetTextLayer()->Depth(), 16);
    ASSERT_EQ(window->GetMarkImage()->Depth(), 16);
    screen->Fill(0, 0, 800, 600, 0);
    EXPECT_EQ(window->Update(*screen), 3);
    // The shown page is the second: one row of four characters.
    int inked = 0;
    for (int x = 60; x < 60 + 6 * 22; x += 22) {
        bool any = false;
        for (int y = 490; y < 524 && !any; ++y)
            for (int dx = 0; dx < 22 && !any; ++dx) {
                uint16_t v;
                // Two bytes per pixel; any nonzero pixel in a cell counts as ink.
                std::memcpy(&v, screen->Row(y) + (x + dx) * 2, 2);
                any = v != 0;
            }
        inked += any;
    }
    EXPECT_EQ(inked, 4);
}

TEST_F(TextWindowTest, HelpWindowIsWhiteAtOnceWithItsOwnGeometry) {
    help = std::make_unique<CHelpWindow>(display.get(), 32);
    help->Show(Utf8ToSjis("なまえ"), Inked(0, 4));
    // The help window shows its page at once; its text starts at x 30.
    EXPECT_EQ(Frame(*help, 0), 3);
    EXPECT_EQ(InkedCells(0, 30), 4);
    EXPECT_FALSE(AnyInk(0, 490, 30, 600));
    // The help window's name strip runs from y 467, not 465.
    EXPECT_TRUE(AnyInk(30, 467, 96, 490));  // the name strip
    EXPECT_FALSE(AnyInk(0, 0, 800, 467));
    for (int y = 490; y < 524; ++y)
        for (int x = 30; x < 30 + 88; ++x) {
            CRgb p = PixelAt(*screen, x, y);
            // Red, green and blue within 2 of each other: white and greys only.
            EXPECT_NEAR(p.r, p.g, 2);
            EXPECT_NEAR(p.g, p.b, 2);
        }
}

TEST_F(TextWindowTest, HelpWindowTypesNothingWithoutTheClick) {
    help = std::make_unique<CHelpWindow>(display.get(), 32);
    help->SetMessage("", Inked(0, 4));
    // A help window starts with interval 0.
    EXPECT_EQ(help->GetInterval(), 0);
    EXPECT_EQ(Frame(*help, 0), 3);  // interval 0: the page in one frame
    EXPECT_EQ(InkedCells(0, 30), 4);
}

}  // namespace

namespace {

TEST_F(TextWindowTest, MissingMarkPictureDrawsNoMark) {
    // The picture is removed after the fixture's window was built; only the new window goes
    // without it.
    std::filesystem::remove_all("interface");
    CMessageWindow bare(display.get(), 32);
    // With no picture there is no mark image, and DrawMark leaves the screen black.
    EXPECT_EQ(bare.GetMarkImage(), nullptr);
    bare.SetMessage("", Inked(0, 3));
    ClearScreen();
    bare.DrawMark(*screen);
    EXPECT_FALSE(AnyInk(0, 0, 800, 600));
}

TEST_F(TextWindowTest, OverlongNameAndTextAreCut) {
    window->SetInterval(0);
    std::string longText;
    // 26 two-byte characters and the two-byte "/n" make 54 bytes a line.
    for (int i = 0; i < 30; ++i) longText += Inked(i, 26) + kN;  // lines of 54 bytes
    longText += longText;                                        // 3240 bytes: past 2047
    std::string longName(3000, 'a');
    int lines = window->SetMessage(longName, longText);
    // 2047 bytes hold 37 lines and 24 whole characters of the 38th; no character is cut in half.
    EXPECT_EQ(lines, 38);
    EXPECT_EQ(std::string(window->GetLayout().GetLine(35)), Inked(5, 26));
    EXPECT_EQ(std::string(window->GetLayout().GetLine(37)), Inked(7, 24));
    // 38 lines leave more pages, so the first complete page returns 2.
    EXPECT_EQ(Frame(*window, 0), 2);
}

}  // namespace

namespace {

TEST_F(TextWindowTest, MarkTimerStartsWhenThePageCompletes) {
    window->SetInterval(12);
    window->SetMessage("", Inked(0, 3));
    // The whole 90 ms arrives in one frame, which completes the page.
    EXPECT_EQ(Frame(*window, 90), 3);  // the page completes at 90 ms
    platform.Clock().Advance(60);
    window->DrawMark(*screen);
    // 60 ms after completion is still frame 0; counted from the message's start (150 ms), frame 1
    // would show.
    EXPECT_EQ(window->GetMarkFrame(), 0);
    platform.Clock().Advance(40);
    window->DrawMark(*screen);
    // 100 ms after completion the mark moves to frame 1.
    EXPECT_EQ(window->GetMarkFrame(), 1);
}

}  // namespace
