#pragma once
// The engine's own settings, beside the game's 40-byte record: a small text file "sav/tovel.ini" of
// "name = value" lines ('#' starts a comment). Read at start; written (atomically) at the end when a
// setting changed or the file is missing, with every setting and its explanation, so that a player
// finds it and can edit it. Unknown names are kept as they were; a value that cannot be meant keeps
// the default. The game's own files are never touched by it.
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

struct CEngineSettings {
    static constexpr const char* kPath = "sav/tovel.ini";

    // copy_messages: every new message goes to the clipboard as it appears (Ctrl+C copies one always).
    bool copyMessages = false;
    // fullscreen_depth: the colour depth Alt+Enter and F11 go to full screen at (16, 24 or 32); the
    // setup screen's choice of colours is kept here while the game runs in the window.
    int fullScreenDepth = 32;
    // scaling: sharp, smooth or pixel (how the picture fills a larger window or the full screen).
    EScaling scaling = EScaling::Sharp;

    // Reads the file over the defaults (its first 64 KiB); false when there is none (the defaults
    // stay). A file that exists but cannot be read is reported, and Save then leaves it alone.
    bool Load(const std::string& path = kPath);
    // Parses the text of the file over the current values (tests give their own text).
    void Parse(const std::string& text);
    // The file's text for the current values.
    std::string Text() const;
    // Writes the file atomically (creating "sav"); false, after saying so ("Tovelの設定（sav/tovel.ini）の
    // 保存に失敗しました。"), when it could not be written.
    bool Save(const std::string& path = kPath) const;

    bool operator==(const CEngineSettings&) const = default;

  private:
    std::vector<std::pair<std::string, std::string>> m_Unknown;
    bool m_FileUnread = false;
};
