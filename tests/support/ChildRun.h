#pragma once
// Running a piece of a test in a forked child: bounded in time, with a file-size limit (a full disk as
// the writer meets it), or as a user without the superuser's rights (root reads every file whatever its
// permission bits). The child's answer is its exit status; a crash, a hang or a limit shows in the
// result instead.
#include <functional>
#include <string>

struct CChildLimits {
    int seconds = 10;         // the child is killed (SIGALRM) after this long
    long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes, SIGXFSZ ignored (writes fail with EFBIG); -1 none
    bool otherUser = false;   // as root: run as "nobody" (skipped without it); as anyone else: as is
};

struct CChildResult {
    bool ran = false;     // false: no unprivileged user to drop to (the case is to be skipped)
    bool exited = false;  // ended by itself with `status`
    int status = -1;
    int signal = 0;      // the signal that ended it (SIGALRM: it ran out of time)
    std::string report;  // what the child put into its report
    bool TimedOut() const;
    // "exit 0", "signal 11", "timed out".
    std::string Describe() const;
};

// Runs `body` in a forked child and waits for it; the child's answer is its return value, and what it
// puts into `report` comes back in the result. The current folder is left as it is: a test that drops
// to another user opens its folder to that user itself (OpenToEveryone).
CChildResult RunChild(const CChildLimits& limits, const std::function<int(std::string& report)>& body);
CChildResult RunChild(const CChildLimits& limits, const std::function<int()>& body);
// Gives every user read, write and search rights on a folder (a test's temporary folder).
void OpenToEveryone(const std::string& folder);
