/*
 * Whole-file writes and guarded reads for the game's files. A whole write goes through
 * CAtomicStream's Open, Write and Commit in turn. ReadFileGuarded checks what the path names
 * before reading and reads no more than the caller's limit. ReadFailureReason turns the result's
 * state and errno into Japanese message text, ReportUnreadFile shows that text in a message box,
 * and ReadFilePrefix reduces the result to a byte count.
 */
#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/AtomicStream.h"
#include "base/System.h"

void EnsureFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) std::filesystem::create_directory(folder, ec);
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    // One writer for whole files and streamed ones: the same target rules, temporary names and flushes.
    CAtomicStream out;
    // The && chain runs in order, so a failed Open or Write skips Commit; the stream's destructor
    // then removes the temporary file and the target stays untouched.
    return out.Open(path) && out.Write(data, size) && out.Commit();
}

CFileReadResult ReadFileGuarded(const std::string& path, void* data, size_t limit) {
    CFileReadResult r;
    // Without waiting: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.error = errno;
        // ENOENT or ENOTDIR means no such file, and a dangling link counts as none. Any other open
        // error, such as EACCES or ELOOP, means the file exists but cannot be read.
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
        // A buffer filled exactly to the limit cannot tell a file of exactly `limit` bytes from a
        // longer one, so one more byte is tried. For example, limit 4 on a 4-byte file reads 0
        // more bytes and `longer` stays false.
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
    // Every failed result reports size 0, so bytes read before an error are never taken as the
    // file's contents.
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
