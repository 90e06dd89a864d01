/*
 * Opens the game's data files by relative path, either as plain files or as members of ".dat"
 * archives. CFile::OpenUnder looks for a plain file first and wraps it in a CPlainFile. Otherwise
 * it hands the path to a CCompFile, which takes the archive candidates nearest first, finds the
 * member in the first archive that opens, and unpacks it whole into memory through LzssDecode.
 * After that, reads and seeks on a member only touch that buffer. OpenDataFile repeats the whole
 * lookup under a second root, which is located once and cached in a function-local slot.
 */
#include "resources/File.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/System.h"
#include "resources/Archive.h"
#include "resources/Lzss.h"
#include "resources/PathLookup.h"

// ---- CFileSource: a file that is not there ----

bool CFileSource::Open(const std::string&) {
    return false;
}
int CFileSource::Seek(int64_t, int) {
    return -1;
}
int64_t CFileSource::Read(void*, size_t, size_t) {
    return -1;
}

// ---- CPlainFile ----

CPlainFile::~CPlainFile() {
    Close();
}

bool CPlainFile::Open(const std::string& path) {
    Close();
    m_Path = path;
    m_Stream = std::fopen(path.c_str(), "rb");
    // fopen's own failure leaves m_Stream null, so there is nothing to close here.
    if (!m_Stream) return false;
    // The size is measured once: to the end, tell, back to the start.
    if (fseeko(m_Stream, 0, SEEK_END) != 0) {
        Close();
        return false;
    }
    m_Size = ftello(m_Stream);
    // Rewinding after the size probe makes the first Read start at byte 0, and it also clears the
    // stream's error indicator.
    std::rewind(m_Stream);
    // ftello answers -1 when it fails, so a negative size counts as a failed open.
    if (m_Size < 0) {
        Close();
        return false;
    }
    return true;
}

int CPlainFile::Close() {
    int result = 0;
    if (m_Stream) result = std::fclose(m_Stream);
    m_Stream = nullptr;
    m_Size = 0;
    return result;
}

