#pragma once
// tovel-pack's files: every file it reads is opened through OpenInput (a plain file or a link to one,
// never waiting on a FIFO or a device), and every file it writes goes through the atomic writer
// (base/AtomicStream.h). Failures are thrown as CPackError with the path and the system's reason.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "resources/File.h"

struct CPackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file opened for reading: its descriptor and size. Closes on destruction.
class CInputFile : public CFileSource {
  public:
    // Opens `path` for reading; throws when it is missing, not a plain file, unreadable, or larger than
    // `maxSize` bytes.
    CInputFile(const std::string& path, int64_t maxSize);
    ~CInputFile() override;
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    int64_t GetSize() override { return m_Size; }
    int Seek(int64_t offset, int origin) override;
    int64_t Tell() override { return m_Position; }
    void Rewind() override { m_Position = 0; }
    int64_t Read(void* buffer, size_t size, size_t count) override;

    // Reads up to `size` bytes at the current position; throws on a read error; 0 at the end.
    size_t ReadSome(void* buffer, size_t size);
    // Reads exactly `size` bytes at `offset`; throws when they are not all there.
    void ReadAt(int64_t offset, void* buffer, size_t size);
    const std::string& Path() const { return m_Path; }

  private:
    int m_Fd = -1;
    std::string m_Path;
    int64_t m_Size = 0;
    int64_t m_Position = 0;
};
