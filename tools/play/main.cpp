/*
 * Entry point of the play tool. It first scans the arguments for a help flag and prints the usage
 * text. Otherwise it parses the arguments into options and hands them to the runner. A parse error
 * is printed to stderr and exits with status 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "tools/play/Runner.h"

int main(int argc, char** argv) {
    // argv[0], the program name, is skipped, so args holds only the user's arguments and is empty
    // when argc is 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is checked before parsing, so "-h" anywhere prints the usage and exits 0, even when
    // other arguments would fail to parse.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::puts(
                "usage: tovel-play [--input FILE|-] [--until-ms T] [--depth 8|15|16|24|32] [--log FILE]\n"
                "                  [--seed N] [--frame-ms MS] [GAME_DIR]\n"
                "\n"
                "Input lines: <ms> <verb> <args>; '#' starts a comment. Verbs:\n"
                "  move X Y | ldown X Y | lup X Y | lclick X Y | rdown X Y | rup X Y | rclick X Y\n"
                "  wheel 1|-1            the wheel away from (1) or toward (-1) the player\n"
                "  keydown VK | keyup VK | key VK | syskey VK   Windows virtual-key numbers: 13 Enter,\n"
                "                        17 Ctrl, 27 Escape, 32 Space, 67 C, 115 F4, 116 F5, 120 F9,\n"
                "                        122 F11, 123 F12 (syskey is the key with Alt: syskey 13 is "
                "Alt+Enter)\n"
                "  menu ID               a menu-bar command 40001-40007 (a grayed one does nothing)\n"
                "  close | quit | answer ok|cancel|yes|no | shot PATH\n"
                "  pad BUTTON down|up|press   a game controller's button: a (left click), b (right click),\n"
                "                        x (held Ctrl), start (Escape), lb / rb (wheel 1 / -1), up down\n"
                "                        left right (the d-pad moves the pointer), y, back\n"
                "  pad stick X Y         the left stick (-32768..32767 each; 0 0 lets go): moves the "
                "pointer\n"
                "  pad disconnect        the controller is unplugged: what it held is released");
            return 0;
        }
    }
    CPlayOptions options;
    std::string error;
    // On failure ParsePlayOptions leaves its message in error, and status 2 marks a bad command
    // line.
    if (!ParsePlayOptions(args, options, error)) {
        std::fprintf(stderr, "tovel-play: %s\n", error.c_str());
        return 2;
    }
    // The runner's return value becomes the process exit status.
    return RunPlay(options);
}
