/*
 * Reads and writes an archive's index. ReadArchiveEntry decodes one fixed 272-byte little-endian
 * entry at a time, ArchiveEntryFits checks it against the archive's size, and ReadArchiveIndex
 * collects entries until the end entry. The two encoders write the same layout back, and
 * ReadableMemberName turns a raw member name into text for error messages.
 */
#include "resources/Archive.h"

#include <cstring>

#include "base/Encoding.h"
#include "resources/File.h"
#include "resources/Lzss.h"

namespace {

int32_t GetLe32(const uint8_t* p) {
    // The bytes are joined as unsigned and only then cast, so ff ff ff ff reads as -1, the end
    // marker.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void PutLe32(uint8_t* p, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

EIndexRead ReadArchiveEntry(CFileSource& archive, CArchiveEntry& entry) {
    uint8_t bytes[kArchiveEntrySize];
    if (archive.Read(bytes, kArchiveEntrySize, 1) != 1) return EIndexRead::Truncated;
    entry.offset = GetLe32(bytes + 260);
    if (entry.offset == -1) return EIndexRead::End;
    const char* name = reinterpret_cast<const char*>(bytes);
    // strnlen stops at 260 bytes, so a name field with no zero yields all 260 bytes instead of
    // running into the offset.
    entry.name.assign(name, strnlen(name, kArchiveNameSize));
    entry.unpackedSize = GetLe32(bytes + 264);
    entry.packedSize = GetLe32(bytes + 268);
    return EIndexRead::Entry;
}

bool ArchiveEntryFits(const CArchiveEntry& entry, int64_t archiveSize) {
    if (entry.offset < 0 || entry.packedSize < 0 || entry.unpackedSize < 0) return false;
    // The sum is taken in 64 bits: an offset of 2,000,000,000 plus a packed size of 500,000,000
    // would overflow int32_t but here is simply compared with the size.
    if (static_cast<int64_t>(entry.offset) + entry.packedSize > archiveSize) return false;
    return static_cast<uint64_t>(entry.unpackedSize) <=
           LzssMaxUnpacked(static_cast<uint64_t>(entry.packedSize));
}

bool ReadArchiveIndex(CFileSource& archive, std::vector<CArchiveEntry>& entries, std::string& error) {
    entries.clear();
    const int64_t size = archive.GetSize();
    archive.Rewind();
    for (;;) {
        CArchiveEntry entry;
        switch (ReadArchiveEntry(archive, entry)) {
            case EIndexRead::End:
                return true;
            case EIndexRead::Truncated:
                error = "the index has no end entry";
                return false;
            case EIndexRead::Entry:
                break;
        }
        if (!ArchiveEntryFits(entry, size)) {
            error = "member \"" + ReadableMemberName(entry.name) + "\" lies outside the archive";
            return false;
        }
        entries.push_back(std::move(entry));
    }
}

std::string ReadableMemberName(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    auto escape = [&](unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            continue;
        }
        size_t length = 0;
        // A lead byte counts as a two-byte character only when another byte follows and lies in
        // 0x40–0x7E or 0x80–0xFC; otherwise length stays 0 and the byte is escaped.
        if (IsSjisLead(c) && i + 1 < name.size()) {
            const unsigned char t = static_cast<unsigned char>(name[i + 1]);
            if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) length = 2;
        } else if (c >= 0xA1 && c <= 0xDF) {
            length = 1;  // a half-width katakana
        }
        // A character is kept only when it decodes to a printable one (not U+FFFD, not a C1 control).
        const std::string decoded = length ? SjisToUtf8(name.substr(i, length)) : std::string();
        // A UTF-8 first byte below 0xC3 stands for U+0000 to U+00BF, a range that holds the C1
        // controls, so such results are escaped too.
        const bool printable =
            !decoded.empty() && decoded != "\xEF\xBF\xBD" && static_cast<unsigned char>(decoded[0]) >= 0xC3;
        if (!printable) {
            escape(c);
            continue;
        }
        out += decoded;
        // The loop's ++i supplies the last step: a two-byte character at i = 3 leaves i at 4 here,
        // and the next round starts at 5.
        i += length - 1;
    }
    return out;
}

bool EncodeArchiveEntry(const CArchiveEntry& entry, uint8_t* bytes) {
    // The name may be at most 259 bytes so its zero terminator fits, and it may hold no inner
    // zero, since the reader stops at the first zero and would return a shorter name.
    if (entry.name.size() >= kArchiveNameSize || entry.name.find('\0') != std::string::npos) return false;
    std::memset(bytes, 0, kArchiveEntrySize);
    std::memcpy(bytes, entry.name.data(), entry.name.size());
    PutLe32(bytes + 260, entry.offset);
    PutLe32(bytes + 264, entry.unpackedSize);
    PutLe32(bytes + 268, entry.packedSize);
    return true;
}

void EncodeArchiveEnd(uint8_t* bytes) {
    std::memset(bytes, 0, kArchiveEntrySize);
    PutLe32(bytes + 260, -1);
}
