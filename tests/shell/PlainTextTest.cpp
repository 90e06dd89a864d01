// A message as plain clipboard text: tags removed, ruby as its base text, links as their words.
#include <gtest/gtest.h>

#include "base/Encoding.h"
#include "text/PlainText.h"

TEST(PlainTextTest, TagsGoAndTheWordsStay) {
    struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"", ""},
        {"おはよう。", "おはよう。"},
        {"一行目/n二行目", "一行目\n二行目"},
        {"待って/c、ね", "待って、ね"},
        {"星空<r2>ほしぞら</r>を見た", "星空を見た"},
        {"<jump0009>星見坂</end>の上", "星見坂の上"},
        {"表<r1>おもて</r>/n<jump1234>ソ</end>", "表\nソ"},
        // A lone '<' is text.
        {"a<b", "a<b"},
        {"終わり<r2>よみ", "終わり"},  // ruby without its end: the rest is the reading
        // "ソ" and "表" end in 0x5C and "十" in 0x5C/0x7B-range bytes: trail bytes are never taken for tags.
        {"ソ表能十/n", "ソ表能十\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainMessageText(Utf8ToSjis(c.text)), c.plain) << c.text;
    EXPECT_EQ(PlainMessage(Utf8ToSjis("茉莉"), Utf8ToSjis("「ね」")), "【茉莉】「ね」");
    EXPECT_EQ(PlainMessage("", Utf8ToSjis("地の文")), "地の文");
}
