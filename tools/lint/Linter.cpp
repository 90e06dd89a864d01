/*
 * Runs the whole lint. Run opens the game data and reads the settings file for ignores. It then
 * visits scripts breadth-first, starting from the new-game script and following the edges each
 * CScriptLinter reports, and afterwards from each replay scenario not yet reached. Once every
 * reachable script is known, it checks replay entries, uncatalogued scenarios, gallery entries,
 * unreached script files, the dictionary, engine files and broken archives. Findings go to
 * m_Report, counts go to m_Totals, and per-script statistics go to m_Stats.
 */
#include "tools/lint/Linter.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include "extras/WordList.h"
#include "resources/GameText.h"
#include "resources/SoundFileName.h"
#include "story/AssetCatalogue.h"
#include "story/GameState.h"
#include "story/ReadMarks.h"
#include "tools/lint/EngineFilesLint.h"
#include "tools/lint/GameData.h"
#include "tools/lint/ScriptLint.h"

namespace {

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// "scr/a" and "scr/a.txt" both become "scr/a.txt", so they share one key in Run.
std::string ReaderName(const std::string& path) {
    return path.ends_with(".txt") ? path : path + ".txt";
}

// The script the story starts with: the script name of a new game's state.
std::string FirstScript() {
    auto state = std::make_unique<GameState>();
    state->Reset();
    return state->scriptName;
}

// The flags of a catalogue, each with its names.
std::map<int, std::vector<std::string>> Entries(ECatalogue which) {
    std::map<int, std::vector<std::string>> entries;
    // Rows that share a flag collect all their names under it, and the map sorts the flags.
    for (const CCatalogueRow& row : CAssetCatalogue::Get(which).Rows()) entries[row.flag].push_back(row.name);
    return entries;
}

}  // namespace

// Only "ignore = ..." lines are understood, and the key is compared with its letter case. Blank
// lines and lines whose first non-blank character is ';' or '#' are skipped, and a trailing CR is
// dropped. Rules are split on spaces, commas and tabs: "ignore = a, b" ignores a and b. Any other
// line gets a "settings" warning with its 1-based number. A settings file that cannot be opened
// reads as empty.
void CLinter::ReadSettings() {
    std::ifstream in(std::filesystem::path(m_Options.gameDir) / kSettingsFile);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == ';' || line[start] == '#') continue;
        const size_t eq = line.find('=');
        std::string key = line.substr(start, eq == std::string::npos ? std::string::npos : eq - start);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        if (key != "ignore" || eq == std::string::npos) {
            m_Report.Warning("settings", kSettingsFile, n,
                             "not understood: a line reads \"ignore = RULE, RULE ...\"");
            continue;
        }
        std::string rules = line.substr(eq + 1);
        for (char& c : rules)
            if (c == ',' || c == '\t') c = ' ';
        std::istringstream words(rules);
        for (std::string rule; words >> rule;) m_Report.Ignore(rule);
    }
}

void CLinter::CheckScriptName(const std::string& name, const std::string& siteFile, int siteLine) {
    // sizeof counts the terminating byte, so a buffer of `saved` bytes keeps names of at most
    // saved - 1 bytes; a name of saved bytes or more does not fit.
    const size_t saved = sizeof(GameState::scriptName);
    if (name.size() >= saved)
        m_Report.Error("script-name-limit", siteFile, siteLine,
                       "the script name \"" + U8(name) + "\" is " + std::to_string(name.size()) +
                           " bytes; a saved game keeps " + std::to_string(saved - 1) +
                           ": F5 says the game was saved, but loading it is refused as damaged");
    // The same rule applies to kNameSize: a name must be at most kNameSize - 1 bytes.
    if (name.size() >= static_cast<size_t>(CReadMarks::kNameSize))
        m_Report.Warning("read-marks-limit", siteFile, siteLine,
                         "the script name \"" + U8(name) + "\" is " + std::to_string(name.size()) +
                             " bytes; the read marks keep names of up to " +
                             std::to_string(CReadMarks::kNameSize - 1) +
                             ": none of its lines is ever marked read, so \"skip read text\" stops at each "
                             "of them on every playthrough");
}

