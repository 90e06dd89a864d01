/*
 * Keeps each test apart from the others. CTempDir makes a new empty folder under the temporary
 * folder and works in it, going back to the previous folder on destruction. CPlatformTest gives
 * its headless platform a lock folder of its own and the test fonts before installing it as the
 * system, makes the temporary folder only when TempDir is first called, and on destruction
 * uninstalls the platform before removing both folders.
 */
#include "support/TestPlatform.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "support/TestFonts.h"

namespace fs = std::filesystem;

CTempDir::CTempDir() {
    static std::atomic<int> counter{0};
    m_Previous = fs::current_path();
    fs::path base = fs::temp_directory_path();
    // create_directory returns false when the name exists, so the next counter value is tried.
    for (;;) {
        m_Path = base / ("tovel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        if (fs::create_directory(m_Path, ec)) break;
    }
    fs::current_path(m_Path);
}

CTempDir::~CTempDir() {
    std::error_code ec;
    // The folder is left before it is removed; error codes keep the destructor from throwing.
    fs::current_path(m_Previous, ec);
    fs::remove_all(m_Path, ec);
}

CPlatformTest::CPlatformTest() {
    platform.SetLog(nullptr);
    static std::atomic<int> lockCounter{0};
    m_LockFolder = fs::temp_directory_path() /
                   ("tovel-lock-" + std::to_string(::getpid()) + "-" + std::to_string(lockCounter++));
    fs::create_directories(m_LockFolder);
    platform.SetLockFolder(m_LockFolder.string());
    InstallTestFonts(platform);
    // Installed last, once the lock folder and fonts are set.
    CSystem::Install(&platform);
}

CPlatformTest::~CPlatformTest() {
    CSystem::Install(nullptr);
    // Resetting it restores the earlier working folder and removes the test's folder.
    m_TempDir.reset();
    std::error_code ec;
    fs::remove_all(m_LockFolder, ec);
}

const fs::path& CPlatformTest::TempDir() {
    if (!m_TempDir) m_TempDir = std::make_unique<CTempDir>();
    return m_TempDir->Path();
}

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
    // Missing parent folders are created; an existing file is truncated.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
