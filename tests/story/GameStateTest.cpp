// The GameState record: its size, the values of a new game, and the cutting of its string fields.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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
