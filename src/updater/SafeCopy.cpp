/*
 * Copies files without touching their targets until the last step. Stage opens the source through
 * OpenPlainFile and copies it into a fresh temporary file in the target's folder, then sets its
 * mode and flushes it. Commit renames that file over the target and flushes the folder; Discard
 * and the destructor remove any temporary file still staged. CFd closes Stage's descriptors on
 * every return path.
 */
#include "SafeCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes out of scope.
class CFd {
  public:
    explicit CFd(int fd) : m_Fd(fd) {}
    ~CFd() { Close(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_Fd; }
    // Close marks the descriptor gone even when close fails, so it is never closed twice; its
    // result counts because a write error may surface only at close.
    bool Close() {
        if (m_Fd < 0) return true;
        const int rc = ::close(m_Fd);
        m_Fd = -1;
        return rc == 0;
    }

  private:
    int m_Fd;
};

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write of zero bytes would repeat forever; it is reported as a full disk, so the
        // caller's strerror has a reason to give.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CopyBytes(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (!WriteAll(to, buffer.data(), static_cast<size_t>(n))) return false;
    }
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

void SyncFolder(const fs::path& folder) {
    // The new name is only durable once the folder is flushed too; a failure here loses nothing.
    CFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace

int OpenPlainFile(const fs::path& path, std::string& reason) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; it is cleared
    // once the file is known to be plain.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // When fstat itself fails, the zeroed st is no folder, so the reason given is "not a plain
        // file".
        reason = S_ISDIR(st.st_mode) ? "a folder" : "not a plain file";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

CStagedCopy::~CStagedCopy() {
    Discard();
}

bool CStagedCopy::Stage(const fs::path& source, const fs::path& target, mode_t mode) {
    Discard();
    m_Target = target;
    CFd in(OpenPlainFile(source, m_Error));
    if (in.Get() < 0) return false;

    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the one-expression form.
    std::string leaf = ".";
    leaf += target.filename().string();
    leaf += ".update-XXXXXX";
    std::string name = (FolderOf(target) / leaf).string();
    // The temporary file lies in the target's own folder so that Commit's rename stays within one
    // file system; mkostemp writes the fresh name into name in place.
    CFd out(::mkostemp(name.data(), O_CLOEXEC));
    if (out.Get() < 0) {
        m_Error = std::strerror(errno);
        return false;
    }
    // The steps stop at the first failure, whose errno becomes the reason; a second Close after a
    // failed one does nothing.
    const bool ok = CopyBytes(in.Get(), out.Get()) && ::fchmod(out.Get(), mode) == 0 &&
                    ::fsync(out.Get()) == 0 && out.Close();
    if (!ok) {
        m_Error = std::strerror(errno);
        out.Close();
        ::unlink(name.c_str());
        return false;
    }
    m_Temp = name;
    return true;
}

bool CStagedCopy::Commit() {
    if (m_Temp.empty()) return false;
    if (::rename(m_Temp.c_str(), m_Target.c_str()) != 0) {
        m_Error = std::strerror(errno);
        Discard();
        return false;
    }
    // Cleared so that Discard and the destructor no longer unlink that name.
    m_Temp.clear();
    SyncFolder(FolderOf(m_Target));
    return true;
}

void CStagedCopy::Discard() {
    if (m_Temp.empty()) return;
    ::unlink(m_Temp.c_str());
    m_Temp.clear();
}

std::optional<mode_t> FileMode(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_mode & 07777;
}
