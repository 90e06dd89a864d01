// A member whose packed data ends before its unpacked size is reached: what the stream holds, then zeros.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ArchiveBuilder.h"
#include "resources/File.h"
#include "resources/Lzss.h"
#include "support/TestPlatform.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 4096 bytes of literals (none of them zero), then one flag byte of eight pairs of three bytes, each
// reaching 100 bytes back. The stream ends there: past the output of those pairs nothing is written.
struct CCutStream {
    Bytes packed;
    Bytes unpacked;
};

CCutStream LiteralsThenShortPairs() {
    CCutStream s;
    for (int group = 0; group < 512; ++group) {
        s.packed.push_back(0xFF);
        for (int i = 0; i < 8; ++i) {
            const uint8_t b = static_cast<uint8_t>(1 + (group * 8 + i) % 251);
            s.packed.push_back(b);
            s.unpacked.push_back(b);
        }
    }
    s.packed.push_back(0x00);
    for (int pair = 0; pair < 8; ++pair) {
        const size_t op = s.unpacked.size();
        const size_t r = (op + kLzssStart) & (kLzssRingSize - 1);
        const size_t p = (r - 100) & (kLzssRingSize - 1);  // 100 bytes back
        s.packed.push_back(static_cast<uint8_t>(p & 0xFF));
        s.packed.push_back(static_cast<uint8_t>((p >> 8) << 4));  // length 3
        for (int k = 0; k < 3; ++k) s.unpacked.push_back(s.unpacked[op - 100 + k]);
    }
    return s;
}

class ArchiveTailTest : public CPlatformTest {
  protected:
    ArchiveTailTest() { TempDir(); }

    // The member's bytes as a loader reads them.
    Bytes ReadMember(const Bytes& packed, int32_t unpackedSize) {
        CTestMember member{"m.bin", std::string(packed.begin(), packed.end()), false, unpackedSize};
        WriteFileBytes("arc.dat", BuildArchive({member}));
        CFile file;
        EXPECT_TRUE(file.Open("arc/m.bin"));
        EXPECT_EQ(file.GetSize(), unpackedSize);
        Bytes out(static_cast<size_t>(unpackedSize));
        EXPECT_TRUE(file.ReadExact(out.data(), out.size()));
        return out;
    }
};

TEST_F(ArchiveTailTest, DecoderZeroesEverythingPastWhatTheStreamHolds) {
    const CCutStream s = LiteralsThenShortPairs();
    const size_t capacity = s.unpacked.size() + 180;
    Bytes out(capacity + 32, 0xCD);
    ASSERT_EQ(LzssDecode(s.packed.data(), s.packed.size(), out.data(), capacity), s.unpacked.size());
    EXPECT_TRUE(std::equal(s.unpacked.begin(), s.unpacked.end(), out.begin()));
    for (size_t i = s.unpacked.size(); i < capacity; ++i) ASSERT_EQ(out[i], 0) << "byte " << i;
    for (size_t i = capacity; i < out.size(); ++i) ASSERT_EQ(out[i], 0xCD) << "byte " << i;
}

TEST_F(ArchiveTailTest, MemberCutAfterShortPairsReadsZerosAfterItsBytes) {
    const CCutStream s = LiteralsThenShortPairs();
    const int32_t unpackedSize = static_cast<int32_t>(s.unpacked.size()) + 200;
    const Bytes out = ReadMember(s.packed, unpackedSize);
    ASSERT_EQ(out.size(), static_cast<size_t>(unpackedSize));
    EXPECT_TRUE(std::equal(s.unpacked.begin(), s.unpacked.end(), out.begin()));
    for (size_t i = s.unpacked.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "byte " << i;
}

// A packed member cut at every length near its end: whatever the cut, the bytes read are a prefix of
// the member followed by zeros only.
TEST_F(ArchiveTailTest, EveryCutOfAPackedMemberEndsInZeros) {
    std::mt19937 rng(77);
    const char* words[] = {"alpha ", "beta ", "gamma ", "delta ", "epsilon ", "zeta ", "eta ", "theta "};
    std::string text;
    while (text.size() < 9000) text += words[rng() % 8];
    const Bytes original(text.begin(), text.end());
    const Bytes packed = LzssEncode(original.data(), original.size());
    int cutsWithTail = 0;
    for (size_t cut = packed.size() - 150; cut < packed.size(); ++cut) {
        const Bytes out = ReadMember(Bytes(packed.begin(), packed.begin() + static_cast<ptrdiff_t>(cut)),
                                     static_cast<int32_t>(original.size()));
        size_t same = 0;
        while (same < out.size() && out[same] == original[same]) ++same;
        ASSERT_GT(same, original.size() / 2) << cut;
        for (size_t i = same; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "cut " << cut << ", byte " << i;
        cutsWithTail += same < out.size();
    }
    EXPECT_GT(cutsWithTail, 100);
}

}  // namespace
