#pragma once
// The four heroines' values: trust level 1-5 with points toward the next level, and neta points 0-10.
// They live in the script variables of GameState; these are the rules that change them, shared by the
// story's commands, its animated displays and the action screen.
struct GameState;

namespace sim {

constexpr int kHeroines = 4;
constexpr int kMaxTrustLevel = 5;
constexpr int kMaxNeta = 10;

// The points needed to rise from `level` (1-4) to the next; 0 for another heroine or level.
int TrustThreshold(int heroine, int level);
// The neta points at which the heroine's special place opens; 0 for another heroine.
int NetaThreshold(int heroine);

// Adds `amount` trust points to heroine 0-3. The level moves by at most one step per call, so a large
// amount can leave more points than the new level's threshold for the next call to resolve. A heroine out
// of the running is pinned at level 1 with 0 points and gains nothing. Another heroine number changes
// nothing.
void AddTrust(GameState& state, int heroine, int amount);
// Adds `amount` neta points to heroine 0-3, held to 0-10. Another heroine number changes nothing.
void AddNeta(GameState& state, int heroine, int amount);

// Adds `amount` to heroine 0-3 point by point, as the animated displays count it: `|amount|` calls of
// AddTrust (AddNeta) with +1 or -1 each, so that levels are climbed one after another and the neta is
// held to 0-10 after every point. The animated display counts with it one point a frame; the skip
// runner counts a whole amount at once and reaches the same values. An amount of 0 changes nothing.
void CountTrust(GameState& state, int heroine, int amount);
void CountNeta(GameState& state, int heroine, int amount);

// The drawn width of the trust gauge: points x width / threshold (the product first, truncated) at levels
// 1-4, the whole width at level 5, nothing at level 0 or any other level.
int TrustGaugeWidth(int heroine, int level, int points, int gaugeWidth);

}  // namespace sim
