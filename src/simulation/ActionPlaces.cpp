/*
 * Holds the action screen's menu and place tables and the rules that tie them to GameState. Places
 * are numbered from 1 and found by menu set and item. FlagOfItem turns that pair into an index of
 * the per-row closed flags; CopyClosedFlags reads those flags from the state, and
 * RecomputeSpecialPlaces adjusts them for the special places. CommitPlan stores the chosen places
 * and fills the calendar in global data, and ClearPlanning empties the state's planning fields.
 */
#include "simulation/ActionPlaces.h"

#include <cstdio>
#include <cstring>

#include "save/GlobalData.h"
#include "simulation/HeroineStats.h"
#include "simulation/StoryClock.h"
#include "story/GameState.h"

namespace action {

namespace {

const char* const kMainItems[] = {"interface/action/menu01.bmp", "interface/action/menu02.bmp",
                                  "interface/action/menu03.bmp", "interface/action/menu04.bmp",
                                  "interface/action/menu05.bmp"};
const char* const kSchoolItems[] = {"interface/action/menu06.bmp", "interface/action/menu07.bmp",
                                    "interface/action/menu08.bmp", "interface/action/menu09.bmp"};
const char* const kHeroineItems[] = {"interface/action/menu17.bmp", "interface/action/menu18.bmp",
                                     "interface/action/menu19.bmp", "interface/action/menu20.bmp"};
const char* const kTownItems[] = {"interface/action/menu10.bmp",    "interface/action/menu11.bmp",
                                  "interface/action/menu12.bmp",    "interface/action/menu13.bmp",
                                  "interface/action/menu14.bmp",    "interface/action/menu15.bmp",
                                  "interface/action/menumenu16.bmp"};

// The special places 9-12 (set M3) and their flags.
constexpr int kFirstSpecialPlace = 9;
constexpr int kFirstSpecialFlag = 13;
constexpr int kSpecialMainFlag = 2;

}  // namespace

// The last field is the set's first flag index, the running sum of the counts before it (5, 4, 4,
// 4, 4, 7), so all sets share flag indices 0-27. Sets 2-4 reuse the same item pictures.
const CMenuSetDef kMenuSets[kSets] = {
    {34, 110, 500, 5, kMainItems, 0},      {152, 110, 550, 4, kSchoolItems, 5},
    {152, 150, 575, 4, kHeroineItems, 9},  {152, 190, 600, 4, kHeroineItems, 13},
    {152, 230, 625, 4, kHeroineItems, 17}, {283, 110, 650, 7, kTownItems, 21},
};

// Entry p describes place p+1. Places 9-12 are set 3, items 0-3, whose flags 13-16 start at
// kFirstSpecialFlag.
const CPlaceDef kPlaceDefs[kPlaces] = {
    {0, 4, 23, "interface/action/p_p_012.bmp", "interface/action/bg07_1.bmp"},
    {1, 1, 8, "interface/action/p_p_08.bmp", "interface/action/bg04_1.bmp"},
    {1, 2, 9, "interface/action/p_p_013.bmp", "interface/action/bg03_1.bmp"},
    {1, 3, 10, "interface/action/p_p_014.bmp", "interface/action/bg10_1.bmp"},
    {2, 0, 11, "interface/action/p_p_09.bmp", ""},
    {2, 1, 12, "interface/action/p_p_09.bmp", ""},
    {2, 2, 13, "interface/action/p_p_09.bmp", ""},
    {2, 3, 14, "interface/action/p_p_09.bmp", ""},
    {3, 0, 15, "interface/action/p_p_010.bmp", ""},
    {3, 1, 16, "interface/action/p_p_010.bmp", ""},
    {3, 2, 17, "interface/action/p_p_010.bmp", ""},
    {3, 3, 18, "interface/action/p_p_010.bmp", ""},
    {4, 0, 19, "interface/action/p_p_011.bmp", ""},
    {4, 1, 20, "interface/action/p_p_011.bmp", ""},
    {4, 2, 21, "interface/action/p_p_011.bmp", ""},
    {4, 3, 22, "interface/action/p_p_011.bmp", ""},
    {5, 0, 1, "interface/action/p_p_01.bmp", "interface/action/bg01_1.bmp"},
    {5, 1, 2, "interface/action/p_p_02.bmp", "interface/action/bg01_1.bmp"},
    {5, 2, 3, "interface/action/p_p_03.bmp", "interface/action/bg02_1.bmp"},
    {5, 3, 4, "interface/action/p_p_04.bmp", "interface/action/bg03_1.bmp"},
    {5, 4, 5, "interface/action/p_p_05.bmp", "interface/action/bg04_1.bmp"},
    {5, 5, 6, "interface/action/p_p_06.bmp", "interface/action/bg05_1.bmp"},
    {5, 6, 7, "interface/action/p_p_07.bmp", "interface/action/bg06_1.bmp"},
};

int FlagOfItem(int set, int item) {
    // Set 5, item 6 gives 21 + 6 = 27; an item at or past the set's count gives -1.
    if (set < 0 || set >= kSets || item < 0 || item >= kMenuSets[set].count) return -1;
    return kMenuSets[set].flagOffset + item;
}

int PlaceOfItem(int set, int item) {
    // A linear search that returns the index plus 1, so 0 means no place has that set and item;
    // set 5, item 0 gives 17.
    for (int p = 0; p < kPlaces; ++p)
        if (kPlaceDefs[p].set == set && kPlaceDefs[p].item == item) return p + 1;
    return 0;
}

const CPlaceDef* Place(int place) {
    return place >= 1 && place <= kPlaces ? &kPlaceDefs[place - 1] : nullptr;
}

std::string DefaultBackground(int place, int hour) {
    const CPlaceDef* def = Place(place);
    if (!def) return {};
    std::string file = def->background;
    // Evening hours 17-21 turn the last "_1" into "_3", so bg07_1.bmp becomes bg07_3.bmp. An empty
    // background stays empty.
    if (hour >= 17 && hour <= 21) {
        const size_t at = file.rfind("_1");
        if (at != std::string::npos) file[at + 1] = '3';
    }
    return file;
}

namespace {

// The string of the row and picture number, or empty when the number lies outside the row.
std::string PlaceString(const char (&strings)[GameState::kPlanRows][GameState::kPlacePictures][1024], int row,
                        int place) {
    const CPlaceDef* def = Place(place);
    if (!def || row < 0 || row >= kRows || def->picture < 0 || def->picture >= GameState::kPlacePictures)
        return {};
    const char* s = strings[row][def->picture];
    // strnlen stops at the field size, so a string with no terminator is cut at 1024 bytes instead
    // of being read past its field.
    return std::string(s, strnlen(s, sizeof strings[row][def->picture]));
}

}  // namespace

std::string PlaceBackground(const GameState& state, int row, int place) {
    return PlaceString(state.placeBackground, row, place);
}

std::string PlaceFigure(const GameState& state, int row, int place) {
    return PlaceString(state.placeFigure, row, place);
}

std::string Explanation(int n) {
    char name[48];
    std::snprintf(name, sizeof name, "interface/action/t%03d.bmp", n);
    return name;
}

std::string HourLabel(int hour, int row) {
    int first = 0;
    // Hours 0, 8 and 19-21 use the label series starting at 8, hours 9-13 the one at 13, and hours
    // 14-18 the one at 18; any other hour gets no label. Hour 10, row 1 gives p_14.bmp.
    if (hour == 0 || hour == 8 || (hour >= 19 && hour <= 21))
        first = 8;
    else if (hour >= 9 && hour <= 13)
        first = 13;
    else if (hour >= 14 && hour <= 18)
        first = 18;
    if (!first || row < 0 || row >= kRows) return {};
    char name[48];
    std::snprintf(name, sizeof name, "interface/action/p_%02d.bmp", first + row);
    return name;
}

void CopyClosedFlags(const GameState& state, CClosedFlags& closed) {
    for (int r = 0; r < kRows; ++r)
        for (int i = 0; i < kItemFlags; ++i) closed[r][i] = state.flags[gs::FlagPlaceClosed(r, i)] ? 1 : 0;
}

void RecomputeSpecialPlaces(const GameState& state, const int (&chosen)[kRows], CClosedFlags& closed) {
    for (int m = 0; m < sim::kHeroines; ++m) {
        const int place = kFirstSpecialPlace + m;
        // Special place m is closed in every row when the heroine is out, when her neta is below
        // her threshold, or when any row has already chosen it. One choice therefore closes it for
        // the whole plan.
        bool shut = state.flags[gs::FlagOut(m)] != 0 || state.vars[gs::VarNeta(m)] < sim::NetaThreshold(m);
        for (int c : chosen) shut = shut || c == place;
        for (auto& row : closed) row[kFirstSpecialFlag + m] = shut ? 1 : 0;
    }
    // The main set's item 2 (flag 2) closes in a row only when every special place in that row is
    // closed.
    for (auto& row : closed) {
        bool all = true;
        for (int m = 0; m < sim::kHeroines; ++m) all = all && row[kFirstSpecialFlag + m];
        row[kSpecialMainFlag] = all ? 1 : 0;
    }
}

bool PlaceClosed(const CClosedFlags& closed, int row, int place) {
    const CPlaceDef* def = Place(place);
    // An unknown place or a row out of range counts as closed.
    if (!def || row < 0 || row >= kRows) return true;
    return closed[row][FlagOfItem(def->set, def->item)] != 0;
}

int RowHour(int firstHour, int row) {
    // Only the three block starts 8, 13 and 18 are valid; RowHour(13, 2) is 15.
    if (firstHour != 8 && firstHour != 13 && firstHour != 18) return -1;
    return row >= 0 && row < kRows ? firstHour + row : -1;
}

void CommitPlan(GameState& state, GlobalData& global, const int (&chosen)[kRows]) {
    const int day = state.vars[gs::kVarDay];
    const int firstHour = state.vars[gs::kVarHour];
    // Outside the calendar days, or with an invalid start hour, the chosen places are still stored
    // but no calendar cell is written.
    const bool inCalendar = day >= 1 && day <= sim::kCalendarDays && RowHour(firstHour, 0) >= 0;
    for (int j = 0; j < kRows; ++j) {
        state.vars[gs::VarChosenPlace(j)] = chosen[j];
        if (!inCalendar) continue;
        const int hourIndex = sim::HourIndex(RowHour(firstHour, j));
        // Each heroine has four meeting slots per row. When a row's choice equals a slot's place,
        // that slot's plate is written to the calendar cell for day-1 and the row's hour index; if
        // several slots match, the later one wins.
        for (int k = 0; k < gs::kHeroineCount; ++k)
            for (int a = 0; a < 4; ++a)
                if (chosen[j] == state.vars[gs::VarMeetingPlace(a, k, j)])
                    global.SetVariable(gd::VarCalendarCell(day - 1, hourIndex, k),
                                       state.vars[gs::VarMeetingPlate(a, k, j)]);
    }
}

void ClearPlanning(GameState& state) {
    for (int r = 0; r < kRows; ++r)
        for (int i = 0; i < kItemFlags; ++i) state.flags[gs::FlagPlaceClosed(r, i)] = 0;
    for (int a = 0; a < 4; ++a)
        for (int k = 0; k < gs::kHeroineCount; ++k)
            for (int j = 0; j < kRows; ++j) {
                state.vars[gs::VarMeetingPlace(a, k, j)] = 0;
                state.vars[gs::VarMeetingPlate(a, k, j)] = 0;
            }
    // The string tables are zeroed whole, so PlaceBackground and PlaceFigure read empty for every
    // row and place afterwards.
    std::memset(state.placeBackground, 0, sizeof state.placeBackground);
    std::memset(state.placeFigure, 0, sizeof state.placeFigure);
}

}  // namespace action
