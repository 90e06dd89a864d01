/*
 * Lays out the trust rows, neta rows and time bar as ordered lists of pictures with screen
 * positions, and gives each screen's layer numbers for them. A heroine's row sits 40 pixels below
 * the previous one, starting at y 280. The layer functions give each heroine a block of layers a
 * fixed stride apart.
 */
#include "simulation/PanelPieces.h"

#include <cstdio>

#include "simulation/StoryClock.h"

namespace sim {

namespace {

constexpr int kRowTop = 280;
constexpr int kRowStep = 40;
// Pips 10 down to 1.
constexpr int kPipX[10] = {757, 744, 737, 724, 717, 704, 697, 684, 677, 664};

// A path longer than the buffer is cut by snprintf.
std::string Numbered(const char* pattern, int n) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

}  // namespace

std::vector<CPanelPiece> TrustRowPieces(int k, int level, const CTrustLayers& layers) {
    // Heroine 2's row is at y = 280 + 80 = 360.
    const int y = kRowTop + kRowStep * k;
    std::vector<CPanelPiece> pieces;
    pieces.push_back({layers.name, Numbered("interface/action/sin_name%d.bmp", k + 1), 586, y});
    // Levels 0 and 1 share the picture sin_1.
    if (level >= 0 && level <= 5)
        pieces.push_back(
            {layers.level, Numbered("interface/action/sin_%d.bmp", level < 2 ? 1 : level), 730, y});
    // The gauge is a plain picture flagged for cropping, 15 pixels below the row top.
    pieces.push_back({layers.gauge, "interface/action/sin_g.bmp", 597, y + 15, false, true});
    pieces.push_back({layers.frame, "interface/action/sinyou_g.bmp", 584, y});
    return pieces;
}

std::vector<CPanelPiece> NetaRowPieces(int k, int neta, const CNetaLayers& layers) {
    const int y = kRowTop + kRowStep * k;
    std::vector<CPanelPiece> pieces;
    pieces.push_back({layers.name, Numbered("interface/action/netap_name%d.bmp", k + 1), 576, y});
    // Only pips i ≤ neta are added. With neta 3, pips 3, 2 and 1 go on firstPip + 7 to + 9 at x
    // 684, 677 and 664. Even pips sit at the row top and odd pips 5 pixels lower.
    for (int i = 10; i >= 1; --i) {
        if (neta < i) continue;
        const bool even = i % 2 == 0;
        pieces.push_back({layers.firstPip + 10 - i,
                          even ? "interface/action/netap_p2.bmp" : "interface/action/netap_p1.bmp",
                          kPipX[10 - i], even ? y : y + 5});
    }
    pieces.push_back({layers.frame, "interface/action/netap_g.bmp", 576, y});
    return pieces;
}

std::vector<CPanelPiece> TimeBarPieces(int day, int hour, const CTimeBarLayers& l, bool* periodMissing) {
    std::vector<CPanelPiece> pieces;
    pieces.push_back({l.bar, "interface/action/t_bar.bmp", 0, 32});
    pieces.push_back({l.camp, "interface/action/t_gassyuku.bmp", 34, 16});
    pieces.push_back({l.dayLabel, "interface/action/t_nichi.bmp", 168, 28});
    pieces.push_back({l.hourLabel, "interface/action/t_ji.bmp", 356, 28});
    const char* const digit = "interface/action/t_%02d.bmp";
    // Two places at most: a value outside 0-99 has no digits.
    if (day >= 0 && day <= 99) {
        // Day 7 gives only a units digit (t_07); day 23 gives tens 2 and units 3.
        if (day >= 10) pieces.push_back({l.dayTens, Numbered(digit, day / 10), 124, 16});
        pieces.push_back({l.dayUnits, Numbered(digit, day % 10), 144, 16});
    }
    if (hour >= 0 && hour <= 99) {
        if (hour >= 10) pieces.push_back({l.hourTens, Numbered(digit, hour / 10), 312, 16});
        pieces.push_back({l.hourUnits, Numbered(digit, hour % 10), 332, 16});
    }
    static const char* const kPeriods[3] = {"interface/action/t_gozen.bmp", "interface/action/t_gogo.bmp",
                                            "interface/action/t_yakan.bmp"};
    const int period = PeriodOf(hour);
    // The flag is written only when a pointer is given, and reports that no period piece was
    // added.
    if (periodMissing) *periodMissing = period < 0;
    if (period >= 0) pieces.push_back({l.period, kPeriods[period], 222, 16});
    return pieces;
}

CTrustLayers ActionTrustLayers(int k) {
    return {801 + 4 * k, 802 + 4 * k, 803 + 4 * k, 804 + 4 * k};
}
CNetaLayers ActionNetaLayers(int k) {
    return {720 + 12 * k, 721 + 12 * k, 731 + 12 * k};
}
// The values follow the field order of CTimeBarLayers: bar, camp, day label, hour label, day tens,
// day units, hour tens, hour units, period.
const CTimeBarLayers kActionTimeBarLayers = {493, 485, 486, 487, 489, 490, 491, 492, 488};

CTrustLayers StoryTrustLayers(int k) {
    return {11 + 4 * k, 12 + 4 * k, 13 + 4 * k, 14 + 4 * k};
}
CNetaLayers StoryNetaLayers(int k) {
    return {11 + 12 * k, 12 + 12 * k, 22 + 12 * k};
}
const CTimeBarLayers kStoryTimeBarLayers = {10, 9, 8, 7, 6, 5, 4, 3, 2};

CTrustLayers AnimatedTrustLayers(int k) {
    // Heroine 0 on 901-904, the others from 910, 920, 930.
    if (k == 0) return {901, 902, 903, 904};
    return {900 + 10 * k, 901 + 10 * k, 902 + 10 * k, 903 + 10 * k};
}
CNetaLayers AnimatedNetaLayers(int k) {
    return {901 + 12 * k, 902 + 12 * k, 912 + 12 * k};
}

}  // namespace sim