int CPlainFile::Seek(int64_t offset, int origin) {
    if (!m_Stream) return -1;
    int whence;
    // Only the three known origins are mapped to SEEK_* constants; any other value is refused
    // rather than handed to fseeko.
    switch (origin) {
        case 0:
            whence = SEEK_SET;
            break;
        case 1:
            whence = SEEK_CUR;
            break;
        case 2:
            whence = SEEK_END;
            break;
        default:
            return -1;
    }
    return fseeko(m_Stream, static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

int64_t CPlainFile::Tell() {
    return m_Stream ? static_cast<int64_t>(ftello(m_Stream)) : -1;
}

void CPlainFile::Rewind() {
    if (m_Stream) std::rewind(m_Stream);
}

int64_t CPlainFile::Read(void* buffer, size_t size, size_t count) {
    // A zero size or count answers 0 without touching the stream; otherwise the result is fread's
    // count of whole items.
    if (!m_Stream || size == 0 || count == 0) return 0;
    return static_cast<int64_t>(std::fread(buffer, size, count, m_Stream));
}

// ---- CCompFile ----

bool CCompFile::Open(const std::string& path) {
    return OpenUnder(std::string(), path);
}

// Each round searches backwards in the previous ".dat" name, which has no slash, so it reaches the
// next folder up. Example: for "a/b/c.bmp", the first round gives folder "a/b", name "a/b.dat" and
// member "c.bmp". The next round gives "a", "a.dat" and "b\c.bmp". Then no slash is left.
std::vector<CArchiveCandidate> ArchiveCandidates(const std::string& root, const std::string& path) {
    std::vector<CArchiveCandidate> found;
    std::string name = path;
    for (;;) {
        const size_t slash = name.rfind('/');
        if (slash == std::string::npos) return found;
        const std::string folder = name.substr(0, slash);
        name = folder + ".dat";
        const std::optional<std::string> archivePath = FindPlainFile(root, name);
        // A missing archive is skipped, and the walk goes on to the next folder up.
        if (!archivePath) continue;
        std::string member = path.substr(folder.size() + 1);
        std::replace(member.begin(), member.end(), '/', '\\');
        found.push_back({*archivePath, std::move(member)});
    }
}

bool CCompFile::OpenUnder(const std::string& root, const std::string& path) {
    Close();
    m_Path = path;
    // Walk up the folder chain: "a/b/c.bmp" tries a/b.dat, then a.dat. The first archive that opens
    // decides.
    for (const CArchiveCandidate& candidate : ArchiveCandidates(root, path)) {
        // The archive is closed by its destructor on return; OpenMember has already copied the
        // member into m_Buffer, so the archive need not stay open.
        CPlainFile archive;
        if (!archive.Open(candidate.archive)) continue;
        return OpenMember(archive, candidate.member);
    }
    return false;
}

bool CCompFile::OpenMember(CFileSource& archive, const std::string& member) {
    // The state is reset first, so every failure below leaves an empty member of size 0.
    m_Buffer.clear();
    m_Size = 0;
    m_Position = 0;
    const int64_t archiveSize = archive.GetSize();
    // The index is read from the start, and the first entry with the name wins when a name appears
    // twice.
    archive.Rewind();
    CArchiveEntry entry;
    for (;;) {
        const EIndexRead read = ReadArchiveEntry(archive, entry);
        if (read != EIndexRead::Entry) return false;  // end entry, or the end of the file without one
        if (entry.name == member) break;
    }
    // The entry is checked against the archive's size before its packed size is used to size a
    // buffer.
    if (!ArchiveEntryFits(entry, archiveSize)) return false;
    std::vector<uint8_t> packed(static_cast<size_t>(entry.packedSize));
    if (archive.Seek(entry.offset, 0) != 0) return false;
    // An empty packed member skips the read, and any short read fails the open.
    if (!packed.empty() && archive.Read(packed.data(), packed.size(), 1) != 1) return false;
    // Value-initialised, so that a stream that ends early leaves zeros, never stale bytes.
    m_Buffer.assign(static_cast<size_t>(entry.unpackedSize) + 10, 0);
    // The decoder's answer is not used, and m_Size is the size from the index. Bytes that the
    // stream did not produce read as zeros.
    LzssDecode(packed.data(), packed.size(), m_Buffer.data(), static_cast<size_t>(entry.unpackedSize));
    m_Size = entry.unpackedSize;
    return true;
}

int CCompFile::Close() {
    m_Buffer.clear();
    // clear keeps the capacity; shrink_to_fit is what releases an unpacked member's memory.
    m_Buffer.shrink_to_fit();
    m_Size = 0;
    m_Position = 0;
    return 0;
}

int CCompFile::Seek(int64_t offset, int origin) {
    int64_t base;
    switch (origin) {
        case 0:
            base = 0;
            break;
        case 1:
            base = m_Position;
            break;
        case 2:
            base = m_Size;
            break;
        default:
            MessageBoxU8("CCompFile::Seek error", "エラー");
            return -1;
    }
    // A position before the start would make the next read copy from outside the buffer.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && offset > INT64_MAX - base)) return -1;
    m_Position = base + offset;
    return 0;
}

int64_t CCompFile::Read(void* buffer, size_t size, size_t count) {
    // A position past the end, which Seek allows, reads nothing.
    if (size == 0 || count == 0 || m_Position >= m_Size) return 0;
    const uint64_t left = static_cast<uint64_t>(m_Size - m_Position);
    // Comparing count with left / size avoids overflowing size * count. Example: size 4, count 3,
    // left 10 gives 3 > 2, so 10 bytes are copied, the position moves by 10, and the answer is 2.
    uint64_t wanted = count > left / size ? left : static_cast<uint64_t>(size) * count;
    wanted = std::min(wanted, left);
    std::memcpy(buffer, m_Buffer.data() + m_Position, static_cast<size_t>(wanted));
    m_Position += static_cast<int64_t>(wanted);
    return static_cast<int64_t>(wanted / size);
}

// ---- CFile ----

CFile::~CFile() {
    Close();
}

bool CFile::Open(const std::string& path) {
    return OpenUnder(std::string(), path);
}

bool CFile::OpenUnder(const std::string& root, const std::string& path) {
    Close();
    m_Source.reset();
    if (const std::optional<std::string> plain = FindPlainFile(root, path)) {
        auto file = std::make_unique<CPlainFile>();
        if (file->Open(*plain)) {
            m_Source = std::move(file);
            return true;
        }
    }
    auto member = std::make_unique<CCompFile>();
    // If the search fails, the member is still kept as the source. It then reports size 0, Tell 0,
    // and reads nothing.
    const bool ok = member->OpenUnder(root, path);
    m_Source = std::move(member);
    return ok;
}

int64_t CFile::GetSize() {
    return m_Source ? m_Source->GetSize() : 0;
}

int CFile::Close() {
    return m_Source ? m_Source->Close() : 0;
}

int CFile::Seek(int64_t offset, int origin) {
    return m_Source ? m_Source->Seek(offset, origin) : -1;
}

int64_t CFile::Tell() {
    return m_Source ? m_Source->Tell() : -1;
}

void CFile::Rewind() {
    if (m_Source) m_Source->Rewind();
}

int64_t CFile::Read(void* buffer, size_t size, size_t count) {
    return m_Source ? m_Source->Read(buffer, size, count) : 0;
}

bool CFile::ReadExact(void* buffer, size_t bytes) {
    // Reading with item size 1 makes Read's answer a byte count.
    if (bytes == 0) return true;
    return Read(buffer, 1, bytes) == static_cast<int64_t>(bytes);
}

// ---- The second data root ----

namespace {

// The optional tells "not searched yet" apart from "searched, nothing found", which is an empty
// string.
std::optional<std::string>& RootSlot() {
    static std::optional<std::string> root;
    return root;
}

bool IsFolder(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload answers false for a missing or inaccessible path instead of
    // throwing.
    return std::filesystem::is_directory(path, ec);
}

// Sub-folders of `parent` in byte order.
std::vector<std::filesystem::path> Folders(const std::filesystem::path& parent) {
    std::vector<std::filesystem::path> folders;
    std::error_code ec;
    std::filesystem::directory_iterator it(parent, ec);
    // A missing /media, /mnt or user folder simply gives no candidates.
    if (ec) return folders;
    for (const auto& entry : it) {
        if (IsFolder(entry.path())) folders.push_back(entry.path());
    }
    // Sorting makes the chosen medium independent of the order in which the directory lists its
    // entries.
    std::sort(folders.begin(), folders.end());
    return folders;
}

// The distribution medium: a copy of it beside the installation folder, else a mounted medium.
// Linux desktops mount media as /media/<label>, /media/<user>/<label> or /run/media/<user>/<label>.
std::string LocateSecondRoot() {
    // This path is relative to the current directory, which is the installation folder.
    if (IsFolder("../gamedata")) return "../gamedata";
    for (const char* top : {"/media", "/mnt"}) {
        for (const auto& medium : Folders(top)) {
            if (IsFolder(medium / "gamedata")) return (medium / "gamedata").string();
        }
    }
    for (const char* top : {"/media", "/run/media"}) {
        for (const auto& user : Folders(top)) {
            for (const auto& medium : Folders(user)) {
                if (IsFolder(medium / "gamedata")) return (medium / "gamedata").string();
            }
        }
    }
    return std::string();
}

}  // namespace

const std::string& SecondDataRoot() {
    std::optional<std::string>& root = RootSlot();
    // An empty result is stored too, so a failed search is not repeated on later calls.
    if (!root) root = LocateSecondRoot();
    return *root;
}

void SetSecondDataRoot(const std::string& root) {
    RootSlot() = root;
}

bool OpenDataFile(CFile& file, const std::string& path) {
    if (file.Open(path)) return true;
    const std::string& root = SecondDataRoot();
    // An empty root would only repeat the first lookup under the current directory.
    if (root.empty()) return false;
    return file.OpenUnder(root, path);
}
