/*
 * Draws Shift-JIS strings with a platform font made at twice the set size. Each call renders
 * coverage into a shared scratch buffer and averages every 2x2 block into a half-size alpha
 * surface. That surface is filled with the given colour, and its per-channel alpha is scaled by
 * the text colour. It is then blitted to the target and released. Face or size changes rebuild the
 * font, and DrawTextBuffer draws the fixed buffer filled by SetText with its "/c" pairs removed.
 */
#include "text/TextFont.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Encoding.h"
#include "base/System.h"
#include "media/AlphaSurface.h"
#include "media/Display.h"
#include "platform/fonts/Fonts.h"

namespace {

// Rounds up to a multiple of 4, so the halved size is whole: 37 gives 40, and 40 stays 40.
int RoundUp4(int v) {
    return (v + 3) & ~3;
}

// Copies at most `limit` bytes of a Shift-JIS string, never ending on the first byte of a pair.
size_t CutLength(std::string_view s, size_t limit) {
    // A zero byte inside the view ends the string before its size does.
    size_t end = s.find('\0');
    if (end == std::string_view::npos) end = s.size();
    if (end <= limit) return end;
    size_t i = 0;
    while (i < limit) {
        size_t unit = IsSjisLead(static_cast<unsigned char>(s[i])) ? 2 : 1;
        // Example with limit 5: one byte, a pair, one byte, then a pair starting at 4 that would
        // end at 6, so 4 is returned.
        if (i + unit > limit) break;
        i += unit;
    }
    return i;
}

// The double-size rendering, kept between calls (text is drawn on the main thread only).
std::vector<uint8_t>& Scratch() {
    static std::vector<uint8_t> buffer;
    return buffer;
}

}  // namespace

CTextFont::CTextFont(CDisplay* display, int size) : m_Display(display), m_Size(size) {
    std::string face = Utf8ToSjis("ＭＳ ゴシック");
    std::memcpy(m_FaceName, face.data(), std::min(face.size(), sizeof m_FaceName - 1));
    CreateFont();
    // White by default, so the coverage enters each channel unscaled.
    m_TextColour = 0xFFFFFF;
    // The system-wide font-smoothing switch has no counterpart here: the platform renders anti-aliased.
}

CTextFont::~CTextFont() = default;

void CTextFont::CreateFont() {
    // The old font goes before the request, so a failed request leaves m_Font empty, and
    // DrawString returns early on an empty font.
    m_Font.reset();
    CFontRequest request;
    request.faceSjis = m_FaceName;
    // Rendered at twice the size; DrawString halves it by averaging, which smooths the edges.
    request.height = 2 * m_Size;
    // Sizes below 15 ask for weight 1000, larger ones for 100.
    request.weight = m_Size < 15 ? 1000 : 100;
    request.fixedPitch = true;
    m_Font = CSystem::Platform().Fonts().CreateFont(request);
    if (!m_Font) FatalError("フォントの取得に失敗しました", "エラー");
}

void CTextFont::SetTextColor(uint32_t colour) {
    // The top byte is dropped; only the three 8-bit channels are kept.
    m_TextColour = colour & 0xFFFFFF;
}

void CTextFont::SetText(std::string_view text) {
    // One byte stays free for the terminator, and CutLength never ends on half a pair.
    size_t n = CutLength(text, kTextBytes - 1);
    std::memcpy(m_Text, text.data(), n);
    m_Text[n] = '\0';
}

void CTextFont::SetFace(std::string_view faceSjis, int size) {
    if (!faceSjis.empty()) {
        size_t n = CutLength(faceSjis, kFaceBytes - 1);
        // Clearing first leaves no tail of a longer earlier name.
        std::memset(m_FaceName, 0, sizeof m_FaceName);
        std::memcpy(m_FaceName, faceSjis.data(), n);
    }
    // A size of 0 keeps the current size and an empty face keeps the current face, yet the font is
    // rebuilt either way.
    if (size != 0) m_Size = size;
    CreateFont();
}

