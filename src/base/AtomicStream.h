#pragma once
// The atomic writer for a file written piece by piece (an archive of any size): the bytes go to a
// temporary file of a fresh name beside the target, created exclusively; Commit flushes it and renames it
// over the target, then flushes the folder. Until Commit the target is untouched, and a stream dropped or
// failed removes its temporary file.
//
// The target is treated as WriteFileAtomically treats it: a symbolic link is followed to the file it
// names (the link stays), an existing file keeps its permission bits (and, where the process may, its
// owner), a file without any write permission bit or not writable by the process is not replaced, and
// something other than a plain file (a folder, a FIFO) is never replaced.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

class CAtomicStream {
  public:
    CAtomicStream() = default;
    ~CAtomicStream();
    CAtomicStream(const CAtomicStream&) = delete;
    CAtomicStream& operator=(const CAtomicStream&) = delete;

    // Creates the temporary file for `path`; false with Error() set when the target cannot be replaced.
    bool Open(const std::string& path);
    // Appends bytes; false with Error() set on a write error (a full disk).
    bool Write(const void* data, size_t size);
    // Writes bytes at an offset already written or reserved (an index written last).
    bool WriteAt(int64_t offset, const void* data, size_t size);
    // Flushes and renames over the target; false with Error() set, the target then untouched.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Abort();

    // What failed, with the path and the system's reason.
    const std::string& Error() const { return m_Error; }
    // The file that Commit replaces (the link's target for a link).
    const std::string& Target() const { return m_Target; }

  private:
    bool Fail(const std::string& what);

    int m_Fd = -1;
    std::string m_Target;
    std::string m_Temp;
    std::string m_Error;
};
