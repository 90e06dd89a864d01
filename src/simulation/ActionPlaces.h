#pragma once
// The tables of the action screen and the rules that need no screen: the six menu sets, the 23 places
// (their menu items, picture numbers, closed flags, plan-list pictures, default backgrounds), the closed
// flags of the four plan rows with the special places recomputed from the plan, and the commit of a plan
// into the script variables and the calendar cells.
#include <cstdint>
#include <string>

class GlobalData;
struct GameState;

namespace action {

constexpr int kSets = 6;  // M0 the main menu, M1-M5 the sub-menus
constexpr int kRows = 4;  // the four hours of a block
constexpr int kItemFlags = 28;
constexpr int kPlaces = 23;
constexpr int kNoPlace = -1;

struct CMenuSetDef {
    int x, y;
    int firstLayer;
    int count;
    const char* const* items;
    int flagOffset;  // the closed flag of item 0; the set's items follow in order
};
extern const CMenuSetDef kMenuSets[kSets];

struct CPlaceDef {
    int set, item;
    int picture;             // the number of placeBackground / placeFigure (23: one past the row)
    const char* planList;    // the plan-list picture once chosen
    const char* background;  // shown when GameState names none ("_1" becomes "_3" in the evening)
};
// Place id p (1-23) is kPlaceDefs[p - 1].
extern const CPlaceDef kPlaceDefs[kPlaces];

// The closed flag of item i of set s (-1 for another item).
int FlagOfItem(int set, int item);
// The place id (1-23) of item i of set s, or 0 for an item that only opens a sub-menu or none.
int PlaceOfItem(int set, int item);
const CPlaceDef* Place(int place);

// The place's default background for the hour in script variable 2: the listed file, with "_3" in place
// of "_1" while the hour is 17-21; empty for places 5-16.
std::string DefaultBackground(int place, int hour);
// The picture paths GameState names for the place in row r; empty for none and for place 1, whose number
// lies past the row.
std::string PlaceBackground(const GameState& state, int row, int place);
std::string PlaceFigure(const GameState& state, int row, int place);

// The explanation picture n (1-20): "interface/action/t0nn.bmp".
std::string Explanation(int n);
// The hour labels of the four plan rows for the hour in script variable 2; empty when the value has none.
std::string HourLabel(int hour, int row);

// The four plan rows' 28 closed flags each.
using CClosedFlags = uint8_t[kRows][kItemFlags];
void CopyClosedFlags(const GameState& state, CClosedFlags& closed);
// The places 9-12 and the main item 2 recomputed for all rows: a special place is closed when chosen in
// any row, when its heroine is out, or while her neta is below its threshold; main item 2 is closed in
// the rows where all four are.
void RecomputeSpecialPlaces(const GameState& state, const int (&chosen)[kRows], CClosedFlags& closed);
bool PlaceClosed(const CClosedFlags& closed, int row, int place);

// The hour of plan row r in the block that begins at `firstHour` (8, 13 or 18); -1 for another value.
int RowHour(int firstHour, int row);

// Writes the plan into variables 37-40 and, for each row, heroine and alternative in order, the meeting
// plate into the calendar cell of that day, hour and heroine when the chosen place is the meeting place
// (a later alternative overwrites an earlier one). A day outside 1-14 or a first hour other than 8, 13
// and 18 writes no cell.
void CommitPlan(GameState& state, GlobalData& global, const int (&chosen)[kRows]);
// What leaving the screen clears: the closed flags, the meeting table and the place pictures.
void ClearPlanning(GameState& state);

}  // namespace action
