/*
 * Resolves game paths the way the engine does, using three members that work together. Find caches
 * one CLookup per path and root choice. FindUnder tries a plain file under a root and then each
 * archive candidate in turn. Index reads each archive's entry list once per disk path and keeps it
 * in m_Archives, adding to m_Broken any index that ends before its end entry. A member named in an
 * index still counts as missing when ArchiveEntryFits rejects it against the archive size.
 * ScriptFiles walks the script folder and its archives to list every script under the name the
 * reader uses for it.
 */
#include "tools/lint/GameData.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/Encoding.h"
#include "resources/PathLookup.h"

namespace fs = std::filesystem;

namespace {

// True when any byte is 0x80 or above, so the path is not pure ASCII and its UTF-8 form is worth
// trying as well.
bool HasHighBytes(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Folds only A-Z; bytes 0x80 and above, including Shift-JIS bytes, stay as they are, so multi-byte
// names still compare byte for byte.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The game path of a file below `root` (disk names are UTF-8, the game's are Shift-JIS).
std::string GamePath(const fs::path& relative) {
    // Components are joined with '/' whatever the platform separator is, and each is converted
    // from UTF-8 to Shift-JIS; "scr" and "a.dat" give "scr/a.dat".
    std::string out;
    for (const fs::path& part : relative) {
        if (!out.empty()) out += '/';
        out += Utf8ToSjis(part.string());
    }
    return out;
}

// A file found under `root`, named relative to it for messages.
std::string Relative(const std::string& root, const std::string& file) {
    // Strips root only at a component boundary. With root "game", "game/scr/a.txt" gives
    // "scr/a.txt", but "gamedata/x" comes back whole. With root "game/" the slash is already part
    // of root, so nothing more is skipped. An empty root, or a file not under root, comes back
    // unchanged.
    if (!root.empty() && file.size() > root.size() && file.compare(0, root.size(), root) == 0 &&
        (file[root.size()] == '/' || root.ends_with('/')))
        return file.substr(root.size() + (root.ends_with('/') ? 0 : 1));
    return file;
}

}  // namespace

// Tries the path bytes first, then its UTF-8 conversion, but only when the path has high bytes, so
// an ASCII path is not tried twice. Neither try ignores letter case.
bool ExistsAsWritten(const std::string& root, const std::string& path) {
    if (IsRegularFile(JoinPath(root, path))) return true;
    return HasHighBytes(path) && IsRegularFile(JoinPath(root, SjisToUtf8(path)));
}

std::string CGameData::GamePathOf(const std::string& file) const {
    return Relative(m_Root, file);
}

CGameData::CGameData(std::string root, std::string secondRoot)
    : m_Root(std::move(root)), m_SecondRoot(std::move(secondRoot)) {}

// A cached index is returned as is, so each archive is read at most once and its broken-index
// report is added at most once. An archive that fails to open is still cached, with readable
// false, so the open is not retried.
const CGameData::CArchiveIndex* CGameData::Index(const std::string& archivePath) {
    auto it = m_Archives.find(archivePath);
    if (it != m_Archives.end()) return it->second.get();
    auto index = std::make_unique<CArchiveIndex>();
    CPlainFile file;
    if (file.Open(archivePath)) {
        index->readable = true;
        index->size = file.GetSize();
        // The engine reads the index entry by entry up to the end entry; a file that ends first has no
        // end entry, and a search for a member not before the cut fails there.
        for (;;) {
            CArchiveEntry entry;
            const EIndexRead read = ReadArchiveEntry(file, entry);
            if (read == EIndexRead::End) break;
            if (read == EIndexRead::Truncated) {
                m_Broken.push_back({archivePath, "the index has no end entry"});
                break;
            }
            // emplace keeps the existing mapping when a name repeats, so `first` points to the
            // earliest entry of each name.
            index->first.emplace(entry.name, index->entries.size());
            index->entries.push_back(std::move(entry));
        }
    }
    // The raw pointer is taken before the unique_ptr moves into the map. It stays valid for the
    // life of this object because no entry is ever erased.
    const CArchiveIndex* result = index.get();
    m_Archives.emplace(archivePath, std::move(index));
    return result;
}

bool CGameData::FindUnder(const std::string& root, const std::string& path, CLookup& out) {
    // A plain file wins over any archive. caseOnly is set when FindPlainFile found a file but the
    // name as written does not exist, meaning only the letter-case fallback matched.
    if (const std::optional<std::string> plain = FindPlainFile(root, path)) {
        out.found = true;
        out.caseOnly = !ExistsAsWritten(root, path);
        out.where = Relative(root, *plain);
        return true;
    }
    for (const CArchiveCandidate& candidate : ArchiveCandidates(root, path)) {
        const CArchiveIndex* index = Index(candidate.archive);
        if (!index->readable) continue;  // the engine goes on up the chain when an archive does not open
        // The archive is named after the folder above the member: "a/b/c.bmp" with member "b\\c.bmp"
        // lies in "a.dat".
        const std::string folder = path.substr(0, path.size() - candidate.member.size() - 1);
        // Whether the archive itself is found only by ignoring case is judged on root plus folder
        // + ".dat", the archive's name as written.
        const bool archiveCaseOnly = !ExistsAsWritten(root, folder + ".dat");
        auto it = index->first.find(candidate.member);
        // A member of that name is accepted only when ArchiveEntryFits accepts its entry against
        // the archive size. A rejected entry produces a hint and ends the search; later archives
        // are not tried.
        if (it != index->first.end() && ArchiveEntryFits(index->entries[it->second], index->size)) {
            out.found = true;
            out.caseOnly = archiveCaseOnly;
            out.where = Relative(root, candidate.archive) + ": " + SjisToUtf8(candidate.member);
            return true;
        }
        if (it != index->first.end()) {
            out.hint = "the member " + SjisToUtf8(candidate.member) + " of " +
                       Relative(root, candidate.archive) + " lies outside the archive";
            return false;
        }
        // Near-miss search, run only when the exact name is absent. The first entry equal to the
        // member when ASCII case is ignored becomes the hint.
        const std::string wanted = LowerAscii(candidate.member);
        for (const CArchiveEntry& e : index->entries) {
            if (LowerAscii(e.name) == wanted) {
                out.hint = Relative(root, candidate.archive) + " holds \"" + SjisToUtf8(e.name) +
                           "\" (member names are compared with their letter case)";
                break;
            }
        }
        return false;  // the first archive that opens decides
    }
    return false;
}

// Results are cached per (path, roots) pair, so a path asked for under Data and under Installation
// is looked up twice. The returned reference stays valid because std::map never moves its nodes.
// An empty path is cached as not found without touching the disk. The second root is searched only
// for Data, only when it is set, and only after the first root misses. When the second root also
// misses, the first root's hint is kept.
const CLookup& CGameData::Find(const std::string& path, ERoots roots) {
    const auto key = std::make_pair(path, static_cast<int>(roots));
    auto it = m_Cache.find(key);
    if (it != m_Cache.end()) return it->second;
    CLookup result;
    if (!path.empty() && !FindUnder(m_Root, path, result) && roots == ERoots::Data && !m_SecondRoot.empty()) {
        CLookup second;
        if (FindUnder(m_SecondRoot, path, second)) {
            result = second;
            result.secondRoot = true;
        }
    }
    return m_Cache.emplace(key, std::move(result)).first->second;
}

EScriptRead CGameData::ReadScript(const std::string& path, CScriptText& text) {
    return ReadScriptFile(m_Root, path, text);
}

// The plain name decides when it exists. Otherwise the name from ScrambledScriptName is looked up,
// and case-only is reported only when that file is found. Both lookups go through the Find cache
// and raise LookupCount.
bool CGameData::ScriptCaseOnly(const std::string& path) {
    const CLookup& plain = Find(path, ERoots::Installation);
    if (plain.found) return plain.caseOnly;
    const CLookup& scrambled = Find(ScrambledScriptName(path), ERoots::Installation);
    return scrambled.found && scrambled.caseOnly;
}

std::set<std::string> CGameData::ScriptFiles() {
    std::set<std::string> names;
    // Every script is listed under its ".txt" name: "scr/a.scr" adds "scr/a.txt", so a script
    // present in both forms appears once. Files with any other extension are ignored.
    auto add = [&](const std::string& gamePath) {
        if (gamePath.ends_with(".txt"))
            names.insert(gamePath);
        else if (gamePath.ends_with(".scr"))
            names.insert(gamePath.substr(0, gamePath.size() - 4) + ".txt");
    };
    // An empty root means the current directory.
    const fs::path root = m_Root.empty() ? fs::path(".") : fs::path(m_Root);
    // Errors go into ec instead of throwing. A failing check reads as false, and a failed
    // increment ends the walk.
    std::error_code ec;
    // Archives of the script folder: "scr.dat" and any "scr/....dat", each named after its folder.
    std::vector<std::pair<std::string, std::string>> archives;  // disk path, folder in game bytes
    if (fs::is_regular_file(root / "scr.dat", ec)) archives.push_back({(root / "scr.dat").string(), "scr"});
    if (fs::is_directory(root / "scr", ec)) {
        for (auto it = fs::recursive_directory_iterator(root / "scr", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            // The path relative to root is converted to Shift-JIS, so "scr/sub/x.dat" records
            // folder "scr/sub".
            const std::string game = GamePath(fs::relative(it->path(), root, ec));
            if (game.ends_with(".dat"))
                archives.push_back({it->path().string(), game.substr(0, game.size() - 4)});
            else
                add(game);
        }
    }
    // Backslashes in each member become slashes, and the member is prefixed with its archive's
    // folder: member "sub\a.txt" of "scr.dat" gives "scr/sub/a.txt". An archive that does not open
    // has no entries and adds nothing.
    for (const auto& [disk, folder] : archives) {
        const CArchiveIndex* index = Index(disk);
        for (const CArchiveEntry& e : index->entries) {
            std::string member = e.name;
            std::replace(member.begin(), member.end(), '\\', '/');
            add(folder + "/" + member);
        }
    }
    return names;
}
