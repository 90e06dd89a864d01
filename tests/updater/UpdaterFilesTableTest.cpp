// Every file tovel_update reads or writes, in every bad state a file can be in: each run ends in bounded
// time, exits normally (0 or 255), says one line on standard error, and leaves the installation either
// wholly updated or wholly as it was. Runs as an ordinary user where the tests run as root, so that
// permissions bind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "UpdaterTestKit.h"
#include "support/FileStates.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

using EState = EFileState;
// Indexed by the integer value of an EFileState, as `s` in the loop below, so its entries must
// follow the enum's order through FullDisk.
const auto& kStateNames = kFileStateNames;

// One file the updater reads or writes: `what` labels the trace and the table row, and `file` is
// the path relative to the row's own folder.
struct CRole {
    const char* what;
    const char* file;  // under the case's folder
};
// Each role is crossed with every state, so the table has five rows for each state, and each row
// gets its own folder "rowN".
const CRole kRoles[] = {
    {"install record", "config/tovel/install.conf"},
    {"new program data/tovel", "update/data/tovel"},
    {"new archive data/scr.dat", "update/data/scr.dat"},
    {"installed program", "game/tovel"},
    {"installed scr.dat", "game/scr.dat"},
};

// The entries of a folder as they lie (links not followed): a plain file's bytes, else its kind.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // The map is keyed by path relative to the folder, so two snapshots compare equal only when
    // the same entries hold the same bytes or kinds.
    std::map<std::string, std::string> entries;
    std::error_code ec;
    // This uses the error_code form, so a folder that cannot be walked ends the walk instead of
    // throwing, and the map then holds only what was reached.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // symlink_status records a link as a link, so a looping or dangling link is described
        // rather than followed.
        const fs::file_status st = it->symlink_status();
        // "?" stays for kinds not matched below, such as sockets or devices.
        std::string value = "?";
        if (fs::is_symlink(st)) {
            value = "link to " + fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(st)) {
            value = "/";
        } else if (fs::is_regular_file(st)) {
            // Files over 1 MiB (1 << 20 = 1048576 bytes) are recorded by size only, so the sparse
            // 3 GiB file of the Oversized state is never read into memory.
            if (fs::file_size(it->path()) > (1u << 20)) {
                value = "large file of " + std::to_string(fs::file_size(it->path()));
            } else {
                std::ifstream in(it->path(), std::ios::binary);
                std::ostringstream ss;
                ss << in.rdbuf();
                value = ss.str();
            }
        } else if (fs::is_fifo(st)) {
            value = "fifo";
        }
        entries[it->path().lexically_relative(folder).string()] = value;
    }
    return entries;
}

