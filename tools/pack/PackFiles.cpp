/*
 * Reads one regular file through a descriptor that is opened without blocking, checked for type
 * and size, and then switched back to blocking reads. Reads use pread at a position kept in the
 * object, so Seek, Tell and Rewind only move a counter. ReadSome is the one read primitive, and
 * ReadAt and Read loop over it.
 */
#include "PackFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string Reason() {
    return std::strerror(errno);
}

}  // namespace

CInputFile::CInputFile(const std::string& path, int64_t maxSize) : m_Path(path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    m_Fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_Fd < 0) throw CPackError("cannot open " + path + ": " + Reason());
    struct stat st {};
    if (::fstat(m_Fd, &st) != 0) {
        // The reason is saved before close, which may change errno.
        const std::string reason = Reason();
        ::close(m_Fd);
        throw CPackError("cannot read " + path + ": " + reason);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(m_Fd);
        throw CPackError("cannot read " + path + ": " +
                         (S_ISDIR(st.st_mode) ? "a folder" : "not a plain file"));
    }
    // The size is read only once, here; later reads are not held to it.
    if (st.st_size > maxSize) {
        ::close(m_Fd);
        throw CPackError(path + " is too large (" + std::to_string(st.st_size) + " bytes, at most " +
                         std::to_string(maxSize) + ")");
    }
    ::fcntl(m_Fd, F_SETFL, ::fcntl(m_Fd, F_GETFL) & ~O_NONBLOCK);
    m_Size = st.st_size;
}

CInputFile::~CInputFile() {
    if (m_Fd >= 0) ::close(m_Fd);
}

// Origins 0, 1 and 2 count from the start, the position and the end. With a size of 100, Seek(-10,
// 2) gives 90. Any other origin, or a negative result, returns -1 and leaves the position as it
// was.
int CInputFile::Seek(int64_t offset, int origin) {
    const int64_t base = origin == 0 ? 0 : origin == 1 ? m_Position : origin == 2 ? m_Size : -1;
    if (base < 0 || base + offset < 0) return -1;
    m_Position = base + offset;
    return 0;
}

size_t CInputFile::ReadSome(void* buffer, size_t size) {
    for (;;) {
        // pread leaves the descriptor's own offset alone, so m_Position alone says where reading
        // is.
        const ssize_t n = ::pread(m_Fd, buffer, size, static_cast<off_t>(m_Position));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw CPackError("cannot read " + m_Path + ": " + Reason());
        m_Position += n;
        return static_cast<size_t>(n);
    }
}

// Short reads are continued until all bytes arrive; the position ends at offset + size.
void CInputFile::ReadAt(int64_t offset, void* buffer, size_t size) {
    m_Position = offset;
    char* p = static_cast<char*>(buffer);
    while (size > 0) {
        const size_t n = ReadSome(p, size);
        if (n == 0) throw CPackError("cannot read " + m_Path + ": it ends early");
        p += n;
        size -= n;
    }
}

// Asking for 3 items of 4 bytes when 10 bytes remain returns 2 and advances the position by 10.
int64_t CInputFile::Read(void* buffer, size_t size, size_t count) {
    if (size == 0 || count == 0) return 0;
    const size_t want = size * count;
    char* p = static_cast<char*>(buffer);
    size_t got = 0;
    while (got < want) {
        const size_t n = ReadSome(p + got, want - got);
        if (n == 0) break;
        got += n;
    }
    // Whole items only, as fread counts them; the position follows the bytes read.
    return static_cast<int64_t>(got / size);
}
