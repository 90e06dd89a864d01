// tovel-lint: checks a game's scripts and data before a player meets their faults.
//
//   tovel-lint [--json] [--stats] [--gamedata DIR | --no-gamedata] [GAME_DIR]
//
// Reads every script the story can reach from "scr/begin.txt" (and the replay gallery's scenarios) with
// the engine's own reader and prints one line a finding, "file:line: severity: message [rule]" (line 0:
// the whole file), then a summary. Exit status 0 without errors, 1 with errors, 2 for a usage error.

#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/lint/Linter.h"

namespace {

int Usage(std::ostream& out, int status) {
    out << "usage: tovel-lint [--json] [--stats] [--gamedata DIR | --no-gamedata] [GAME_DIR]\n"
           "  GAME_DIR        the installation folder (default: the current directory)\n"
           "  --json          the findings and the summary as one JSON document\n"
           "  --stats         messages, characters and voiced messages per script and per route\n"
           "  --gamedata DIR  the distribution medium's data folder (default: GAME_DIR/../gamedata if it "
           "exists)\n"
           "  --no-gamedata   no second data root\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLintOptions options;
    bool json = false;
    bool stats = false;
    bool haveDir = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json") {
            json = true;
        } else if (arg == "--stats") {
            stats = true;
        } else if (arg == "--gamedata" && i + 1 < argc) {
            options.secondRoot = argv[++i];
            options.secondRootGiven = true;
        } else if (arg == "--no-gamedata") {
            options.secondRoot.clear();
            options.secondRootGiven = true;
        } else if (arg == "--help" || arg == "-h") {
            return Usage(std::cout, 0);
        } else if (!arg.starts_with("-") && !haveDir) {
            options.gameDir = arg;
            haveDir = true;
        } else {
            return Usage(std::cerr, 2);
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options.gameDir, ec)) {
        std::cerr << "tovel-lint: " << options.gameDir << " is not a folder\n";
        return 2;
    }
    CLinter linter(options);
    linter.Run();
    if (json) {
        std::ostringstream report;
        linter.Report().PrintJson(report, linter.Totals());
        std::string text = report.str();
        if (stats) {
            // The statistics join the document as its third member.
            std::ostringstream table;
            PrintStatsJson(table, linter.Stats());
            text.insert(text.rfind('}'), ",\"stats\":" + table.str());
        }
        std::cout << text;
    } else {
        if (stats) PrintStats(std::cout, linter.Stats());
        linter.Report().PrintText(std::cout, linter.Totals());
    }
    return linter.Report().Errors() > 0 ? 1 : 0;
}
