#pragma once
// A whole game's lint: every script the story can reach from its first script (through #exec, #call and
// choices), the scene replay gallery's scenario scripts, the catalogues the galleries unlock from, and
// the scripts and files nothing reaches.
#include <string>

#include "tools/lint/LintReport.h"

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

  private:
    CLintOptions m_Options;
    CLintReport m_Report;
    CLintTotals m_Totals;
};
