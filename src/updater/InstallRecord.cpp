#include "InstallRecord.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// The two values are paths; a record larger than this is not one the install step wrote.
constexpr std::uintmax_t kMaxRecordBytes = 64 * 1024;
}  // namespace

std::optional<CInstallRecord> CInstallRecord::Read(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxRecordBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || text.size() > kMaxRecordBytes) return std::nullopt;
    return Parse(text);
}

CInstallRecord CInstallRecord::Parse(const std::string& text) {
    CInstallRecord record;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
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
    if (!path.empty()) return fs::path(path);
    return fs::path(exePath).parent_path();
}
