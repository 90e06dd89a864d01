/*
 * Runs the game headlessly from a command line and a timed input script. ParsePlayOptions fills a
 * CPlayOptions. RunPlay configures the headless platform from it, then reads and parses the input,
 * enters the game folder, takes the single-instance lock, schedules a final quit and runs GameMain
 * with the platform installed. ParsePlayInput turns each input line into one or two scripted
 * inputs on the window: messages delivered at a virtual time, or actions that run against the
 * platform at that time.
 */
#include "tools/play/Runner.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "base/Encoding.h"
#include "base/System.h"
#include "platform/HeadlessServices.h"
#include "shell/Entry.h"
#include "shell/MainWindow.h"

namespace {

// Accepts the whole string only as a base-10 integer: "12" and "-3" pass, while "12x" fails
// because strtoll stops before the x.
bool ParseInt(const std::string& s, long long& out) {
    // Without this check an empty string would pass, since strtoll leaves end at the terminator
    // and yields 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0';
}

// A Message-kind scripted input delivered at virtual time t with the given parameters.
CScriptedInput MessageAt(uint32_t t, uint32_t message, uint32_t wParam, int32_t lParam) {
    CScriptedInput in;
    in.time = t;
    in.kind = CScriptedInput::EKind::Message;
    in.message = {message, wParam, lParam};
    return in;
}

}  // namespace

bool ParsePlayOptions(const std::vector<std::string>& args, CPlayOptions& o, std::string& error) {
    bool haveDir = false;
    // A repeated option keeps its last value, since each one simply overwrites its field.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument as this option's value; an option that is last on the line
        // has none and fails.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--date") {
            if (!value(o.date)) return false;
            CLocalTime check;
            if (!ParseLocalTime(o.date, check)) {
                error = "--date needs \"YYYY-MM-DD HH:MM\", not \"" + o.date + "\"";
                return false;
            }
        } else if (a == "--input") {
            if (!value(o.inputPath)) return false;
        } else if (a == "--log") {
            if (!value(o.logPath)) return false;
        } else if (a == "--until-ms" || a == "--depth" || a == "--seed" || a == "--frame-ms") {
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 0) {
                error = "option " + a + " needs a non-negative number, not \"" + v + "\"";
                return false;
            }
            if (a == "--until-ms") o.untilMs = n;
            if (a == "--depth") o.depth = static_cast<int>(n);
            if (a == "--seed") o.seed = static_cast<uint32_t>(n);
            if (a == "--frame-ms") o.frameMs = static_cast<uint32_t>(n);
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            error = "unknown option " + a;
            return false;
        } else if (!haveDir) {
            o.gameDir = a;
            haveDir = true;
        } else {
            error = "more than one game folder given";
            return false;
        }
    }
    // Checked after the loop, so the default of 32 passes and only the last --depth given counts.
    if (o.depth != 8 && o.depth != 15 && o.depth != 16 && o.depth != 24 && o.depth != 32) {
        error = "--depth must be 8, 15, 16, 24 or 32";
        return false;
    }
    if (o.frameMs == 0) {
        error = "--frame-ms must be at least 1";
        return false;
    }
    return true;
}

