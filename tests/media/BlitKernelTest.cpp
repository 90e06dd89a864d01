// The pixel kernels against the per-pixel formulas, and every vector path against the scalar one over
// every (source, destination, alpha) channel triple.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/Blit.h"
#include "media/SurfaceTestSupport.h"

using namespace surface_test;

namespace {

// Keeps only the vector paths that blit::PathAvailable reports, SSE2 before AVX2. The comparison
// loops therefore run only paths this CPU can execute. On a machine with neither, the list is
// empty and only the scalar result is checked.
std::vector<EBlitPath> VectorPaths() {
    std::vector<EBlitPath> out;
    for (EBlitPath p : {EBlitPath::Sse2, EBlitPath::Avx2})
        if (blit::PathAvailable(p)) out.push_back(p);
    return out;
}

// A raw pixel buffer of one depth with a pitch wider than the row, so that kernels must honour it.
struct CBuffer {
    // Each row gets 12 spare bytes past its pixels, so kernels that ignore the pitch land on the
    // wrong row. For example, width 2047 at 3 bytes gives a pitch of 6153. `depth` is not used
    // here, and the vector starts zero-filled.
    CBuffer(int depth, int width, int height, int entry)
        : width(width),
          height(height),
          pitch(width * entry + 12),
          bytes(static_cast<size_t>(pitch) * height) {
        (void)depth;
    }
    int width, height, pitch;
    std::vector<uint8_t> bytes;
    // `entry` must be the same byte count the buffer was built with, because the pitch was derived
    // from it. There is no bounds check: At(width, y) points at the row's padding, which the
    // keyed-copy test compares on purpose.
    uint8_t* At(int x, int y, int entry) { return bytes.data() + static_cast<size_t>(y) * pitch + x * entry; }
};

// Copies n bytes (at most 4) into a zeroed word in host byte order, so the upper 4 - n bytes of
// the result stay zero.
uint32_t Load(const uint8_t* p, int n) {
    uint32_t v = 0;
    std::memcpy(&v, p, n);
    return v;
}

}  // namespace

TEST(BlitPathTest, ScalarAlwaysAvailableAndForcingFallsBack) {
    EXPECT_TRUE(blit::PathAvailable(EBlitPath::Scalar));
    blit::ForcePath(EBlitPath::Scalar);
    EXPECT_EQ(blit::ActivePath(), EBlitPath::Scalar);
    // Forcing AVX2 must fall back to the best available path: AVX2, else SSE2, else scalar.
    blit::ForcePath(EBlitPath::Avx2);
    EXPECT_EQ(blit::ActivePath(), blit::PathAvailable(EBlitPath::Avx2)   ? EBlitPath::Avx2
                                  : blit::PathAvailable(EBlitPath::Sse2) ? EBlitPath::Sse2
                                                                         : EBlitPath::Scalar);
    // Undoes the forced choice so later tests see the default path again.
    blit::ResetPath();
#if defined(__x86_64__)
    EXPECT_TRUE(blit::PathAvailable(EBlitPath::Sse2));  // part of the x86-64 base
    // The library's availability answer must agree with the compiler's own CPU check.
    EXPECT_EQ(blit::PathAvailable(EBlitPath::Avx2), static_cast<bool>(__builtin_cpu_supports("avx2")));
#endif
}

// 24 and 32 bits: each byte k of a pixel blends with alpha byte k. Every one of the 256^3 triples is one
// colour byte of a surface 2047 pixels wide (odd); at depth 32 the fourth byte must stay.
class BlendBytesExhaustive : public ::testing::TestWithParam<int> {};

