// The message boxes and the About box the game draws itself: layout, keys, pointer, the answer of a
// closed box, and the pixels with the real fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/Encoding.h"
#include "platform/MessageBoxView.h"
#include "platform/fonts/Fonts.h"

namespace {

CPlatformFonts* Fonts() {
    static CFontEngine engine;
    return &engine;
}

const std::string kQuitText = Utf8ToSjis("ゲームを終了しますか？");
const std::string kTitleText = Utf8ToSjis("タイトルに戻ります。\nよろしいですか？");
const std::string kCaption = "Tovel";

CAboutBox About() {
    CAboutBox box;
    box.title = Utf8ToSjis("バージョン情報");
    box.lines = {"Tovel" + Utf8ToSjis("　"), Utf8ToSjis("日本語アドベンチャーゲームエンジン"),
                 "Ver. 2.0.5 Release"};
    return box;
}

std::vector<uint32_t> Draw(const CMessageBoxView& view) {
    std::vector<uint32_t> px(static_cast<size_t>(view.Width()) * view.Height(), 0xABCDEF);
    view.Render(px.data(), view.Width());
    return px;
}

int CountIn(const std::vector<uint32_t>& px, int pitch, const CBoxRect& r, uint32_t colour) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += px[static_cast<size_t>(y) * pitch + x] == colour;
    return n;
}

// Pixels darker than 0x606060 in every channel: lettering on a light ground.
int CountDark(const std::vector<uint32_t>& px, int pitch, const CBoxRect& r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            uint32_t p = px[static_cast<size_t>(y) * pitch + x];
            n += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        }
    }
    return n;
}

}  // namespace

// Keys as in the game's system: Enter presses the focused button (the first until the focus moves),
// Escape presses Cancel or No (OK in an OK box), arrows and Tab move the focus, the About box ignores
// Escape.
TEST(MessageBoxViewTest, KeysAnswerAsTheSystemBoxDoes) {
    struct Case {
        EMsgBoxButtons buttons;
        bool about;
        std::vector<EBoxKey> keys;
        bool answered;
        EMsgBoxResult answer;
    };
    using K = EBoxKey;
    using R = EMsgBoxResult;
    const Case cases[] = {
        {EMsgBoxButtons::Ok, false, {K::Enter}, true, R::Ok},
        {EMsgBoxButtons::Ok, false, {K::Escape}, true, R::Ok},
        {EMsgBoxButtons::OkCancel, false, {K::Enter}, true, R::Ok},
        {EMsgBoxButtons::OkCancel, false, {K::Escape}, true, R::Cancel},
        {EMsgBoxButtons::OkCancel, false, {K::Right, K::Enter}, true, R::Cancel},
        {EMsgBoxButtons::OkCancel, false, {K::Tab, K::Tab, K::Enter}, true, R::Ok},
        {EMsgBoxButtons::OkCancel, false, {K::BackTab, K::Space}, true, R::Cancel},
        {EMsgBoxButtons::OkCancel, false, {K::Right, K::Left}, false, R::Ok},
        {EMsgBoxButtons::YesNo, false, {K::Enter}, true, R::Yes},
        {EMsgBoxButtons::YesNo, false, {K::Escape}, true, R::No},
        {EMsgBoxButtons::YesNo, false, {K::Left, K::Enter}, true, R::No},
        {EMsgBoxButtons::YesNo, false, {K::Right, K::Escape}, true, R::No},
        {EMsgBoxButtons::Ok, true, {K::Escape}, false, R::Ok},
        {EMsgBoxButtons::Ok, true, {K::Escape, K::Tab, K::Escape, K::Enter}, true, R::Ok},
    };
    for (const auto& c : cases) {
        CMessageBoxView view =
            c.about ? CMessageBoxView(nullptr, About())
                    : CMessageBoxView(nullptr, kQuitText, kCaption, c.buttons, EMsgBoxIcon::Question);
        bool last = false;
        for (EBoxKey k : c.keys) last = view.OnKey(k);
        SCOPED_TRACE(testing::Message() << "buttons " << static_cast<int>(c.buttons) << " about " << c.about
                                        << " keys " << c.keys.size());
        EXPECT_EQ(view.Answered(), c.answered);
        EXPECT_EQ(last, c.answered);
        if (c.answered) {
            EXPECT_EQ(view.Answer(), c.answer);
        }
    }
}

