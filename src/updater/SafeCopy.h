#pragma once
// Replacing a file by a copy of another so that a failure never loses the old one: the bytes go to a
// temporary file in the target's folder, which gets its permission bits, is flushed to the disk and
// renamed over the target. On any failure the temporary file is removed and the target is untouched.
#include <sys/types.h>

#include <filesystem>
#include <optional>

// False when `source` is not a readable plain file or the copy cannot be made in the target's folder.
bool CopyFileSafely(const std::filesystem::path& source, const std::filesystem::path& target, mode_t mode);

// The permission bits (07777) of an existing file; nothing when it cannot be examined.
std::optional<mode_t> FileMode(const std::filesystem::path& path);
