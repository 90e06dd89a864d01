// tovel-pack: builds and takes apart the game's archives, and scrambles script files.
//
//   tovel-pack pack OUT.dat DIR        every file under DIR, named relative to DIR with "\" separators
//   tovel-pack unpack ARCHIVE.dat DIR  every member into DIR, folders made as needed
//   tovel-pack list ARCHIVE.dat        one line per member: name, unpacked size, packed size (tabs between)
//   tovel-pack scramble IN OUT         adds the scramble value to every byte (a ".scr" script)
//   tovel-pack unscramble IN OUT       takes it off again
//
// File names are UTF-8 on disk and Shift-JIS inside archives, as the game compares them. Every file is
// written through the atomic writer: a run that fails (a full disk, a damaged archive) leaves each output
// as it was or whole, never cut. Members stream through a bounded buffer, so memory does not grow with
// the archive. Any error: one line on standard error (member names made readable) and exit status 1.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PackFiles.h"
#include "base/AtomicStream.h"
#include "base/Encoding.h"
#include "resources/Archive.h"
#include "resources/File.h"
#include "resources/Lzss.h"
#include "resources/LzssEncoder.h"

namespace fs = std::filesystem;

namespace {

// Bytes read from an input file at a time.
constexpr size_t kChunk = 1 << 16;
constexpr int64_t kNoLimit = INT64_MAX;

bool HasHighBytes(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void Check(bool ok, const CAtomicStream& out) {
    if (!ok) throw CPackError(out.Error());
}

// The archive's name of a file: relative path, "\" separators, Shift-JIS.
std::string MemberName(const fs::path& relative) {
    std::string name;
    for (const fs::path& part : relative) {
        if (!name.empty()) name += '\\';
        name += part.string();
    }
    if (HasHighBytes(name)) {
        const std::string sjis = Utf8ToSjis(name);
        if (SjisToUtf8(sjis) != name)
            throw CPackError("name cannot be written in Shift-JIS: " + relative.string());
        name = sjis;
    }
    if (name.size() >= kArchiveNameSize) throw CPackError("name longer than 259 bytes: " + relative.string());
    return name;
}

// The file system path of a member, refusing names that would leave the target folder.
fs::path MemberPath(const fs::path& dir, const std::string& name) {
    std::string utf8 = HasHighBytes(name) ? SjisToUtf8(name) : name;
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    fs::path relative(utf8);
    const auto unsafe = [&] { return CPackError("unsafe member name: " + ReadableMemberName(name)); };
    if (utf8.empty() || relative.is_absolute()) throw unsafe();
    for (const fs::path& part : relative) {
        const std::string s = part.string();
        if (s.empty() || s == "." || s == "..") throw unsafe();
    }
    return dir / relative;
}

// The files to pack, sorted. Anything that is neither a file nor a folder (a FIFO, a dangling link, a loop
// of links) is an error, not a silent gap in the archive.
std::vector<fs::path> FilesUnder(const fs::path& dir, const fs::path& out) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw CPackError("not a folder: " + dir.string());
    std::vector<fs::path> files;
    fs::recursive_directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        const fs::file_status status = it->status(kind);
        if (fs::is_regular_file(status)) {
            files.push_back(it->path());
        } else if (!fs::is_directory(status)) {
            throw CPackError("cannot read " + it->path().string() + ": " +
                             (kind ? kind.message() : std::string("not a plain file")));
        }
    }
    if (ec) throw CPackError("cannot list " + dir.string() + ": " + ec.message());
    std::sort(files.begin(), files.end());
    // The archive may be written into the folder it packs: its old copy is not packed.
    const fs::path outAbs = fs::weakly_canonical(out, ec);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const fs::path& p) {
                                   std::error_code e;
                                   return fs::weakly_canonical(p, e) == outAbs;
                               }),
                files.end());
    return files;
}

// Packs one file at the end of the archive; answers its entry (the offset given).
CArchiveEntry PackMember(CAtomicStream& archive, const fs::path& file, const fs::path& dir, int64_t offset) {
    CArchiveEntry entry;
    entry.name = MemberName(fs::relative(file, dir));
    CInputFile in(file.string(), INT32_MAX);
    CLzssStreamEncoder encoder;
    std::vector<uint8_t> chunk(kChunk);
    int64_t unpacked = 0;
    int64_t packed = 0;
    const auto send = [&] {
        const std::vector<uint8_t> bytes = encoder.TakeOutput();
        packed += static_cast<int64_t>(bytes.size());
        if (offset + packed > INT32_MAX) throw CPackError("archive would exceed 2 GB at " + file.string());
        Check(archive.Write(bytes.data(), bytes.size()), archive);
    };
    for (size_t n; (n = in.ReadSome(chunk.data(), chunk.size())) > 0;) {
        unpacked += static_cast<int64_t>(n);
        if (unpacked > INT32_MAX) throw CPackError(file.string() + " grew past 2 GB while it was packed");
        encoder.Write(chunk.data(), n);
        send();
    }
    encoder.Finish();
    send();
    entry.offset = static_cast<int32_t>(offset);
    entry.unpackedSize = static_cast<int32_t>(unpacked);
    entry.packedSize = static_cast<int32_t>(packed);
    return entry;
}

