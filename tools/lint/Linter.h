#pragma once
// A whole game's lint: every script the story can reach from its first script (through #exec, #call and
// choices), the scene replay gallery's scenario scripts, the catalogues the galleries unlock from, and
// the scripts and files nothing reaches.
#include <string>
#include <vector>

#include "tools/lint/LintReport.h"
#include "tools/lint/LintStats.h"

struct CLintOptions {
    std::string gameDir = ".";
    // The distribution medium's data folder. Unset: "gamedata" beside the game folder when it exists.
    std::string secondRoot;
    bool secondRootGiven = false;
};

class CLinter {
  public:
    explicit CLinter(CLintOptions options) : m_Options(std::move(options)) {}
    void Run();
    const CLintReport& Report() const { return m_Report; }
    const CLintTotals& Totals() const { return m_Totals; }
    // Per script linted, in the order linted.
    const std::vector<CScriptStats>& Stats() const { return m_Stats; }

    // The game's settings for lint, at its root: lines "ignore = RULE, RULE ..." silence those rules
    // ("*": every rule) for the whole game; ";" or "#" begins a comment line.
    static constexpr const char* kSettingsFile = "tovel-lint.ini";

  private:
    void ReadSettings();
    // The fixed fields a script's name is kept in.
    void CheckScriptName(const std::string& name, const std::string& siteFile, int siteLine);

    CLintOptions m_Options;
    CLintReport m_Report;
    CLintTotals m_Totals;
    std::vector<CScriptStats> m_Stats;
};
