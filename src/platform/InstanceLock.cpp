/*
 * Takes a non-blocking exclusive flock on the lock file. The lock lasts as long as the returned
 * descriptor stays open, and ReleaseInstanceLock just closes it. The file itself is never deleted.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

std::string DefaultInstanceLockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* tmp = std::getenv("TMPDIR");
    // A variable that is set but empty counts as unset.
    return runtime && *runtime ? runtime : tmp && *tmp ? tmp : "/tmp";
}

int AcquireInstanceLockFile(const std::string& folder, const std::string& name, bool* lockedByOther,
                            std::string* error) {
    if (lockedByOther) *lockedByOther = false;
    const std::string dir = folder.empty() ? DefaultInstanceLockFolder() : folder;
    const std::string path = dir + "/" + name + ".lock";
    // O_CLOEXEC keeps programs this process starts from inheriting the descriptor that holds the
    // lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot create the lock file " + path + ": " + std::strerror(errno);
        return -1;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting; only that case
    // sets lockedByOther, and other errors fill `error`.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (lockedByOther) *lockedByOther = code == EWOULDBLOCK;
        if (error && code != EWOULDBLOCK) *error = "cannot lock " + path + ": " + std::strerror(code);
        ::close(fd);
        return -1;
    }
    return fd;
}

void ReleaseInstanceLock(int fd) {
    if (fd >= 0) ::close(fd);
}
