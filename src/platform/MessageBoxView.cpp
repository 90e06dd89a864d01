/*
 * Lays out and paints a message box or About box into a 32-bit pixel buffer, and turns key and
 * pointer events into an answer. The constructors wrap the Shift JIS text and choose the buttons.
 * Layout then fixes the size and every rectangle, and Render only paints from those, so anything
 * that changes the size must run Layout again, as SetCaptionShown does. The input handlers move
 * the focus and pressed state and, through Finish, set the answer once. Without fonts, widths are
 * estimated from byte counts and no text is drawn.
 */
#include "platform/MessageBoxView.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/Encoding.h"
#include "platform/fonts/Fonts.h"

namespace {

constexpr int kBorder = 1;
constexpr int kCaptionHeight = 26;
constexpr int kCaptionPad = 10;
constexpr int kMargin = 18;
constexpr int kTextHeight = 14;
constexpr int kLineStep = 20;
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;
constexpr int kMaxTextWidth = 560;
constexpr int kMinWidth = 220;
constexpr int kFooterHeight = 44;
constexpr int kButtonWidth = 82;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 10;
constexpr int kFooterPad = 12;

constexpr uint32_t kBorderColour = 0x646464;
constexpr uint32_t kCaptionColour = 0x2B5797;
constexpr uint32_t kCaptionText = 0xFFFFFF;
constexpr uint32_t kBodyColour = 0xFFFFFF;
constexpr uint32_t kFooterColour = 0xF0F0F0;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kButtonFace = 0xE1E1E1;
constexpr uint32_t kButtonPressedFace = 0xCCE4F7;
constexpr uint32_t kButtonEdge = 0xADADAD;
constexpr uint32_t kButtonFocusEdge = 0x0078D7;
constexpr uint32_t kBlue = 0x1A66CC;
constexpr uint32_t kRed = 0xCC2020;
constexpr uint32_t kYellow = 0xF5C000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Shift JIS lead-byte ranges; a byte in them starts a two-byte character.
bool IsLeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Mixes each of the low three bytes with rounding: under 0, over 255 and coverage 128 give (255 *
// 128 + 127) / 255 = 128. The fourth byte comes out 0.
uint32_t Blend(uint32_t under, uint32_t over, int coverage) {
    if (coverage <= 0) return under;
    if (coverage >= 255) return over;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        out |= static_cast<uint32_t>((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    }
    return out;
}

// Pitch is counted in pixels, not bytes; the rectangle is clipped to the buffer, so an empty or
// off-buffer rectangle draws nothing.
void FillRect(uint32_t* pixels, int pitch, int width, int height, const CBoxRect& r, uint32_t colour) {
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(width, r.x + r.w), y1 = std::min(height, r.y + r.h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels[static_cast<size_t>(y) * pitch + x] = colour;
}

// Four strips along the inside edges of `r`; the corners are painted twice, with the same colour.
void FrameRect(uint32_t* pixels, int pitch, int width, int height, const CBoxRect& r, uint32_t colour,
               int thickness) {
    FillRect(pixels, pitch, width, height, {r.x, r.y, r.w, thickness}, colour);
    FillRect(pixels, pitch, width, height, {r.x, r.y + r.h - thickness, r.w, thickness}, colour);
    FillRect(pixels, pitch, width, height, {r.x, r.y, thickness, r.h}, colour);
    FillRect(pixels, pitch, width, height, {r.x + r.w - thickness, r.y, thickness, r.h}, colour);
}

// Draws a shape given by an inside test on icon coordinates (0-32 across), anti-aliased with 4 x 4
// samples a pixel.
void DrawShape(uint32_t* pixels, int pitch, int width, int height, int ox, int oy, uint32_t colour,
               const std::function<bool(double, double)>& inside) {
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            int px = ox + x, py = oy + y;
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            int hits = 0;
            // Samples sit at quarter-pixel centres; 8 hits of 16 give coverage 127, and 16 hits
            // give 255, which Blend takes as the plain colour.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
            if (hits == 0) continue;
            uint32_t& p = pixels[static_cast<size_t>(py) * pitch + px];
            p = Blend(p, colour, hits * 255 / 16);
        }
    }
}

bool InCircle(double x, double y, double cx, double cy, double r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool NearSegment(double x, double y, double ax, double ay, double bx, double by, double halfWidth) {
    double dx = bx - ax, dy = by - ay;
    // t projects the point onto the segment and is clamped to its ends, so the stroke gets round
    // caps.
    double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    double ex = ax + t * dx - x, ey = ay + t * dy - y;
    return ex * ex + ey * ey <= halfWidth * halfWidth;
}

bool InTriangle(double x, double y) {
    // Apex (16, 1.5), base corners (1, 30) and (31, 30).
    auto side = [](double px, double py, double ax, double ay, double bx, double by) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    double a = side(x, y, 16, 1.5, 31, 30), b = side(x, y, 31, 30, 1, 30), c = side(x, y, 1, 30, 16, 1.5);
    // Accepting all-positive or all-negative sides makes the test independent of vertex order;
    // points on an edge count as inside.
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

}  // namespace

CMessageBoxView::CMessageBoxView(CPlatformFonts* fonts, const std::string& textSjis,
                                 const std::string& captionSjis, EMsgBoxButtons buttons, EMsgBoxIcon icon)
    : m_Fonts(fonts), m_Caption(captionSjis), m_Icon(icon) {
    MakeFonts();
    m_TextLines = WrapText(textSjis, kTextHeight, kMaxTextWidth);
    switch (buttons) {
        case EMsgBoxButtons::Ok:
            m_Buttons = {{"OK", EMsgBoxResult::Ok, {}}};
            break;
        case EMsgBoxButtons::OkCancel:
            m_Buttons = {{"OK", EMsgBoxResult::Ok, {}},
                         {Utf8ToSjis("キャンセル"), EMsgBoxResult::Cancel, {}}};
            break;
        case EMsgBoxButtons::YesNo:
            m_Buttons = {{Utf8ToSjis("はい(&Y)"), EMsgBoxResult::Yes, {}},
                         {Utf8ToSjis("いいえ(&N)"), EMsgBoxResult::No, {}}};
            break;
    }
    // Mnemonic marks are not drawn; the key they name is not used either.
    for (auto& b : m_Buttons) {
        // Only the first '&' is removed, so "はい(&Y)" becomes "はい(Y)".
        auto amp = b.labelSjis.find('&');
        if (amp != std::string::npos) b.labelSjis.erase(amp, 1);
    }
    Layout();
}

CMessageBoxView::CMessageBoxView(CPlatformFonts* fonts, const CAboutBox& about)
    : m_Fonts(fonts), m_Caption(about.title), m_Icon(EMsgBoxIcon::Information), m_About(true) {
    MakeFonts();
    // Each About line is wrapped on its own, so separate lines never merge.
    for (const auto& line : about.lines)
        for (auto& part : WrapText(line, kTextHeight, kMaxTextWidth)) m_TextLines.push_back(part);
    m_Buttons = {{"OK", EMsgBoxResult::Ok, {}}};
    Layout();
}

CMessageBoxView::~CMessageBoxView() = default;

// A single request serves all three fonts: the caption is bold at text height, and the glyph font
// stays bold at 24. A font that cannot be made leaves a null pointer.
void CMessageBoxView::MakeFonts() {
    if (!m_Fonts) return;
    CFontRequest req;
    req.faceSjis = Utf8ToSjis("ＭＳ ゴシック");
    req.height = kTextHeight;
    req.weight = 400;
    m_TextFont = m_Fonts->CreateFont(req);
    req.weight = 700;
    m_CaptionFont = m_Fonts->CreateFont(req);
    req.height = 24;
    m_GlyphFont = m_Fonts->CreateFont(req);
}

void CMessageBoxView::SetCaptionShown(bool shown) {
    m_CaptionShown = shown;
    Layout();
}

// Widths here are always the byte-based estimate, even when a font exists, so a line that Layout
// measures can differ from maxWidth.
std::vector<std::string> CMessageBoxView::WrapText(const std::string& sjis, int height, int maxWidth) {
    std::vector<std::string> lines(1);
    int width = 0;
    for (size_t i = 0; i < sjis.size();) {
        uint8_t b = static_cast<uint8_t>(sjis[i]);
        if (b == '\r') {
            ++i;
            continue;
        }
        if (b == '\n') {
            lines.emplace_back();
            width = 0;
            ++i;
            continue;
        }
        // A lead byte at the very end of the string is taken as a single byte.
        size_t n = IsLeadByte(b) && i + 1 < sjis.size() ? 2 : 1;
        int advance = n == 2 ? height : height / 2;
        // With height 14 and a width of 560, the 40th two-byte character still fits (546 + 14 =
        // 560) and the 41st starts a new line; a character is never moved off an empty line, so
        // wrapping makes no empty lines.
        if (width + advance > maxWidth && !lines.back().empty()) {
            lines.emplace_back();
            width = 0;
        }
        lines.back().append(sjis, i, n);
        width += advance;
        i += n;
    }
    return lines;
}

int CMessageBoxView::TextWidth(const std::string& sjis) const {
    // Without a font this uses the same estimate as WrapText.
    if (m_TextFont) return m_TextFont->Measure(sjis).width;
    int w = 0;
    for (size_t i = 0; i < sjis.size();) {
        bool two = IsLeadByte(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size();
        w += two ? kTextHeight : kTextHeight / 2;
        i += two ? 2 : 1;
    }
    return w;
}

void CMessageBoxView::Layout() {
    int captionH = m_CaptionShown ? kCaptionHeight : 0;
    bool icon = m_Icon != EMsgBoxIcon::None;
    int textW = 0;
    for (const auto& l : m_TextLines) textW = std::max(textW, TextWidth(l));
    // The last line counts only its 14-pixel height: three lines give 3 * 20 - 6 = 54.
    int textH = static_cast<int>(m_TextLines.size()) * kLineStep - (kLineStep - kTextHeight);
    int contentX = kBorder + kMargin + (icon ? kIconSize + kIconGap : 0);
    int buttonsW = static_cast<int>(m_Buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;

    // The widest of the text column with its margins, the buttons with footer padding, and 220.
    // Example: an icon and 300-pixel text give 65 - 1 + 300 + 18 = 382, so the box is 384 wide.
    int inner = std::max({contentX - kBorder + textW + kMargin, buttonsW + 2 * kFooterPad, kMinWidth});
    if (m_CaptionShown) inner = std::max(inner, TextWidth(m_Caption) + 2 * kCaptionPad);
    m_Width = inner + 2 * kBorder;

    int bodyTop = kBorder + captionH;
    int contentH = std::max(icon ? kIconSize : 0, textH);
    m_CaptionRect = {kBorder, kBorder, inner, captionH};
    m_IconRect = icon ? CBoxRect{kBorder + kMargin, bodyTop + kMargin, kIconSize, kIconSize} : CBoxRect{};
    // Short text is centred against the icon: one line (14) beside the icon (32) starts 9 pixels
    // lower.
    int textTop = bodyTop + kMargin + (contentH - textH) / 2;
    m_Lines.clear();
    for (size_t i = 0; i < m_TextLines.size(); ++i) {
        Line line{m_TextLines[i], contentX, textTop + static_cast<int>(i) * kLineStep};
        // The About box centres its lines in the column beside the icon.
        if (m_About)
            line.x = contentX + (m_Width - kBorder - kMargin - contentX - TextWidth(line.textSjis)) / 2;
        m_Lines.push_back(line);
    }
    int footerTop = bodyTop + 2 * kMargin + contentH;
    m_FooterRect = {kBorder, footerTop, inner, kFooterHeight};
    // Example with a caption, an icon and one line: bodyTop 27, footerTop 27 + 36 + 32 = 95,
    // height 95 + 44 + 1 = 140.
    m_Height = footerTop + kFooterHeight + kBorder;

    // Buttons sit at the right of the footer as in a message box; the About box centres its OK.
    int bx = m_About ? (m_Width - buttonsW) / 2 : m_Width - kBorder - kFooterPad - buttonsW;
    // Buttons are centred vertically in the footer, 10 pixels below its top.
    int by = footerTop + (kFooterHeight - kButtonHeight) / 2;
    for (auto& b : m_Buttons) {
        b.rect = {bx, by, kButtonWidth, kButtonHeight};
        bx += kButtonWidth + kButtonGap;
    }
}

// The first Cancel or No button is the answer to Escape or closing; with neither, the answer is
// Ok.
EMsgBoxResult CMessageBoxView::CloseAnswer() const {
    for (const auto& b : m_Buttons)
        if (b.result == EMsgBoxResult::Cancel || b.result == EMsgBoxResult::No) return b.result;
    return EMsgBoxResult::Ok;
}

void CMessageBoxView::Finish(EMsgBoxResult answer) {
    m_Answered = true;
    m_Answer = answer;
    m_Pressed = -1;
}

// Returns true once there is an answer; focus moves alone return false. Relies on m_Buttons never
// being empty, which every constructor ensures.
bool CMessageBoxView::OnKey(EBoxKey key) {
    if (m_Answered) return true;
    int count = static_cast<int>(m_Buttons.size());
    switch (key) {
        case EBoxKey::Enter:
        case EBoxKey::Space:
            Finish(m_Buttons[m_Focus].result);
            return true;
        case EBoxKey::Escape:
            if (m_About) return false;
            Finish(CloseAnswer());
            return true;
        case EBoxKey::Left:
        case EBoxKey::BackTab:
            // Focus wraps around both ways; with a single button it stays on 0.
            m_Focus = (m_Focus + count - 1) % count;
            return false;
        case EBoxKey::Right:
        case EBoxKey::Tab:
            m_Focus = (m_Focus + 1) % count;
            return false;
    }
    return false;
}

int CMessageBoxView::ButtonAt(int x, int y) const {
    for (size_t i = 0; i < m_Buttons.size(); ++i)
        if (m_Buttons[i].rect.Contains(x, y)) return static_cast<int>(i);
    return -1;
}

void CMessageBoxView::OnPointerDown(int x, int y) {
    if (m_Answered) return;
    // A press outside every button leaves m_Pressed at -1, which later moves and releases ignore.
    m_Pressed = ButtonAt(x, y);
    m_PressedInside = m_Pressed >= 0;
    // A pressed button takes the focus, as a push button does.
    if (m_Pressed >= 0) m_Focus = m_Pressed;
}

void CMessageBoxView::OnPointerMove(int x, int y) {
    // Only decides whether the pressed face is drawn; dragging onto another button does not move
    // the press.
    if (m_Pressed >= 0) m_PressedInside = ButtonAt(x, y) == m_Pressed;
}

bool CMessageBoxView::OnPointerUp(int x, int y) {
    if (m_Answered) return true;
    // Any release clears the pressed state, and only a release on the same button answers.
    int pressed = m_Pressed;
    m_Pressed = -1;
    m_PressedInside = false;
    // A button answers only when it is released where it was pressed.
    if (pressed >= 0 && ButtonAt(x, y) == pressed) {
        Finish(m_Buttons[pressed].result);
        return true;
    }
    return false;
}

void CMessageBoxView::Close() {
    // Closing gives the same answer as Escape, and unlike Escape it also ends the About box, with
    // Ok.
    if (!m_Answered) Finish(CloseAnswer());
}

void CMessageBoxView::DrawText(uint32_t* pixels, int pitch, CPlatformFont* font, const std::string& sjis,
                               int x, int y, uint32_t colour, const CBoxRect& clip) const {
    if (!font || sjis.empty()) return;
    CTextExtent e = font->Measure(sjis);
    if (e.width <= 0 || e.height <= 0) return;
    // The coverage map has the measured size with a stride of e.width; each byte is used directly
    // as the Blend weight.
    std::vector<uint8_t> coverage(static_cast<size_t>(e.width) * e.height);
    font->Render(sjis, coverage.data(), e.width, e.height, e.width);
    for (int row = 0; row < e.height; ++row) {
        int py = y + row;
        // Pixels are kept inside both the clip rectangle and the box itself.
        if (py < clip.y || py >= clip.y + clip.h || py < 0 || py >= m_Height) continue;
        for (int col = 0; col < e.width; ++col) {
            int px = x + col;
            if (px < clip.x || px >= clip.x + clip.w || px < 0 || px >= m_Width) continue;
            uint32_t& p = pixels[static_cast<size_t>(py) * pitch + px];
            p = Blend(p, colour, coverage[static_cast<size_t>(row) * e.width + col]);
        }
    }
}

void CMessageBoxView::DrawIcon(uint32_t* pixels, int pitch) const {
    // Shapes use icon coordinates 0 to 32 placed at m_IconRect; the second shape is blended over
    // the first.
    int ox = m_IconRect.x, oy = m_IconRect.y, w = m_Width, h = m_Height;
    auto disc = [](double x, double y) { return InCircle(x, y, 16, 16, 15.5); };
    switch (m_Icon) {
        case EMsgBoxIcon::None:
            return;
        case EMsgBoxIcon::Information:
            DrawShape(pixels, pitch, w, h, ox, oy, kBlue, disc);
            DrawShape(pixels, pitch, w, h, ox, oy, kWhite, [](double x, double y) {
                return InCircle(x, y, 16, 8.5, 2.6) || (x >= 13.8 && x <= 18.2 && y >= 13 && y <= 25.5);
            });
            return;
        case EMsgBoxIcon::Question: {
            // Without the glyph font the question icon stays a plain disc.
            DrawShape(pixels, pitch, w, h, ox, oy, kBlue, disc);
            // The question mark is the font's own, centred on the disc.
            if (!m_GlyphFont) return;
            std::string mark = "?";
            CTextExtent e = m_GlyphFont->Measure(mark);
            DrawText(pixels, pitch, m_GlyphFont.get(), mark, ox + (kIconSize - e.width) / 2,
                     oy + (kIconSize - e.height) / 2, kWhite, m_IconRect);
            return;
        }
        case EMsgBoxIcon::Warning:
            DrawShape(pixels, pitch, w, h, ox, oy, kYellow, InTriangle);
            DrawShape(pixels, pitch, w, h, ox, oy, kBlack, [](double x, double y) {
                return (x >= 14.5 && x <= 17.5 && y >= 10 && y <= 21.5) || InCircle(x, y, 16, 25.5, 1.9);
            });
            return;
        case EMsgBoxIcon::Error:
            DrawShape(pixels, pitch, w, h, ox, oy, kRed, disc);
            DrawShape(pixels, pitch, w, h, ox, oy, kWhite, [](double x, double y) {
                return NearSegment(x, y, 10, 10, 22, 22, 1.9) || NearSegment(x, y, 22, 10, 10, 22, 1.9);
            });
            return;
    }
}

void CMessageBoxView::DrawButton(uint32_t* pixels, int pitch, int index) const {
    const Button& b = m_Buttons[index];
    // The pressed face shows only while the pointer is still over the pressed button.
    bool pressed = index == m_Pressed && m_PressedInside;
    bool focused = index == m_Focus;
    FillRect(pixels, pitch, m_Width, m_Height, b.rect, pressed ? kButtonPressedFace : kButtonFace);
    FrameRect(pixels, pitch, m_Width, m_Height, b.rect, focused ? kButtonFocusEdge : kButtonEdge, 1);
    if (focused) {
        // The default button's second edge, and the dotted focus mark inside it.
        CBoxRect inner{b.rect.x + 1, b.rect.y + 1, b.rect.w - 2, b.rect.h - 2};
        FrameRect(pixels, pitch, m_Width, m_Height, inner, kButtonFocusEdge, 1);
        // Dots every second pixel on a rectangle inset by 3, inside the doubled focus edge.
        CBoxRect dots{b.rect.x + 3, b.rect.y + 3, b.rect.w - 6, b.rect.h - 6};
        for (int x = dots.x; x < dots.x + dots.w; x += 2) {
            pixels[static_cast<size_t>(dots.y) * pitch + x] = kBlack;
            pixels[static_cast<size_t>(dots.y + dots.h - 1) * pitch + x] = kBlack;
        }
        for (int y = dots.y; y < dots.y + dots.h; y += 2) {
            pixels[static_cast<size_t>(y) * pitch + dots.x] = kBlack;
            pixels[static_cast<size_t>(y) * pitch + dots.x + dots.w - 1] = kBlack;
        }
    }
    int tw = TextWidth(b.labelSjis);
    int shift = pressed ? 1 : 0;
    // The label is centred by estimated width and the nominal text height, and shifted one pixel
    // down and right while pressed.
    DrawText(pixels, pitch, m_TextFont.get(), b.labelSjis, b.rect.x + (b.rect.w - tw) / 2 + shift,
             b.rect.y + (b.rect.h - kTextHeight) / 2 + shift, kText, b.rect);
}

// The buffer must hold m_Width x m_Height pixels at `pitch` pixels a row. The layers are painted
// in order: body, border, caption, icon, text, footer, buttons.
void CMessageBoxView::Render(uint32_t* pixels, int pitch) const {
    CBoxRect all{0, 0, m_Width, m_Height};
    FillRect(pixels, pitch, m_Width, m_Height, all, kBodyColour);
    FrameRect(pixels, pitch, m_Width, m_Height, all, kBorderColour, kBorder);
    if (m_CaptionShown) {
        FillRect(pixels, pitch, m_Width, m_Height, m_CaptionRect, kCaptionColour);
        DrawText(pixels, pitch, m_CaptionFont.get(), m_Caption, m_CaptionRect.x + kCaptionPad,
                 m_CaptionRect.y + (m_CaptionRect.h - kTextHeight) / 2, kCaptionText, m_CaptionRect);
    }
    DrawIcon(pixels, pitch);
    for (const auto& line : m_Lines)
        DrawText(pixels, pitch, m_TextFont.get(), line.textSjis, line.x, line.y, kText, all);
    FillRect(pixels, pitch, m_Width, m_Height, m_FooterRect, kFooterColour);
    for (size_t i = 0; i < m_Buttons.size(); ++i) DrawButton(pixels, pitch, static_cast<int>(i));
}