// A box closed from outside never answers OK or Yes where it has another button.
TEST(MessageBoxViewTest, ClosedBoxAnswersCancelOrNo) {
    struct Case {
        EMsgBoxButtons buttons;
        EMsgBoxResult answer;
    };
    for (auto c :
         {Case{EMsgBoxButtons::Ok, EMsgBoxResult::Ok}, Case{EMsgBoxButtons::OkCancel, EMsgBoxResult::Cancel},
          Case{EMsgBoxButtons::YesNo, EMsgBoxResult::No}}) {
        CMessageBoxView view(nullptr, kTitleText, kCaption, c.buttons, EMsgBoxIcon::None);
        // The focus on the first button does not matter: closing is not pressing it.
        EXPECT_EQ(view.CloseAnswer(), c.answer);
        view.Close();
        EXPECT_TRUE(view.Answered());
        EXPECT_EQ(view.Answer(), c.answer);
        // Keys after the close change nothing.
        view.OnKey(EBoxKey::Enter);
        EXPECT_EQ(view.Answer(), c.answer);
    }
    CMessageBoxView about(nullptr, About());
    about.Close();
    EXPECT_TRUE(about.Answered());
    EXPECT_EQ(about.Answer(), EMsgBoxResult::Ok);
}

// A button answers when the pointer is pressed and released over it; a press dragged off it does not.
TEST(MessageBoxViewTest, PointerPressAndReleaseOnAButton) {
    CMessageBoxView view(Fonts(), kTitleText, kCaption, EMsgBoxButtons::YesNo, EMsgBoxIcon::Question);
    ASSERT_EQ(view.Buttons().size(), 2u);
    const CBoxRect yes = view.Buttons()[0].rect, no = view.Buttons()[1].rect;
    // Edges: the left and top are inside, the right and bottom are not.
    EXPECT_EQ(view.ButtonAt(no.x, no.y), 1);
    EXPECT_EQ(view.ButtonAt(no.x + no.w - 1, no.y + no.h - 1), 1);
    EXPECT_EQ(view.ButtonAt(no.x + no.w, no.y), -1);
    EXPECT_EQ(view.ButtonAt(yes.x + yes.w / 2, yes.y + yes.h), -1);
    EXPECT_EQ(view.ButtonAt(yes.x + 3, yes.y + 3), 0);

    view.OnPointerDown(yes.x + 5, yes.y + 5);
    EXPECT_EQ(view.Pressed(), 0);
    view.OnPointerMove(no.x + 5, no.y + 5);
    EXPECT_FALSE(view.OnPointerUp(no.x + 5, no.y + 5));  // released on another button: nothing
    EXPECT_FALSE(view.Answered());
    view.OnPointerDown(1, 1);  // the caption: nothing pressed
    EXPECT_FALSE(view.OnPointerUp(1, 1));
    view.OnPointerDown(no.x + 5, no.y + 5);
    EXPECT_EQ(view.Focus(), 1);  // a pressed button takes the focus
    EXPECT_TRUE(view.OnPointerUp(no.x + 6, no.y + 6));
    EXPECT_EQ(view.Answer(), EMsgBoxResult::No);
}

