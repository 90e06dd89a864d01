// The updater's install record over arbitrary file bytes: read from a file (the size bound and the
// reader), parsed, and the installation folder formed from it.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "updater/InstallRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = ::memfd_create("install.conf", 0);
    if (fd < 0) __builtin_trap();
    if (::ftruncate(fd, 0) != 0 || (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
        __builtin_trap();
    const std::optional<CInstallRecord> read = CInstallRecord::Read("/proc/self/fd/" + std::to_string(fd));
    const CInstallRecord parsed =
        CInstallRecord::Parse(std::string(reinterpret_cast<const char*>(data), size));
    // Within the bound the file reads as its text parses; beyond it, not at all.
    if (size <= 64 * 1024) {
        if (!read || read->exePath != parsed.exePath || read->path != parsed.path) __builtin_trap();
    } else if (read) {
        __builtin_trap();
    }
    // A value is the rest of one line: it never holds a line feed.
    if (parsed.exePath.find('\n') != std::string::npos || parsed.path.find('\n') != std::string::npos)
        __builtin_trap();
    (void)parsed.InstallFolder();
    return 0;
}