// Depth 24 gives n = 3 bytes per pixel and depth 32 gives n = 4.
TEST_P(BlendBytesExhaustive, EveryTripleMatchesFormulaOnEveryPath) {
    const int depth = GetParam(), n = depth / 8;
    const int width = 2047;
    const size_t triples = 256u * 256u * 256u;
    // Each pixel carries three triples, one in each of bytes 0-2. So 16777216 triples need 5592406
    // pixels, which makes 2733 rows of 2047 with a partly random last row.
    const size_t pixels = (triples + 2) / 3;
    const int height = static_cast<int>((pixels + width - 1) / width);
    CBuffer src(depth, width, height, n), dst(depth, width, height, n), alpha(depth, width, height, n);
    CTestRandom rnd(7);
    size_t t = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < n; ++k) {
                // Random bytes fill the fourth byte at depth 32 and every byte after the last
                // triple. Those pixels are still compared against the formula.
                uint8_t s = rnd.Byte(), d = rnd.Byte(), a = rnd.Byte();
                if (k < 3 && t < triples) {
                    // The high, middle and low bytes of t become source, destination and alpha.
                    // For example, t = 0x010203 gives s = 1, d = 2, a = 3, and each t from 0 to
                    // 2^24 - 1 is used once.
                    s = static_cast<uint8_t>(t >> 16);
                    d = static_cast<uint8_t>(t >> 8);
                    a = static_cast<uint8_t>(t);
                    ++t;
                }
                src.At(x, y, n)[k] = s;
                dst.At(x, y, n)[k] = d;
                alpha.At(x, y, n)[k] = a;
            }
    // Confirms the surface was large enough to hold every triple.
    ASSERT_EQ(t, triples);

    // `dst` is blended into a copy so that it remains the "before" image the reference formula
    // reads.
    CBuffer scalar = dst;
    blit::AlphaBlendOn(EBlitPath::Scalar, depth, scalar.bytes.data(), scalar.pitch, src.bytes.data(),
                       src.pitch, alpha.bytes.data(), alpha.pitch, width, height);
    size_t wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t want =
                ReferenceBlend(depth, Load(src.At(x, y, n), n), Load(dst.At(x, y, n), n), alpha.At(x, y, n));
            // `wrong` counts every mismatch, but only the first four produce a message, which
            // keeps a broken kernel from flooding the log.
            if (Load(scalar.At(x, y, n), n) != want && ++wrong < 5)
                ADD_FAILURE() << "scalar pixel " << x << "," << y << " got " << Load(scalar.At(x, y, n), n)
                              << " want " << want;
        }
    EXPECT_EQ(wrong, 0u);

    // Vector results are compared byte for byte with the scalar output, which was already checked
    // against the formula.
    for (EBlitPath path : VectorPaths()) {
        CBuffer vec = dst;
        blit::AlphaBlendOn(path, depth, vec.bytes.data(), vec.pitch, src.bytes.data(), src.pitch,
                           alpha.bytes.data(), alpha.pitch, width, height);
        // The padding past each row must be untouched too, so the whole buffers compare equal.
        EXPECT_TRUE(vec.bytes == scalar.bytes) << blit::PathName(path);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, BlendBytesExhaustive, ::testing::Values(24, 32));