TEST(MessageBoxViewTest, LayoutKeepsEverythingInsideAndApart) {
    CMessageBoxView view(Fonts(), kTitleText, kCaption, EMsgBoxButtons::YesNo, EMsgBoxIcon::Question);
    ASSERT_EQ(view.Lines().size(), 2u);
    EXPECT_EQ(SjisToUtf8(view.Lines()[0].textSjis), "タイトルに戻ります。");
    EXPECT_EQ(SjisToUtf8(view.Lines()[1].textSjis), "よろしいですか？");
    const CBoxRect icon = view.IconRect(), caption = view.CaptionRect();
    EXPECT_EQ(icon.w, 32);
    EXPECT_GE(icon.y, caption.y + caption.h);
    for (const auto& line : view.Lines()) {
        EXPECT_GE(line.x, icon.x + icon.w);  // text beside the icon
        // 14-pixel cells: a full-width character is 14 wide.
        int width = 14 * static_cast<int>(line.textSjis.size() / 2);
        EXPECT_LE(line.x + width, view.Width());
        EXPECT_LT(line.y + 14, view.Buttons()[0].rect.y);
    }
    EXPECT_GT(view.Lines()[1].y, view.Lines()[0].y + 14);  // lines do not overlap
    const CBoxRect a = view.Buttons()[0].rect, b = view.Buttons()[1].rect;
    EXPECT_LE(a.x + a.w, b.x);  // buttons side by side, in order
    EXPECT_EQ(a.y, b.y);
    EXPECT_LE(b.x + b.w, view.Width());
    EXPECT_LE(b.y + b.h, view.Height());
    // A message box's buttons stand at the right, the About box's OK in the middle.
    EXPECT_GT(b.x + b.w, view.Width() - 20);
    CMessageBoxView about(Fonts(), About());
    const CBoxRect ok = about.Buttons()[0].rect;
    EXPECT_NEAR(ok.x + ok.w / 2, about.Width() / 2, 1);
    EXPECT_EQ(about.Icon(), EMsgBoxIcon::Information);

    // In a window of its own the caption is the window manager's: the box loses its bar.
    int height = view.Height();
    view.SetCaptionShown(false);
    EXPECT_EQ(view.CaptionRect().h, 0);
    EXPECT_EQ(view.Height(), height - 26);
    EXPECT_EQ(view.Buttons()[0].rect.y, a.y - 26);
}

TEST(MessageBoxViewTest, LongTextWrapsAtCharacterBoundaries) {
    // 60 full-width characters and 20 half-width ones: 840 + 140 pixels at 14, wrapped at 560.
    std::string text;
    for (int i = 0; i < 60; ++i) text += Utf8ToSjis("あ");
    text += std::string(20, 'x') + "\r\n" + Utf8ToSjis("終");
    auto lines = CMessageBoxView::WrapText(text, 14, 560);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 80u);  // 40 characters of 14
    EXPECT_EQ(lines[1], [&] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += Utf8ToSjis("あ");
        return s + std::string(20, 'x');
    }());
    EXPECT_EQ(SjisToUtf8(lines[2]), "終");
    // A two-byte character whose trail byte looks like ASCII ("表" ends in '\\') stays whole.
    auto narrow = CMessageBoxView::WrapText(Utf8ToSjis("表示"), 14, 14);
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_EQ(SjisToUtf8(narrow[0]), "表");
}

