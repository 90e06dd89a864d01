#include "tools/lint/TextChecks.h"

#include "base/Encoding.h"

namespace {

bool IsTrail(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Single bytes that stand for a character: ASCII (and the control bytes of a line) and the half-width
// katakana.
bool IsSingle(unsigned char c) {
    return c < 0x80 || (c >= 0xA1 && c <= 0xDF);
}

// Occurrences of the tag openings the layout knows, at any byte.
int TagOpenings(std::string_view text) {
    int n = 0;
    for (size_t i = 0; i + 4 <= text.size(); ++i) {
        if (text[i] != '<') continue;
        if (text[i + 1] == 'r' && text[i + 2] >= '0' && text[i + 2] <= '9' && text[i + 3] == '>') ++n;
        if (text.substr(i, 5) == "<jump" && i + 10 <= text.size() && text[i + 9] == '>') ++n;
    }
    return n;
}

}  // namespace

size_t FirstInvalidSjis(std::string_view line) {
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (IsSjisLead(c)) {
            if (i + 1 >= line.size() || !IsTrail(static_cast<unsigned char>(line[i + 1]))) return i;
            i += 2;
        } else if (IsSingle(c)) {
            ++i;
        } else {
            return i;
        }
    }
    return std::string_view::npos;
}

bool LooksLikeUtf8(std::string_view text) {
    bool multi = false;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = 0;
        if (c < 0x80)
            n = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            n = 1;
        else if ((c & 0xF0) == 0xE0)
            n = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            n = 3;
        else
            return false;
        if (i + n >= text.size() && n > 0) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        multi = multi || n > 0;
        i += n + 1;
    }
    return multi;
}

CMessageChecker::CMessageChecker() : m_Layout(std::make_unique<CTextLayout>(kLineWidth)) {}

CMessageShape CMessageChecker::Check(std::string_view sjis) {
    CMessageShape shape;
    shape.cut = !m_Layout->Layout(sjis);
    shape.rows = m_Layout->GetLineCount();
    shape.openTags = m_Layout->GetOpenTagCount();
    shape.writtenLines = 1;
    for (size_t at = sjis.find("/n"); at != std::string_view::npos; at = sjis.find("/n", at + 2))
        ++shape.writtenLines;
    const int taken = m_Layout->GetRubyCount() + m_Layout->GetLinkCount();
    if (taken < CTextLayout::kMaxRubies) shape.unrecognisedTags = std::max(0, TagOpenings(sjis) - taken);
    // The layout takes two bytes a unit: an odd run of half-width characters makes a unit of its last
    // byte and the lead byte of the next character, which is then drawn as two wrong halves.
    for (int l = 0; l < shape.rows && shape.splitUnit.empty(); ++l) {
        const char* line = m_Layout->GetLine(l);
        for (size_t u = 0; line[u] != '\0' && line[u + 1] != '\0'; u += 2) {
            const unsigned char a = static_cast<unsigned char>(line[u]);
            const unsigned char b = static_cast<unsigned char>(line[u + 1]);
            const bool split = IsSjisLead(a) ? !IsTrail(b) : IsSjisLead(b);
            if (split) {
                shape.splitUnit = SjisToUtf8(std::string_view(line + u, 2));
                break;
            }
        }
    }
    return shape;
}