// 16 bits: one alpha per pixel. Each pixel carries one (source field, destination field, alpha) triple
// with fields 0-63 in green and the 5-bit red and blue fields derived so that every 5-bit pair occurs.
TEST(Blend16Exhaustive, EveryTripleMatchesFormulaOnEveryPath) {
    // There are 1048576 triples at one per pixel; at 1023 pixels per row that needs 1026 rows.
    const int width = 1023;
    const size_t triples = 64u * 64u * 256u;
    const int height = static_cast<int>((triples + width - 1) / width);
    // Alpha entries are 3 bytes per pixel even at 16 bits. Only byte 0 of each entry is meant to
    // matter.
    CBuffer src(16, width, height, 2), dst(16, width, height, 2), alpha(16, width, height, 3);
    CTestRandom rnd(11);
    size_t t = 0;
    // Field f (0-63) is placed whole in green (bits 5-10), its low five bits in red and f >> 1 in
    // blue. For example, f = 37 gives red 5, green 37, blue 18, i.e. 0x2CB2.
    auto word = [](unsigned f) { return static_cast<uint16_t>((f & 31) << 11 | f << 5 | (f >> 1)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++t) {
            uint16_t s = static_cast<uint16_t>(rnd.Next()), d = static_cast<uint16_t>(rnd.Next());
            uint8_t a = rnd.Byte();
            if (t < triples) {
                // Bits 14-19 of t are the source field, bits 8-13 the destination field and bits
                // 0-7 the alpha. For example, t = 1 << 14 | 2 << 8 | 3 gives fields 1 and 2 with
                // alpha 3.
                s = word(static_cast<unsigned>(t >> 14) & 63);
                d = word(static_cast<unsigned>(t >> 8) & 63);
                a = static_cast<uint8_t>(t);
            }
            std::memcpy(src.At(x, y, 2), &s, 2);
            std::memcpy(dst.At(x, y, 2), &d, 2);
            uint8_t* e = alpha.At(x, y, 3);
            e[0] = a;
            e[1] = rnd.Byte();  // bytes 1 and 2 play no part at this depth
            e[2] = rnd.Byte();
        }

    CBuffer scalar = dst;
    blit::AlphaBlendOn(EBlitPath::Scalar, 16, scalar.bytes.data(), scalar.pitch, src.bytes.data(), src.pitch,
                       alpha.bytes.data(), alpha.pitch, width, height);
    size_t wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t want =
                ReferenceBlend(16, Load(src.At(x, y, 2), 2), Load(dst.At(x, y, 2), 2), alpha.At(x, y, 3));
            if (Load(scalar.At(x, y, 2), 2) != want && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " got " << Load(scalar.At(x, y, 2), 2)
                              << " want " << want;
        }
    EXPECT_EQ(wrong, 0u);

    for (EBlitPath path : VectorPaths()) {
        CBuffer vec = dst;
        blit::AlphaBlendOn(path, 16, vec.bytes.data(), vec.pitch, src.bytes.data(), src.pitch,
                           alpha.bytes.data(), alpha.pitch, width, height);
        // Compares the padding bytes as well, not just the rectangle.
        EXPECT_TRUE(vec.bytes == scalar.bytes) << blit::PathName(path);
    }
}

// 15 bits has its own alpha per channel and the rule that 255 gives the source exactly.
TEST(Blend15, MatchesFormulaIncludingFullAlpha) {
    // An odd width of 257 leaves a tail after any whole number of vector steps.
    const int width = 257, height = 64;
    CBuffer src(15, width, height, 2), dst(15, width, height, 2), alpha(15, width, height, 3);
    CTestRandom rnd(3);
    // Every byte is random, padding and all three alpha bytes included.
    for (auto* b : {&src, &dst, &alpha})
        for (auto& v : b->bytes) v = rnd.Byte();
    // Every fifth pixel of row 0 gets alpha 255 in all three bytes. That tests the rule that full
    // alpha yields the source pixel exactly.
    for (int x = 0; x < width; x += 5)
        alpha.At(x, 0, 3)[0] = alpha.At(x, 0, 3)[1] = alpha.At(x, 0, 3)[2] = 255;
    // Every fifth pixel of row 1 gets a zero in alpha byte 1 only, so one channel takes no source
    // while the others blend.
    for (int x = 1; x < width; x += 5) alpha.At(x, 1, 3)[1] = 0;
    for (EBlitPath path : {EBlitPath::Scalar, EBlitPath::Sse2, EBlitPath::Avx2}) {
        CBuffer out = dst;
        blit::AlphaBlendOn(path, 15, out.bytes.data(), out.pitch, src.bytes.data(), src.pitch,
                           alpha.bytes.data(), alpha.pitch, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(
                    Load(out.At(x, y, 2), 2),
                    ReferenceBlend(15, Load(src.At(x, y, 2), 2), Load(dst.At(x, y, 2), 2), alpha.At(x, y, 3)))
                    << x << "," << y << " " << blit::PathName(path);
    }
}

// Height 2 and pitch 32 fit inside the 64-byte buffers, and the alpha pitch holds exactly two
// entries. `dst` must stay 0x11 everywhere even for widths 1 and 2.
TEST(BlendNarrow, FewerThanThreePixelsDrawNothing) {
    for (int depth : kDepths)
        for (EBlitPath path : {EBlitPath::Scalar, EBlitPath::Sse2, EBlitPath::Avx2})
            for (int width : {0, 1, 2}) {
                const int n = BytesOf(depth), entry = depth == 32 ? 4 : 3;
                std::vector<uint8_t> src(64, 0xFF), dst(64, 0x11), alpha(64, 200);
                blit::AlphaBlendOn(path, depth, dst.data(), 32, src.data(), 32, alpha.data(), entry * 2,
                                   width, 2);
                EXPECT_EQ(dst, std::vector<uint8_t>(64, 0x11)) << depth << " " << width << " " << n;
            }
}

// Keyed copies at every depth on both the scalar and the vector path, with many key pixels and
// near misses (one bit off), on an odd width.
TEST(KeyedCopy, SkipsExactlyTheKeyOnEveryPath) {
    for (int depth : kDepths) {
        const int n = BytesOf(depth), width = 37, height = 9;
        CBuffer src(depth, width, height, n), dst(depth, width, height, n);
        CTestRandom rnd(static_cast<uint32_t>(depth));
        // The 32-bit key is written as 24 bits; the fourth byte is left to the test data.
        const uint32_t key = depth == 15 ? 0x03E0 : depth == 16 ? 0x07E0 : 0x00FF00;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t v = rnd.Next();
                // Case 0 (one pixel in four) is exactly the key; at 32 bits its top byte is
                // random, so that byte must not stop a match. Case 1 (also one in four) differs
                // from the key in one bit. The remaining half are random.
                switch (rnd.Next() % 4) {
                    case 0:
                        v = key | (depth == 32 ? (rnd.Next() << 24) : 0);
                        break;
                    case 1:
                        // The flipped bit is chosen below 15, 16 or 24, so it always lies within
                        // the bits that are compared against the key.
                        v = key ^ (1u << (rnd.Next() % (depth == 15 ? 15 : depth == 16 ? 16 : 24)));
                        break;
                    default:
                        break;
                }
                // Only the first n bytes of v are stored, in host byte order.
                std::memcpy(src.At(x, y, n), &v, n);
            }
        // The destination comes from a separate seed, so key pixels have a distinct value to keep.
        CTestRandom fill(99);
        for (auto& b : dst.bytes) b = fill.Byte();
        for (EBlitPath path : {EBlitPath::Scalar, EBlitPath::Sse2, EBlitPath::Avx2}) {
            // KeyedCopy takes no path argument, so the path is forced around the call. It is reset
            // before the asserts, because a failing ASSERT returns early and would otherwise leave
            // the path forced.
            blit::ForcePath(path);
            CBuffer out = dst;
            blit::KeyedCopy(depth, out.bytes.data(), out.pitch, src.bytes.data(), src.pitch, width, height);
            blit::ResetPath();
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint32_t s = Load(src.At(x, y, n), n), d = Load(dst.At(x, y, n), n);
                    uint32_t want = IsKey(depth, s) ? d : s;
                    // At 32 bits a copied pixel takes the source's low three bytes and keeps the
                    // destination's fourth byte.
                    if (depth == 32 && !IsKey(depth, s)) want = (s & 0xFFFFFF) | (d & 0xFF000000u);
                    ASSERT_EQ(Load(out.At(x, y, n), n), want) << depth << " " << x << "," << y;
                }
            // Bytes past the rectangle's rows stay.
            for (int y = 0; y < height; ++y)
                ASSERT_EQ(0, std::memcmp(out.At(width, y, n), dst.At(width, y, n), out.pitch - width * n));
        }
    }
}