int Pack(const fs::path& out, const fs::path& dir) {
    const std::vector<fs::path> files = FilesUnder(dir, out);
    // The index comes first; it is reserved, and written once the members' places are known.
    std::vector<uint8_t> index(kArchiveEntrySize * (files.size() + 1));
    if (static_cast<int64_t>(index.size()) > INT32_MAX) throw CPackError("too many files to pack");
    CAtomicStream archive;
    Check(archive.Open(out.string()), archive);
    Check(archive.Write(index.data(), index.size()), archive);
    int64_t offset = static_cast<int64_t>(index.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const CArchiveEntry entry = PackMember(archive, files[i], dir, offset);
        offset += entry.packedSize;
        if (!EncodeArchiveEntry(entry, index.data() + i * kArchiveEntrySize))
            throw CPackError("bad member name: " + ReadableMemberName(entry.name));
    }
    EncodeArchiveEnd(index.data() + files.size() * kArchiveEntrySize);
    Check(archive.WriteAt(0, index.data(), index.size()), archive);
    Check(archive.Commit(), archive);
    return 0;
}

std::vector<CArchiveEntry> ReadIndex(CInputFile& archive) {
    std::vector<CArchiveEntry> entries;
    std::string error;
    if (!ReadArchiveIndex(archive, entries, error)) throw CPackError(archive.Path() + ": " + error);
    return entries;
}

std::vector<uint8_t> Unpack(CInputFile& archive, const CArchiveEntry& entry) {
    std::vector<uint8_t> data(static_cast<size_t>(entry.packedSize));
    archive.ReadAt(entry.offset, data.data(), data.size());
    std::vector<uint8_t> bytes(static_cast<size_t>(entry.unpackedSize));
    if (LzssDecode(data.data(), data.size(), bytes.data(), bytes.size()) != bytes.size()) {
        throw CPackError(archive.Path() + ": member \"" + ReadableMemberName(entry.name) +
                         "\" unpacks to fewer bytes than its index says");
    }
    return bytes;
}

int UnpackAll(const fs::path& archivePath, const fs::path& dir) {
    CInputFile archive(archivePath.string(), kNoLimit);
    const std::vector<CArchiveEntry> entries = ReadIndex(archive);
    for (const CArchiveEntry& entry : entries) {
        const fs::path target = MemberPath(dir, entry.name);
        const std::vector<uint8_t> bytes = Unpack(archive, entry);
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec) throw CPackError("cannot make folder " + target.parent_path().string() + ": " + ec.message());
        CAtomicStream out;
        Check(out.Open(target.string()), out);
        Check(out.Write(bytes.data(), bytes.size()), out);
        Check(out.Commit(), out);
    }
    return 0;
}

int List(const fs::path& archivePath) {
    CInputFile archive(archivePath.string(), kNoLimit);
    for (const CArchiveEntry& entry : ReadIndex(archive)) {
        std::printf("%s\t%d\t%d\n", ReadableMemberName(entry.name).c_str(), entry.unpackedSize,
                    entry.packedSize);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) throw CPackError("cannot write the list");
    return 0;
}

int Scramble(const fs::path& inPath, const fs::path& outPath, bool scramble) {
    // The game reads a script whole; one of 2 GB or more is not one.
    CInputFile in(inPath.string(), INT32_MAX);
    CAtomicStream out;
    Check(out.Open(outPath.string()), out);
    std::vector<uint8_t> chunk(kChunk);
    for (size_t n; (n = in.ReadSome(chunk.data(), chunk.size())) > 0;) {
        for (size_t i = 0; i < n; ++i)
            chunk[i] =
                static_cast<uint8_t>(scramble ? chunk[i] + kScriptScramble : chunk[i] - kScriptScramble);
        Check(out.Write(chunk.data(), n), out);
    }
    Check(out.Commit(), out);
    return 0;
}

int Run(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "pack" && argc == 4) return Pack(argv[2], argv[3]);
    if (verb == "unpack" && argc == 4) return UnpackAll(argv[2], argv[3]);
    if (verb == "list" && argc == 3) return List(argv[2]);
    if (verb == "scramble" && argc == 4) return Scramble(argv[2], argv[3], true);
    if (verb == "unscramble" && argc == 4) return Scramble(argv[2], argv[3], false);
    throw CPackError(
        "usage: tovel-pack pack OUT.dat DIR | unpack ARCHIVE.dat DIR | list ARCHIVE.dat | "
        "scramble IN OUT | unscramble IN OUT");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovel-pack: %s\n", e.what());
        return 1;
    }
}
