// The GameState record: its size, the values of a new game, and the cutting of its string fields.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "shell/Encoding.h"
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

}  // namespace