void CLinter::Run() {
    std::string second = m_Options.secondRoot;
    // When no second root was given, a "gamedata" folder beside the game folder is used if it
    // exists. If it does not, second keeps the option's value, and an empty value turns the second
    // root off.
    if (!m_Options.secondRootGiven) {
        std::error_code ec;
        const std::filesystem::path beside = std::filesystem::path(m_Options.gameDir) / ".." / "gamedata";
        if (std::filesystem::is_directory(beside, ec)) second = beside.string();
    }
    CGameData data(m_Options.gameDir, second);
    // Must run before any script is linted, because ignores only silence findings added after
    // them.
    ReadSettings();
    CMessageChecker messages;
    CShownAssets shown;         // by the scripts the story reaches
    CShownAssets galleryShown;  // by scripts reached only from the replay gallery
    // The two linters share the report and the message checker but fill separate shown sets, so
    // assets shown only by gallery scripts do not count for the gallery checks below.
    CScriptLinter story(data, m_Report, shown, messages);
    CScriptLinter gallery(data, m_Report, galleryShown, messages);

    enum class EState { Linted, Missing };
    // Keys are lower-case, so spellings that differ only in case are read once.
    std::map<std::string, EState> scripts;  // by lower-case reader name
    std::set<std::string> fromStory;
    std::deque<std::pair<CScriptEdge, bool>> queue;  // edge, reached from the story

    // A known script is neither read nor linted again. A missing one is reported again at each
    // site that names it, so every reference gets its own error.
    auto visit = [&](const CScriptEdge& edge, bool storyReach) {
        const std::string name = ReaderName(edge.target);
        const std::string key = LowerAscii(name);
        const bool atSite = !edge.from.empty();
        const std::string siteFile = atSite ? U8(edge.from) : U8(name);
        const int siteLine = atSite ? edge.line : 0;
        auto known = scripts.find(key);
        if (known != scripts.end()) {
            if (known->second == EState::Missing)
                m_Report.Error("script-missing", siteFile, siteLine,
                               "the script \"" + U8(edge.target) +
                                   "\" is not found (plain file, archives, scrambled .scr form)");
            if (storyReach && known->second == EState::Linted && !fromStory.count(key)) {
                // Linted from the gallery first: its edges now count for the story as well.
                fromStory.insert(key);
            }
            return;
        }
        CScriptText text;
        const EScriptRead read = data.ReadScript(edge.target, text);
        if (read != EScriptRead::Read) {
            // Marking the script Missing lets later references report it without trying to read it
            // again.
            scripts[key] = EState::Missing;
            m_Report.Error(
                "script-missing", siteFile, siteLine,
                "the script \"" + U8(edge.target) + "\" is " +
                    (read == EScriptRead::Missing
                         ? "not found (plain file, archives, scrambled .scr form): the engine shows "
                           "its message and the story stops"
                         : "unreadable"));
            return;
        }
        if (data.ScriptCaseOnly(edge.target))
            m_Report.Warning(
                "case-only", siteFile, siteLine,
                "the script \"" + U8(edge.target) + "\" is found only when letter case is ignored");
        scripts[key] = EState::Linted;
        if (storyReach) fromStory.insert(key);
        CheckScriptName(name, siteFile, siteLine);
        std::vector<CScriptEdge> edges;
        // Each edge inherits the reach of the script that produced it, and that reach picks the
        // linter, so shown assets land in the matching set.
        CScriptLinter& linter = storyReach ? story : gallery;
        m_Totals.lines += linter.Lint(name, text, edges);
        m_Stats.push_back(linter.Stats());
        // The test matches only when the count first goes past kEntries, so this warns once, on
        // the first script over the limit.
        if (++m_Totals.scripts == CReadMarks::kEntries + 1)
            m_Report.Warning("read-marks-limit", U8(name), 0,
                             "the read marks hold " + std::to_string(CReadMarks::kEntries) +
                                 " scripts and the game has more: the lines of those read after the " +
                                 std::to_string(CReadMarks::kEntries) + "th are never marked read");
        for (CScriptEdge& e : edges) queue.push_back({std::move(e), storyReach});
    };
    auto drain = [&] {
        while (!queue.empty()) {
            // The structured binding copies the front pair, which keeps it usable after pop_front
            // destroys it.
            auto [edge, storyReach] = queue.front();
            queue.pop_front();
            visit(edge, storyReach);
        }
    };

    queue.push_back({{FirstScript(), "", 0}, true});
    // The story is drained first, so every script the story reaches is already recorded before the
    // gallery loop checks the scenarios.
    drain();
    // The replay gallery starts each scenario it has unlocked; those that exist are linted too.
    const CAssetCatalogue& scenarios = CAssetCatalogue::Get(ECatalogue::Scenario);
    for (const CCatalogueRow& row : scenarios.Rows()) {
        if (scripts.count(LowerAscii(row.name))) continue;
        CScriptText probe;
        // Scenarios that cannot be read are skipped here instead of being reported as missing.
        if (data.ReadScript(row.name, probe) != EScriptRead::Read) continue;
        queue.push_back({{row.name, "", 0}, false});
        // Draining after each scenario means one reached from an earlier gallery scenario is
        // already recorded and is skipped.
        drain();
    }

    // Unlocks: scenario entries whose script exists but which the story never reaches.
    for (const CCatalogueRow& row : scenarios.Rows()) {
        const auto it = scripts.find(LowerAscii(row.name));
        // Warns only for scenarios that were linted but never reached from the story.
        if (it == scripts.end() || it->second != EState::Linted || fromStory.count(LowerAscii(row.name)))
            continue;
        m_Report.Warning("replay-unreached", U8(row.name), 0,
                         "no script of the story reaches this scenario: its replay entry (global flag " +
                             std::to_string(row.flag) + ") never unlocks");
    }
    for (const std::string& key : fromStory) {
        // fromStory keys are lower-case. When Flag gives a negative value for such a key, the rows
        // are also compared with case ignored before warning.
        if (key.starts_with("scr/sinario/") && scenarios.Flag(key) < 0) {
            bool named = false;
            for (const CCatalogueRow& row : scenarios.Rows()) named = named || LowerAscii(row.name) == key;
            if (!named)
                m_Report.Warning(
                    "scenario-uncatalogued", U8(key), 0,
                    "a scenario script that no catalogue names: reaching its #end unlocks no replay "
                    "entry");
        }
    }
    // Gallery entries whose asset the game holds but no reachable script shows.
    struct CGallery {
        ECatalogue which;
        const std::set<std::string>* shown;
        const char* how;
    };
    const CGallery galleries[] = {
        {ECatalogue::EventPicture, &shown.eventPictures, "shows it as a background (#load back)"},
        {ECatalogue::Sprite, &shown.spritePictures, "shows it at a character position"},
        {ECatalogue::Music, &shown.music, "plays it on channel 1-3 or 10"},
    };
    for (const CGallery& g : galleries) {
        // An entry counts as shown when any of its names is in the shown set. It is reported only
        // when at least one of its files exists, and the first existing file names it. Music names
        // are turned into file names by SoundFileName first.
        for (const auto& [flag, names] : Entries(g.which)) {
            bool isShown = false;
            std::string present;
            for (const std::string& n : names) {
                isShown = isShown || g.shown->count(n);
                bool ogg = true;
                const std::string file = g.which == ECatalogue::Music ? SoundFileName(n, &ogg) : n;
                if (present.empty() && data.Find(file, ERoots::Data).found) present = file;
            }
            if (isShown || present.empty()) continue;
            m_Report.Warning("gallery-never-unlocks", U8(present), 0,
                             "its gallery entry (global flag " + std::to_string(flag) +
                                 ") never unlocks: no reachable script " + g.how);
        }
    }
    // Scripts of the data that nothing reaches (the dictionary and the game texts are read otherwise).
    const std::set<std::string> otherReaders = {LowerAscii(CWordList::kFile), LowerAscii(game_text::kFile)};
    // ScriptFiles names are compared in lower case with the scripts visited; the dictionary and
    // game-text files are skipped.
    for (const std::string& file : data.ScriptFiles()) {
        const std::string key = LowerAscii(file);
        if (scripts.count(key) || otherReaders.count(key)) continue;
        m_Report.Warning("script-unreached", U8(file), 0, "no script reaches this script");
    }
    // Dictionary links from both the story and the gallery scripts are checked together.
    std::vector<CDictionaryLink> links = shown.links;
    links.insert(links.end(), galleryShown.links.begin(), galleryShown.links.end());
    CheckDictionary(data, m_Report, links);
    CheckEngineFiles(data, m_Report);
    for (const auto& [archive, reason] : data.BrokenArchives())
        m_Report.Error("archive-broken", data.GamePathOf(archive), 0, reason);
    // LookupCount is the number of distinct (path, roots) lookups cached during the run.
    m_Totals.filesLookedUp = data.LookupCount();
}
