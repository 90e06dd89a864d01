// tovel: the game in its installation folder (the current directory), on the SDL backend.
#include "base/System.h"
#include "platform/sdl/SdlPlatform.h"
#include "shell/Entry.h"

int main(int argc, char** argv) {
    CEntryArgs args;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) args.commandLine += ' ';
        args.commandLine += argv[i];
    }
    CSdlPlatform platform;
    if (!platform.Init()) return 1;
    CSystem::Install(&platform);
    int code = GameMain(args);
    CSystem::Install(nullptr);
    return code & 0xFF;
}
