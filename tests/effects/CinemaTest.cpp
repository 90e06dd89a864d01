// Cinema in and cinema out: which pictures are loaded and released, and what each stage draws at its
// progress boundaries. The pictures come from an in-memory loader: each is one solid colour.
#include <map>
#include <set>
#include <string>

#include "effects/EffectTestSupport.h"

using namespace effect_test;

namespace {

constexpr int kFrameW = 100, kFrameH = 80;

std::vector<std::string> g_Loaded;
std::set<std::string> g_Missing;

uint32_t ColourOf(const std::string& path) {
    uint32_t h = 2166136261u;
    for (char c : path) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h & 0x7F7F7F;  // never white, never the key
}

std::unique_ptr<CImage> Loader(const std::string& path) {
    g_Loaded.push_back(path);
    if (g_Missing.count(path)) return nullptr;
    const bool ground = path.find("/bg") != std::string::npos;
    auto image = std::make_unique<CMemoryImage>(ground ? 800 : kFrameW, ground ? 600 : kFrameH, path);
    const uint32_t c = ColourOf(path);
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) image->Set(x, y, c & 255, (c >> 8) & 255, c >> 16);
    return image;
}

class CinemaTest : public CEffectTest {
  protected:
    void SetUp() override {
        g_Loaded.clear();
        g_Missing.clear();
        CSurface::SetImageLoader(Loader);
        UseDepth(32);
    }
    void TearDown() override { CSurface::SetImageLoader(nullptr); }
    static uint32_t Colour(const char* path) { return ColourOf(path); }
    static uint32_t Mix(uint32_t s, uint32_t d, int w) { return MixPixel(24, s, d, w); }
    static uint32_t At(const CSurface& s, int x, int y) { return GetPixel(s, x, y) & 0xFFFFFF; }
};

TEST_F(CinemaTest, CinemaInStagesByProgress) {
    auto effect = CEffect::Create(4, &Display());
    CSurface& screen = Blank(800, 600);
    CSurface& src = Blank(800, 600);
    const CRect all{0, 0, 800, 600};
    screen.Fill(0, 0, 800, 600, 0x123456);
    const auto before = Pixels(screen);
    ASSERT_TRUE(effect->Apply(screen, src, all, all, 10));
    EXPECT_EQ(Pixels(screen), before);  // stage 1 draws nothing, but the pictures are loaded
    ASSERT_EQ(g_Loaded.size(), 43u);
    EXPECT_EQ(g_Loaded[0], "effect/cinema/001.bmp");
    EXPECT_EQ(g_Loaded[9], "effect/cinema/010.bmp");
    EXPECT_EQ(g_Loaded[40], "effect/cinema/041.bmp");
    EXPECT_EQ(g_Loaded[41], "effect/cinema/bg001.bmp");
    EXPECT_EQ(g_Loaded[42], "effect/cinema/bg002.bmp");

    const uint32_t bg1 = Colour("effect/cinema/bg001.bmp"), bg2 = Colour("effect/cinema/bg002.bmp");
    const uint32_t frame1 = Colour("effect/cinema/001.bmp");
    for (int e : {11, 60, 128}) {
        ASSERT_TRUE(effect->Apply(screen, src, all, all, e));
        EXPECT_EQ(At(screen, 5, 5), Mix(bg2, bg1, 2 * e - 20)) << e;
    }
    // Stage 3: white screen, the zoom's result (which starts from the second ground) at full weight;
    // the first frame fades into it at (341, 149) with weight 10.
    ASSERT_TRUE(effect->Apply(screen, src, all, all, 129));
    EXPECT_EQ(At(screen, 5, 5), bg2);
    EXPECT_EQ(At(screen, 341, 149), Mix(frame1, bg2, 10));
    EXPECT_EQ(At(screen, 341 + kFrameW - 1, 149 + kFrameH - 1), Mix(frame1, bg2, 10));
    EXPECT_EQ(At(screen, 341 + kFrameW, 149), bg2);
    // Stage 4: black with white over it at clamp(1402 - 3e, 0, 255).
    for (int e : {382, 400, 467, 502}) {
        ASSERT_TRUE(effect->Apply(screen, src, all, all, e));
        const int w = std::clamp(1402 - 3 * e, 0, 255);
        EXPECT_EQ(At(screen, 400, 300), Mix(0xFFFFFF, 0, w)) << e;
    }
    // Released at 502: the next run loads again.
    ASSERT_TRUE(effect->Apply(screen, src, all, all, 0));
    EXPECT_EQ(g_Loaded.size(), 86u);
    EXPECT_EQ(effect->GetType(), 2);
}

