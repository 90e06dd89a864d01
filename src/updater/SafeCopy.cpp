#include "SafeCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

bool CopyFileSafely(const fs::path& source, const fs::path& target, mode_t mode) {
    CFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.Get() < 0 || ::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the one-expression form.
    std::string leaf = ".";
    leaf += target.filename().string();
    leaf += ".update-XXXXXX";
    std::string name = (folder / leaf).string();
    CFd out(::mkostemp(name.data(), O_CLOEXEC));
    if (out.Get() < 0) return false;
    const bool ok = CopyBytes(in.Get(), out.Get()) && ::fchmod(out.Get(), mode) == 0 &&
                    ::fsync(out.Get()) == 0 && out.Close() && ::rename(name.c_str(), target.c_str()) == 0;
    if (!ok) {
        out.Close();
        ::unlink(name.c_str());
        return false;
    }
    // The new name is only durable once the folder is flushed too; a failure here loses nothing.
    CFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
    return true;
}

std::optional<mode_t> FileMode(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_mode & 07777;
}