// Each row rebuilds a complete installation, spoils one role's file into one state, runs the
// updater as a shell command and checks the outcome. A line for each row is collected and printed
// at the end.
TEST(UpdaterFilesTable, EveryFileInEveryBadStateEndsSoonSaysSoAndLeavesTheInstallWhole) {
    CTempDir temp;
    // Random bytes of four different sizes, so every file tells apart from the others and a
    // half-copied file matches none of them.
    const std::string oldProgram = RandomBytes(200000, 1), newProgram = RandomBytes(300000, 2);
    const std::string oldArchive = RandomBytes(100000, 3), newArchive = RandomBytes(300000, 4);
    std::vector<std::string> table;
    int row = 0;
    for (const CRole& role : kRoles) {
        // This relies on the enum being numbered consecutively from zero up to FullDisk, its last
        // state.
        for (int s = 0; s <= static_cast<int>(EState::FullDisk); ++s) {
            const EState state = static_cast<EState>(s);
            SCOPED_TRACE(std::string(role.what) + " / " + kStateNames[s]);
            // A fresh folder for each row keeps one state from leaking into the next row. It is
            // removed at the end of the row.
            const fs::path dir = temp.Path() / ("row" + std::to_string(row++));
            const fs::path game = dir / "game";
            WriteFileWithMode(game / "tovel", oldProgram, 0755);
            WriteFileWithMode(game / "scr.dat", oldArchive, 0644);
            WriteFileWithMode(dir / "update" / "data" / "tovel", newProgram, 0644);
            WriteFileWithMode(dir / "update" / "data" / "scr.dat", newArchive, 0644);
            WriteFileWithMode(dir / "config" / "tovel" / "install.conf",
                              "ExePath=" + (game / "tovel").string() + "\nPath=" + game.string() + "\n",
                              0644);

            // The healthy bytes are read before the file is removed, so the states below can
            // rebuild the file from them.
            const fs::path file = dir / role.file;
            const std::string good = ReadFileBytes(file);
            fs::remove(file);
            switch (state) {
                case EState::Missing:
                    break;
                case EState::Empty:
                    WriteFileWithMode(file, "", 0644);
                    break;
                case EState::CutShort:
                    // Half of the bytes: for the 300000-byte new program, 150000.
                    WriteFileWithMode(file, good.substr(0, good.size() / 2), 0644);
                    break;
                case EState::Oversized:
                    WriteFileWithMode(file, good, 0644);
                    // 3ull << 30 = 3 GiB, far above the 1 MiB snapshot threshold.
                    fs::resize_file(file, 3ull << 30);  // sparse
                    break;
                case EState::Folder:
                    // The folder gets a child, so it is not an empty folder.
                    fs::create_directories(file / "inner");
                    break;
                case EState::Fifo:
                    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
                    break;
                case EState::LinkLoop:
                    // The two links point at each other (file → file.2 → file), so resolving
                    // either loops.
                    fs::create_symlink(file.filename().string() + ".2", file);
                    fs::create_symlink(file.filename(), file.string() + ".2");
                    break;
                case EState::DanglingLink:
                    fs::create_symlink("nothing-here", file);
                    break;
                case EState::Unreadable:
                    // Mode 0 stops every reader but root, and the run below drops root.
                    WriteFileWithMode(file, good, 0);
                    break;
                case EState::Unwritable:
                    WriteFileWithMode(file, good, 0444);
                    break;
                case EState::FullDisk:
                    // The file itself stays intact; the full disk comes from the `ulimit -f` added
                    // to this row's command.
                    WriteFileWithMode(file, good, 0644);
                    break;
            }
            // Permission bits don't bind root, so every entry goes to uid and gid 65534, and the
            // updater runs under that id. lchown changes a link itself, not its target.
            if (::geteuid() == 0) {
                std::error_code ec;
                for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
                    if (::lchown(it->path().c_str(), 65534, 65534) != 0) ADD_FAILURE() << it->path();
                ASSERT_EQ(::lchown(dir.c_str(), 65534, 65534), 0);
            }
            const auto before = Snapshot(game);

            // The command runs from the update folder, where the updater finds "data". With the
            // display variables removed and SDL's dummy driver, the message goes to standard
            // error.
            std::string command =
                "cd '" + (dir / "update").string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                "SDL_VIDEODRIVER=dummy XDG_CONFIG_HOME='" + (dir / "config").string() + "' ";
            if (::geteuid() == 0) command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
            // SIGKILL after 30 s ends a hung run. The ignored SIGXFSZ carries across exec, so a
            // write past the limit fails with an error instead of killing the updater.
            command += "timeout -s KILL 30 bash -c \"trap '' XFSZ; ";
            // bash counts this limit in 1024-byte blocks: 65536 bytes, less than the smallest file
            // here (100000).
            if (state == EState::FullDisk) command += "ulimit -f 64; ";
            command += std::string("exec '") + TOVEL_UPDATE_EXE + "'\" >/dev/null 2>'" +
                       (temp.Path() / "err").string() + "'";
            const auto start = std::chrono::steady_clock::now();
            const int raw = std::system(command.c_str());
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // A run ended by a signal, such as the timeout's KILL, gives -1, which fails the
            // 0-or-255 check.
            const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            const std::string err = ReadFileBytes(temp.Path() / "err");

            // 20 s lies below the 30 s kill, so a run that needed the kill also fails here.
            EXPECT_LT(seconds, 20.0);
            EXPECT_TRUE(status == 0 || status == 255) << status << ": " << err;
            // rfind at position 0 only matches a prefix.
            EXPECT_EQ(err.rfind("tovel_update: [", 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            const bool done = err.find("[完了]") != std::string::npos;
            if (done) {
                EXPECT_EQ(status, 0);
                // The comparison is with the update's files as they lie now, not with newProgram.
                EXPECT_EQ(ReadFileBytes(game / "tovel"), ReadFileBytes(dir / "update" / "data" / "tovel"));
                EXPECT_EQ(ReadFileBytes(game / "scr.dat"),
                          ReadFileBytes(dir / "update" / "data" / "scr.dat"));
            } else {
                // Not installed or failed: the installation as it was, nothing added.
                EXPECT_EQ(Snapshot(game), before);
            }
            // The message without its trailing newline, or "-" when nothing was written.
            std::string message = err.empty() ? "-" : err.substr(0, err.size() - 1);
            char line[768];
            std::snprintf(line, sizeof line, "%-26s %-16s status %3d %5.2fs  %s", role.what, kStateNames[s],
                          status, seconds, message.c_str());
            table.push_back(line);
            fs::remove_all(dir);
        }
    }
    for (const std::string& line : table) std::printf("%s\n", line.c_str());
}

}  // namespace
