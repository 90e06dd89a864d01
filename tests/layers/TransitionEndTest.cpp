// The end of every full-screen transition, with the real effect table at every depth: whatever an
// effect's last step drew (a zoom whose view no longer fits, a slide that left only black, an effect that
// draws nothing, one restricted to other depths), the screen holds the new composition once the
// transition has ended.
#include <cstdio>
#include <string>
#include <vector>

#include "layers/LayerTableFixture.h"

using namespace layer_test;

namespace {

struct EndCase {
    int number;  // the effect, or the rule kind when `rule` is set
    bool rule;
    int depth;
};

std::string CaseName(const ::testing::TestParamInfo<EndCase>& info) {
    const EndCase& c = info.param;
    return std::string(c.rule ? "Rule" : "Effect") + std::to_string(c.number) + "_" + std::to_string(c.depth);
}

std::vector<EndCase> AllCases() {
    std::vector<EndCase> out;
    for (int depth : {15, 16, 24, 32}) {
        for (int number = 2; number <= 41; ++number)
            if (number != CEffect::kRuleA && number != CEffect::kRuleB) out.push_back({number, false, depth});
        out.push_back({CEffect::kRuleA, true, depth});
        out.push_back({CEffect::kRuleB, true, depth});
    }
    return out;
}

class TransitionEndTest : public CLayerTableFixture, public ::testing::WithParamInterface<EndCase> {
  protected:
    // The pictures the cinema effects load, one colour each.
    static void CinemaPictures() {
        char name[64];
        for (int i = 1; i <= 41; ++i) {
            std::snprintf(name, sizeof name, "effect/cinema/%03d.bmp", i);
            CImageRegistry::Solid(name, 100, 80, 0x204060 + i);
        }
        CImageRegistry::Solid("effect/cinema/bg001.bmp", 800, 600, 0x603020);
        CImageRegistry::Solid("effect/cinema/bg002.bmp", 800, 600, 0x206030);
        CImageRegistry::Solid("effect/cinema/fin.bmp", 100, 80, 0x402060);
    }

    // The old scene (red, every pixel unlike the new one) taken as the previous picture; then the new
    // scene: a coded background, a translucent character over it and a picture slot over everything.
    void Scenes() {
        CinemaPictures();
        CImageRegistry::Solid("old.bmp", 800, 600, kRed);
        CImageRegistry::Coded("new.bmp", 800, 600);
        CImageRegistry::Solid("chara.bmp", 200, 400, kWhite);
        WriteFileBytes("chara.alp", std::string(200 * 400, '\x90'));
        CImageRegistry::Solid("rule.bmp", 800, 600, 0x808080);
        table->LoadBackdropLayer(90, "old.bmp", false, false);
        table->StartTransition(0, 0);
        ASSERT_TRUE(table->Draw(*screen));
        table->LoadBackdropLayer(90, "new.bmp", false, false);
        table->LoadBackdropLayer(70, "chara.bmp", true, false);
        table->MoveBackdropDest(70, 300, 100);
        table->CreateLayer(5, 60, 40, false, false);
        table->Layer(5).surface->Fill(0, 0, 60, 40, kBlue);
        table->MoveTo(5, 700, 20);
        table->ShowLayer(5, 0, 0);
        table->Draw(*screen);
        ASSERT_TRUE(table->Layer(5).visible);
    }

    // The new scene as a full redraw composes it on a surface of its own.
    std::vector<uint32_t> Fresh() {
        CSurface* fresh = display->CreateSurface(800, 600);
        std::vector<uint32_t> out;
        if (!fresh) return out;
        table->fullRedraw = true;
        table->Draw(*fresh);
        table->fullRedraw = false;
        out.reserve(800 * 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) out.push_back(Pixel(*fresh, x, y));
        display->ReleaseSurface(fresh);
        return out;
    }
};

TEST_P(TransitionEndTest, EndsOnTheNewComposition) {
    const EndCase& c = GetParam();
    Build(c.depth);
    ASSERT_EQ(screen->Depth(), c.depth);
    Scenes();
    const bool started = c.rule ? table->StartRuleTransition(c.number, 1000, "rule.bmp")
                                : table->StartTransition(c.number, 1000);
    ASSERT_TRUE(started);
    // Frames of 150 ms until the transition ends (the longest, cinema in, takes 502 steps of 3 ms).
    int frames = 0;
    for (; frames < 40 && table->TransitionState() != CLayerTable::kScreenIdle; ++frames) {
        platform.Clock().Advance(150);
        table->Draw(*screen);
    }
    ASSERT_EQ(table->TransitionState(), CLayerTable::kScreenIdle)
        << "still running after " << frames << " frames";
    const std::vector<uint32_t> want = Fresh();
    ASSERT_EQ(want.size(), 800u * 600u);
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (Pixel(*screen, x, y) != want[static_cast<size_t>(y) * 800 + x] && wrong++ == 0) {
                firstX = x;
                firstY = y;
            }
    EXPECT_EQ(wrong, 0) << "first at (" << firstX << ", " << firstY << "): " << std::hex
                        << (wrong ? Pixel(*screen, firstX, firstY) : 0u) << " instead of "
                        << (wrong ? want[static_cast<size_t>(firstY) * 800 + firstX] : 0u);
    // The previous picture of the next transition is the new backdrop.
    EXPECT_EQ(Pixel(*table->PreviousPicture(), 10, 10), want[10 * 800 + 10]);
}

INSTANTIATE_TEST_SUITE_P(EveryEffectAndDepth, TransitionEndTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
