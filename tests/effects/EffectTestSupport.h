#pragma once
// Helpers of the effect tests: a display on the headless platform at a chosen depth, surfaces made
// through it, pixels read and written as channels independent of the code under test, and the blend
// formula per channel.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/AlphaSurface.h"
#include "media/Display.h"
#include "media/Effect.h"
#include "media/SurfaceTestSupport.h"

namespace effect_test {

using namespace surface_test;

// Blue, green, red as the depth stores them (5- or 6-bit fields at 15 and 16).
using CChannels = std::array<int, 3>;

inline CChannels Channels(int depth, uint32_t v) {
    switch (depth) {
        case 15:
            return {int(v & 31), int((v >> 5) & 31), int((v >> 10) & 31)};
        case 16:
            return {int(v & 31), int((v >> 5) & 63), int((v >> 11) & 31)};
        default:
            return {int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255)};
    }
}

// The raw pixel of channels; at depth 32 the fourth byte comes from `rest`.
inline uint32_t Encode(int depth, const CChannels& c, uint32_t rest = 0) {
    switch (depth) {
        case 15:
            return uint32_t(c[2] << 10 | c[1] << 5 | c[0]);
        case 16:
            return uint32_t(c[2] << 11 | c[1] << 5 | c[0]);
        case 24:
            return uint32_t(c[2] << 16 | c[1] << 8 | c[0]);
        default:
            return uint32_t(c[2] << 16 | c[1] << 8 | c[0]) | (rest & 0xFF000000u);
    }
}

inline int MaxOf(int depth, int k) {
    return depth >= 24 ? 255 : depth == 16 && k == 1 ? 63 : 31;
}

// d + (s - d) * w / 256 truncated toward zero, written with the sign taken out.
inline int MixW(int s, int d, int w) {
    const int diff = s - d;
    const int mag = (diff < 0 ? -diff : diff) * w / 256;
    return diff < 0 ? d - mag : d + mag;
}

inline uint32_t MixPixel(int depth, uint32_t s, uint32_t d, int w) {
    const CChannels sc = Channels(depth, s), dc = Channels(depth, d);
    CChannels out;
    for (int k = 0; k < 3; ++k) out[k] = MixW(sc[k], dc[k], w);
    return Encode(depth, out, d);
}

struct CReleaser {
    CDisplay* display;
    void operator()(CSurface* s) const { display->ReleaseSurface(s); }
};
using CSurfacePtr = std::unique_ptr<CSurface, CReleaser>;

class CEffectTest : public CPlatformTest {
  protected:
    // Makes the display whose surfaces take `depth`.
    CDisplay& UseDepth(int depth) {
        m_Surfaces.clear();
        m_Display.reset();
        platform.SetDesktopDepth(depth);
        m_Display = std::make_unique<CDisplay>(true);
        return *m_Display;
    }
    CDisplay& Display() { return *m_Display; }
    CSurface& Blank(int w, int h) {
        m_Surfaces.emplace_back(m_Display->CreateSurface(w, h), CReleaser{m_Display.get()});
        return *m_Surfaces.back();
    }
    // A surface of random pixels without the key colour (and at depth 15 without the unused top bit).
    CSurface& Noise(int w, int h, uint32_t seed) {
        CSurface& s = Blank(w, h);
        CTestRandom rnd(seed);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t v = rnd.Next();
                if (s.Depth() == 15) v &= 0x7FFF;
                if (IsKey(s.Depth(), v)) v ^= 1;
                SetPixel(s, x, y, v);
            }
        return s;
    }
    CAlphaSurface& AlphaNoise(int w, int h, uint32_t seed) {
        CAlphaSurface* a = m_Display->CreateAlphaSurface(w, h);
        m_Surfaces.emplace_back(a, CReleaser{m_Display.get()});
        CTestRandom rnd(seed);
        RandomPixels(*a, rnd);
        const int entry = a->Depth() == 32 ? 4 : 3;
        for (int i = 0; i < w * h * entry; ++i) a->GetAlphaMap()[i] = rnd.Byte();
        return *a;
    }
    ~CEffectTest() override {
        m_Surfaces.clear();
        m_Display.reset();
    }

    static CRect Whole(const CSurface& s) { return {0, 0, s.Width(), s.Height()}; }

  private:
    std::unique_ptr<CDisplay> m_Display;
    std::vector<CSurfacePtr> m_Surfaces;
};

class CDepthTest : public CEffectTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override { UseDepth(GetParam()); }
    int Depth() const { return GetParam(); }
};

inline std::string DepthName(const ::testing::TestParamInfo<int>& info) {
    return "Depth" + std::to_string(info.param);
}

}  // namespace effect_test
