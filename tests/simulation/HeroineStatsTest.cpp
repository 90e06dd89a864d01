/*
 * Checks the heroine trust and neta rules, the story clock's hour steps and the panel pieces built
 * from them. Each test either writes values into a reset GameState or calls free functions in sim,
 * then compares the results. Trust is a level plus points toward a per-heroine, per-level
 * threshold. AddTrust moves at most one level per call, while CountTrust must end exactly where
 * the same amount added one point at a time ends. Neta stays within 0 to 10, and the panel tests
 * check which pictures, layers and positions TimeBarPieces, TrustRowPieces and NetaRowPieces
 * produce.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "simulation/HeroineStats.h"
#include "simulation/PanelPieces.h"
#include "simulation/StoryClock.h"
#include "story/GameState.h"

namespace {

// Each test starts from a reset state; Set and the two readers reach heroine k's trust level and
// points through gs::VarTrustLevel and gs::VarTrustPoints.
class HeroineStatsTest : public ::testing::Test {
  protected:
    HeroineStatsTest() { state.Reset(); }
    void Set(int k, int level, int points) {
        state.vars[gs::VarTrustLevel(k)] = level;
        state.vars[gs::VarTrustPoints(k)] = points;
    }
    int Level(int k) const { return state.vars[gs::VarTrustLevel(k)]; }
    int Points(int k) const { return state.vars[gs::VarTrustPoints(k)]; }
    GameState state;
};

struct CTrustCase {
    int heroine, level, points, amount;
    int wantLevel, wantPoints;
};

// A rise spends the threshold T(k, level) from the points. A fall below 0 drops one level and adds
// T(k, level - 1): level 3 with 5 points less 6 gives -1 + 42 = 41 at level 2. Points left past
// the next threshold wait for the next call.
TEST_F(HeroineStatsTest, AddTrustMovesAtMostOneLevelPerCall) {
    const CTrustCase cases[] = {
        {0, 1, 10, 4, 2, 0},   // reaches T(0,1) = 14 exactly
        {0, 2, 0, -1, 1, 13},  // falls back to level 1 with T(0,1) - 1
        {0, 1, 0, 50, 2, 36},  // one step only, more than T(0,2) = 30 left over
        {0, 2, 36, 0, 3, 6},   // the next call resolves the rest
        {1, 4, 99, 1, 5, 0},   // T(1,4) = 100
        {1, 5, 0, 7, 5, 0},    // level 5 keeps no points
        {1, 5, 0, -1, 4, 99},  // and falls back with T(1,4) - 1
        {0, 1, 3, -10, 1, 0},  // level 1 never goes below 0 points
        {2, 3, 30, 6, 4, 0},   // T(2,3) = 36
        {3, 3, 5, -6, 2, 41},  // T(3,2) = 42
        {3, 4, 0, -1, 3, 71},  // T(3,3) = 72
        {2, 4, 59, 1, 5, 0},   // T(2,4) = 60
        {0, 4, 79, 1, 5, 0},   // T(0,4) = 80
        {0, 4, 70, 5, 4, 75},  // below the threshold: points only
        {0, 0, 5, 3, 0, 8},    // any other level: the points change, the level stays
        {0, 6, 5, 100, 6, 105},
    };
    for (const CTrustCase& c : cases) {
        // Reset per case so values from the previous case cannot leak into this one.
        state.Reset();
        Set(c.heroine, c.level, c.points);
        sim::AddTrust(state, c.heroine, c.amount);
        const std::string where = std::to_string(c.heroine) + " L" + std::to_string(c.level) + " " +
                                  std::to_string(c.points) + " + " + std::to_string(c.amount);
        EXPECT_EQ(Level(c.heroine), c.wantLevel) << where;
        EXPECT_EQ(Points(c.heroine), c.wantPoints) << where;
    }
}

// Fifty single points let each call take its own step: 14 leaves level 1 and 30 leaves level 2,
// ending at level 3 with 6. One call of 50 stops at level 2 with 36.
TEST_F(HeroineStatsTest, AnimatedOneByOneRisesFurtherThanOneCall) {
    for (int i = 0; i < 50; ++i) sim::AddTrust(state, 0, 1);
    EXPECT_EQ(Level(0), 3);
    EXPECT_EQ(Points(0), 6);
}

// A whole amount counted at once ends where its points one by one end: from ordinary values and from
// values that a single large #add_trust or a script's own #set_var leaves (points past the threshold or
// below 0, a level outside 1-5, neta outside 0-10), out of the running or not.
TEST_F(HeroineStatsTest, CountingAnAmountEqualsAddingItsPointsOneByOne) {
    // The points include INT32_MIN and INT32_MAX, so the counted form is also checked where a
    // plain sum would overflow.
    const int amounts[] = {0, 1, -1, 7, -7, 50, -20, 300, -300, 5000, -5000};
    const int levels[] = {0, 1, 2, 3, 4, 5, 6};
    const int32_t points[] = {INT32_MIN, -1000, -1, 0, 5, 13, 36, 99, 1000, INT32_MAX};
    // Every heroine is run in and out of the running, at each level from 0 to 6, including levels
    // outside 1-5.
    for (int k = 0; k < sim::kHeroines; ++k)
        for (int out = 0; out < 2; ++out)
            for (int level : levels)
                for (int32_t p : points)
                    for (int amount : amounts) {
                        GameState counted, oneByOne;
                        counted.Reset();
                        counted.flags[gs::FlagOut(k)] = static_cast<uint8_t>(out);
                        counted.vars[gs::VarTrustLevel(k)] = level;
                        counted.vars[gs::VarTrustPoints(k)] = p;
                        // Copy after setup so both paths start from identical state.
                        oneByOne = counted;
                        // A negative amount becomes that many -1 steps and a positive one +1
                        // steps; zero runs no step.
                        sim::CountTrust(counted, k, amount);
                        for (int i = 0; i < std::abs(amount); ++i)
                            sim::AddTrust(oneByOne, k, amount < 0 ? -1 : 1);
                        const std::string where = std::to_string(k) + (out ? " out" : "") + " L" +
                                                  std::to_string(level) + " " + std::to_string(p) + " + " +
                                                  std::to_string(amount);
                        ASSERT_EQ(counted.vars[gs::VarTrustLevel(k)], oneByOne.vars[gs::VarTrustLevel(k)])
                            << where;
                        ASSERT_EQ(counted.vars[gs::VarTrustPoints(k)], oneByOne.vars[gs::VarTrustPoints(k)])
                            << where;
                    }
    // Neta starts include -5 and 15, outside 0-10, so the counted form must clamp the same way the
    // single steps do.
    for (int k = 0; k < sim::kHeroines; ++k)
        for (int32_t start : {-5, 0, 3, 9, 10, 15})
            for (int amount : amounts) {
                GameState counted, oneByOne;
                counted.Reset();
                counted.vars[gs::VarNeta(k)] = start;
                oneByOne = counted;
                sim::CountNeta(counted, k, amount);
                for (int i = 0; i < std::abs(amount); ++i) sim::AddNeta(oneByOne, k, amount < 0 ? -1 : 1);
                ASSERT_EQ(counted.vars[gs::VarNeta(k)], oneByOne.vars[gs::VarNeta(k)])
                    << k << ": " << start << " + " << amount;
            }
    // The amounts of the story, and the largest ones (which end within the climb's few hundred points).
    Set(0, 1, 0);
    Set(2, 2, 0);
    // From level 1 with 0 points, 50 spends 14 to reach level 2 and 30 to reach level 3, leaving
    // 6. This is the same end as the fifty single calls above.
    sim::CountTrust(state, 0, 50);
    // -20 from level 2 with 0 points drops to level 1, then bottoms out at 0.
    sim::CountTrust(state, 2, -20);
    EXPECT_EQ(Level(0), 3);
    EXPECT_EQ(Points(0), 6);
    EXPECT_EQ(Level(2), 1);
    EXPECT_EQ(Points(2), 0);
    // The largest amounts end at the extremes: level 5 with no points, then level 1 with 0.
    sim::CountTrust(state, 1, INT32_MAX);
    EXPECT_EQ(Level(1), 5);
    EXPECT_EQ(Points(1), 0);
    sim::CountTrust(state, 1, INT32_MIN);
    EXPECT_EQ(Level(1), 1);
    EXPECT_EQ(Points(1), 0);
    // At level 0 only the points change, and 5 + INT32_MAX is held at INT32_MAX instead of
    // wrapping.
    Set(3, 0, 5);
    sim::CountTrust(state, 3, INT32_MAX);
    EXPECT_EQ(Points(3), INT32_MAX);
}

// While FlagOut is set, the heroine is forced to level 1 with 0 points whatever the sign of the
// amount; only her values are pinned.
TEST_F(HeroineStatsTest, OutHeroineIsPinnedAtLevelOne) {
    Set(2, 4, 20);
    state.flags[gs::FlagOut(2)] = 1;
    sim::AddTrust(state, 2, 50);
    EXPECT_EQ(Level(2), 1);
    EXPECT_EQ(Points(2), 0);
    sim::AddTrust(state, 2, -3);
    EXPECT_EQ(Level(2), 1);
    EXPECT_EQ(Points(2), 0);
    // The others are not touched.
    Set(1, 2, 5);
    sim::AddTrust(state, 1, 3);
    EXPECT_EQ(Points(1), 8);
}

// Indices 4 and -1 lie outside the heroines; a memcmp over the whole GameState shows that neither
// the trust calls nor the neta calls wrote anything.
TEST_F(HeroineStatsTest, HeroineOutsideRangeChangesNothing) {
    GameState before = state;
    sim::AddTrust(state, 4, 5);
    sim::AddTrust(state, -1, 5);
    sim::AddNeta(state, 4, 5);
    sim::AddNeta(state, -1, 5);
    EXPECT_EQ(0, std::memcmp(&before, &state, sizeof state));
}

// Each case starts at its own value and is clamped at both ends: 9 + 5 stops at 10, and 2 - 7
// stops at 0.
TEST_F(HeroineStatsTest, NetaIsHeldToZeroToTen) {
    struct {
        int start, amount, want;
    } cases[] = {{9, 5, 10}, {2, -7, 0}, {3, 4, 7}, {0, 0, 0}, {10, -1, 9}};
    for (const auto& c : cases) {
        state.vars[gs::VarNeta(3)] = c.start;
        sim::AddNeta(state, 3, c.amount);
        EXPECT_EQ(state.vars[gs::VarNeta(3)], c.want) << c.start << " + " << c.amount;
    }
}

// TrustThreshold gives 0 at level 5, and NetaThreshold gives 0 for an index outside the heroines.
TEST(HeroineThresholds, TablesAndGaugeWidth) {
    EXPECT_EQ(sim::TrustThreshold(1, 3), 80);
    EXPECT_EQ(sim::TrustThreshold(3, 2), 42);
    EXPECT_EQ(sim::TrustThreshold(0, 5), 0);
    EXPECT_EQ(sim::NetaThreshold(0), 7);
    EXPECT_EQ(sim::NetaThreshold(3), 10);
    EXPECT_EQ(sim::NetaThreshold(4), 0);
    // points x W / T, truncated: 13 x 130 / 14 = 120.7 -> 120.
    EXPECT_EQ(sim::TrustGaugeWidth(0, 1, 13, 130), 120);
    EXPECT_EQ(sim::TrustGaugeWidth(0, 1, 0, 130), 0);  // a gauge of width 0
    // Level 5 draws the full width; levels 0 and 9 draw none whatever the points.
    EXPECT_EQ(sim::TrustGaugeWidth(2, 5, 0, 130), 130);
    EXPECT_EQ(sim::TrustGaugeWidth(2, 0, 7, 130), 0);
    EXPECT_EQ(sim::TrustGaugeWidth(2, 9, 7, 130), 0);
    // Points left over a threshold fill the gauge, no more.
    EXPECT_EQ(sim::TrustGaugeWidth(0, 2, 36, 130), 130);
}

// The hours run 8-11, 13-16 and 18-21, and 21 rolls to 8 of the next day with no cap on the day,
// so 13 becomes 14. Hours 0 and -1 move to 8, while 5 just becomes 6.
TEST(StoryClock, AddHourFollowsTheHourSequence) {
    struct {
        int day, hour, wantDay, wantHour;
    } cases[] = {{1, 8, 1, 9},  {1, 11, 1, 13}, {1, 16, 1, 18},  {1, 21, 2, 8}, {3, 0, 3, 8},
                 {3, -1, 3, 8}, {3, 5, 3, 6},   {13, 21, 14, 8}, {2, 13, 2, 14}};
    for (const auto& c : cases) {
        GameState state;
        state.Reset();
        state.vars[gs::kVarDay] = c.day;
        state.vars[gs::kVarHour] = c.hour;
        sim::AddHour(state);
        EXPECT_EQ(state.vars[gs::kVarDay], c.wantDay) << c.day << " " << c.hour;
        EXPECT_EQ(state.vars[gs::kVarHour], c.wantHour) << c.day << " " << c.hour;
    }
}

TEST(StoryClock, NextAndPreviousHour) {
    int day = 1, hour = 21;
    sim::NextHour(day, hour);
    EXPECT_EQ(day, 2);
    EXPECT_EQ(hour, 8);
    sim::PreviousHour(day, hour);
    EXPECT_EQ(day, 1);
    EXPECT_EQ(hour, 21);
    hour = 13;
    sim::PreviousHour(day, hour);
    EXPECT_EQ(hour, 11);
    // HourIndex is the position in that sequence, so 18 is index 8; 12 is not in it and gives -1,
    // as PeriodOf does for 7.
    EXPECT_EQ(sim::HourIndex(18), 8);
    EXPECT_EQ(sim::HourIndex(12), -1);
    EXPECT_EQ(sim::PeriodOf(16), 1);
    EXPECT_EQ(sim::PeriodOf(7), -1);
}

// The pieces by layer, for lookups.
const sim::CPanelPiece* Find(const std::vector<sim::CPanelPiece>& pieces, int layer) {
    // Returns the first piece on the layer, or nullptr when none was built.
    for (const auto& p : pieces)
        if (p.layer == layer) return &p;
    return nullptr;
}

TEST(PanelPieces, TimeBarDigitsAndPeriod) {
    bool missing = true;
    // Day 9 and hour 8 need no tens digit, so layers 489 and 491 are absent. Layers 490 and 492
    // hold the units digits and 488 the period picture.
    auto day9 = sim::TimeBarPieces(9, 8, sim::kActionTimeBarLayers, &missing);
    EXPECT_FALSE(missing);
    EXPECT_EQ(Find(day9, 489), nullptr);  // only the units digit
    ASSERT_NE(Find(day9, 490), nullptr);
    EXPECT_EQ(Find(day9, 490)->file, "interface/action/t_09.bmp");
    EXPECT_EQ(Find(day9, 491), nullptr);
    EXPECT_EQ(Find(day9, 492)->file, "interface/action/t_08.bmp");
    EXPECT_EQ(Find(day9, 488)->file, "interface/action/t_gozen.bmp");

    // Day 10 adds a tens digit on layer 489 at x 124, and hour 19 splits into 1 and 9 on layers
    // 491 and 492.
    auto day10 = sim::TimeBarPieces(10, 19, sim::kActionTimeBarLayers, &missing);
    ASSERT_NE(Find(day10, 489), nullptr);
    EXPECT_EQ(Find(day10, 489)->file, "interface/action/t_01.bmp");
    EXPECT_EQ(Find(day10, 489)->x, 124);
    EXPECT_EQ(Find(day10, 490)->file, "interface/action/t_00.bmp");
    EXPECT_EQ(Find(day10, 491)->file, "interface/action/t_01.bmp");
    EXPECT_EQ(Find(day10, 492)->file, "interface/action/t_09.bmp");
    EXPECT_EQ(Find(day10, 488)->file, "interface/action/t_yakan.bmp");
    EXPECT_EQ(Find(day10, 493)->y, 32);

    // Hour 12 sets missing, and the story layout then has no piece on layer 2.
    auto odd = sim::TimeBarPieces(1, 12, sim::kStoryTimeBarLayers, &missing);
    EXPECT_TRUE(missing);
    EXPECT_EQ(Find(odd, 2), nullptr);
    EXPECT_EQ(odd.back().layer, 3);  // the hour's units digit is the last piece
}

TEST(PanelPieces, TrustAndNetaRows) {
    // The row runs name, level picture, gauge, then layer 812 at x 584; the gauge is drawn without
    // alpha.
    auto trust = sim::TrustRowPieces(2, 1, sim::ActionTrustLayers(2));
    ASSERT_EQ(trust.size(), 4u);
    EXPECT_EQ(trust[0].layer, 809);
    EXPECT_EQ(trust[0].file, "interface/action/sin_name3.bmp");
    EXPECT_EQ(trust[0].y, 360);
    EXPECT_EQ(trust[1].file, "interface/action/sin_1.bmp");
    EXPECT_EQ(trust[1].x, 730);
    EXPECT_TRUE(trust[2].gauge);
    EXPECT_FALSE(trust[2].alpha);
    EXPECT_EQ(trust[2].x, 597);
    EXPECT_EQ(trust[2].y, 375);
    EXPECT_EQ(trust[3].layer, 812);
    EXPECT_EQ(trust[3].x, 584);
    // Level 0 still shows the level-1 picture, level 4 shows its own, and level 6 shows none,
    // leaving three pieces.
    EXPECT_EQ(sim::TrustRowPieces(0, 0, sim::ActionTrustLayers(0))[1].file, "interface/action/sin_1.bmp");
    EXPECT_EQ(sim::TrustRowPieces(0, 4, sim::ActionTrustLayers(0))[1].file, "interface/action/sin_4.bmp");
    EXPECT_EQ(sim::TrustRowPieces(0, 6, sim::ActionTrustLayers(0)).size(), 3u);  // no level picture
    EXPECT_EQ(sim::AnimatedTrustLayers(0).frame, 904);
    EXPECT_EQ(sim::AnimatedTrustLayers(1).name, 910);
    EXPECT_EQ(sim::AnimatedTrustLayers(3).frame, 933);

    // Pips are listed from the value down to 1, between the name and the last piece on 743; pip 3
    // lands on 732 + 1 + 7.
    auto neta = sim::NetaRowPieces(1, 3, sim::ActionNetaLayers(1));
    ASSERT_EQ(neta.size(), 5u);  // name, pips 3, 2, 1, frame
    EXPECT_EQ(neta[0].layer, 732);
    EXPECT_EQ(neta[0].x, 576);
    EXPECT_EQ(neta[1].layer, 732 + 1 + 7);  // pip 3
    EXPECT_EQ(neta[1].file, "interface/action/netap_p1.bmp");
    // Pip 3 sits 5 lower than the row, at y 325 and x 684; pip 2 is at x 677 and pip 1 at x 664.
    EXPECT_EQ(neta[1].x, 684);
    EXPECT_EQ(neta[1].y, 325);
    EXPECT_EQ(neta[2].file, "interface/action/netap_p2.bmp");  // pip 2 at the row's y
    EXPECT_EQ(neta[2].x, 677);
    EXPECT_EQ(neta[2].y, 320);
    EXPECT_EQ(neta[3].x, 664);
    EXPECT_EQ(neta.back().layer, 743);
    // A full value of 10 gives the name, ten pips and the last piece: twelve in all.
    auto full = sim::NetaRowPieces(3, 10, sim::StoryNetaLayers(3));
    EXPECT_EQ(full.size(), 12u);
    EXPECT_EQ(full[1].layer, 48);  // pip 10 on 12 + 36
    EXPECT_EQ(full[1].x, 757);
    EXPECT_EQ(full.back().layer, 58);
}

}  // namespace
