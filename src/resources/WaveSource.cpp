#include "resources/WaveSource.h"

#include <algorithm>
#include <cstring>

namespace {

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The format fields of the first kWaveFormatEnd bytes.
CAudioFormat ReadFormat(const uint8_t* bytes) {
    CAudioFormat format;
    format.formatTag = Le16(bytes + 20);
    format.channels = Le16(bytes + 22);
    format.samplesPerSec = Le32(bytes + 24);
    format.avgBytesPerSec = Le32(bytes + 28);
    format.blockAlign = Le16(bytes + 32);
    format.bitsPerSample = Le16(bytes + 34);
    return format;
}

// The first "data" tag on a four-byte boundary from `from` (itself one) whose size field lies within
// `size` bytes; when there is none, the first boundary not yet looked at (its tag and size field would
// reach past `size`).
size_t FindDataTag(const uint8_t* bytes, size_t size, size_t from) {
    size_t at = from;
    for (; at + 8 <= size; at += 4) {
        if (std::memcmp(bytes + at, "data", 4) == 0) return at;
    }
    return at;
}

// The data size taken: the declared one, cut to what the file holds after the size field and to the
// bound of sounds held whole.
uint32_t DataSize(uint32_t declared, uint64_t available) {
    return static_cast<uint32_t>(std::min<uint64_t>({declared, available, CSoundSource::kMaxWholeBytes}));
}

}  // namespace

bool WaveFormatPlayable(const CAudioFormat& f) {
    if (f.formatTag != 1 || (f.channels != 1 && f.channels != 2)) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.samplesPerSec < 100 || f.samplesPerSec > 200000) return false;
    return f.blockAlign == f.channels * f.bitsPerSample / 8 &&
           f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
}

bool ParseWaveFile(const uint8_t* bytes, size_t size, CAudioFormat& format, size_t& dataOffset,
                   uint32_t& dataSize) {
    if (size < kWaveFormatEnd) return false;
    format = ReadFormat(bytes);
    if (!WaveFormatPlayable(format)) return false;
    const size_t window = std::min(size, kWaveTagSearchBytes);
    const size_t at = FindDataTag(bytes, window, 0);
    if (at + 8 > window) return false;
    dataOffset = at + 8;
    dataSize = DataSize(Le32(bytes + at + 4), size - dataOffset);
    return true;
}

bool CWaveSource::Load(const std::string& path) {
    Close();
    if (!m_File.Open(path)) return false;
    const int64_t size = m_File.GetSize();
    // The file is read in pieces up to its data tag: a header of a few dozen bytes costs one piece,
    // and a file without a tag near its start is given up after kWaveTagSearchBytes.
    constexpr size_t kPiece = 4096;
    std::vector<uint8_t> head;
    size_t at = 0;  // the next four-byte boundary to look at
    bool found = false;
    while (!found && head.size() < kWaveTagSearchBytes && static_cast<int64_t>(head.size()) < size) {
        const size_t old = head.size();
        head.resize(std::min<size_t>(old + kPiece, kWaveTagSearchBytes));
        const int64_t got = m_File.Read(head.data() + old, 1, head.size() - old);
        head.resize(old + static_cast<size_t>(std::max<int64_t>(got, 0)));
        if (head.size() == old) break;
        at = FindDataTag(head.data(), head.size(), at);
        found = at + 8 <= head.size();
    }
    CAudioFormat format;
    if (!found || head.size() < kWaveFormatEnd || !WaveFormatPlayable(format = ReadFormat(head.data()))) {
        m_File.Close();
        return false;
    }
    const uint64_t dataOffset = at + 8;
    const uint32_t dataSize = DataSize(Le32(head.data() + at + 4), static_cast<uint64_t>(size) - dataOffset);
    // What the pieces already hold, then the rest straight from the file.
    const size_t inHead = static_cast<size_t>(std::min<uint64_t>(dataSize, head.size() - dataOffset));
    m_Data.assign(static_cast<size_t>(dataSize) + 10, 0);
    std::memcpy(m_Data.data(), head.data() + dataOffset, inHead);
    const size_t rest = dataSize - inHead;
    const int64_t got = rest > 0 ? m_File.Read(m_Data.data() + inHead, 1, rest) : 0;
    m_DataSize = static_cast<uint32_t>(inHead + static_cast<size_t>(std::max<int64_t>(got, 0)));
    m_Format = format;
    return true;
}
