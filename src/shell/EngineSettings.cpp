/*
 * Reads, parses and writes the engine's text settings file. Load reads at most kMaxFileSize bytes
 * through ReadFileGuarded, records whether an existing file could not be read, and passes the
 * bytes read to Parse. Parse updates the three known fields and keeps every other name/value pair
 * in m_Unknown. Text rebuilds the whole file from the current values, with its explanatory
 * comments, and appends the unknown pairs. Save writes that text atomically unless Load flagged
 * the file as unreadable.
 */
#include "shell/EngineSettings.h"

#include <memory>

#include "base/AtomicFile.h"
#include "base/System.h"

namespace {

// Both the buffer size and the read limit: Parse sees only the read.size bytes that fit in this
// buffer.
constexpr size_t kMaxFileSize = 64 * 1024;

// Strips spaces, tabs and carriage returns from both ends, so CRLF endings and padding around '='
// never reach a name or value; e.g. " 24\r" gives "24", and an all-blank string gives an empty
// string.
std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Sharp is also what any value outside the three enumerators is written as.
const char* ScalingName(EScaling s) {
    switch (s) {
        case EScaling::Smooth:
            return "smooth";
        case EScaling::Pixel:
            return "pixel";
        case EScaling::Sharp:
            break;
    }
    return "sharp";
}

}  // namespace

bool CEngineSettings::Load(const std::string& path) {
    auto buffer = std::make_unique<char[]>(kMaxFileSize);
    const CFileReadResult read = ReadFileGuarded(path, buffer.get(), kMaxFileSize);
    m_FileUnread = read.ExistsUnread();
    if (m_FileUnread) ReportUnreadFile("Tovelの設定", path, read);
    // A missing or unreadable file returns here before parsing, so the fields keep whatever they
    // held (the defaults on a first load).
    if (read.state != EFileRead::Read) return false;
    Parse(std::string(buffer.get(), read.size));
    return true;
}

// Splits on '\n'; a last line without a newline is still handled because end falls back to
// text.size(). The '#' cut comes before the '=' search, so a '#' inside a value ends it. Lines
// with no '=' or an empty name are skipped.
void CEngineSettings::Parse(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (name.empty()) continue;
        if (name == "copy_messages") {
            // Only exactly "0" or "1" after trimming changes the field; e.g. "yes" leaves
            // copyMessages as it was.
            if (value == "0" || value == "1") copyMessages = value == "1";
        } else if (name == "fullscreen_depth") {
            // std::stoi runs only on one of the three literals matched here, so it cannot throw.
            if (value == "16" || value == "24" || value == "32") fullScreenDepth = std::stoi(value);
        } else if (name == "scaling") {
            // Matching is case-sensitive: "Sharp" or any other word leaves scaling unchanged.
            if (value == "sharp") scaling = EScaling::Sharp;
            if (value == "smooth") scaling = EScaling::Smooth;
            if (value == "pixel") scaling = EScaling::Pixel;
        } else {
            // A repeated unknown name overwrites its stored value, so each name appears once, in
            // first-seen order. For a known name repeated, the last valid line wins.
            bool replaced = false;
            for (auto& [n, v] : m_Unknown)
                if (n == name) v = value, replaced = true;
            if (!replaced) m_Unknown.emplace_back(name, value);
        }
    }
}

std::string CEngineSettings::Text() const {
    std::string t =
        "# Tovel's own settings (the game's are in confing.sav). \"name = value\" a line; '#' starts a\n"
        "# comment. Read when the game starts, written back when it ends if a setting changed.\n"
        "\n"
        "# 1: every new message is copied to the clipboard as it appears (for dictionary and reading\n"
        "# tools that watch the clipboard); Ctrl+C copies the message on screen in any case. 0 or 1.\n";
    // The known settings are always written with their current values in a fixed order, so
    // Parse(Text()) reproduces the same fields.
    t += "copy_messages = " + std::string(copyMessages ? "1" : "0") + "\n\n";
    t += "# The colour depth that Alt+Enter and F11 go to full screen at: 16, 24 or 32.\n";
    t += "fullscreen_depth = " + std::to_string(fullScreenDepth) + "\n\n";
    t += "# How the picture fills a larger window or the full screen: sharp (whole pixels, then a linear\n"
         "# step: crisp text at any size), smooth (linear) or pixel (nearest neighbour).\n";
    t += "scaling = " + std::string(ScalingName(scaling)) + "\n";
    // Unknown pairs are written after the known ones, in first-seen order, with their values as
    // Parse trimmed them; their own comments are not kept.
    if (!m_Unknown.empty()) {
        t += "\n# Settings this version does not know, kept as they were.\n";
        for (const auto& [n, v] : m_Unknown) t += n + " = " + v + "\n";
    }
    return t;
}

// The folder is ensured first so that a first run can write; this happens even when the write is
// then skipped.
bool CEngineSettings::Save(const std::string& path) const {
    EnsureFolder("sav");
    const std::string t = Text();
    // A file that could not be read is the player's own: it is not written over.
    if (m_FileUnread || !WriteFileAtomically(path, t.data(), t.size())) {
        MessageBoxU8("Tovelの設定（" + path + "）の保存に失敗しました。", "アプリケーションエラー");
        return false;
    }
    return true;
}
