/*
 * Turns a relative path from the game into a regular file under a root. It tries the path as
 * written first, then its UTF-8 conversion when it holds high bytes, then a folder-by-folder walk
 * of each form that ignores ASCII case. The walk, FindNoCase, keeps a step's exact name when it
 * exists. Otherwise it lists the folder for names equal under case folding and takes the first in
 * byte order. JoinPath builds every candidate, and IsRegularFile checks the end result, so folders
 * and special files are never returned.
 */
#include "resources/PathLookup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/Encoding.h"

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char lets bytes 0x80-0xFF count even where plain char is signed.
bool HasHighBytes(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The error_code overload turns a permission or I/O error into false instead of an exception.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

// ASCII letters compared without case; every other byte exactly. Names are compared in their UTF-8 form,
// whose multi-byte sequences never contain ASCII bytes.
bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Empty components from "a//b" or a trailing slash are skipped. Example: for "BG/Sky.png" in a
// folder holding "bg" and "Bg", "BG" does not exist, the matches sort to "Bg", "bg" ('B' is 0x42,
// 'b' is 0x62), and "Bg" is taken.
std::optional<std::string> FindNoCase(const std::string& root, const std::string& relative) {
    std::string current =
        root.empty() ? (relative.starts_with('/') ? std::string("/") : std::string(".")) : root;
    size_t start = 0;
    // The `<=` lets the last component, after the final slash, be handled; start then passes the
    // size and the loop ends.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        std::string exact = JoinPath(current, part);
        if (Exists(exact)) {
            current = exact;
            continue;
        }
        // The listing never yields these names, so once their exact form is missing no folding can
        // find them.
        if (part == "." || part == "..") return std::nullopt;
        std::vector<std::string> matches;
        std::error_code ec;
        fs::directory_iterator it(fs::path(current), ec);
        if (ec) return std::nullopt;
        for (const fs::directory_entry& entry : it) {
            std::string name = entry.path().filename().string();
            if (EqualNoCase(name, part)) matches.push_back(std::move(name));
        }
        if (matches.empty()) return std::nullopt;
        // Sorting makes the choice independent of the order the file system lists entries in.
        std::sort(matches.begin(), matches.end());
        current = JoinPath(current, matches.front());
    }
    // The walk accepts folders at every step, so the end point is checked here.
    if (!IsRegularFile(current)) return std::nullopt;
    return current;
}

}  // namespace

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

std::string JoinPath(const std::string& root, const std::string& relative) {
    if (root.empty()) return relative;
    if (root.ends_with('/')) return root + relative;
    return root + "/" + relative;
}

// The cheap direct checks come before the walks, which list folders.
std::optional<std::string> FindPlainFile(const std::string& root, const std::string& relative) {
    if (relative.empty()) return std::nullopt;
    std::string direct = JoinPath(root, relative);
    if (IsRegularFile(direct)) return direct;
    std::string utf8;
    if (HasHighBytes(relative)) {
        utf8 = SjisToUtf8(relative);
        std::string converted = JoinPath(root, utf8);
        if (IsRegularFile(converted)) return converted;
    }
    if (auto found = FindNoCase(root, relative)) return found;
    // utf8 stays empty when nothing was converted, so this walk runs only for paths with high
    // bytes.
    if (!utf8.empty()) return FindNoCase(root, utf8);
    return std::nullopt;
}