// Stops at the first bad line; inputs from earlier lines stay scripted on the window.
bool ParsePlayInput(const std::string& text, CHeadlessPlatform& platform, std::string& error) {
    CHeadlessWindow& window = platform.Window();
    // Read once. RunPlay sets the frame length before parsing, so with 16 ms an "lclick" at 100
    // presses at 100 and releases at 116.
    uint32_t frame = window.FrameMs();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Everything from '#' on is dropped. Lines left with no words are skipped but still
        // counted for error line numbers.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        long long t = 0;
        // The time must fit in 32 bits: "-5" and "4294967296" both fail.
        if (!ParseInt(w[0], t) || t < 0 || t > 0xFFFFFFFFLL) return fail("a line starts with its time in ms");
        if (w.size() < 2) return fail("a verb must follow the time");
        uint32_t at = static_cast<uint32_t>(t);
        const std::string& verb = w[1];
        std::vector<long long> n;
        // shot, answer and pad take words, so only the other verbs have their arguments parsed as
        // numbers. For those verbs a non-number fails here, before the verb itself is checked,
        // e.g. "100 move 10 x".
        for (size_t i = 2; i < w.size() && verb != "shot" && verb != "answer" && verb != "pad"; ++i) {
            long long v = 0;
            if (!ParseInt(w[i], v)) return fail("\"" + w[i] + "\" is not a number");
            n.push_back(v);
        }
        // want(count) requires exactly count arguments after the time and verb.
        auto want = [&](size_t count) { return w.size() == count + 2; };
        // Used only after want(2) has passed, so n[0] and n[1] exist.
        auto xy = [&]() { return MakeLParam(static_cast<int>(n[0]), static_cast<int>(n[1])); };
        if (verb == "move" || verb == "ldown" || verb == "lup" || verb == "lclick" || verb == "rdown" ||
            verb == "rup" || verb == "rclick") {
            if (!want(2)) return fail(verb + " takes X Y");
            if (verb == "move") window.Script(MessageAt(at, wm::MouseMove, 0, xy()));
            if (verb == "ldown" || verb == "lclick") window.Script(MessageAt(at, wm::LButtonDown, 1, xy()));
            if (verb == "lup") window.Script(MessageAt(at, wm::LButtonUp, 0, xy()));
            if (verb == "lclick") window.Script(MessageAt(at + frame, wm::LButtonUp, 0, xy()));
            if (verb == "rdown" || verb == "rclick") window.Script(MessageAt(at, wm::RButtonDown, 2, xy()));
            if (verb == "rup") window.Script(MessageAt(at, wm::RButtonUp, 0, xy()));
            if (verb == "rclick") window.Script(MessageAt(at + frame, wm::RButtonUp, 0, xy()));
        } else if (verb == "wheel") {
            if (!want(1) || (n[0] != 1 && n[0] != -1)) return fail("wheel takes 1 or -1");
            // The high 16 bits of wParam hold 0xFF88 for -1, which is -120 as a signed 16-bit
            // value, and 0x0078, which is 120, for 1.
            window.Script(MessageAt(at, wm::MouseWheel, n[0] < 0 ? 0xFF880000u : 0x00780000u, 0));
        } else if (verb == "keydown" || verb == "keyup" || verb == "key" || verb == "syskey") {
            if (!want(1) || n[0] < 0 || n[0] > 255) return fail(verb + " takes a virtual-key number 0-255");
            uint32_t key = static_cast<uint32_t>(n[0]);
            if (verb == "keydown" || verb == "key") window.Script(MessageAt(at, wm::KeyDown, key, 0));
            if (verb == "keyup") window.Script(MessageAt(at, wm::KeyUp, key, 0));
            if (verb == "key") window.Script(MessageAt(at + frame, wm::KeyUp, key, 0));
            if (verb == "syskey") {
                window.Script(MessageAt(at, wm::SysKeyDown, key, 0));
                window.Script(MessageAt(at + frame, wm::SysKeyUp, key, 0));
            }
        } else if (verb == "menu") {
            if (!want(1) || n[0] < 40001 || n[0] > 40007) return fail("menu takes a command 40001-40007");
            // As on the menu bar, a grayed command does nothing.
            const uint32_t id = static_cast<uint32_t>(n[0]);
            CScriptedInput in;
            in.time = at;
            in.kind = CScriptedInput::EKind::Action;
            // Whether the item is enabled is tested when the action runs, not at parse time, so it
            // reflects the game's state at that virtual moment.
            in.action = [&platform, id] {
                if (platform.Window().MenuItemEnabled(id)) platform.Window().PostMessage(wm::Command, id, 0);
            };
            window.Script(std::move(in));
        } else if (verb == "close") {
            if (!want(0)) return fail("close takes nothing");
            window.Script(MessageAt(at, wm::Close, 0, 0));
        } else if (verb == "answer") {
            if (!want(1)) return fail("answer takes ok, cancel, yes or no");
            CScriptedInput in;
            in.time = at;
            in.kind = CScriptedInput::EKind::Answer;
            const std::string& a = w[2];
            if (a == "ok")
                in.answer = EMsgBoxResult::Ok;
            else if (a == "cancel")
                in.answer = EMsgBoxResult::Cancel;
            else if (a == "yes")
                in.answer = EMsgBoxResult::Yes;
            else if (a == "no")
                in.answer = EMsgBoxResult::No;
            else
                return fail("answer takes ok, cancel, yes or no");
            window.Script(std::move(in));
        } else if (verb == "shot") {
            if (!want(1)) return fail("shot takes a PATH");
            std::string path = w[2];
            CScriptedInput in;
            in.time = at;
            in.kind = CScriptedInput::EKind::Action;
            // The path is copied into the action; the event logs it converted to Shift-JIS, with
            // ok as 1 or 0.
            in.action = [&platform, path] {
                bool ok = platform.WriteScreenshot(path);
                platform.Event("shot", CEventFields().Str("path", Utf8ToSjis(path)).Int("ok", ok ? 1 : 0));
            };
            window.Script(std::move(in));
        } else if (verb == "pad") {
            // A game controller: "pad BUTTON down|up|press" (press: down, then up one frame later),
            // "pad stick X Y" (the left stick, -32768..32767 each), "pad disconnect".
            CScriptedInput in;
            in.time = at;
            in.kind = CScriptedInput::EKind::Action;
            EPadButton button;
            long long sx = 0, sy = 0;
            // Each pad form is recognised by its word count, because these arguments were not
            // parsed as numbers above.
            if (w.size() == 3 && w[2] == "disconnect") {
                in.action = [&platform] { platform.Window().PadDisconnect(); };
            } else if (w.size() == 5 && w[2] == "stick") {
                if (!ParseInt(w[3], sx) || !ParseInt(w[4], sy) || sx < -32768 || sx > 32767 || sy < -32768 ||
                    sy > 32767)
                    return fail("pad stick takes X Y, each -32768..32767");
                // Axis 0 takes X and axis 1 takes Y, both set in the one action at time at.
                in.action = [&platform, sx, sy] {
                    platform.Window().PadAxis(0, static_cast<int>(sx));
                    platform.Window().PadAxis(1, static_cast<int>(sy));
                };
            } else if (w.size() == 4 && PadButtonFromName(w[2].c_str(), button) &&
                       (w[3] == "down" || w[3] == "up" || w[3] == "press")) {
                // Both "down" and "press" start with the button down.
                const bool down = w[3] != "up";
                in.action = [&platform, button, down] { platform.Window().PadButton(button, down); };
                // A press scripts both of its inputs itself and then continues, because the shared
                // Script call below would otherwise queue the moved-from press.
                if (w[3] == "press") {
                    CScriptedInput release;
                    release.time = at + frame;
                    release.kind = CScriptedInput::EKind::Action;
                    release.action = [&platform, button] { platform.Window().PadButton(button, false); };
                    window.Script(std::move(in));
                    window.Script(std::move(release));
                    continue;
                }
            } else {
                return fail(
                    "pad takes BUTTON down|up|press (a b x y back start lb rb up down left right), "
                    "stick X Y, or disconnect");
            }
            window.Script(std::move(in));
        } else if (verb == "quit") {
            if (!want(0)) return fail("quit takes nothing");
            CScriptedInput in;
            in.time = at;
            in.kind = CScriptedInput::EKind::Action;
            // Quit is posted from an action at its time, the same way RunPlay schedules the final
            // stop.
            in.action = [&platform] { platform.Window().PostQuitMessage(0); };
            window.Script(std::move(in));
        } else {
            return fail("unknown verb \"" + verb + "\"");
        }
    }
    return true;
}

