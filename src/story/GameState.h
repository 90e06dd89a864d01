#pragma once
// Everything a saved game needs, in one flat record of 312580 bytes. A save slot is a byte copy of it, so
// the layout below is also a file format: int32 fields are little-endian, char[n] fields hold a
// zero-terminated Shift-JIS string, bytes hold 0 or 1 unless noted. The story scene keeps it current after
// every line it reads, so that the save screen can copy it at any time and a new story scene can resume
// from it.
#include <cstddef>
#include <cstdint>

// The script variables and flags with a fixed meaning for the engine, the screens and the simulation; the
// scripts may use every other number freely. Heroines are numbered 0-3 here, as the game's commands number
// them; plan rows 0-3 are the four hours of the coming block.
namespace gs {

constexpr int kHeroineCount = 4;

// ---- variables
constexpr int kVarDay = 1;   // day of the story calendar, from 1
constexpr int kVarHour = 2;  // hour of the day: 8-11, 13-16, 18-21
// Per heroine: trust level 1-5, trust points within the level, neta points 0-10.
constexpr int VarTrustLevel(int heroine) {
    return 3 + heroine;
}
constexpr int VarTrustPoints(int heroine) {
    return 7 + heroine;
}
constexpr int VarNeta(int heroine) {
    return 11 + heroine;
}
// The meeting table of the coming block: for each of four alternatives, heroine and plan row, a place id
// and the plate it leaves in the calendar. Alternative a's places are 16 variables from 21, 71, 111 or
// 151; its plates follow 20 numbers later.
constexpr int VarMeetingPlace(int alternative, int heroine, int row) {
    return (alternative == 0 ? 21 : 31 + 40 * alternative) + 4 * heroine + row;
}
constexpr int VarMeetingPlate(int alternative, int heroine, int row) {
    return VarMeetingPlace(alternative, heroine, row) + 20;
}
// Per plan row: the place chosen on the action screen, which the script reads after it.
constexpr int VarChosenPlace(int row) {
    return 37 + row;
}
constexpr int kVarViewState = 980;        // view state (0-3) kept while the dictionary is open
constexpr int kVarDictionaryEntry = 998;  // dictionary entry to open
constexpr int kVarGuidePage = 999;        // guide page chosen by a dictionary term's link

// ---- flags
// Per heroine: out of the running (her trust stays pinned, her place stays closed).
constexpr int FlagOut(int heroine) {
    return 1 + heroine;
}
constexpr int kFlagEventZoom = 750;      // the zoom view also covers event pictures
constexpr int kFlagReplay = 800;         // scene replay: the story was started from the replay gallery
constexpr int kFlagViewZoom = 993;       // at the dictionary's opening: the zoom view was engaged
constexpr int kFlagViewAlt = 994;        // at the dictionary's opening: the alternate view was engaged
constexpr int kFlagZoomButton = 995;     // at the dictionary's opening: the zoom button was offered
constexpr int kFlagAltButton = 996;      // at the dictionary's opening: the alternate button was offered
constexpr int kFlagAutoMode = 996;       // the auto mode of #auto, sharing the alternate button's flag
constexpr int kFlagSaveFromMenu = 997;   // the system menu opened the save screen
constexpr int kFlagLoadFromMenu = 998;   // the system menu opened the load screen
constexpr int kFlagReturnToStory = 999;  // the dictionary was opened from the story and returns to it
constexpr int kFlagMainStory = 1000;     // the player started the main story from the main menu
// The action screen's closed items: 28 per plan row (menu order), from 1001, 1031, 1061 and 1091.
constexpr int kPlaceItemCount = 28;
constexpr int FlagPlaceClosed(int row, int item) {
    return 1001 + 30 * row + item;
}

}  // namespace gs

struct GameState {
    static constexpr int kVariableCount = 1001;
    static constexpr int kFlagCount = 1200;
    static constexpr int kLayerCount = 100;
    static constexpr int kChannelCount = 100;
    static constexpr int kCallDepth = 10;
    static constexpr int kChoiceCount = 6;
    static constexpr int kPlanRows = 4;
    static constexpr int kPlacePictures = 23;

