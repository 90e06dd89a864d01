/*
 * Tests the action screen's place table and planning helpers in the action namespace with no
 * application running. It covers the mapping from menu item to place and flag, the default and
 * evening background names, and the place pictures read row by row from GameState. It also covers
 * hour labels and the special places that close by neta value, out flag or an earlier choice.
 * Finally, CommitPlan and ClearPlanning write or empty the plan in GameState and GlobalData. Each
 * test or case builds its own reset GameState, so no value carries over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "save/GlobalData.h"
#include "simulation/ActionPlaces.h"
#include "story/GameState.h"

namespace {

// Returns a GameState after Reset, the common starting point of these tests.
std::unique_ptr<GameState> NewState() {
    auto state = std::make_unique<GameState>();
    state->Reset();
    return state;
}

TEST(ActionPlaces, TableMatchesMenuItemsFlagsAndPictures) {
    struct {
        // Each case reads: place number, the menu set and item that reach it, its flag and its
        // picture. For example, {17, 5, 0, 21, 1} means item 0 of set 5 is place 17 with flag 21
        // and picture 1.
        int place, set, item, flag, picture;
    } cases[] = {
        {1, 0, 4, 4, 23},   {2, 1, 1, 6, 8},   {4, 1, 3, 8, 10},   {5, 2, 0, 9, 11},
        {8, 2, 3, 12, 14},  {9, 3, 0, 13, 15}, {12, 3, 3, 16, 18}, {13, 4, 0, 17, 19},
        {16, 4, 3, 20, 22}, {17, 5, 0, 21, 1}, {23, 5, 6, 27, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(action::PlaceOfItem(c.set, c.item), c.place) << c.place;
        ASSERT_NE(action::Place(c.place), nullptr);
        EXPECT_EQ(action::Place(c.place)->picture, c.picture) << c.place;
        EXPECT_EQ(action::FlagOfItem(c.set, c.item), c.flag) << c.place;
    }
    // Items that only open a sub-menu are no places.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(action::PlaceOfItem(0, i), 0);
    EXPECT_EQ(action::PlaceOfItem(1, 0), 0);
    // An item that opens a sub-menu is no place yet still has a flag, while an item past the table
    // has -1.
    EXPECT_EQ(action::FlagOfItem(1, 0), 5);
    EXPECT_EQ(action::FlagOfItem(5, 7), -1);
    // Only places 1 to 23 exist; 0 and 24 give null.
    EXPECT_EQ(action::Place(0), nullptr);
    EXPECT_EQ(action::Place(24), nullptr);
}

TEST(ActionPlaces, DefaultBackgroundsAndTheEveningForm) {
    // At place 1, hours 8 and 16 give the _1 form and 17 gives _3. Hour 21 at place 4 gives _3,
    // while hour 22 at place 23 is back to _1.
    EXPECT_EQ(action::DefaultBackground(1, 8), "interface/action/bg07_1.bmp");
    EXPECT_EQ(action::DefaultBackground(1, 16), "interface/action/bg07_1.bmp");
    EXPECT_EQ(action::DefaultBackground(1, 17), "interface/action/bg07_3.bmp");
    EXPECT_EQ(action::DefaultBackground(4, 21), "interface/action/bg10_3.bmp");
    EXPECT_EQ(action::DefaultBackground(23, 22), "interface/action/bg06_1.bmp");
    // Places 7 and 12 have no default background and give an empty name.
    EXPECT_EQ(action::DefaultBackground(7, 8), "");
    EXPECT_EQ(action::DefaultBackground(12, 18), "");
}

TEST(ActionPlaces, PlaceOneReadsNoStringPastTheRow) {
    auto state = NewState();
    // Fill every string of row 1 and the first of row 2: place 1 (number 23) must not see the latter.
    for (int i = 0; i < GameState::kPlacePictures; ++i) {
        GameState::CopyField(state->placeBackground[1][i], "bg");
        GameState::CopyField(state->placeFigure[1][i], "fig");
    }
    GameState::CopyField(state->placeBackground[2][0], "next-row");
    // At hour 1, place 1 reads neither row 1's filled strings nor row 2's first one, while at hour
    // 17 it reads row 1's "bg". Place 4 at 17 finds nothing.
    EXPECT_EQ(action::PlaceBackground(*state, 1, 1), "");
    EXPECT_EQ(action::PlaceFigure(*state, 1, 1), "");
    EXPECT_EQ(action::PlaceBackground(*state, 1, 17), "bg");
    EXPECT_EQ(action::PlaceBackground(*state, 4, 17), "");
}

TEST(ActionPlaces, HourLabelsByTheHourVariable) {
    struct {
        int hour;
        const char* row0;
        const char* row3;
    } cases[] = {
        {0, "p_08", "p_11"},   {8, "p_08", "p_11"},   {19, "p_08", "p_11"},   {21, "p_08", "p_11"},
        {9, "p_13", "p_16"},   {13, "p_13", "p_16"},  {14, "p_18", "p_21"},   {18, "p_18", "p_21"},
        {1, nullptr, nullptr}, {7, nullptr, nullptr}, {22, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        if (!c.row0) {
            // Hours 1, 7 and 22 have no label; only row 0 is checked for them.
            EXPECT_EQ(action::HourLabel(c.hour, 0), "") << c.hour;
            continue;
        }
        EXPECT_EQ(action::HourLabel(c.hour, 0), std::string("interface/action/") + c.row0 + ".bmp") << c.hour;
        EXPECT_EQ(action::HourLabel(c.hour, 3), std::string("interface/action/") + c.row3 + ".bmp") << c.hour;
    }
    // The explanation number is written with three digits: 7 becomes t007.
    EXPECT_EQ(action::Explanation(7), "interface/action/t007.bmp");
    EXPECT_EQ(action::Explanation(20), "interface/action/t020.bmp");
}

// Neta thresholds 7, 8, 6, 10 and the out flags, for the places 9-12 in every row.
TEST(ActionPlaces, SpecialPlacesOpenAtTheirNetaThresholds) {
    struct {
        int heroine, neta;
        bool out, closed;
    } cases[] = {
        {3, 9, false, true},  {3, 10, false, false}, {2, 5, false, true},
        {2, 6, false, false}, {0, 6, false, true},   {0, 7, false, false},
        {1, 7, false, true},  {1, 8, false, false},  {2, 10, true, true},
    };
    for (const auto& c : cases) {
        auto state = NewState();
        // vars[11 + heroine] holds the neta and flags[1 + heroine] the out flag. Below the
        // threshold the place is closed, and at it the place opens.
        state->vars[11 + c.heroine] = c.neta;
        state->flags[1 + c.heroine] = c.out ? 1 : 0;
        action::CClosedFlags closed = {};
        // -1 in every row means no row has chosen a special place.
        const int none[4] = {-1, -1, -1, -1};
        action::RecomputeSpecialPlaces(*state, none, closed);
        for (int r = 0; r < 4; ++r) {
            // Heroine h's place 9 + h is closed column 13 + h in every row. The last case shows
            // the out flag closing the place even at neta 10, above heroine 2's threshold of 6.
            EXPECT_EQ(closed[r][13 + c.heroine] != 0, c.closed) << c.heroine << " " << c.neta << " row " << r;
            EXPECT_EQ(action::PlaceClosed(closed, r, 9 + c.heroine), c.closed);
        }
    }
}

TEST(ActionPlaces, ChosenSpecialPlaceClosesEveryRowAndAllFourCloseMainItem2) {
    auto state = NewState();
    for (int k = 0; k < 4; ++k) state->vars[11 + k] = 10;
    action::CClosedFlags closed = {};
    // Place 10 is heroine 1's special place. Choosing it in row 0 closes column 14 in all four
    // rows, row 0 included, while column 2 stays open because the other three places are still
    // available.
    int chosen[4] = {10, -1, -1, -1};
    action::RecomputeSpecialPlaces(*state, chosen, closed);
    for (int r = 0; r < 4; ++r) {
        EXPECT_TRUE(closed[r][14]) << r;
        EXPECT_FALSE(closed[r][13]) << r;
        EXPECT_FALSE(closed[r][2]) << r;
    }
    chosen[0] = -1;
    // Taking the choice back reopens column 14 once the flags are recomputed.
    action::RecomputeSpecialPlaces(*state, chosen, closed);
    EXPECT_FALSE(closed[2][14]);
    // All four closed (three by neta, one chosen): main item 2 closes in every row.
    for (int k = 0; k < 3; ++k) state->vars[11 + k] = 0;
    // Neta 0 closes columns 13 to 15. Place 12 chosen in row 1 closes column 16, and with all four
    // closed, column 2 closes in every row.
    chosen[1] = 12;
    action::RecomputeSpecialPlaces(*state, chosen, closed);
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(closed[r][2]) << r;
}

class ActionCommit : public ::testing::Test {
  protected:
    // vars[1] and vars[2] are the day and hour: day 3 at 13:00, so row r is hour index 4 + r.
    void SetUp() override {
        state = NewState();
        state->vars[1] = 3;
        state->vars[2] = 13;
        global.ResetGlobalData();
    }
    int32_t Cell(int day, int hourIndex, int heroine) {
        // Reads the GlobalData calendar cell for day index, hour index and heroine.
        return global.Variable(gd::VarCalendarCell(day, hourIndex, heroine));
    }
    std::unique_ptr<GameState> state;
    GlobalData global;
};

TEST_F(ActionCommit, LaterAlternativeWinsAndOthersKeepTheirCells) {
    // Heroine 1, row 2 (15:00): alternatives 0 and 2 both at place 20 with plates 3 and 5; alternative 1
    // elsewhere.
    state->vars[gs::VarMeetingPlace(0, 1, 2)] = 20;
    state->vars[gs::VarMeetingPlate(0, 1, 2)] = 3;
    state->vars[gs::VarMeetingPlace(1, 1, 2)] = 21;
    state->vars[gs::VarMeetingPlate(1, 1, 2)] = 7;
    state->vars[gs::VarMeetingPlace(2, 1, 2)] = 20;
    state->vars[gs::VarMeetingPlate(2, 1, 2)] = 5;
    // Heroine 3, row 0 (13:00): one registration that matches.
    state->vars[gs::VarMeetingPlace(0, 3, 0)] = 17;
    state->vars[gs::VarMeetingPlate(0, 3, 0)] = 2;
    global.SetVariable(gd::VarCalendarCell(2, 6, 0), 4);
    // Row 2 chose place 20, so heroine 1's alternatives 0 and 2 both match and the later one's
    // plate, 5, is written. Row 0 chose 17, matching heroine 3 with plate 2.
    const int chosen[4] = {17, 2, 20, 23};
    action::CommitPlan(*state, global, chosen);
    // The four chosen places land in vars 37 to 40 in row order.
    EXPECT_EQ(state->vars[37], 17);
    EXPECT_EQ(state->vars[38], 2);
    EXPECT_EQ(state->vars[39], 20);
    EXPECT_EQ(state->vars[40], 23);
    EXPECT_EQ(Cell(2, 6, 1), 5);  // day 3 is index 2; 15:00 is hour index 6
    EXPECT_EQ(Cell(2, 4, 3), 2);
    EXPECT_EQ(Cell(2, 6, 0), 4);  // no match: kept
    // The byte offset of the written cell in global.sav: 2000 + 4 x (day x 48 + hour x 4 + heroine).
    int32_t raw = 0;
    // 2000 + 4 x (2 x 48 + 6 x 4 + 1) = 2000 + 484 = byte 2484.
    std::memcpy(&raw, global.Bytes() + 2000 + 4 * (2 * 48 + 6 * 4 + 1), 4);
    EXPECT_EQ(raw, 5);
}

TEST_F(ActionCommit, NoMatchLeavesEveryCellButWritesThePlan) {
    state->vars[gs::VarMeetingPlace(0, 0, 0)] = 5;
    state->vars[gs::VarMeetingPlate(0, 0, 0)] = 1;
    uint8_t before[GlobalData::kSize];
    std::memcpy(before, global.Bytes(), sizeof before);
    // Place 6 is never the registered place 5, so no cell changes.
    const int chosen[4] = {6, 6, 6, 6};
    action::CommitPlan(*state, global, chosen);
    EXPECT_EQ(std::memcmp(before, global.Bytes(), sizeof before), 0);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(state->vars[37 + j], 6);
}

TEST_F(ActionCommit, DayOrHourOutsideTheCalendarWritesNoCell) {
    state->vars[gs::VarMeetingPlace(0, 0, 0)] = 5;
    state->vars[gs::VarMeetingPlate(0, 0, 0)] = 1;
    const int chosen[4] = {5, 5, 5, 5};
    // Day 0, day 15, hour 9 and hour 0 each fall outside the calendar. No cell is written, yet the
    // plan in vars 37 to 40 still is.
    for (auto [day, hour] : {std::pair{0, 13}, {15, 13}, {3, 9}, {3, 0}}) {
        state->vars[1] = day;
        state->vars[2] = hour;
        uint8_t before[GlobalData::kSize];
        std::memcpy(before, global.Bytes(), sizeof before);
        action::CommitPlan(*state, global, chosen);
        EXPECT_EQ(std::memcmp(before, global.Bytes(), sizeof before), 0) << day << " " << hour;
        EXPECT_EQ(state->vars[37], 5);
    }
}

TEST_F(ActionCommit, ClearPlanningEmptiesFlagsMeetingsAndPictures) {
    // Flags 1001 and 1118 are cleared, while 1000 and 1119 just outside them are kept.
    state->flags[1001] = state->flags[1118] = state->flags[1060] = 1;
    state->flags[1000] = state->flags[1119] = 1;
    // vars 21, 131 and 186 are cleared. 20 and 187 on either side are kept, and so is the plan in
    // var 37.
    state->vars[21] = state->vars[186] = state->vars[131] = 9;
    state->vars[37] = 4;
    state->vars[20] = state->vars[187] = 9;
    GameState::CopyField(state->placeBackground[3][22], "x");
    GameState::CopyField(state->placeFigure[0][1], "y");
    action::ClearPlanning(*state);
    EXPECT_EQ(state->flags[1001], 0);
    EXPECT_EQ(state->flags[1118], 0);
    EXPECT_EQ(state->flags[1060], 1);  // between the rows' ranges: not a closed flag
    EXPECT_EQ(state->flags[1000], 1);
    EXPECT_EQ(state->flags[1119], 1);
    EXPECT_EQ(state->vars[21], 0);
    EXPECT_EQ(state->vars[186], 0);
    EXPECT_EQ(state->vars[131], 0);
    EXPECT_EQ(state->vars[37], 4);
    EXPECT_EQ(state->vars[20], 9);
    EXPECT_EQ(state->vars[187], 9);
    EXPECT_EQ(state->placeBackground[3][22][0], 0);
    EXPECT_EQ(state->placeFigure[0][1][0], 0);
}

}  // namespace
