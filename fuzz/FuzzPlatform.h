#pragma once
// A headless platform for fuzz targets: message boxes are answered at once and a fatal condition throws
// instead of ending the process, so that the game's own refusal of a damaged file ends one input only.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "base/System.h"
#include "platform/headless/HeadlessPlatform.h"

struct CFatalStop {
    int exitCode;
};

class CFuzzPlatform : public CHeadlessPlatform {
  public:
    CFuzzPlatform() {
        SetLog(nullptr);
        CSystem::Install(this);
    }
    [[noreturn]] void Terminate(int exitCode) override { throw CFatalStop{exitCode}; }
};

// A folder of its own to write the input file into; it becomes the current directory (the game finds
// every data file relative to it).
inline void EnterFuzzFolder() {
    static bool entered = false;
    if (entered) return;
    entered = true;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tovel-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::current_path(folder, ec);
}
