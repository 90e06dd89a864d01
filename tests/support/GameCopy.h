#pragma once
// A copy of a built game folder in a temporary folder of its own, without its "sav", so that end-to-end
// runs never share saved data.
#include <filesystem>
#include <string>

#include "support/TestPlatform.h"

class CGameCopy {
  public:
    explicit CGameCopy(const std::filesystem::path& gameDir);
    const std::filesystem::path& Path() const { return m_Dir.Path(); }
    // The bytes of sav/global.sav (empty when there is none).
    std::string Global() const;

  private:
    CTempDir m_Dir;
};
