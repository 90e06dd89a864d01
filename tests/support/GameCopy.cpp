#include "support/GameCopy.h"

namespace fs = std::filesystem;

CGameCopy::CGameCopy(const fs::path& gameDir) {
    for (const auto& entry : fs::directory_iterator(gameDir)) {
        if (entry.path().filename() == "sav") continue;
        fs::copy(entry.path(), m_Dir.Path() / entry.path().filename(), fs::copy_options::recursive);
    }
}

std::string CGameCopy::Global() const {
    return ReadFileBytes(Path() / "sav/global.sav");
}
