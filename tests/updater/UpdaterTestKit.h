#pragma once
// What the updater's tests share: environment variables set for one test, a folder made unwritable even
// for root, the tree of a folder, and running a program with its exit status and standard error.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Sets (or with null, unsets) an environment variable and restores the old value on destruction.
class CScopedEnv {
  public:
    CScopedEnv(const char* name, const char* value);
    ~CScopedEnv();
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

  private:
    std::string m_Name;
    std::optional<std::string> m_Old;
};

// Makes a folder refuse new entries: its write permission goes, and where that does not bind (root), the
// folder is marked immutable. Both are undone on destruction. Ok() tells whether the folder really refuses.
class CUnwritableFolder {
  public:
    explicit CUnwritableFolder(std::filesystem::path folder);
    ~CUnwritableFolder();
    CUnwritableFolder(const CUnwritableFolder&) = delete;
    CUnwritableFolder& operator=(const CUnwritableFolder&) = delete;
    bool Ok() const { return m_Ok; }

  private:
    bool Refuses() const;
    bool SetImmutable(bool on) const;
    std::filesystem::path m_Folder;
    bool m_Immutable = false;
    bool m_Ok = false;
};

// Every entry under `folder` (relative path to its bytes; folders map to "/"), hidden ones included.
std::map<std::string, std::string> Tree(const std::filesystem::path& folder);

// The permission bits of a file.
mode_t Mode(const std::filesystem::path& path);

// Writes a file with the given permission bits, making its folder.
void WriteFileWithMode(const std::filesystem::path& path, const std::string& bytes, mode_t mode);

struct CProgramRun {
    int exitCode = -1;
    std::string stderrText;
    std::string stdoutText;
};
// Runs the command (words, each quoted) in `folder`, with the environment changes given as
// "NAME=value" or "-NAME" (unset). The runs never reach a display: DISPLAY and WAYLAND_DISPLAY are
// unset, and SDL_VIDEODRIVER is "dummy" unless the changes name it.
CProgramRun RunProgram(const std::filesystem::path& folder, const std::vector<std::string>& command,
                       const std::vector<std::string>& env = {});
