/*
 * Runs tovel-play as a shell command in a fresh work folder under the system's temporary folder,
 * handing it an input file and collecting its JSON-lines log and its stderr before the folder is
 * removed. CPlayResult keeps the exit code, the non-empty log lines and the stderr text. Events,
 * StrField and IntField find values by plain text search on the exact spelling `"key":`, not with
 * a JSON parser, and BoxesBesideMissingFiles is built from Events and StrField.
 */
#include "support/PlayRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {
// Wraps the text in single quotes for the shell; an embedded quote closes the quoting, adds an
// escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}
}  // namespace

// The match is a substring anywhere in the line, with no space allowed after the colon.
std::vector<std::string> CPlayResult::Events(const std::string& ev) const {
    std::vector<std::string> out;
    for (const auto& line : log)
        if (line.find("\"ev\":\"" + ev + "\"") != std::string::npos) out.push_back(line);
    return out;
}

// A msgbox line without a caption field gives "" and is kept.
std::vector<std::string> CPlayResult::BoxesBesideMissingFiles() const {
    std::vector<std::string> out;
    for (const auto& line : Events("msgbox"))
        if (StrField(line, "caption") != "下記のファイルが存在しません") out.push_back(line);
    return out;
}

// strtoll reads digits right after the colon, skipping leading spaces; text that is not a number
// gives 0, not `fallback`. Example: key "n" in {"ev":"a","n":42} gives 42.
long long CPlayResult::IntField(const std::string& line, const std::string& key, long long fallback) {
    std::string k = "\"" + key + "\":";
    auto at = line.find(k);
    if (at == std::string::npos) return fallback;
    return std::strtoll(line.c_str() + at + k.size(), nullptr, 10);
}

// Reads up to the next unescaped quote; a backslash takes the next character as itself, except n,
// which becomes a newline, so "a\"b" gives a"b. A missing key gives "".
std::string CPlayResult::StrField(const std::string& line, const std::string& key) {
    std::string k = "\"" + key + "\":\"";
    auto at = line.find(k);
    if (at == std::string::npos) return "";
    std::string out;
    for (size_t i = at + k.size(); i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
            out += line[i] == 'n' ? '\n' : line[i];
        } else {
            out += line[i];
        }
    }
    return out;
}

CPlayResult RunTovelPlay(const fs::path& gameDir, const std::string& input,
                         const std::vector<std::string>& options, const fs::path& runtimeDir) {
    // The process id and the counter keep folder names apart between processes and between runs of
    // one process.
    static int counter = 0;
    fs::path work = fs::temp_directory_path() /
                    ("tovel-play-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(work);
    WriteFileBytes(work / "input.txt", input);
    // Each run has a runtime folder of its own, where tovel-play keeps the single-instance lock, so that
    // runs side by side do not take each other for a second copy of the game.
    const fs::path runtime = runtimeDir.empty() ? work : runtimeDir;
    // The variable set before the command applies to tovel-play alone; stderr goes to a file in
    // the work folder.
    std::string cmd = "XDG_RUNTIME_DIR=" + Quote(runtime.string()) + " " + Quote(TOVEL_PLAY_EXE) +
                      " --input " + Quote((work / "input.txt").string()) + " --log " +
                      Quote((work / "log.jsonl").string());
    for (const auto& o : options) cmd += " " + Quote(o);
    cmd += " " + Quote(gameDir.string()) + " 2> " + Quote((work / "stderr.txt").string());
    int status = std::system(cmd.c_str());
    CPlayResult r;
    // system returns a wait status; a run ended by a signal gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A missing log reads as empty, giving no lines.
    std::istringstream lines(ReadFileBytes(work / "log.jsonl"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) r.log.push_back(line);
    r.stderrText = ReadFileBytes(work / "stderr.txt");
    std::error_code ec;
    // The error_code form keeps a failed cleanup from throwing.
    fs::remove_all(work, ec);
    return r;
}
