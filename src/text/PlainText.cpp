#include "text/PlainText.h"

#include "base/Encoding.h"

namespace {

bool LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool StartsWith(std::string_view s, size_t at, std::string_view prefix) {
    return s.substr(at, prefix.size()) == prefix;
}

}  // namespace

std::string PlainMessageText(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '/' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'c')) {
            if (text[i + 1] == 'n') out += '\n';
            i += 2;
            continue;
        }
        if (c == '<') {
            // Ruby: the reading goes, the base text before the tag stays.
            if (StartsWith(text, i, "<r") && i + 3 < text.size() && text[i + 3] == '>') {
                const size_t end = text.find("</r>", i);
                i = end == std::string_view::npos ? text.size() : end + 4;
                continue;
            }
            // A link: its words stay, its tags go.
            if (StartsWith(text, i, "<jump") && i + 9 < text.size() && text[i + 9] == '>') {
                i += 10;
                continue;
            }
            if (StartsWith(text, i, "</end>")) {
                i += 6;
                continue;
            }
        }
        // Shift-JIS trail bytes are never '/' or '<', so a two-byte unit is copied whole.
        const size_t len = LeadByte(c) && i + 1 < text.size() ? 2 : 1;
        out.append(text.substr(i, len));
        i += len;
    }
    return SjisToUtf8(out);
}

std::string PlainMessage(std::string_view name, std::string_view text) {
    std::string body = PlainMessageText(text);
    if (name.empty()) return body;
    return "【" + PlainMessageText(name) + "】" + body;
}
