#include "resources/LzssEncoder.h"

#include <algorithm>
#include <cstring>

#include "resources/Lzss.h"

namespace {

constexpr int kHashBits = 15;
constexpr uint32_t kHashSize = 1u << kHashBits;
// Chains are only followed 4096 bytes back, and positions are inserted at most a match ahead of the one
// packed: a ring of twice the window holds every link that can still be followed.
constexpr size_t kPrevRing = 2 * kLzssRingSize;
// A position is packed once the longest match and the hashes it inserts can see all their bytes.
constexpr int64_t kLookAhead = kLzssMaxMatch + 2;
// The buffer is moved down once this much lies before the window.
constexpr size_t kCompactAt = 1 << 16;

inline uint32_t Hash3(const uint8_t* p) {
    const uint32_t v =
        static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

CLzssStreamEncoder::CLzssStreamEncoder(const CLzssEncoderOptions& options)
    : m_Options(options),
      // The window starts as the decoder's ring does: 4096 zero bytes before the first input byte.
      m_Buf(kLzssRingSize, 0),
      m_Pos(static_cast<int64_t>(kLzssRingSize)),
      m_Head(kHashSize, -1),
      m_Prev(kPrevRing, -1) {}

void CLzssStreamEncoder::Insert(int64_t pos) {
    const int64_t end = m_BufStart + static_cast<int64_t>(m_Buf.size());
    if (pos + 3 > end) return;  // only reached once the input is complete
    const uint32_t h = Hash3(Ptr(pos));
    m_Prev[static_cast<size_t>(pos) % kPrevRing] = m_Head[h];
    m_Head[h] = pos;
}

void CLzssStreamEncoder::Item(bool literal) {
    if (m_FlagBit == 8) {
        m_FlagAt = m_Out.size();
        m_Out.push_back(0);
        m_FlagBit = 0;
    }
    if (literal) m_Out[m_FlagAt] |= static_cast<uint8_t>(1u << m_FlagBit);
    ++m_FlagBit;
}

void CLzssStreamEncoder::Write(const uint8_t* data, size_t size) {
    if (m_Finished || size == 0) return;
    // Keep the window before the next position; drop what lies further back.
    const int64_t keepFrom = m_Pos - static_cast<int64_t>(kLzssRingSize);
    if (keepFrom - m_BufStart >= static_cast<int64_t>(kCompactAt)) {
        m_Buf.erase(m_Buf.begin(), m_Buf.begin() + (keepFrom - m_BufStart));
        m_BufStart = keepFrom;
    }
    m_Buf.insert(m_Buf.end(), data, data + size);
    Pack(false);
}

void CLzssStreamEncoder::Finish() {
    if (m_Finished) return;
    Pack(true);
    m_Finished = true;
}

std::vector<uint8_t> CLzssStreamEncoder::TakeOutput() {
    // The open flag byte still gets bits: it and its items stay.
    const size_t ready = (m_FlagBit < 8 && !m_Finished) ? m_FlagAt : m_Out.size();
    std::vector<uint8_t> taken(m_Out.begin(), m_Out.begin() + static_cast<std::ptrdiff_t>(ready));
    m_Out.erase(m_Out.begin(), m_Out.begin() + static_cast<std::ptrdiff_t>(ready));
    m_FlagAt -= std::min(m_FlagAt, ready);
    return taken;
}

void CLzssStreamEncoder::Pack(bool all) {
    const int64_t total = m_BufStart + static_cast<int64_t>(m_Buf.size());
    const int64_t pre = static_cast<int64_t>(kLzssRingSize);
    if (!all && total < m_Pos + kLookAhead) return;
    if (!m_Primed) {
        // Only the last bytes of the zero prefix can be reached, and all of them hash alike; the last
        // matches' worth of them is enough to find any run of zeros.
        for (int64_t pos = pre - static_cast<int64_t>(kLzssMaxMatch) * 2; pos < pre; ++pos) Insert(pos);
        m_Primed = true;
    }
    const int64_t stop = all ? total : total - kLookAhead + 1;
    while (m_Pos < stop) {
        const size_t maxLength = static_cast<size_t>(std::min<int64_t>(kLzssMaxMatch, total - m_Pos));
        size_t bestLength = 0;
        size_t bestDistance = 0;
        if (maxLength > kLzssThreshold) {
            int64_t candidate = m_Head[Hash3(Ptr(m_Pos))];
            int depth = m_Options.chainDepth;
            while (candidate >= 0 && depth-- > 0) {
                const size_t distance = static_cast<size_t>(m_Pos - candidate);
                if (distance > kLzssRingSize) break;
                const uint8_t* a = Ptr(candidate);
                const uint8_t* b = Ptr(m_Pos);
                if (a[bestLength < maxLength ? bestLength : 0] ==
                    b[bestLength < maxLength ? bestLength : 0]) {
                    size_t length = 0;
                    while (length < maxLength && a[length] == b[length]) ++length;
                    if (length > bestLength) {
                        bestLength = length;
                        bestDistance = distance;
                        if (length == maxLength) break;
                    }
                }
                candidate = m_Prev[static_cast<size_t>(candidate) % kPrevRing];
            }
        }
        if (bestLength > kLzssThreshold) {
            Item(false);
            const size_t r =
                static_cast<size_t>(m_Pos - pre + static_cast<int64_t>(kLzssStart)) & (kLzssRingSize - 1);
            const size_t p = (r - bestDistance) & (kLzssRingSize - 1);
            m_Out.push_back(static_cast<uint8_t>(p & 0xFF));
            m_Out.push_back(static_cast<uint8_t>(((p >> 4) & 0xF0) | (bestLength - kLzssThreshold - 1)));
            for (size_t k = 0; k < bestLength; ++k) Insert(m_Pos + static_cast<int64_t>(k));
            m_Pos += static_cast<int64_t>(bestLength);
        } else {
            Item(true);
            m_Out.push_back(At(m_Pos));
            Insert(m_Pos);
            ++m_Pos;
        }
    }
}

std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size, const CLzssEncoderOptions& options) {
    CLzssStreamEncoder encoder(options);
    encoder.Write(data, size);
    encoder.Finish();
    return encoder.TakeOutput();
}