// Each case converts a colour to the pixel value Fill writes at that depth. Per the first case,
// the colour's low and high bytes swap places at 32 bits.
TEST(FillValue, ConvertsColourReferencesPerDepth) {
    struct Case {
        int depth;
        uint32_t colour, want;
    } cases[] = {
        {32, 0x00112233, 0x00332211},
        {24, 0x00FFFFFF, 0x00FFFFFF},
        {32, 0x000000FF, 0x00FF0000},
        {15, 0x000000FF, 0x7C00},
        {15, 0x0000FFFF, 0x7FE0},
        {15, 0x00000000, 0x0000},
        {15, 0x00FFFFFF, 0xFFFF},
        {15, 0x00808080, 0x8080},
        {15, 0x00203040, 0x20C4},
        {16, 0x000000FF, 0xF800},
        {16, 0x0000FFFF, 0xFFC0},
        {16, 0x00808080, 0x8080},
        {16, 0x00FF0000, 0x001F},
        {16, 0x0000FF00, 0x07E0},
        {16, 0x00FFFFFF, 0xFFFF},
        // The guide's link rows (155, 155, 255) and accent words (150, 150, 255): 5-6-5 of their bytes.
        {16, 0x00FF9B9B, 0x9CDF},
        {16, 0x00FF9696, 0x94BF},
        {15, 0x00FF9B9B, 0x4E7F},
        // Greys keep both bytes v at 15 and 16 bits: an alpha taken from them reads v.
        {16, 0x004D4D4D, 0x4D4D},
        {15, 0x00F8F8F8, 0xF8F8},
        {32, 0x004D4D4D, 0x004D4D4D},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blit::FillValue(c.depth, c.colour), c.want) << c.depth << " " << std::hex << c.colour;
}
