// Every file tovel-pack reads or writes, in every bad state a file can be in: each run ends in bounded
// time, exits normally, says on one line which file failed, and leaves the older output whole (no cut
// file, no temporary file). Runs as an ordinary user where the tests run as root, so that permissions bind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ArchiveBuilder.h"
#include "support/FileStates.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

using EState = EFileState;
// Indexed by the state's number s below, so it needs one name for each state up to FullDisk.
const auto& kStateNames = kFileStateNames;

// One file of one command: `file` is put in the state; `output` is the command's output, whose older
// content must survive a failure.
struct CRole {
    // Label used in the trace and in the printed table.
    const char* what;
    // Passed to the tool as written, run inside the row's folder.
    std::string args;
    // Relative to the row folder; this is the one file put into the bad state.
    std::string file;
    // Empty for list, which writes no file; in that case nothing is compared after a failure.
    std::string output;
    bool fileIsOutput;
};

// pack and unpack each appear twice, once with an input damaged and once with an output damaged,
// so both the read side and the write side of the command are checked.
const CRole kRoles[] = {
    {"archive read by list", "list a.dat", "a.dat", "", false},
    {"archive read by unpack", "unpack a.dat out", "a.dat", "out/m.bin", false},
    {"file read by pack", "pack out.dat in", "in/m.bin", "out.dat", false},
    {"archive written by pack", "pack out.dat in", "out.dat", "out.dat", true},
    {"member written by unpack", "unpack a.dat out", "out/m.bin", "out/m.bin", true},
    {"script read by scramble", "scramble in.txt out.scr", "in.txt", "out.scr", false},
    {"script written by scramble", "scramble in.txt out.scr", "out.scr", "out.scr", true},
    {"script written by unscramble", "unscramble in.scr out.txt", "out.txt", "out.txt", true},
};

struct COutcome {
    // -1 when the process did not exit normally, for example after the 30-second kill.
    int status = -1;
    double seconds = 0;
    std::string err;
};

// Runs tovel-pack in `folder` (as the user "nobody" when root), killed after 30 seconds; a full disk is a
// file-size limit of 64 kB.
COutcome RunPack(const fs::path& folder, const std::string& args, bool fullDisk) {
    std::string command = "cd '" + folder.string() + "' && ";
    // Root passes permission checks, so the run drops to uid and gid 65534 with no extra groups;
    // the files are chowned to the same ids below.
    if (::geteuid() == 0) command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    // SIGXFSZ is ignored, so a write past the size limit fails with EFBIG instead of killing the
    // tool, which must then report the failure.
    command += "timeout -s KILL 30 bash -c \"trap '' XFSZ; ";
    // bash counts ulimit -f in blocks of 1024 bytes, so 64 means 64 kB.
    if (fullDisk) command += "ulimit -f 64; ";
    // Standard output is discarded; standard error goes to "err" beside the row folder, outside
    // the folder scanned for leftovers.
    command += std::string("exec '") + TOVEL_PACK_EXE + "' " + args + "\" >/dev/null 2>'" +
               (folder.parent_path() / "err").string() + "'";
    const auto start = std::chrono::steady_clock::now();
    const int raw = std::system(command.c_str());
    COutcome outcome;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.err = ReadFileBytes(folder.parent_path() / "err");
    return outcome;
}

class PackFilesTableTest : public CPlatformTest {};

