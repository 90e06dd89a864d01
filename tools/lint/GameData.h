#pragma once
// The game's data as the engine finds it: a path looked up under the engine's rules (a plain file, else
// the archives up its folder chain, else the second data root where the loader allows it), with what
// the lookup needed: whether only the letter-case fallback found the file, and a hint when an archive
// holds the member under another case. Archive indexes are read once and kept.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "resources/Archive.h"
#include "resources/File.h"

// Which roots a loader searches.
enum class ERoots : uint8_t {
    Data,         // OpenDataFile: the installation folder, then the second data root
    Installation  // CFile::Open: the installation folder alone (bfh pictures, wave sounds, scripts)
};

struct CLookup {
    bool found = false;
    bool caseOnly = false;    // found only because letter case was ignored (file or archive name)
    bool secondRoot = false;  // found under the second data root
    std::string where;        // the file, or "archive.dat: member" (for messages)
    std::string hint;         // when not found: a near miss worth naming (UTF-8)
};

class CGameData {
  public:
    // `root`: the installation folder; `secondRoot`: the distribution medium's data folder, or empty.
    CGameData(std::string root, std::string secondRoot);

    const CLookup& Find(const std::string& path, ERoots roots);
    // Reads a script as the story scene opens it (plain file, archives, scrambled form).
    EScriptRead ReadScript(const std::string& path, CScriptText& text);
    // Whether the script file that `path` names exists only by the letter-case fallback.
    bool ScriptCaseOnly(const std::string& path);

    // Archives whose index could not be read whole: path and reason (reported once each).
    const std::vector<std::pair<std::string, std::string>>& BrokenArchives() const { return m_Broken; }
    // Every script file of the data under "scr/" (plain, in archives, scrambled), by the name the reader
    // gives it (".scr" forms under their ".txt" name).
    std::set<std::string> ScriptFiles();

    const std::string& Root() const { return m_Root; }
    // A file of the installation folder named relative to it (for messages).
    std::string GamePathOf(const std::string& file) const;
    int LookupCount() const { return static_cast<int>(m_Cache.size()); }

  private:
    struct CArchiveIndex {
        bool readable = false;
        int64_t size = 0;
        std::vector<CArchiveEntry> entries;
        std::unordered_map<std::string, size_t> first;  // member name -> first entry of that name
    };
    const CArchiveIndex* Index(const std::string& archivePath);
    bool FindUnder(const std::string& root, const std::string& path, CLookup& out);

    std::string m_Root;
    std::string m_SecondRoot;
    std::map<std::pair<std::string, int>, CLookup> m_Cache;
    std::unordered_map<std::string, std::unique_ptr<CArchiveIndex>> m_Archives;
    std::vector<std::pair<std::string, std::string>> m_Broken;
};

// True when `path` under `root` exists as written (or in its UTF-8 form), without the case fallback.
bool ExistsAsWritten(const std::string& root, const std::string& path);
