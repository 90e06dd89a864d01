/*
 * Runs a test body in a forked child under limits and reports how it ended. The limits are an
 * alarm, an optional file size cap and an optional drop to the user nobody, and the result holds
 * the exit status or terminating signal plus a text report sent back through a pipe. The parent
 * reads the pipe to end of file, then reaps the child. A lone flag byte on the pipe marks a child
 * that could not switch user, and that run is reported as not run.
 */
#include "support/ChildRun.h"

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kNoUser = 125;  // the child's exit when it could not drop to another user
constexpr int kNoUserFlag = 0x5A;

}  // namespace

bool CChildResult::TimedOut() const {
    // A child killed by the alarm set from limits.seconds counts as timed out. Any other signal
    // does not.
    return !exited && signal == SIGALRM;
}

std::string CChildResult::Describe() const {
    if (!ran) return "skipped";
    if (exited) return "exit " + std::to_string(status);
    if (TimedOut()) return "timed out";
    return "signal " + std::to_string(signal);
}

CChildResult RunChild(const CChildLimits& limits, const std::function<int()>& body) {
    return RunChild(limits, [&](std::string&) { return body(); });
}

CChildResult RunChild(const CChildLimits& limits, const std::function<int(std::string& report)>& body) {
    CChildResult r;
    int pipeFds[2];
    // If the pipe or fork fails, the result is returned untouched.
    if (::pipe(pipeFds) != 0) return r;
    // Flushing first keeps buffered stdio output from being written twice, once by each process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (limits.otherUser && ::geteuid() == 0) {
            const struct passwd* pw = ::getpwnam("nobody");
            // Groups are cleared and the gid set before the uid, because after setuid the child no
            // longer has the privilege to change them.
            if (!pw || ::setgroups(0, nullptr) != 0 || ::setgid(pw->pw_gid) != 0 ||
                ::setuid(pw->pw_uid) != 0) {
                const char flag = kNoUserFlag;
                [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &flag, 1);
                ::_exit(kNoUser);
            }
        }
        if (limits.fileSizeLimit >= 0) {
            // Ignoring the signal makes a write past the cap fail with an error instead of killing
            // the child.
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit rl {
                static_cast<rlim_t>(limits.fileSizeLimit), static_cast<rlim_t>(limits.fileSizeLimit)
            };
            ::setrlimit(RLIMIT_FSIZE, &rl);
        }
        std::signal(SIGALRM, SIG_DFL);
        ::alarm(static_cast<unsigned>(limits.seconds));
        std::string report;
        const int status = body(report);
        for (size_t at = 0; at < report.size();) {
            const ssize_t n = ::write(pipeFds[1], report.data() + at, report.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        std::fflush(nullptr);
        // No destructors and no leak check of a copy of the parent's heap.
        ::_exit(status);
    }
    ::close(pipeFds[1]);
    std::string got;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    const bool noUser = got.size() == 1 && got[0] == kNoUserFlag;
    int status = 0;
    // Retries when a signal interrupts the wait, so the status is always that of the reaped child.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.ran = !noUser;
    if (!noUser) r.report = got;
    if (WIFEXITED(status)) {
        r.exited = true;
        r.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.signal = WTERMSIG(status);
    }
    return r;
}

void OpenToEveryone(const std::string& folder) {
    ::chmod(folder.c_str(), 0777);
}
