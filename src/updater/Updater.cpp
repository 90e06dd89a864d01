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
const char kDoneCaption[] = "完了";
const char kDone[] = "インストールが正常に完了しました。";
constexpr off_t kMaxSourceBytes = 0x7FFFFFFF;

// The installed program is there when its path is absolute (a relative one would name a file of the
// updater's own folder) and it can be opened for reading as a plain file.
bool ProgramExists(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    std::string reason;
    const int fd = OpenPlainFile(path, reason);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool IsFolder(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A failure before anything was replaced: what failed, in Japanese and in English.
struct CFailure {
    std::string what;
    std::string plain;
};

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

int CUpdater::Fail(const std::string& what, const std::string& plain, bool unchanged) {
    const std::string outcome =
        unchanged ? "インストールは元のままです。" : "インストールは一部だけ更新されました。";
    m_Messages.Show(
        {kErrorCaption, "インストールに失敗しました（" + what + "）。" + outcome + "強制終了します。",
         "Update failed: " + plain +
             (unchanged ? ". The installation is unchanged." : ". The installation is half updated.")});
    return -1;
}

int CUpdater::Run() {
    const std::optional<CInstallRecord> record =
        m_RecordFile.empty() ? std::nullopt : CInstallRecord::Read(m_RecordFile);
    // A relative "Path" would, like a relative program path, name something of the updater's own folder.
    if (!record || !ProgramExists(record->exePath) || (!record->path.empty() && record->path[0] != '/')) {
        m_Messages.Show({kErrorCaption, kNotInstalled, "Update failed: the installed game was not found."});
        return 0;
    }

    // Everything that can be checked is checked before anything is touched.
    const fs::path newProgram = NewProgram();
    const fs::path newArchive = m_Source / "data" / "scr.dat";
    const fs::path folder = record->InstallFolder();
    const fs::path archive = folder / "scr.dat";
    std::string reason;
    for (const fs::path& source : {newProgram, newArchive}) {
        // Lexical: the file may be a loop of links, which fs::relative would throw on.
        const std::string name = source.lexically_relative(m_Source).string();
        const int fd = OpenPlainFile(source, reason);
        if (fd < 0)
            return Fail(name + " を読めません: " + reason, "cannot read " + name + ": " + reason, true);
        struct stat st {};
        const bool fits = ::fstat(fd, &st) == 0 && st.st_size <= kMaxSourceBytes;
        ::close(fd);
        // An archive cannot be larger (its offsets are 32-bit); neither is a program the updater brings.
        if (!fits) return Fail(name + " が大きすぎます", name + " is too large", true);
    }
    if (!IsFolder(folder)) {
        return Fail("インストール先のフォルダ " + folder.string() + " がありません",
                    "the installation folder " + folder.string() + " is missing", true);
    }
    struct stat st {};
    if (::stat(archive.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return Fail(archive.string() + " はファイルではありません", archive.string() + " is not a file",
                    true);
    }

    // The new program takes the installed one's permission bits, and is always executable by its owner.
    // A program reached through a symbolic link is replaced where it lies, and the link stays; so is an
    // archive.
    std::error_code ec;
    fs::path program = fs::canonical(record->exePath, ec);
    if (ec) program = record->exePath;
    fs::path archiveTarget = fs::canonical(archive, ec);
    if (ec) archiveTarget = archive;
    const mode_t programMode = FileMode(program).value_or(0755) | S_IXUSR;
    const mode_t archiveMode = FileMode(archiveTarget).value_or(0644);

    // Both copies are staged before either is renamed: a full disk or an unwritable folder fails here.
    CStagedCopy programCopy;
    CStagedCopy archiveCopy;
    if (!programCopy.Stage(newProgram, program, programMode)) {
        return Fail(program.parent_path().string() + " に書き込めません: " + programCopy.Error(),
                    "cannot write in " + program.parent_path().string() + ": " + programCopy.Error(), true);
    }
    if (!archiveCopy.Stage(newArchive, archiveTarget, archiveMode)) {
        return Fail(archiveTarget.parent_path().string() + " に書き込めません: " + archiveCopy.Error(),
                    "cannot write in " + archiveTarget.parent_path().string() + ": " + archiveCopy.Error(),
                    true);
    }

    // The old program keeps a second name until the archive is in place, so that a failed rename of the
    // archive can put it back.
    std::string keep = (program.parent_path() / ("." + program.filename().string() + ".old-XXXXXX")).string();
    // A fresh name: made by mkostemp, freed, and taken by the link (which fails if anything took it).
    const int keepFd = ::mkostemp(keep.data(), O_CLOEXEC);
    if (keepFd >= 0) {
        ::close(keepFd);
        ::unlink(keep.c_str());
    }
    const bool kept = keepFd >= 0 && ::link(program.c_str(), keep.c_str()) == 0;
    if (!programCopy.Commit()) {
        if (kept) ::unlink(keep.c_str());
        return Fail(program.string() + " を置き換えられません: " + programCopy.Error(),
                    "cannot replace " + program.string() + ": " + programCopy.Error(), true);
    }
    if (!archiveCopy.Commit()) {
        const bool restored = kept && ::rename(keep.c_str(), program.c_str()) == 0;
        return Fail(archiveTarget.string() + " を置き換えられません: " + archiveCopy.Error(),
                    "cannot replace " + archiveTarget.string() + ": " + archiveCopy.Error(), restored);
    }
    if (kept) ::unlink(keep.c_str());
    m_Messages.Show({kDoneCaption, kDone, "Update complete."});
    return 0;
}
