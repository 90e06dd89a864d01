#include "support/GameCopy.h"

namespace fs = std::filesystem;

CGameCopy::CGameCopy(const fs::path& gameDir) {
    for (const auto& entry : fs::directory_iterator(gameDir)) {
        if (entry.path().filename() == "sav") continue;
        // Hard links where the file system allows them: the game only writes into "sav", which is not
        // linked, and writes replace files by renaming, so the built game is never changed through a link.
        // The sample game is some 100 MB, copied for every run.
        std::error_code linked;
        fs::copy(entry.path(), m_Dir.Path() / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
        if (linked) {
            fs::remove_all(m_Dir.Path() / entry.path().filename());
            fs::copy(entry.path(), m_Dir.Path() / entry.path().filename(), fs::copy_options::recursive);
        }
    }
}

std::string CGameCopy::Global() const {
    return ReadFileBytes(Path() / "sav/global.sav");
}
