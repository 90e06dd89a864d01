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
//
// The temporary file gets a fresh name beside its target each time, created exclusively and without
// following a link, so that whatever was left at an earlier name (a folder, a link, a file) neither
// blocks the write nor is written through.
#include <cstddef>
#include <string>

// Creates `folder` when no file or folder of that name exists (an existing plain file is left alone, and
// writing into it then fails).
void EnsureFolder(const std::string& folder);
// False when the file could not be written; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);

// The one reader of the files the game keeps: only a regular file (or a link to one) is read, so a FIFO,
// a device or a folder in its place never makes the game wait or read for ever; a read error part-way
// is told apart from the end of the file.
enum class EFileRead {
    Read,        // the file's bytes (up to the limit) were read
    Missing,     // no file of that name (a link to nothing counts as none)
    NotAFile,    // a folder, a FIFO, a device, or a link to one
    Unreadable,  // it exists but could not be read whole: no permission, a loop of links, a read error
};
struct CFileReadResult {
    EFileRead state = EFileRead::Missing;
    size_t size = 0;      // bytes placed in the buffer
    bool longer = false;  // the file holds more than the limit (only the first bytes were read)
    int error = 0;        // errno of the failure, 0 when none
    // The file exists but its contents are not known whole: it must not be replaced by a write that
    // would take its place with what the game has in memory.
    bool ExistsUnread() const { return state == EFileRead::NotAFile || state == EFileRead::Unreadable; }
};
// Reads at most `limit` bytes from the start of the file into `data`.
CFileReadResult ReadFileGuarded(const std::string& path, void* data, size_t limit);
// Why a file could not be read, in words for a message ("読み取りの権限がありません", ...).
std::string ReadFailureReason(const CFileReadResult& result);
// Tells the player that the file exists but could not be read and will not be written over
// (caption "アプリケーションエラー"); `what` names the data ("セーブデータ").
void ReportUnreadFile(const std::string& what, const std::string& path, const CFileReadResult& result);
// ReadFileGuarded reduced to a count: the bytes read, or -1 when there is no readable regular file.
long ReadFilePrefix(const std::string& path, void* data, size_t size);
