#pragma once
// Writing a file so that a crash never loses the old one: the bytes go to a temporary file in the same
// folder, are flushed to the disk, and the temporary file is renamed over the old one; the folder is
// flushed after the rename.
//
// The file is written as the user set it up: a symbolic link is followed to the file it names (the
// temporary file goes beside that file, and the link stays a link), the file keeps its permission bits
// (and, where the process may, its owner), and a file the user made read-only is not replaced. A file
// without any write permission bit counts as read-only whoever runs the game, the superuser included, as
// the read-only attribute does on Windows. Something other than a plain file (a folder, a FIFO) is never
// replaced.
#include <cstddef>
#include <string>

// Creates `folder` when no file or folder of that name exists (an existing plain file is left alone, and
// writing into it then fails).
void EnsureFolder(const std::string& folder);
// False when the file could not be written; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);
// Reads up to `size` bytes from the start of the file; returns how many were read, -1 when it cannot
// be opened.
long ReadFilePrefix(const std::string& path, void* data, size_t size);
