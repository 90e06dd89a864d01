/*
 * Test helpers for the updater: scoped environment changes, a folder that refuses new entries even
 * to root, snapshots and permission bits of files, and running a program through the shell with
 * its exit code and output. The two classes undo their change in their destructors, so each must
 * outlive the code that relies on the change. RunProgram builds one shell line from quoted words,
 * sends its output to two temporary files and reads them back.
 */
#include "UpdaterTestKit.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Single-quotes a word for the shell; each embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

CScopedEnv::CScopedEnv(const char* name, const char* value) : m_Name(name) {
    // The old value is copied at once, since the pointer getenv returns may not survive the setenv
    // or unsetenv below; m_Old stays empty when the variable was unset, which the destructor tells
    // apart from an empty value.
    if (const char* old = std::getenv(name)) m_Old = old;
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

CScopedEnv::~CScopedEnv() {
    if (m_Old)
        ::setenv(m_Name.c_str(), m_Old->c_str(), 1);
    else
        ::unsetenv(m_Name.c_str());
}

CUnwritableFolder::CUnwritableFolder(fs::path folder) : m_Folder(std::move(folder)) {
    ::chmod(m_Folder.c_str(), 0555);
    // The immutable flag is tried only when a probe can still be created despite mode 0555, as for
    // root; m_Immutable records whether it was set, so the destructor undoes only its own change.
    if (!Refuses()) m_Immutable = SetImmutable(true);
    // Ok() reports this final probe, so a caller can skip a test where neither step held.
    m_Ok = Refuses();
}

CUnwritableFolder::~CUnwritableFolder() {
    // The flag is cleared before chmod, since an immutable folder refuses a change of its mode
    // too; the folder ends at 0755 whatever its mode was before.
    if (m_Immutable) SetImmutable(false);
    ::chmod(m_Folder.c_str(), 0755);
}

bool CUnwritableFolder::Refuses() const {
    const fs::path probe = m_Folder / ".probe";
    // Any failure to create the probe counts as refusal; a created probe is removed at once, so
    // the folder's contents stay as they were.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

bool CUnwritableFolder::SetImmutable(bool on) const {
    const int fd = ::open(m_Folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only the immutable bit changes and the other flags are kept; setting it needs privilege,
        // and without it the set call fails and false comes back.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        // A sorted map, so two trees with the same names and contents compare equal whatever the
        // walk order: sub/a.txt holding x gives {"sub": "/", "sub/a.txt": "x"}.
        tree[name] = e.is_directory() ? "/" : Slurp(e.path());
    }
    return tree;
}

mode_t Mode(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type;
    // a failed stat gives 0.
    return st.st_mode & 07777;
}

void WriteFileWithMode(const fs::path& path, const std::string& bytes, mode_t mode) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ::chmod(path.c_str(), mode);
}

CProgramRun RunProgram(const fs::path& folder, const std::vector<std::string>& command,
                       const std::vector<std::string>& env) {
    static int counter = 0;
    // The process id and a per-process counter give each run its own pair of output files, across
    // runs of one process and parallel test processes.
    const fs::path out = fs::temp_directory_path() /
                         ("tovel-update-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // env takes its unsets before its assignments; a later assignment of a name wins.
    std::string unsets = " -u DISPLAY -u WAYLAND_DISPLAY", sets;
    bool driverGiven = false;
    for (const auto& e : env) {
        if (e.empty()) continue;
        // An entry naming SDL_VIDEODRIVER, as an assignment or an unset, keeps the dummy driver
        // out.
        driverGiven = driverGiven || e.find("SDL_VIDEODRIVER") != std::string::npos;
        if (e[0] == '-')
            unsets += " -u " + Quote(e.substr(1));
        else
            sets += " " + Quote(e);
    }
    if (!driverGiven) sets += " SDL_VIDEODRIVER=dummy";
    // For folder /w, command {"./app"} and env {"-HOME"} this yields: cd '/w' && env -u DISPLAY -u
    // WAYLAND_DISPLAY -u 'HOME' SDL_VIDEODRIVER=dummy './app', followed by the redirections.
    std::string line = "cd " + Quote(folder.string()) + " && env" + unsets + sets;
    for (const auto& word : command) line += " " + Quote(word);
    line += " >" + Quote(out.string() + ".out") + " 2>" + Quote(out.string() + ".err");
    const int status = std::system(line.c_str());
    CProgramRun run;
    // A run ended by a signal has no exit status and reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.stdoutText = Slurp(out.string() + ".out");
    run.stderrText = Slurp(out.string() + ".err");
    // The error code keeps a missing output file from throwing.
    std::error_code ec;
    fs::remove(out.string() + ".out", ec);
    fs::remove(out.string() + ".err", ec);
    return run;
}
