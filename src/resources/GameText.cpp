#include "resources/GameText.h"

#include <cstdint>
#include <vector>

#include "base/AtomicFile.h"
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
    m_Failure.clear();
    std::string bytes;
    CFile file;
    const bool plain = file.Open(path);
    if (plain || file.Open(ScrambledScriptName(path))) {
        const int64_t size = file.GetSize();
        if (size >= 0 && static_cast<uint64_t>(size) > kMaxFileSize) {
            m_Failure = "大きすぎます（" + std::to_string(size) + " バイト、最大 " +
                        std::to_string(kMaxFileSize) + " バイト）";
            return false;
        }
        if (!ReadWhole(file, bytes)) {
            m_Failure = "読み取りエラー";
            return false;
        }
        if (!plain)
            for (char& c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) - kScriptScramble);
        Parse(bytes);
        return true;
    }
    // Nothing could be opened: no file is no failure (the texts are blank), but one that is there and
    // cannot be read (a folder, a FIFO, no permission, a loop of links) is said.
    const CFileReadResult probe = ReadFileGuarded(path, nullptr, 0);
    if (probe.ExistsUnread()) m_Failure = ReadFailureReason(probe);
    return false;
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