// The text is drawn with the game's fonts where the layout says: every fully covered pixel of the
// font's own rendering is black in the box, every uncovered one white.
TEST(MessageBoxViewTest, TextIsDrawnWithTheGameFont) {
    CMessageBoxView view(Fonts(), kTitleText, kCaption, EMsgBoxButtons::YesNo, EMsgBoxIcon::Question);
    auto px = Draw(view);
    CFontRequest req;
    req.faceSjis = Utf8ToSjis("ＭＳ ゴシック");
    req.height = 14;
    auto font = Fonts()->CreateFont(req);
    ASSERT_NE(font, nullptr);
    for (const auto& line : view.Lines()) {
        CTextExtent e = font->Measure(line.textSjis);
        ASSERT_GT(e.width, 0);
        std::vector<uint8_t> cov(static_cast<size_t>(e.width) * e.height);
        font->Render(line.textSjis, cov.data(), e.width, e.height, e.width);
        int ink = 0;
        for (int y = 0; y < e.height; ++y) {
            for (int x = 0; x < e.width; ++x) {
                uint8_t c = cov[static_cast<size_t>(y) * e.width + x];
                uint32_t p = px[static_cast<size_t>(line.y + y) * view.Width() + line.x + x];
                if (c == 255) {
                    EXPECT_EQ(p, 0x000000u) << x << "," << y;
                } else if (c == 0) {
                    EXPECT_EQ(p, 0xFFFFFFu) << x << "," << y;
                }
                ink += c > 128;
            }
        }
        EXPECT_GT(ink, 40);
    }
    // Caption bar in its colour with white lettering; the footer and the buttons below.
    const CBoxRect cap = view.CaptionRect();
    EXPECT_EQ(px[static_cast<size_t>(cap.y + 2) * view.Width() + cap.x + cap.w - 3], 0x2B5797u);
    EXPECT_GT(CountIn(px, view.Width(), {cap.x, cap.y, 60, cap.h}, 0xFFFFFF), 15);
    // Nothing of the background the buffer held is left.
    EXPECT_EQ(std::count(px.begin(), px.end(), 0xABCDEFu), 0);
    // The focused (first) button has the blue edge, the other the gray one; both carry a label.
    const CBoxRect yes = view.Buttons()[0].rect, no = view.Buttons()[1].rect;
    EXPECT_EQ(px[static_cast<size_t>(yes.y) * view.Width() + yes.x + 10], 0x0078D7u);
    EXPECT_EQ(px[static_cast<size_t>(no.y) * view.Width() + no.x + 10], 0xADADADu);
    EXPECT_GT(CountDark(px, view.Width(), {no.x + 4, no.y + 4, no.w - 8, no.h - 8}), 20);
    // Moving the focus moves the edge.
    view.OnKey(EBoxKey::Right);
    px = Draw(view);
    EXPECT_EQ(px[static_cast<size_t>(no.y) * view.Width() + no.x + 10], 0x0078D7u);
    EXPECT_EQ(px[static_cast<size_t>(yes.y) * view.Width() + yes.x + 10], 0xADADADu);
}

// Each icon in its colours, with its white or black mark; a box without an icon draws none.
TEST(MessageBoxViewTest, IconsAreDrawn) {
    struct Case {
        EMsgBoxIcon icon;
        uint32_t ground, mark;
    };
    const Case cases[] = {{EMsgBoxIcon::Question, 0x1A66CC, 0xFFFFFF},
                          {EMsgBoxIcon::Information, 0x1A66CC, 0xFFFFFF},
                          {EMsgBoxIcon::Warning, 0xF5C000, 0x000000},
                          {EMsgBoxIcon::Error, 0xCC2020, 0xFFFFFF}};
    for (const auto& c : cases) {
        CMessageBoxView view(Fonts(), kQuitText, kCaption, EMsgBoxButtons::Ok, c.icon);
        auto px = Draw(view);
        const CBoxRect r = view.IconRect();
        SCOPED_TRACE(static_cast<int>(c.icon));
        EXPECT_GT(CountIn(px, view.Width(), r, c.ground), 250);
        // The mark lies in the middle of the icon.
        EXPECT_GT(CountIn(px, view.Width(), {r.x + 8, r.y + 6, 16, 20}, c.mark), 12);
        // Corners of the square stay the body's white (round and triangular shapes).
        EXPECT_EQ(px[static_cast<size_t>(r.y) * view.Width() + r.x], 0xFFFFFFu);
    }
    CMessageBoxView plain(Fonts(), kQuitText, kCaption, EMsgBoxButtons::Ok, EMsgBoxIcon::None);
    auto px = Draw(plain);
    EXPECT_EQ(plain.IconRect().w, 0);
    EXPECT_EQ(std::count(px.begin(), px.end(), 0x1A66CCu), 0);
    // Without the icon the text starts at the margin.
    EXPECT_LT(plain.Lines()[0].x, 30);
}
