// "sav/tovel.ini" over any text: the values read are ones the settings can take, and the text written
// for them reads back as the same settings.

#include <string>

#include "shell/EngineSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    CEngineSettings settings;
    settings.Parse(std::string(reinterpret_cast<const char*>(data), size));
    if (settings.fullScreenDepth != 16 && settings.fullScreenDepth != 24 && settings.fullScreenDepth != 32)
        __builtin_trap();
    CEngineSettings again;
    again.Parse(settings.Text());
    if (!(again == settings) || again.Text() != settings.Text()) __builtin_trap();
    return 0;
}
