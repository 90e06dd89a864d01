#pragma once
// Replacing files by copies of others so that a failure never loses the old ones: each copy is staged as
// a temporary file of a fresh name in its target's folder, which gets its permission bits and is flushed
// to the disk; only once every copy is staged are they renamed over their targets. A copy not committed
// removes its temporary file; the target is then untouched.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

class CStagedCopy {
  public:
    CStagedCopy() = default;
    ~CStagedCopy();
    CStagedCopy(const CStagedCopy&) = delete;
    CStagedCopy& operator=(const CStagedCopy&) = delete;

    // Copies `source` (a readable plain file) to a temporary file beside `target` with the permission
    // bits `mode`; false with Error() set when it cannot.
    bool Stage(const std::filesystem::path& source, const std::filesystem::path& target, mode_t mode);
    // Renames the staged copy over the target; false with Error() set (the temporary file then removed).
    bool Commit();
    // Removes the staged copy.
    void Discard();

    // The system's reason of the last failure.
    const std::string& Error() const { return m_Error; }
    const std::filesystem::path& Target() const { return m_Target; }

  private:
    std::filesystem::path m_Target;
    std::string m_Temp;
    std::string m_Error;
};

// Opens a file for reading when it is a plain file (or a link to one), without waiting on a FIFO;
// the descriptor, or -1 with `reason` set.
int OpenPlainFile(const std::filesystem::path& path, std::string& reason);

// The permission bits (07777) of an existing file; nothing when it cannot be examined.
std::optional<mode_t> FileMode(const std::filesystem::path& path);
