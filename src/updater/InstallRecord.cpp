/*
 * Finds, reads and parses the install record. Read opens the file only when it is a plain file,
 * reads all of it within a size bound and hands the text to Parse, which fills the two fields.
 * FileFor and DefaultFile locate the file, and InstallFolder derives the folder from the parsed
 * values.
 */
#include "InstallRecord.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "SafeCopy.h"

namespace fs = std::filesystem;

namespace {
// The two values are paths; a record larger than this is not one the install step wrote.
constexpr std::uintmax_t kMaxRecordBytes = 64 * 1024;
}  // namespace

std::optional<CInstallRecord> CInstallRecord::Read(const fs::path& file) {
    std::string reason;
    const int fd = OpenPlainFile(file, reason);
    if (fd < 0) return std::nullopt;
    // One byte more than the bound tells a record that is too large.
    std::string text(kMaxRecordBytes + 1, '\0');
    size_t got = 0;
    bool ok = true;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // With 65,537 bytes read, got exceeds the 65,536 bound, and the record is refused rather than
    // cut short.
    if (!ok || got > kMaxRecordBytes) return std::nullopt;
    text.resize(got);
    return Parse(text);
}

CInstallRecord CInstallRecord::Parse(const std::string& text) {
    CInstallRecord record;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Only the first '=' splits, so "Path=/a=b" gives the value "/a=b"; keys are matched
        // exactly, so a space around a key leaves the line unused.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        if (key == "ExePath")
            record.exePath = line.substr(eq + 1);
        else if (key == "Path")
            record.path = line.substr(eq + 1);
    }
    return record;
}

fs::path CInstallRecord::FileFor(const char* xdgConfigHome, const char* home) {
    // The base directory rules: a relative XDG_CONFIG_HOME is ignored.
    fs::path base;
    // XDG_CONFIG_HOME set to "cfg" and HOME set to "/h" give "/h/.config/tovel/install.conf".
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        base = xdgConfigHome;
    else if (home && home[0] != '\0')
        base = fs::path(home) / ".config";
    else
        return {};
    return base / "tovel" / "install.conf";
}

fs::path CInstallRecord::DefaultFile() {
    return FileFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

fs::path CInstallRecord::InstallFolder() const {
    // An exePath of "/g/tovel" with no Path gives the folder "/g".
    if (!path.empty()) return fs::path(path);
    return fs::path(exePath).parent_path();
}
