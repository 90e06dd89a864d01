#include "Updater.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "InstallRecord.h"
#include "SafeCopy.h"

namespace fs = std::filesystem;

namespace {

const char kErrorCaption[] = "インストールエラー";
const char kNotInstalled[] = "Tovelのインストールファイルが見つかりません。";
const char kProgramFailed[] = "インストールに失敗しました。強制終了します。";
const char kArchiveFailed[] =
    "プログラムは更新されましたが、scr.datのインストールに失敗しました。強制終了します。";
const char kDoneCaption[] = "完了";
const char kDone[] = "インストールが正常に完了しました。";

// The installed program is there when it can be opened for reading as a plain file.
bool ProgramExists(const std::string& path) {
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return plain;
}

}  // namespace

CUpdater::CUpdater(CMessageSink& messages, fs::path recordFile, fs::path sourceFolder)
    : m_Messages(messages), m_RecordFile(std::move(recordFile)), m_Source(std::move(sourceFolder)) {}

fs::path CUpdater::NewProgram() const {
    const fs::path preferred = m_Source / "data" / "tovel";
    const fs::path windowsName = m_Source / "data" / "tovel.exe";
    std::error_code ec;
    if (!fs::exists(preferred, ec) && fs::exists(windowsName, ec)) return windowsName;
    return preferred;
}

int CUpdater::Run() {
    const std::optional<CInstallRecord> record =
        m_RecordFile.empty() ? std::nullopt : CInstallRecord::Read(m_RecordFile);
    if (!record || !ProgramExists(record->exePath)) {
        m_Messages.Show(kErrorCaption, kNotInstalled);
        return 0;
    }

    // The new program takes the installed one's permission bits, and is always executable by its owner.
    // A program reached through a symbolic link is replaced where it lies, and the link stays.
    std::error_code ec;
    fs::path program = fs::canonical(record->exePath, ec);
    if (ec) program = record->exePath;
    const mode_t programMode = FileMode(program).value_or(0755) | S_IXUSR;
    if (!CopyFileSafely(NewProgram(), program, programMode)) {
        m_Messages.Show(kErrorCaption, kProgramFailed);
        return -1;
    }

    const fs::path archive = record->InstallFolder() / "scr.dat";
    const mode_t archiveMode = FileMode(archive).value_or(0644);
    if (!CopyFileSafely(m_Source / "data" / "scr.dat", archive, archiveMode)) {
        m_Messages.Show(kErrorCaption, kArchiveFailed);
        return -1;
    }
    m_Messages.Show(kDoneCaption, kDone);
    return 0;
}
