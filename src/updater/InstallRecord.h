#pragma once
// Where the game is installed: the updater's stand-in for the App Paths key of the registry. The install
// step writes a small text file "install.conf" in the per-user configuration folder
// ($XDG_CONFIG_HOME/tovel/, or ~/.config/tovel/ when the variable is unset or not absolute):
//
//     # comment lines and blank lines are ignored
//     ExePath=/abs/path/of/the/game/program
//     Path=/abs/installation/folder
//
// One "Key=Value" a line; the value is the rest of the line as it stands (no quoting, no trimming beyond a
// trailing carriage return); unknown keys are ignored; a key given twice keeps its last value.
#include <filesystem>
#include <optional>
#include <string>

class CInstallRecord {
  public:
    // The default value of the key: the full path of the installed game program.
    std::string exePath;
    // The value "Path": the installation folder (may be empty).
    std::string path;

    // Reads the record from `file`; nothing when the file is missing, not a plain file (a FIFO is never
    // waited on), unreadable, cut by a read error or implausibly large.
    static std::optional<CInstallRecord> Read(const std::filesystem::path& file);
    // Parses the text of a record file.
    static CInstallRecord Parse(const std::string& text);
    // The file of the current user ($XDG_CONFIG_HOME or $HOME); empty when neither gives a folder.
    static std::filesystem::path DefaultFile();
    // The same, from the two variables' values (null when unset).
    static std::filesystem::path FileFor(const char* xdgConfigHome, const char* home);

    // The folder that receives "scr.dat": "Path", or the folder of the program when "Path" is empty.
    std::filesystem::path InstallFolder() const;
};