// Returns 2 for a failure of the runner itself (log, input, game folder or lock); otherwise
// returns the game's exit code.
int RunPlay(const CPlayOptions& o) {
    CHeadlessPlatform platform;
    std::FILE* log = stderr;
    if (!o.logPath.empty()) {
        // Opened with "w", so an existing log is replaced. It is opened before the change of
        // folder, so a relative path counts from where the runner started.
        log = std::fopen(o.logPath.c_str(), "w");
        if (!log) {
            std::fprintf(stderr, "tovel-play: cannot write the log %s\n", o.logPath.c_str());
            return 2;
        }
    }
    platform.SetLog(log);
    platform.SetDesktopDepth(o.depth);
    platform.Random().Seed(o.seed);
    if (!o.date.empty()) {
        CLocalTime start;
        ParseLocalTime(o.date, start);  // checked when the options were read
        platform.Clock().SetStartDate(start);
    }
    platform.Window().SetFrameMs(o.frameMs);

    std::string input;
    // "-" reads all of standard input. An empty path leaves the script empty, which always parses.
    if (o.inputPath == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        input = ss.str();
    } else if (!o.inputPath.empty()) {
        std::ifstream in(o.inputPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tovel-play: cannot read the input %s\n", o.inputPath.c_str());
            return 2;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        input = ss.str();
    }
    std::string error;
    if (!ParsePlayInput(input, platform, error)) {
        std::fprintf(stderr, "tovel-play: %s: %s\n", o.inputPath.c_str(), error.c_str());
        return 2;
    }
    // The folder is entered only after the input file was read, so a relative --input path is
    // taken from the starting folder.
    if (::chdir(o.gameDir.c_str()) != 0) {
        std::fprintf(stderr, "tovel-play: cannot enter the game folder %s\n", o.gameDir.c_str());
        return 2;
    }
    // The game's single-instance lock, where the game keeps it (the user's runtime folder): a run beside
    // the game or another run ends as a second copy of the game does. A lock that cannot be had at all
    // is an error of the runner.
    std::string lockError;
    // Held and HeldByOther both let the game run; only Failed stops the runner.
    switch (platform.LockInstance(kProductTitle, &lockError)) {
        case CHeadlessPlatform::ELock::Held:
            break;
        case CHeadlessPlatform::ELock::HeldByOther:
            std::fprintf(stderr, "tovel-play: another copy of the game holds the single-instance lock\n");
            break;  // the game ends at once, silently, as a second copy does
        case CHeadlessPlatform::ELock::Failed:
            std::fprintf(stderr, "tovel-play: %s\n", lockError.c_str());
            if (log != stderr) std::fclose(log);
            return 2;
    }
    // untilMs is negative only when it is left at its default, because the parser rejects negative
    // numbers. In that case a last input at 5000 stops the game at 6000.
    uint32_t until =
        o.untilMs >= 0 ? static_cast<uint32_t>(o.untilMs) : platform.Window().LastScriptedTime() + 1000;
    CScriptedInput stop;
    stop.time = until;
    stop.kind = CScriptedInput::EKind::Action;
    stop.action = [&platform] { platform.Window().PostQuitMessage(0); };
    platform.Window().Script(std::move(stop));

    CHeadlessServices services(platform);
    // The services and the installed platform are locals of this call, so the platform is
    // uninstalled again before it goes out of scope.
    CSystem::Install(&platform);
    int code = GameMain(CEntryArgs{});
    // Logged before the platform is uninstalled and before the log file is closed.
    platform.Event("exit", CEventFields().Int("code", code));
    CSystem::Install(nullptr);
    if (log != stderr) std::fclose(log);
    return code;
}
