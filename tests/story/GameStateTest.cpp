// The GameState record: its size, the values of a new game, and the cutting of its string fields.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "base/Encoding.h"
#include "story/GameState.h"

namespace {

TEST(GameState, ResetWritesANewGame) {
    auto state = std::make_unique<GameState>();
    std::memset(state.get(), 0xAB, sizeof *state);
    state->Reset();
    EXPECT_EQ(sizeof(GameState), 312580u);
    EXPECT_STREQ(state->scriptName, "scr/begin.txt");
    EXPECT_EQ(state->scriptLine, 0);
    EXPECT_EQ(state->saveYear, 2003);
    EXPECT_EQ(state->saveMonth, 4);
    EXPECT_EQ(state->saveDay, 16);
    EXPECT_EQ(state->saveHour, 23);
    EXPECT_EQ(state->saveMinute, 59);
    EXPECT_EQ(state->saveSecond, 59);
    const int32_t expected[11] = {0, 1, 8, 1, 1, 1, 1, 0, 0, 0, 0};
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(state->vars[i], expected[i]) << i;
    // Everything else is zero: the whole record was cleared first.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(state.get());
    size_t nonZero = 0;
    for (size_t i = offsetof(GameState, vars) + 11 * 4; i < sizeof(GameState); ++i)
        if (bytes[i] != 0 && (i < offsetof(GameState, scriptName) || i >= offsetof(GameState, scriptLine)))
            ++nonZero;
    EXPECT_EQ(nonZero, 0u);
    EXPECT_EQ(state->slotUsed, 0);
    EXPECT_EQ(state->zoomEnabled, 0);
    EXPECT_EQ(state->callUsed[9], 0);
    EXPECT_EQ(state->callLine[0], 0);
}

TEST(GameState, FieldsAreCutOnWholeCharacters) {
    char field[8];
    GameState::CopyField(field, "abc");
    EXPECT_STREQ(field, "abc");
    GameState::CopyField(field, "abcdefghij");
    EXPECT_STREQ(field, "abcdefg");
    // Six ASCII bytes and a two-byte character: the character does not fit in the 7 bytes left.
    const std::string text = "abcdef" + Utf8ToSjis("あ");
    GameState::CopyField(field, text.c_str());
    EXPECT_STREQ(field, "abcdef");
    const std::string two = "abcde" + Utf8ToSjis("あ");
    GameState::CopyField(field, two.c_str());
    EXPECT_EQ(std::string(field), two);
}

// A record from a damaged file: every string field is ended within itself, nothing else changes.
TEST(GameState, TerminateStringsEndsEveryStringInItsField) {
    auto state = std::make_unique<GameState>();
    std::memset(state.get(), 'A', sizeof *state);
    state->TerminateStrings();
    const auto ended = [](const char* field, size_t size) { return strnlen(field, size) == size - 1; };
    EXPECT_TRUE(ended(state->scriptName, sizeof state->scriptName));
    EXPECT_TRUE(ended(state->reserved, sizeof state->reserved));
    EXPECT_TRUE(ended(state->windowName, sizeof state->windowName));
    EXPECT_TRUE(ended(state->windowText, sizeof state->windowText));
    for (int i = 0; i < GameState::kLayerCount; ++i) EXPECT_TRUE(ended(state->layerFile[i], 512)) << i;
    for (int i = 0; i < GameState::kChannelCount; ++i) EXPECT_TRUE(ended(state->channelFile[i], 512)) << i;
    for (int i = 0; i < GameState::kCallDepth; ++i) EXPECT_TRUE(ended(state->callScript[i], 256)) << i;
    for (int i = 0; i < GameState::kChoiceCount; ++i) {
        EXPECT_TRUE(ended(state->choicePicture[i], 1024)) << i;
        EXPECT_TRUE(ended(state->choiceTarget[i], 512)) << i;
    }
    for (int r = 0; r < GameState::kPlanRows; ++r)
        for (int i = 0; i < GameState::kPlacePictures; ++i) {
            EXPECT_TRUE(ended(state->placeBackground[r][i], 1024)) << r << " " << i;
            EXPECT_TRUE(ended(state->placeFigure[r][i], 1024)) << r << " " << i;
        }
    // The numbers and bytes around the strings keep their values.
    EXPECT_EQ(state->scriptLine, 0x41414141);
    EXPECT_EQ(state->choiceCount, 0x41414141);
    EXPECT_EQ(state->callUsed[9], 'A');
    EXPECT_EQ(state->choiceToLabel, 'A');
    EXPECT_EQ(state->tail[0], 'A');
    // Exactly one byte a field was changed: 4 + 100 + 100 + 10 + 6 + 6 + 2 * 4 * 23 string fields.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(state.get());
    size_t zeros = 0;
    for (size_t i = 0; i < sizeof(GameState); ++i) zeros += bytes[i] == 0;
    EXPECT_EQ(zeros, 4u + 100 + 100 + 10 + 6 + 6 + 2 * 4 * 23);
}

}  // namespace

// The names stand for the numbers the scripts use: the per-heroine families, the meeting table of four
// alternatives (places and plates), the chosen places and the closed-item flags of the four plan rows.
TEST(GameStateNames, FamiliesHitTheScriptNumbers) {
    for (int h = 0; h < gs::kHeroineCount; ++h) {
        EXPECT_EQ(gs::VarTrustLevel(h), 3 + h);
        EXPECT_EQ(gs::VarTrustPoints(h), 7 + h);
        EXPECT_EQ(gs::VarNeta(h), 11 + h);
        EXPECT_EQ(gs::FlagOut(h), 1 + h);
        EXPECT_EQ(gs::VarChosenPlace(h), 37 + h);  // four plan rows, as many as heroines
    }
    struct Group {
        int firstPlace, lastPlace, firstPlate, lastPlate;
    };
    const Group groups[4] = {{21, 36, 41, 56}, {71, 86, 91, 106}, {111, 126, 131, 146}, {151, 166, 171, 186}};
    std::set<int> seen;
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(gs::VarMeetingPlace(a, 0, 0), groups[a].firstPlace) << a;
        EXPECT_EQ(gs::VarMeetingPlace(a, 3, 3), groups[a].lastPlace) << a;
        EXPECT_EQ(gs::VarMeetingPlate(a, 0, 0), groups[a].firstPlate) << a;
        EXPECT_EQ(gs::VarMeetingPlate(a, 3, 3), groups[a].lastPlate) << a;
        for (int h = 0; h < 4; ++h)
            for (int row = 0; row < 4; ++row) {
                seen.insert(gs::VarMeetingPlace(a, h, row));
                seen.insert(gs::VarMeetingPlate(a, h, row));
            }
    }
    // Heroine 1, row 1: place 26 and plate 46 in the first alternative, 76 and 96 in the second.
    EXPECT_EQ(gs::VarMeetingPlace(0, 1, 1), 26);
    EXPECT_EQ(gs::VarMeetingPlate(0, 1, 1), 46);
    EXPECT_EQ(gs::VarMeetingPlace(1, 1, 1), 76);
    EXPECT_EQ(gs::VarMeetingPlate(1, 1, 1), 96);
    // 128 different variables, none of them a chosen place.
    EXPECT_EQ(seen.size(), 128u);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(seen.count(gs::VarChosenPlace(row)), 0u);
    const int firstClosed[4] = {1001, 1031, 1061, 1091};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(gs::FlagPlaceClosed(row, 0), firstClosed[row]);
        EXPECT_EQ(gs::FlagPlaceClosed(row, gs::kPlaceItemCount - 1), firstClosed[row] + 27);
    }
}
