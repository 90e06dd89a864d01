#pragma once
// tovel_update: brings an installed copy of the game up to date. It finds the installed program through
// the install record (InstallRecord.h), replaces it with the copy in "data" of its source folder, and
// replaces "scr.dat" of the installation folder with "data/scr.dat"; it speaks only through messages.
// Everything that can be checked is checked first, and both copies are staged before either replaces its
// file: a failure leaves the installation as it was.
#include <filesystem>
#include <string>

#include "MessageSink.h"

class CUpdater {
  public:
    // `recordFile`: the install record; `sourceFolder`: the folder that holds "data" (the updater's
    // current directory when run as the program).
    CUpdater(CMessageSink& messages, std::filesystem::path recordFile, std::filesystem::path sourceFolder);

    // Runs the update; the process's exit code: 0 (also when the game is not installed: no record, a
    // relative or missing program path, a relative "Path"), -1 when the update failed.
    int Run();

    // The new program in "data": "data/tovel", else "data/tovel.exe" (the name of the original
    // platform); the first of the two that exists, "data/tovel" when neither does.
    std::filesystem::path NewProgram() const;

  private:
    // Shows the failure (what failed; whether the installation is still as it was) and answers -1.
    int Fail(const std::string& what, const std::string& plain, bool unchanged);

    CMessageSink& m_Messages;
    std::filesystem::path m_RecordFile;
    std::filesystem::path m_Source;
};
