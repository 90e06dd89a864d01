/*
 * Tests CTextFont, which draws Shift-JIS text onto display surfaces and alpha layers, running on
 * the test platform. The fixture installs the shared font engine, builds a CDisplay at a chosen
 * desktop depth, and releases every surface it created before dropping the display. Several tests
 * swap in CScriptedFonts, which records the size it is asked to render and can supply a coverage
 * pattern or fail on purpose. The checks cover how size maps to font height and weight, how each
 * 2×2 block of the render is averaged into one pixel, which channels carry coverage, how the "/c"
 * marker in the text buffer is skipped, the buffer's byte limit, clipping, and what happens when
 * fonts or the display are missing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "TextTestSupport.h"
#include "base/Encoding.h"
#include "media/AlphaSurface.h"
#include "media/Display.h"
#include "media/Surface.h"
#include "support/TestPlatform.h"
#include "text/TextFont.h"

namespace {

class TextFontTest : public CPlatformTest {
  protected:
    // The depth must be set before the display is constructed, so a new CDisplay is built each
    // time; replacing the pointer destroys the previous display.
    void UseDepth(int depth) {
        platform.SetDesktopDepth(depth);
        display = std::make_unique<CDisplay>(true);
    }
    void SetUp() override {
        // Fonts are installed before the first display is built, so the display and every
        // CTextFont see the shared engine unless a test replaces it.
        platform.SetFonts(&SharedFontEngine());
        UseDepth(32);
    }
    void TearDown() override {
        // Surfaces are released through the display that created them, so this has to run before
        // display.reset().
        for (CSurface* s : surfaces) display->ReleaseSurface(s);
        surfaces.clear();
        display.reset();
    }
    // Each surface is recorded in surfaces, so tests never release it themselves; TearDown does.
    CSurface* Plain(int w, int h, uint32_t colour) {
        CSurface* s = display->CreateSurface(w, h);
        s->Fill(0, 0, w, h, colour);
        surfaces.push_back(s);
        return s;
    }
    CAlphaSurface* Alpha(int w, int h) {
        CAlphaSurface* s = display->CreateAlphaSurface(w, h);
        surfaces.push_back(s);
        return s;
    }
    // Compares only the first Width()*BytesPerPixel() bytes of each row of a, so any row padding
    // past the pixels is ignored.
    static bool SamePixels(CSurface& a, CSurface& b) {
        for (int y = 0; y < a.Height(); ++y)
            if (std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.Width()) * a.BytesPerPixel()) != 0)
                return false;
        return true;
    }
    // True only if every byte of every pixel in every row is zero; row padding is not checked.
    static bool Blank(CSurface& s) {
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width() * s.BytesPerPixel(); ++x)
                if (s.Row(y)[x] != 0) return false;
        return true;
    }
    // The entry's address is base + y*AlphaPitch() + x*AlphaStride(); for example (1,1) lies one
    // pitch plus one stride past the base. The tests read the entry's bytes 0, 1 and 2 as blue,
    // green and red coverage.
    const uint8_t* AlphaEntry(CAlphaSurface& s, int x, int y) {
        return s.GetAlphaMap() + static_cast<size_t>(y) * s.AlphaPitch() +
               static_cast<size_t>(x) * s.AlphaStride();
    }

    std::unique_ptr<CDisplay> display;
    std::vector<CSurface*> surfaces;
};

// In every case the height is twice the size. The weight is 1000 with bold set for sizes 14 and
// 10, and 100 without bold for 15 and 22. A fixed-pitch face is always requested.
TEST_F(TextFontTest, FontHeightAndWeightFollowTheSize) {
    struct Case {
        int size, height, weight;
        bool bold;
    } cases[] = {{14, 28, 1000, true}, {15, 30, 100, false}, {10, 20, 1000, true}, {22, 44, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        CTextFont font(display.get(), c.size);
        ASSERT_NE(font.GetFont(), nullptr);
        EXPECT_EQ(font.GetFont()->Height(), c.height);
        EXPECT_EQ(font.GetFont()->Weight(), c.weight);
        EXPECT_EQ(font.GetFont()->Bold(), c.bold);
        EXPECT_TRUE(font.GetFont()->Request().fixedPitch);
        EXPECT_EQ(SjisToUtf8(font.GetFont()->Request().faceSjis), "ＭＳ ゴシック");
    }
}

// An empty face keeps the current face and changes only the size, so 12 gives height 24 and weight
// 1000. A size of 0 then keeps 12 and replaces only the face.
TEST_F(TextFontTest, SetFaceReplacesOnlyWhatIsGiven) {
    CTextFont font(display.get(), 22);
    font.SetFace("", 12);
    EXPECT_EQ(font.GetSize(), 12);
    EXPECT_EQ(font.GetFont()->Height(), 24);
    EXPECT_EQ(font.GetFont()->Weight(), 1000);
    std::string other = Utf8ToSjis("ＭＳ 明朝");
    font.SetFace(other, 0);
    EXPECT_EQ(font.GetSize(), 12);
    EXPECT_EQ(std::string(font.GetFaceName()), other);
    EXPECT_EQ(font.GetFont()->Request().faceSjis, other);
}

// The scripted engine is asked for a 64×32 render. Drawn at half size that becomes a 32×16 block
// starting at (10,20), which covers x 10..41 and y 20..35, or 512 pixels, and leaves everything
// else black.
TEST_F(TextFontTest, ExtentIsRaisedToMultiplesOfFourAndDrawnAtHalf) {
    CScriptedFonts fonts;
    platform.SetFonts(&fonts);
    CTextFont font(display.get(), 15);
    CSurface* target = Plain(100, 100, 0x000000);
    font.DrawString(*target, 10, 20, "x", 0xFFFFFF);
    EXPECT_EQ(fonts.renderedWidth, 64);
    EXPECT_EQ(fonts.renderedHeight, 32);
    int drawn = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            CRgb p = PixelAt(*target, x, y);
            bool inside = x >= 10 && x < 42 && y >= 20 && y < 36;
            if (inside) {
                // Full coverage blends to one step short of the colour.
                EXPECT_GE(p.r, 254) << x << "," << y;
                ++drawn;
            } else {
                EXPECT_EQ(p.r + p.g + p.b, 0) << x << "," << y;
            }
        }
    EXPECT_EQ(drawn, 32 * 16);
}

TEST_F(TextFontTest, CoverageIsTheAverageOfTwoByTwoBlocks) {
    for (int depth : {32, 24, 16, 15}) {
        SCOPED_TRACE(depth);
        // TearDown releases the previous depth's surfaces through their own display before
        // UseDepth replaces it.
        TearDown();
        UseDepth(depth);
        CScriptedFonts fonts;
        fonts.extent = {16, 8};
        // With coverage 4x+8y, the block for output (ox,oy) holds 8ox+16oy plus 0, 4, 8 and 12.
        // For ox=1, oy=2 that averages 46, and at depths of 16 and below it is stored as 46 & 0xF8
        // = 40.
        fonts.pattern = [](int x, int y) { return static_cast<uint8_t>(4 * x + 8 * y); };
        platform.SetFonts(&fonts);
        CTextFont font(display.get(), 4);
        CAlphaSurface* layer = Alpha(8, 4);
        font.DrawString(*layer, 0, 0, "x", 0x0000FF);
        for (int oy = 0; oy < 4; ++oy)
            for (int ox = 0; ox < 8; ++ox) {
                // Block values 4(2ox) + 8(2oy) plus 0, 4, 8, 12: average 8ox + 16oy + 6.
                int expected = 8 * ox + 16 * oy + 6;
                if (depth <= 16) expected &= 0xF8;
                const uint8_t* e = AlphaEntry(*layer, ox, oy);
                EXPECT_EQ(e[0], expected) << ox << "," << oy;
                EXPECT_EQ(e[1], expected);
                EXPECT_EQ(e[2], expected);
            }
        // The scripted engine is a local variable that dies at the end of each pass, so the shared
        // engine goes back in before the platform is left pointing at it.
        platform.SetFonts(&SharedFontEngine());
    }
}

TEST_F(TextFontTest, RenderingColourDecidesWhichChannelsCarryCoverage) {
    CScriptedFonts fonts;
    fonts.extent = {8, 8};
    platform.SetFonts(&fonts);
    CTextFont font(display.get(), 4);
    // With this colour only the green and red coverage bytes are written. The 8×8 scripted render
    // halves to fill the 4×4 layer, so pixel (1,1) is fully covered.
    font.SetTextColor(0x00FFFF);  // yellow: red and green
    CAlphaSurface* layer = Alpha(4, 4);
    font.DrawString(*layer, 0, 0, "x", 0x00FFFF);
    const uint8_t* e = AlphaEntry(*layer, 1, 1);
    EXPECT_EQ(e[0], 0);    // blue
    EXPECT_EQ(e[1], 255);  // green
    EXPECT_EQ(e[2], 255);  // red
}

// Drawing into an alpha layer sets the whole text box to the text colour and writes coverage only
// where the glyphs are. The box is two full-width units of 22 pixels, so 44×22 at (10,5), and
// outside it the white fill and zero coverage stay.
TEST_F(TextFontTest, DrawingIntoAnAlphaSurfaceTakesOverColourAndCoverage) {
    CTextFont font(display.get(), 22);
    CAlphaSurface* layer = Alpha(200, 40);
    layer->Fill(0, 0, 200, 40, 0xFFFFFF);
    font.DrawString(*layer, 10, 5, Utf8ToSjis("漢字"), 0x0000FF);
    int covered = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint8_t* e = AlphaEntry(*layer, x, y);
            bool inside = x >= 10 && x < 54 && y >= 5 && y < 27;
            CRgb p = PixelAt(*layer, x, y);
            if (!inside) {
                EXPECT_EQ(e[0] | e[1] | e[2], 0);
                EXPECT_EQ(p.r + p.g + p.b, 3 * 255);  // the white fill stays
            } else {
                EXPECT_EQ(p.r, 255);
                EXPECT_EQ(p.g + p.b, 0);
                if (e[0] > 0) ++covered;
            }
        }
    EXPECT_GT(covered, 50);
}

TEST_F(TextFontTest, MarkerIsNeverDrawnFromTheTextBuffer) {
    CTextFont font(display.get(), 22);
    std::string p = Utf8ToSjis("Ｐ"), q = Utf8ToSjis("Ｑ");
    // Each full-width character must take two bytes, so "/c" starts at an even offset and is read
    // as one marker pair.
    ASSERT_EQ(p.size(), 2u);
    CSurface* viaBuffer = Plain(120, 30, 0);
    CSurface* pq = Plain(120, 30, 0);
    CSurface* withMarker = Plain(120, 30, 0);
    font.SetText(p + "/c" + q);
    // DrawTextBuffer leaves out the marker, so it must match drawing P and Q alone, while
    // DrawString draws the "/c" bytes as text.
    font.DrawTextBuffer(*viaBuffer, 0, 0, 0xFFFFFF);
    font.DrawString(*pq, 0, 0, p + q, 0xFFFFFF);
    font.DrawString(*withMarker, 0, 0, p + "/c" + q, 0xFFFFFF);
    EXPECT_FALSE(Blank(*pq));
    EXPECT_TRUE(SamePixels(*viaBuffer, *pq));
    EXPECT_FALSE(SamePixels(*withMarker, *pq));
}

TEST_F(TextFontTest, AfterAHalfWidthCharacterTheMarkerIsNoLongerAPair) {
    CTextFont font(display.get(), 22);
    // After the one-byte 'A' the bytes pair up as "A/" and "c…", so no marker is recognised and
    // the buffer draws exactly what DrawString draws.
    std::string text = "A/c" + Utf8ToSjis("Q");
    CSurface* viaBuffer = Plain(120, 30, 0);
    CSurface* whole = Plain(120, 30, 0);
    font.SetText(text);
    font.DrawTextBuffer(*viaBuffer, 0, 0, 0xFFFFFF);
    font.DrawString(*whole, 0, 0, text, 0xFFFFFF);
    EXPECT_TRUE(SamePixels(*viaBuffer, *whole));
}

TEST_F(TextFontTest, EmptyTextBufferDrawsNothing) {
    CScriptedFonts fonts;
    platform.SetFonts(&fonts);
    CTextFont font(display.get(), 22);
    CSurface* target = Plain(64, 32, 0);
    // An empty buffer never calls the engine, so renderedWidth stays 0. A buffer that holds only
    // markers also leaves the target blank.
    font.DrawTextBuffer(*target, 0, 0, 0xFFFFFF);
    EXPECT_TRUE(Blank(*target));
    EXPECT_EQ(fonts.renderedWidth, 0);
    font.SetText("/c/c");
    font.DrawTextBuffer(*target, 0, 0, 0xFFFFFF);
    EXPECT_TRUE(Blank(*target));
}

TEST_F(TextFontTest, WhiteTextInRedOnBlueBlendsTowardBlueAtTheEdges) {
    CTextFont font(display.get(), 22);
    // The text colour is pure red on a pure blue fill, so green stays 0 and red plus blue stays
    // near 255 everywhere. The box is three 22-pixel units wide (66) and 22 high, and outside it
    // blue is untouched.
    CSurface* target = Plain(200, 40, 0xFF0000);  // blue
    font.DrawString(*target, 5, 5, Utf8ToSjis("赤い字"), 0x0000FF);
    int core = 0, edge = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            CRgb p = PixelAt(*target, x, y);
            EXPECT_EQ(p.g, 0);
            // Each pixel lies between the two colours.
            EXPECT_NEAR(p.r + p.b, 255, 2) << x << "," << y;
            if (p.r >= 250) ++core;
            if (p.r > 40 && p.r < 215) ++edge;
            if (x < 5 || x >= 5 + 66 || y < 5 || y >= 5 + 22) {
                EXPECT_EQ(p.b, 255) << x << "," << y;
            }
        }
    EXPECT_GT(core, 30);
    EXPECT_GT(edge, 30);
}

// The buffer keeps at most 1023 bytes. With two-byte units only 1022 fit, because a split unit is
// not kept; one-byte text fills all 1023. A later, shorter SetText replaces the whole contents.
TEST_F(TextFontTest, TextBufferKeepsAtMost1023Bytes) {
    CTextFont font(display.get(), 22);
    std::string longText;
    for (int i = 0; i < 1500; ++i) longText += Utf8ToSjis("字");
    font.SetText(longText);
    EXPECT_EQ(std::strlen(font.GetText()), 1022u);  // whole two-byte units only
    font.SetText(std::string(1500, 'a'));
    EXPECT_EQ(std::strlen(font.GetText()), 1023u);
    font.SetText("ab");
    EXPECT_STREQ(font.GetText(), "ab");
}

TEST_F(TextFontTest, DrawingOutsideTheTargetIsClipped) {
    CTextFont font(display.get(), 22);
    CSurface* target = Plain(30, 30, 0);
    // Positions partly or wholly off the target, including far outside it, must be clipped without
    // touching memory beyond the surface.
    for (auto [x, y] : {std::pair{-20, -10}, std::pair{25, 25}, std::pair{-1000, 0}, std::pair{0, 5000}})
        font.DrawString(*target, x, y, Utf8ToSjis("字字字"), 0xFFFFFF);
    // Drawing that starts left of the target still draws the part that overlaps it.
    font.DrawString(*target, -20, 0, Utf8ToSjis("字字"), 0xFFFFFF);
    EXPECT_FALSE(Blank(*target));
}

TEST_F(TextFontTest, NoFontEndsTheProgram) {
    CScriptedFonts fonts;
    fonts.fail = true;
    platform.SetFonts(&fonts);
    // The body runs in a child process. The log is pointed at stderr inside it because that is the
    // stream EXPECT_EXIT matches against the message, and the child must end with exit code 255.
    EXPECT_EXIT(
        {
            platform.SetLog(stderr);
            CTextFont font(display.get(), 22);
        },
        ::testing::ExitedWithCode(255), "フォントの取得に失敗しました");
}

}  // namespace

namespace {

TEST_F(TextFontTest, WithoutADisplayNothingIsDrawnAndTheMessageShows) {
    // Without a display, drawing leaves the target blank and shows exactly one message box with
    // this error text and caption.
    CTextFont font(nullptr, 22);
    CSurface* target = Plain(64, 32, 0);
    font.DrawString(*target, 0, 0, Utf8ToSjis("字"), 0xFFFFFF);
    EXPECT_TRUE(Blank(*target));
    ASSERT_EQ(platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform.MessageBoxes()[0].text, "ウィンドウのデバイスコンテキストを取得できません");
    EXPECT_EQ(platform.MessageBoxes()[0].caption, "エラー");
}

}  // namespace
