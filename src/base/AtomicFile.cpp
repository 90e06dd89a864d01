#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/System.h"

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

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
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

// Flushes the folder's entries, so that the rename itself survives a crash. A file system that cannot
// flush a folder has done what it can: the file is written all the same.
void SyncFolderOf(const std::string& file) {
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void EnsureFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) std::filesystem::create_directory(folder, ec);
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    std::string target;
    if (!ResolveLinks(path, target)) return false;
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return false;
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
            return false;
    }
    std::string temp;
    const int fd = CreateTemporary(target, temp);
    if (fd < 0) return false;
    bool ok = true;
    if (exists) {
        // The old file's owner where the process may give it (the superuser), and its permission bits.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);  // else the writer's
        }
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, data, size);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), target.c_str()) == 0) {
        SyncFolderOf(target);
        return true;
    }
    std::remove(temp.c_str());
    return false;
}

CFileReadResult ReadFileGuarded(const std::string& path, void* data, size_t limit) {
    CFileReadResult r;
    // Without waiting: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.error = errno;
        r.state = errno == ENOENT || errno == ENOTDIR ? EFileRead::Missing : EFileRead::Unreadable;
        return r;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
        r.state = EFileRead::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        r.state = EFileRead::NotAFile;
    } else {
        char* p = static_cast<char*>(data);
        r.state = EFileRead::Read;
        while (r.size < limit) {
            const ssize_t n = ::read(fd, p + r.size, limit - r.size);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.error = errno;
                r.state = EFileRead::Unreadable;
                break;
            }
            if (n == 0) break;
            r.size += static_cast<size_t>(n);
        }
        if (r.state == EFileRead::Read && r.size == limit) {
            char extra;
            ssize_t n;
            while ((n = ::read(fd, &extra, 1)) < 0 && errno == EINTR) {
            }
            if (n < 0) {
                r.error = errno;
                r.state = EFileRead::Unreadable;
            }
            r.longer = n > 0;
        }
    }
    ::close(fd);
    if (r.state != EFileRead::Read) r.size = 0;
    return r;
}

std::string ReadFailureReason(const CFileReadResult& r) {
    switch (r.state) {
        case EFileRead::Read:
            return std::string();
        case EFileRead::Missing:
            return "ファイルがありません";
        case EFileRead::NotAFile:
            return "通常のファイルではありません";
        case EFileRead::Unreadable:
            break;
    }
    switch (r.error) {
        case EACCES:
        case EPERM:
            return "読み取りの権限がありません";
        case ELOOP:
            return "シンボリックリンクがループしています";
        default:
            return std::string("読み取りエラー: ") + std::strerror(r.error);
    }
}

void ReportUnreadFile(const std::string& what, const std::string& path, const CFileReadResult& result) {
    MessageBoxU8(what + "（" + path + "）を読み込めませんでした。\n" + ReadFailureReason(result) +
                     "。\nこのファイルは上書きされません。",
                 "アプリケーションエラー");
}

long ReadFilePrefix(const std::string& path, void* data, size_t size) {
    const CFileReadResult r = ReadFileGuarded(path, data, size);
    return r.state == EFileRead::Read ? static_cast<long>(r.size) : -1;
}
