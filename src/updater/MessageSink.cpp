#include "MessageSink.h"

#include <cstdio>

#include "DesktopBox.h"

std::string MessageLine(const std::string& caption, const std::string& text) {
    return "tovel_update: [" + caption + "] " + text + "\n";
}

void CDesktopMessageSink::Show(const std::string& caption, const std::string& text) {
    if (ShowDesktopBox(caption, text)) return;
    const std::string line = MessageLine(caption, text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
