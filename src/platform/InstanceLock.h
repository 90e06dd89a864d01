#pragma once
// The single-instance guard of both backends: an exclusive flock on "<name>.lock" in the user's runtime
// folder ($XDG_RUNTIME_DIR, else $TMPDIR, else /tmp) or in the given folder.
#include <string>

// The folder the lock file goes in when none is given.
std::string DefaultInstanceLockFolder();

// Returns the open descriptor that holds the lock, or -1 when another process holds it or the file
// cannot be made: `lockedByOther` tells the two apart, and `error` says why the file could not be had
// (naming the file).
int AcquireInstanceLockFile(const std::string& folder, const std::string& name, bool* lockedByOther = nullptr,
                            std::string* error = nullptr);
void ReleaseInstanceLock(int fd);