void CTextFont::DrawString(CSurface& target, int x, int y, std::string_view sjis, uint32_t colour) {
    if (!m_Display) {
        MessageBoxU8("ウィンドウのデバイスコンテキストを取得できません", "エラー");
        return;
    }
    if (!m_Font || !target.HasPixels()) return;
    CTextExtent extent = m_Font->Measure(sjis);
    // Both sizes are rounded up to multiples of 4, so every output pixel has a whole 2x2 block.
    const int w = RoundUp4(extent.width), h = RoundUp4(extent.height);
    if (w <= 0 || h <= 0) return;

    std::vector<uint8_t>& coverage = Scratch();
    coverage.resize(static_cast<size_t>(w) * h);
    m_Font->Render(sjis, coverage.data(), w, h, w);

    const int hw = w / 2, hh = h / 2;
    CAlphaSurface* glyphs = m_Display->CreateAlphaSurface(hw, hh);
    if (!glyphs || !glyphs->GetAlphaMap() || glyphs->Width() < hw || glyphs->Height() < hh) {
        m_Display->ReleaseSurface(glyphs);
        return;
    }
    // The fill takes the colour argument, while the alpha values below come from m_TextColour.
    glyphs->Fill(0, 0, hw, hh, colour);

    // Each channel of the rendering carries the coverage scaled by that channel of the text colour.
    const unsigned channel[3] = {(m_TextColour >> 16) & 0xFF, (m_TextColour >> 8) & 0xFF,
                                 m_TextColour & 0xFF};
    const unsigned brightest = std::max({channel[0], channel[1], channel[2]});
    const bool highColour = glyphs->Depth() == 15 || glyphs->Depth() == 16;
    const int stride = glyphs->AlphaStride();
    uint8_t* map = glyphs->GetAlphaMap();
    for (int oy = 0; oy < hh; ++oy) {
        const uint8_t* r0 = coverage.data() + static_cast<size_t>(2 * oy) * w;
        const uint8_t* r1 = r0 + w;
        uint8_t* e = map + static_cast<size_t>(oy) * glyphs->AlphaPitch();
        for (int ox = 0; ox < hw; ++ox, e += stride) {
            const unsigned c[4] = {r0[2 * ox], r0[2 * ox + 1], r1[2 * ox], r1[2 * ox + 1]};
            auto average = [&](unsigned ch) {
                // A full channel takes the plain mean; otherwise each sample is scaled first.
                // Samples 255,255,0,0 with channel 128 give (128+128)/4 = 64; with channel 255
                // they give 510/4 = 127.
                if (ch == 255) return (c[0] + c[1] + c[2] + c[3]) / 4;
                unsigned sum = 0;
                for (unsigned v : c) sum += (v * ch + 127) / 255;
                return sum / 4;
            };
            // In 15- or 16-bit depth the brightest channel sets all three, so an average of 127 is
            // stored as 120.
            if (highColour) {
                // One brightness for all channels, rounded down to a multiple of 8 as the 16-bit pixels hold
                // it.
                e[0] = e[1] = e[2] = static_cast<uint8_t>(average(brightest) & 0xF8);
            } else {
                e[0] = static_cast<uint8_t>(average(channel[0]));
                e[1] = static_cast<uint8_t>(average(channel[1]));
                e[2] = static_cast<uint8_t>(average(channel[2]));
            }
        }
    }
    // Only the half-size area is copied, with its top-left corner at (x, y).
    target.Blit(*glyphs, CRect{x, y, x + hw, y + hh}, CRect{0, 0, hw, hh}, false);
    m_Display->ReleaseSurface(glyphs);
}

void CTextFont::DrawTextBuffer(CSurface& target, int x, int y, uint32_t colour) {
    if (m_Text[0] == '\0') return;
    // The buffer is read in pairs of bytes from its start; a pair "/c" is dropped.
    std::string work;
    // Pairs start at even offsets, so "/c" is dropped only when it begins on one: "ab/cd" becomes
    // "abd". DrawnColumn in the layout counts the same way.
    for (size_t i = 0; i < kTextBytes - 1 && m_Text[i] != '\0'; i += 2) {
        if (m_Text[i] == '/' && m_Text[i + 1] == 'c') continue;
        work.push_back(m_Text[i]);
        // A lone last byte is kept and ends the copy.
        if (m_Text[i + 1] == '\0') break;
        work.push_back(m_Text[i + 1]);
    }
    DrawString(target, x, y, work, colour);
}