    uint8_t slotUsed;     // 1 in a save slot that holds a game
    uint8_t slotNewest;   // 1 in the slot written last
    uint8_t padding2[2];  //
    int32_t saveYear;     // date and time of the save
    int32_t saveMonth;
    int32_t saveDay;
    int32_t saveHour;
    int32_t saveMinute;
    int32_t saveSecond;
    uint8_t zoomEnabled;     // the zoom view is offered
    uint8_t altViewEnabled;  // the alternate view is offered
    uint8_t zoomViewActive;  // the zoom view is engaged
    uint8_t padding31;
    int32_t vars[kVariableCount];  // script variables 0-1000
    uint8_t flags[kFlagCount];     // script flags 0-1199
    char scriptName[256];          // the current script
    int32_t scriptLine;            // lines of scriptName consumed
    char reserved[256];
    uint8_t layerShown[kLayerCount];  // per scene layer: it holds a picture
    uint8_t layerAlpha[kLayerCount];  // per scene layer: loaded with its alpha map
    int32_t layerX[kLayerCount];
    int32_t layerY[kLayerCount];
    char layerFile[kLayerCount][512];
    uint8_t channelLooping[kChannelCount];  // per sound channel: a sound to restart (channels 1-10)
    char channelFile[kChannelCount][512];
    uint8_t callUsed[kCallDepth];  // the return stack of #call
    char callScript[kCallDepth][256];
    uint8_t padding111822[2];
    int32_t callLine[kCallDepth];
    uint8_t choicePending;  // a choice is on screen
    char choicePicture[kChoiceCount][1024];
    uint8_t padding118009[3];
    int32_t choiceCount;
    uint8_t choiceToLabel;  // the option targets are labels (1) or script files (0)
    char choiceTarget[kChoiceCount][512];
    char windowName[1024];  // the message on screen (empty text: none)
    char windowText[1024];
    char placeBackground[kPlanRows][kPlacePictures][1024];  // per plan row and place picture
    char placeFigure[kPlanRows][kPlacePictures][1024];
    uint8_t tail[1027];

    // Clears the whole record, then writes the values of a new game: script "scr/begin.txt" at line 0,
    // the save date 2003-04-16 23:59:59, day 1, hour 8, trust level 1 and 0 points for all four heroines.
    void Reset();

    // Ends every string field with a zero in its last byte. A record copied from a file may be damaged;
    // its strings are then read no further than their fields.
    void TerminateStrings();

    // Copies a string into one of the fixed fields, cut so that it ends on a whole Shift-JIS character
    // and leaves room for the terminating zero.
    static void CopyField(char* dest, size_t capacity, const char* source);
    template <size_t N>
    static void CopyField(char (&dest)[N], const char* source) {
        CopyField(dest, N, source);
    }
};

// The named numbers stay inside the record.
static_assert(gs::VarMeetingPlate(3, gs::kHeroineCount - 1, GameState::kPlanRows - 1) == 186);
static_assert(gs::kVarGuidePage < GameState::kVariableCount);
static_assert(gs::FlagPlaceClosed(GameState::kPlanRows - 1, gs::kPlaceItemCount - 1) == 1118);

static_assert(sizeof(GameState) == 312580);
static_assert(offsetof(GameState, slotUsed) == 0);
static_assert(offsetof(GameState, slotNewest) == 1);
static_assert(offsetof(GameState, saveYear) == 4);
static_assert(offsetof(GameState, saveMonth) == 8);
static_assert(offsetof(GameState, saveDay) == 12);
static_assert(offsetof(GameState, saveHour) == 16);
static_assert(offsetof(GameState, saveMinute) == 20);
static_assert(offsetof(GameState, saveSecond) == 24);
static_assert(offsetof(GameState, zoomEnabled) == 28);
static_assert(offsetof(GameState, altViewEnabled) == 29);
static_assert(offsetof(GameState, zoomViewActive) == 30);
static_assert(offsetof(GameState, vars) == 32);
static_assert(offsetof(GameState, flags) == 4036);
static_assert(offsetof(GameState, scriptName) == 5236);
static_assert(offsetof(GameState, scriptLine) == 5492);
static_assert(offsetof(GameState, reserved) == 5496);
static_assert(offsetof(GameState, layerShown) == 5752);
static_assert(offsetof(GameState, layerAlpha) == 5852);
static_assert(offsetof(GameState, layerX) == 5952);
static_assert(offsetof(GameState, layerY) == 6352);
static_assert(offsetof(GameState, layerFile) == 6752);
static_assert(offsetof(GameState, channelLooping) == 57952);
static_assert(offsetof(GameState, channelFile) == 58052);
static_assert(offsetof(GameState, callUsed) == 109252);
static_assert(offsetof(GameState, callScript) == 109262);
static_assert(offsetof(GameState, callLine) == 111824);
static_assert(offsetof(GameState, choicePending) == 111864);
static_assert(offsetof(GameState, choicePicture) == 111865);
static_assert(offsetof(GameState, choiceCount) == 118012);
static_assert(offsetof(GameState, choiceToLabel) == 118016);
static_assert(offsetof(GameState, choiceTarget) == 118017);
static_assert(offsetof(GameState, windowName) == 121089);
static_assert(offsetof(GameState, windowText) == 122113);
static_assert(offsetof(GameState, placeBackground) == 123137);
static_assert(offsetof(GameState, placeFigure) == 217345);
static_assert(offsetof(GameState, tail) == 311553);
