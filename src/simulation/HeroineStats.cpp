#include "simulation/HeroineStats.h"

#include <cstdint>

#include "story/GameState.h"

namespace sim {

namespace {

constexpr int kTrust[kHeroines][4] = {
    {14, 30, 50, 80},
    {30, 60, 80, 100},
    {8, 20, 36, 60},
    {20, 42, 72, 90},
};
constexpr int kNeta[kHeroines] = {7, 8, 6, 10};

bool ValidHeroine(int k) {
    return k >= 0 && k < kHeroines;
}

// Script amounts are full 32-bit values: the sum is taken in 64 bits and held to the variable's range.
int32_t Sum(int32_t a, int32_t b) {
    const int64_t s = static_cast<int64_t>(a) + b;
    if (s > INT32_MAX) return INT32_MAX;
    if (s < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(s);
}

}  // namespace

int TrustThreshold(int heroine, int level) {
    if (!ValidHeroine(heroine) || level < 1 || level > 4) return 0;
    return kTrust[heroine][level - 1];
}

int NetaThreshold(int heroine) {
    return ValidHeroine(heroine) ? kNeta[heroine] : 0;
}

void AddTrust(GameState& state, int k, int amount) {
    if (!ValidHeroine(k)) return;
    int32_t& level = state.vars[gs::VarTrustLevel(k)];
    int32_t& points = state.vars[gs::VarTrustPoints(k)];
    if (state.flags[gs::FlagOut(k)]) {
        level = 1;
        points = 0;
        return;
    }
    points = Sum(points, amount);
    const int L = level;
    switch (L) {
        case 1:
            if (points >= TrustThreshold(k, 1)) {
                level = 2;
                points -= TrustThreshold(k, 1);
            } else if (points < 0) {
                points = 0;
            }
            break;
        case 2:
        case 3:
            if (points >= TrustThreshold(k, L)) {
                level = L + 1;
                points -= TrustThreshold(k, L);
            } else if (points < 0) {
                level = L - 1;
                points = Sum(points, TrustThreshold(k, L - 1));
            }
            break;
        case 4:
            if (points >= TrustThreshold(k, 4)) {
                level = 5;
                points = 0;
            } else if (points < 0) {
                level = 3;
                points = Sum(points, TrustThreshold(k, 3));
            }
            break;
        case 5:
            if (points < 0) {
                level = 4;
                points = Sum(points, TrustThreshold(k, 4));
            } else {
                points = 0;
            }
            break;
        default:
            break;
    }
}

void AddNeta(GameState& state, int k, int amount) {
    if (!ValidHeroine(k)) return;
    int32_t& neta = state.vars[gs::VarNeta(k)];
    neta = Sum(neta, amount);
    if (neta < 0) neta = 0;
    if (neta > kMaxNeta) neta = kMaxNeta;
}

namespace {

// `amount` points, one `add` call of +1 or -1 each. A point that leaves the heroine's values as they were
// shows a value that no further point of the same sign changes (the rules look at nothing else), so the
// count ends there. From any values that happens within a few hundred points: level 5 with 0 points
// or level 1 with 0 points, neta 10 or 0.
template <typename Add>
void CountPoints(GameState& state, int k, int amount, int32_t& a, int32_t& b, Add add) {
    const int step = amount < 0 ? -1 : 1;
    for (int64_t left = amount < 0 ? -static_cast<int64_t>(amount) : amount; left > 0; --left) {
        const int32_t beforeA = a, beforeB = b;
        add(state, k, step);
        if (a == beforeA && b == beforeB) return;
    }
}

}  // namespace

void CountTrust(GameState& state, int k, int amount) {
    if (!ValidHeroine(k) || amount == 0) return;
    int32_t& level = state.vars[gs::VarTrustLevel(k)];
    int32_t& points = state.vars[gs::VarTrustPoints(k)];
    // At a level outside 1-5 a point changes the points alone, and the sum is held to 32 bits the same
    // way: one call does the whole count.
    if (!state.flags[gs::FlagOut(k)] && (level < 1 || level > kMaxTrustLevel)) {
        AddTrust(state, k, amount);
        return;
    }
    CountPoints(state, k, amount, level, points, AddTrust);
}

void CountNeta(GameState& state, int k, int amount) {
    if (!ValidHeroine(k) || amount == 0) return;
    int32_t& neta = state.vars[gs::VarNeta(k)];
    CountPoints(state, k, amount, neta, neta, AddNeta);
}

int TrustGaugeWidth(int heroine, int level, int points, int gaugeWidth) {
    if (level == kMaxTrustLevel) return gaugeWidth;
    const int threshold = TrustThreshold(heroine, level);
    if (threshold == 0) return 0;
    // The product in 64 bits: points beyond the threshold (left by a large single addition) or a large
    // picture must not overflow; the result is truncated toward zero as the integer division does.
    const int64_t w = static_cast<int64_t>(points) * gaugeWidth / threshold;
    // Points left over the threshold fill the gauge and no more; the source never reaches past the picture.
    if (w <= 0) return 0;
    return w >= gaugeWidth ? gaugeWidth : static_cast<int>(w);
}

}  // namespace sim