TEST_F(PackFilesTableTest, EveryFileInEveryBadStateEndsSoonSaysWhatFailedAndKeepsTheOldOutput) {
    const fs::path root = TempDir();
    // 300000 bytes, well over the 64 kB limit, so writing a whole copy of it hits the full disk.
    const std::string member = RandomBytes(300000, 1);
    const std::string archive = BuildArchive({{"m.bin", member}});
    std::vector<std::string> table;
    int row = 0;
    for (const CRole& role : kRoles) {
        // Covers every state from the first to FullDisk, which must be the last.
        for (int s = 0; s <= static_cast<int>(EState::FullDisk); ++s) {
            const EState state = static_cast<EState>(s);
            const std::string label = std::string(role.what) + " / " + kStateNames[s];
            SCOPED_TRACE(label);
            // Each row gets its own folder, so one row's damage cannot reach another.
            const fs::path dir = root / ("row" + std::to_string(row++));
            fs::create_directories(dir / "in");
            fs::create_directories(dir / "out");
            // Every command's inputs and older outputs are written whole; only role.file is
            // damaged afterwards.
            WriteFileBytes(dir / "a.dat", archive);
            WriteFileBytes(dir / "in" / "m.bin", member);
            WriteFileBytes(dir / "in.txt", member);
            WriteFileBytes(dir / "in.scr", member);
            // The older outputs.
            WriteFileBytes(dir / "out.dat", BuildArchive({{"old.txt", "old"}}));
            WriteFileBytes(dir / "out" / "m.bin", "old member");
            WriteFileBytes(dir / "out.scr", "old scrambled");
            WriteFileBytes(dir / "out.txt", "old text");

            const fs::path file = dir / role.file;
            // The good bytes are kept before the file is removed; the cut, oversized, unreadable,
            // unwritable and full-disk states are rebuilt from them.
            const std::string good = ReadFileBytes(file);
            fs::remove(file);
            switch (state) {
                case EState::Missing:
                    break;
                case EState::Empty:
                    WriteFileBytes(file, "");
                    break;
                case EState::CutShort:
                    WriteFileBytes(file, good.substr(0, good.size() / 2));
                    break;
                case EState::Oversized:
                    // 3 GB, sparse: the good bytes first.
                    WriteFileBytes(file, good);
                    // 3 << 30 is 3 GiB; resize_file extends the file with a hole, so little disk
                    // is used while the size still reads as 3 GiB.
                    fs::resize_file(file, 3ull << 30);
                    break;
                case EState::Folder:
                    fs::create_directories(file / "inner");
                    break;
                case EState::Fifo:
                    // Opening a FIFO for reading waits for a writer that never comes; the
                    // 30-second kill bounds that wait.
                    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
                    break;
                case EState::LinkLoop:
                    // file points to file.2 and file.2 points back to file, both by relative name,
                    // so following either link never ends.
                    fs::create_symlink(file.filename().string() + ".2", file);
                    fs::create_symlink(file.filename(), file.string() + ".2");
                    break;
                case EState::DanglingLink:
                    fs::create_symlink("nothing-here", file);
                    break;
                case EState::Unreadable:
                    WriteFileBytes(file, good);
                    // The file has no permission bits at all; this only has an effect because the
                    // run is not root.
                    fs::permissions(file, fs::perms::none);
                    break;
                case EState::Unwritable:
                    WriteFileBytes(file, good);
                    fs::permissions(file,
                                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                    break;
                // The file stays whole; this state works through the 64 kB limit passed to
                // RunPack.
                case EState::FullDisk:
                    WriteFileBytes(file, good);
                    break;
            }
            if (::geteuid() == 0) {
                std::error_code ec;
                // lchown changes the links themselves, so loops and dangling links do not fail;
                // the iterator does not follow them either.
                for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
                    if (::lchown(it->path().c_str(), 65534, 65534) != 0) ADD_FAILURE() << it->path();
                // The row folder itself must belong to the same user, so the tool can create files
                // there.
                ASSERT_EQ(::lchown(dir.c_str(), 65534, 65534), 0);
            }
            std::error_code kind;
            // symlink_status does not follow links, so an output that the state turned into a
            // link, FIFO or folder counts as not good and is not compared afterwards.
            const bool outputWasGood =
                !role.output.empty() && fs::is_regular_file(fs::symlink_status(dir / role.output, kind));
            const std::string olderOutput = outputWasGood ? ReadFileBytes(dir / role.output) : "";

            const COutcome run = RunPack(dir, role.args, state == EState::FullDisk);

            // Well below the 30-second kill, so a run that ended only through the timeout also
            // fails here.
            EXPECT_LT(run.seconds, 20.0);
            // Any status other than 0 or 1, including -1 from a kill, fails.
            EXPECT_TRUE(run.status == 0 || run.status == 1) << "status " << run.status << ": " << run.err;
            if (run.status != 0) {
                // One line, naming the file that failed (the damaged one, or the output it could not write).
                EXPECT_EQ(run.err.rfind("tovel-pack: ", 0), 0u) << run.err;
                EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
                const std::string name = fs::path(role.file).filename().string();
                const std::string outName = fs::path(role.output).filename().string();
                // The message may name the damaged file or, when writing failed, the output.
                EXPECT_TRUE(run.err.find(name) != std::string::npos ||
                            (!outName.empty() && run.err.find(outName) != std::string::npos))
                    << run.err;
                // Only an output that was a regular file before the run must come out byte for
                // byte the same.
                if (outputWasGood) {
                    EXPECT_EQ(ReadFileBytes(dir / role.output), olderOutput);
                }
            } else {
                // Success writes nothing to standard error.
                EXPECT_EQ(run.err, "");
            }
            // No temporary file is left behind, whatever happened.
            for (fs::recursive_directory_iterator it(dir, kind), end; !kind && it != end;
                 it.increment(kind)) {
                const std::string leaf = it->path().filename().string();
                // Temporary files start with a dot, so any such name under the row folder after
                // the run is a leftover.
                if (leaf[0] == '.') ADD_FAILURE() << "left behind: " << it->path();
            }
            // Drops the final line feed before the message goes into the table.
            std::string message = run.err.empty() ? "-" : run.err.substr(0, run.err.size() - 1);
            if (message.size() > 110) message = message.substr(0, 110) + "...";
            char line[512];
            std::snprintf(line, sizeof line, "%-30s %-16s status %d %5.2fs  %s", role.what, kStateNames[s],
                          run.status, run.seconds, message.c_str());
            table.push_back(line);
            // A sparse 3 GB file is not left for the next row.
            fs::remove_all(dir);
        }
    }
    // Printed after all rows, one line per role and state, as a summary of how the tool answered
    // each case.
    for (const std::string& line : table) std::printf("%s\n", line.c_str());
}

}  // namespace
