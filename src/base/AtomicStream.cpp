#include "base/AtomicStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Links to links are followed this far; a longer chain is taken for a loop.
constexpr int kMaxLinkHops = 40;

// The file a write goes to: `path`, or the file its symbolic link (chain) names. Relative link targets
// are taken from the link's folder. False for a loop of links or a link that cannot be read.
bool ResolveLinks(const std::string& path, std::string& target) {
    std::string p = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = p;
            return true;
        }
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec) return false;
        p = next.is_absolute() ? next.string() : (std::filesystem::path(p).parent_path() / next).string();
    }
    return false;
}

// A new file beside `target` that no one else has: the name carries the process and a counter, and is
// created exclusively without following a link; a name already taken (by anything, even a dangling link)
// is passed over for the next.
int CreateTemporary(const std::string& target, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    constexpr int kTries = 100;
    for (int i = 0; i < kTries; ++i) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%ld-%u.tmp", static_cast<long>(::getpid()), counter++);
        temp = target + suffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::string FolderOf(const std::string& file) {
    std::string folder = std::filesystem::path(file).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

CAtomicStream::~CAtomicStream() {
    Abort();
}

bool CAtomicStream::Fail(const std::string& what) {
    const int saved = errno;
    m_Error = what + (saved ? std::string(": ") + std::strerror(saved) : std::string());
    Abort();
    return false;
}

bool CAtomicStream::Open(const std::string& path) {
    Abort();
    m_Error.clear();
    errno = 0;
    if (!ResolveLinks(path, m_Target)) {
        errno = ELOOP;
        return Fail("cannot write " + path);
    }
    struct stat old;
    const bool exists = ::stat(m_Target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Fail("cannot write " + path);
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            errno = EISDIR;
            return Fail("cannot replace " + path);
        }
        if (!S_ISREG(old.st_mode)) {
            errno = 0;
            return Fail("cannot replace " + path + ": not a plain file");
        }
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(m_Target.c_str(), W_OK) != 0) {
            errno = EACCES;
            return Fail("cannot replace " + path + " (read-only)");
        }
    }
    std::string temp;
    // A fresh name each time, created exclusively: nothing left over at some name can stop the write.
    const int fd = CreateTemporary(m_Target, temp);
    if (fd < 0) return Fail("cannot create a file in " + FolderOf(m_Target));
    m_Fd = fd;
    m_Temp = temp;
    mode_t mode;
    if (exists) {
        // The old file's owner where the process may give it (the superuser), and its permission bits.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int kept = ::fchown(m_Fd, old.st_uid, old.st_gid);  // else the writer's
        }
        mode = old.st_mode & 07777;
    } else {
        // A new file gets what creating it with 0644 would have given.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0644 & ~mask;
    }
    if (::fchmod(m_Fd, mode) != 0) return Fail("cannot write " + m_Temp);
    return true;
}

bool CAtomicStream::WriteAt(int64_t offset, const void* data, size_t size) {
    if (m_Fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(m_Fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return Fail("cannot write " + m_Target);
        }
        p += n;
        offset += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CAtomicStream::Write(const void* data, size_t size) {
    if (m_Fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_Fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return Fail("cannot write " + m_Target);
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CAtomicStream::Commit() {
    if (m_Fd < 0) return false;
    if (::fsync(m_Fd) != 0) return Fail("cannot write " + m_Target);
    const int fd = m_Fd;
    m_Fd = -1;
    if (::close(fd) != 0) return Fail("cannot write " + m_Target);
    if (std::rename(m_Temp.c_str(), m_Target.c_str()) != 0) return Fail("cannot replace " + m_Target);
    m_Temp.clear();
    // The new name is only durable once the folder is flushed too; a failure here loses nothing.
    const int dir = ::open(FolderOf(m_Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void CAtomicStream::Abort() {
    if (m_Fd >= 0) {
        ::close(m_Fd);
        m_Fd = -1;
    }
    if (!m_Temp.empty()) {
        ::unlink(m_Temp.c_str());
        m_Temp.clear();
    }
}
