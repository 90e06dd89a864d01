#include "resources/GameText.h"

#include <cstdint>
#include <vector>

#include "resources/File.h"

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// Spaces and tabs are never the second byte of a Shift-JIS character, so trimming bytes is safe.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads a whole file of the game's data; false when there is none or it cannot be read whole.
bool ReadWhole(CFile& file, std::string& bytes) {
    const int64_t size = file.GetSize();
    if (size < 0 || static_cast<uint64_t>(size) > CGameText::kMaxFileSize) return false;
    bytes.assign(static_cast<size_t>(size), '\0');
    return size == 0 || file.ReadExact(bytes.data(), bytes.size());
}

}  // namespace

std::string game_text::HeroineKey(int heroine) {
    return "heroine." + std::to_string(heroine);
}

bool CGameText::Load(const std::string& path) {
    m_Texts.clear();
    std::string bytes;
    CFile file;
    if (file.Open(path)) {
        if (!ReadWhole(file, bytes)) return false;
    } else if (file.Open(ScrambledScriptName(path))) {
        if (!ReadWhole(file, bytes)) return false;
        for (char& c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) - kScriptScramble);
    } else {
        return false;
    }
    Parse(bytes);
    return true;
}

void CGameText::Parse(std::string_view bytes) {
    // Neither "=", "#" nor a line feed is ever the second byte of a Shift-JIS character.
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        m_Texts[std::string(key)] = std::string(Trim(line.substr(eq + 1)));
    }
}

const std::string& CGameText::Get(std::string_view key) const {
    static const std::string kBlank;
    const auto it = m_Texts.find(key);
    return it == m_Texts.end() ? kBlank : it->second;
}
