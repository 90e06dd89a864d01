#include "MessageSink.h"

#include <cstdio>

#include "DesktopBox.h"

std::string MessageLine(const std::string& caption, const std::string& text) {
    return "tovel_update: [" + caption + "] " + text + "\n";
}

CBoxTexts BoxTexts(const CMessage& message, bool utf8Locale) {
    if (utf8Locale) return {message.caption, message.text + "\n" + message.plain};
    std::string ascii = message.plain;
    for (char& c : ascii) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    }
    return {"tovel_update", ascii};
}

CDesktopMessageSink::CDesktopMessageSink() : m_Box(ShowDesktopBox) {}

void CDesktopMessageSink::Show(const CMessage& message) {
    // Written first and always: the box may not show, or not draw Japanese, and the outcome is never
    // silent.
    const std::string line = MessageLine(message.caption, message.text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    const CBoxTexts shown = BoxTexts(message, EnsureUtf8Locale());
    m_Box(shown.caption, shown.text);
}