TEST_F(CinemaTest, CinemaInWeightFallsAfter332) {
    auto effect = CEffect::Create(4, &Display());
    CSurface& screen = Blank(800, 600);
    CSurface& src = Blank(800, 600);
    const CRect all{0, 0, 800, 600};
    for (int e = 129; e <= 340; ++e) ASSERT_TRUE(effect->Apply(screen, src, all, all, e));
    // The weight from 340 (1916 - 1700 = 216) is used at the next step: white under it shows through.
    ASSERT_TRUE(effect->Apply(screen, src, all, all, 341));
    const uint32_t bg2 = Colour("effect/cinema/bg002.bmp");
    EXPECT_EQ(At(screen, 5, 5), Mix(bg2, 0xFFFFFF, 216));
}

TEST_F(CinemaTest, MissingPicturesAreLeftOut) {
    g_Missing = {"effect/cinema/bg001.bmp", "effect/cinema/001.bmp"};
    auto effect = CEffect::Create(4, &Display());
    CSurface& screen = Blank(800, 600);
    CSurface& src = Blank(800, 600);
    const CRect all{0, 0, 800, 600};
    screen.Fill(0, 0, 800, 600, 0x101010);
    ASSERT_TRUE(effect->Apply(screen, src, all, all, 60));
    EXPECT_EQ(At(screen, 5, 5), Mix(Colour("effect/cinema/bg002.bmp"), 0x101010, 100));
    for (int e : {129, 200, 400, 502}) ASSERT_TRUE(effect->Apply(screen, src, all, all, e));
    auto out = CEffect::Create(10, &Display());
    g_Missing = {"effect/cinema/fin.bmp"};
    for (int l : {0, 127, 150, 200, 256}) ASSERT_TRUE(out->Apply(screen, src, all, all, l));
}

TEST_F(CinemaTest, CinemaOutStagesByProgress) {
    auto effect = CEffect::Create(10, &Display());
    EXPECT_EQ(effect->GetType(), 4);
    CSurface& screen = Blank(800, 600);
    CSurface& src = Blank(800, 600);
    const CRect all{0, 0, 800, 600};
    screen.Fill(0, 0, 800, 600, 0x123456);
    const auto before = Pixels(screen);
    const uint32_t bg1 = Colour("effect/cinema/bg001.bmp"), bg2 = Colour("effect/cinema/bg002.bmp");
    const uint32_t fin = Colour("effect/cinema/fin.bmp");
    // Stage 1: the closing picture through the shrink with its view inset: drawn only at 127.
    ASSERT_TRUE(effect->Apply(screen, src, all, all, 0));
    EXPECT_EQ(Pixels(screen), before);
    EXPECT_EQ(g_Loaded, (std::vector<std::string>{"effect/cinema/bg001.bmp", "effect/cinema/bg002.bmp",
                                                  "effect/cinema/fin.bmp"}));
    ASSERT_TRUE(effect->Apply(screen, src, all, all, 127));
    EXPECT_EQ(At(screen, 5, 5), bg2);
    EXPECT_EQ(At(screen, 341, 149), fin);
    EXPECT_EQ(At(screen, 340, 149), bg2);
    // Stage 2: the fin picture fades out with weight 6l - 768.
    for (int l : {128, 150, 170}) {
        ASSERT_TRUE(effect->Apply(screen, src, all, all, l));
        EXPECT_EQ(At(screen, 341, 149), Mix(bg2, fin, 6 * l - 768)) << l;
        EXPECT_EQ(At(screen, 5, 5), bg2);
    }
    // Stage 3: the second ground turns into the first with weight 4l - 680, held at 256.
    for (int l : {171, 200, 234, 256}) {
        ASSERT_TRUE(effect->Apply(screen, src, all, all, l));
        const uint32_t want = Mix(bg1, bg2, std::min(256, 4 * l - 680));
        EXPECT_EQ(At(screen, 341, 149), want) << l;
        EXPECT_EQ(At(screen, 5, 5), want) << l;
    }
    ASSERT_TRUE(effect->Apply(screen, src, all, all, 0));
    EXPECT_EQ(g_Loaded.size(), 6u);  // released after 255, loaded again
}

}  // namespace
