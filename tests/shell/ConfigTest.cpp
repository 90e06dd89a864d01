#include <cstdint>
#include <cstring>
#include <string>

#include "shell/Config.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

class ConfigTest : public CPlatformTest {};

// The default record as it is stored, byte for byte.
static const uint8_t kDefaultBytes[40] = {0, 0, 0, 0, 25,  0, 0, 0, 2,   0, 0, 0, 1,   0, 0, 0, 1, 0, 0, 0,
                                          1, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 0, 1, 0, 0};

TEST_F(ConfigTest, MissingFileGivesDefaultsAndSaveCreatesFolderAndFile) {
    TempDir();
    Config c;
    c.Load();
    ConfigRecord r = c.Get();
    EXPECT_EQ(std::memcmp(&r, kDefaultBytes, 40), 0);
    ASSERT_FALSE(fs::exists("sav"));
    EXPECT_TRUE(c.Save());
    EXPECT_TRUE(fs::is_directory("sav"));
    std::string bytes = ReadFileBytes("sav/confing.sav");
    ASSERT_EQ(bytes.size(), 40u);
    EXPECT_EQ(std::memcmp(bytes.data(), kDefaultBytes, 40), 0);
    EXPECT_TRUE(NoTemporaryInSav());
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

TEST_F(ConfigTest, ShortFileKeepsTheDefaultsAfterTheBytesRead) {
    TempDir();
    // Screen mode 24 and transparency 50, then the file ends after 8 bytes.
    WriteFileBytes("sav/confing.sav", std::string("\x18\0\0\0\x32\0\0\0", 8));
    Config c;
    c.Load();
    EXPECT_EQ(c.Get().screenMode, 24);
    EXPECT_EQ(c.Get().transparency, 50);
    EXPECT_EQ(c.Get().textSpeed, 2);
    EXPECT_EQ(c.Get().musicVolume, 100);
    EXPECT_EQ(c.Get().soundQuality, 1);
}

TEST_F(ConfigTest, ValuesEveryFieldCanTakeAreKept) {
    TempDir();
    std::string bytes(40, '\0');
    bytes[8] = 1;
    bytes[36] = 1;
    WriteFileBytes("sav/confing.sav", bytes);
    Config c;
    c.Load();
    EXPECT_EQ(c.Get().textSpeed, 1);
    EXPECT_EQ(c.Get().softwareDisplay, 1);
    EXPECT_EQ(c.Get().transparency, 0);
    EXPECT_EQ(c.Get().musicVolume, 0);
    EXPECT_EQ(c.Get().ruby, 0);
    EXPECT_EQ(c.Get().soundQuality, 0);
    // Every other value a field can take.
    const ConfigRecord d = Config::Defaults();
    struct Case {
        size_t offset;
        int size;
        int32_t value;
    } kept[] = {{0, 4, 15}, {0, 4, 16}, {0, 4, 24},  {0, 4, 32},  {4, 4, 50},  {4, 4, 100}, {8, 4, 0},
                {16, 4, 0}, {16, 4, 2}, {24, 4, 25}, {28, 4, 75}, {32, 4, 50}, {13, 1, 1},  {20, 1, 0}};
    for (const Case& k : kept) {
        std::string file(reinterpret_cast<const char*>(&d), sizeof d);
        std::memcpy(file.data() + k.offset, &k.value, k.size);
        WriteFileBytes("sav/confing.sav", file);
        Config one;
        one.Load();
        const ConfigRecord r = one.Get();
        EXPECT_EQ(std::memcmp(&r, file.data(), 40), 0) << "offset " << k.offset << " value " << k.value;
    }
}

// A damaged record: each field outside the values it can take falls back to its default, the other fields
// keep what the file holds, and the record written back holds what was used.
TEST_F(ConfigTest, ValuesOutsideTheirRangeFallBackToTheDefaults) {
    TempDir();
    struct Case {
        const char* field;
        size_t offset;
        int size;  // 4: a signed word, 1: a byte
        int64_t value;
    } cases[] = {
        {"screen mode", 0, 4, -1},
        {"screen mode", 0, 4, 1},
        {"screen mode", 0, 4, 8},
        {"screen mode", 0, 4, 12345},
        {"transparency", 4, 4, 0x7FFFFFFF},
        {"transparency", 4, 4, 8421505},
        {"transparency", 4, 4, -25},
        {"transparency", 4, 4, 101},
        {"transparency", 4, 4, 30},
        {"text speed", 8, 4, 7},
        {"text speed", 8, 4, -1},
        {"ruby", 12, 1, 2},
        {"auto-advance", 13, 1, 0xFF},
        {"skip condition", 16, 4, 3},
        {"skip condition", 16, 4, INT32_MIN},
        {"screen effects", 20, 1, 9},
        {"music volume", 24, 4, 99},
        {"effects volume", 28, 4, -100},
        {"voice volume", 32, 4, 0x7FFFFFFF},
        {"software display", 36, 1, 2},
        {"sound quality", 37, 1, 0x80},
    };
    // The file's other fields are valid values other than the defaults, so that a reset shows.
    ConfigRecord base = Config::Defaults();
    base.screenMode = 16;
    base.transparency = 75;
    base.textSpeed = 1;
    base.ruby = 0;
    base.autoAdvance = 1;
    base.skipCondition = 2;
    base.screenEffects = 0;
    base.musicVolume = 50;
    base.effectsVolume = 25;
    base.voiceVolume = 0;
    base.softwareDisplay = 1;
    base.soundQuality = 0;
    const ConfigRecord d = Config::Defaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        std::string file(reinterpret_cast<const char*>(&base), sizeof base);
        const int32_t word = static_cast<int32_t>(c.value);
        const uint8_t byte = static_cast<uint8_t>(c.value);
        if (c.size == 4)
            std::memcpy(file.data() + c.offset, &word, 4);
        else
            file[c.offset] = static_cast<char>(byte);
        WriteFileBytes("sav/confing.sav", file);
        Config config;
        config.Load();
        const ConfigRecord r = config.Get();
        // The damaged field holds its default, every other byte is the file's.
        std::string want = file;
        std::memcpy(want.data() + c.offset, reinterpret_cast<const char*>(&d) + c.offset, c.size);
        EXPECT_EQ(std::memcmp(&r, want.data(), 40), 0);
        EXPECT_TRUE(config.Save());
        EXPECT_EQ(ReadFileBytes("sav/confing.sav"), want);
    }
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

TEST_F(ConfigTest, SetOverwritesTheRecordWordByWord) {
    Config c;
    int32_t words[10] = {32, 75, 1, 0x0100, 2, 0, 50, 25, 0, 0x0101};
    c.Set(words);
    EXPECT_EQ(c.Get().screenMode, 32);
    EXPECT_EQ(c.Get().transparency, 75);
    EXPECT_EQ(c.Get().ruby, 0);
    EXPECT_EQ(c.Get().autoAdvance, 1);
    EXPECT_EQ(c.Get().skipCondition, 2);
    EXPECT_EQ(c.Get().screenEffects, 0);
    EXPECT_EQ(c.Get().musicVolume, 50);
    EXPECT_EQ(c.Get().softwareDisplay, 1);
    EXPECT_EQ(c.Get().soundQuality, 1);
}

TEST_F(ConfigTest, UnwritableFolderShowsTheMessageAndKeepsTheOldFile) {
    TempDir();
    // A plain file named "sav" stands where the folder should be: nothing can be written into it,
    // whatever the user's rights.
    WriteFileBytes("sav", "not a folder");
    Config c;
    EXPECT_FALSE(c.Save());
    ASSERT_EQ(platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform.MessageBoxes()[0].text,
              "コンフィングのセーブに失敗しました。\n設定が保存されません。");
    EXPECT_EQ(platform.MessageBoxes()[0].caption, "アプリケーションエラー");
    EXPECT_EQ(ReadFileBytes("sav"), "not a folder");
}

TEST_F(ConfigTest, SaveReplacesTheOldFileWhole) {
    TempDir();
    WriteFileBytes("sav/confing.sav", std::string(60, 'x'));  // longer than a record
    Config c;
    c.Record().transparency = 100;
    EXPECT_TRUE(c.Save());
    std::string bytes = ReadFileBytes("sav/confing.sav");
    ASSERT_EQ(bytes.size(), 40u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 100);
}

TEST_F(ConfigTest, WritesGoThroughATemporaryFileSoAFailureLeavesTheOldFileWhole) {
    TempDir();
    const std::string old(reinterpret_cast<const char*>(kDefaultBytes), 40);
    WriteFileBytes("sav/confing.sav", old);
    // A file the game may not write: the write fails before the old file is touched.
    fs::permissions("sav/confing.sav", fs::perms::owner_read);
    Config c;
    c.Record().screenMode = 32;
    EXPECT_FALSE(c.Save());
    ASSERT_EQ(platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(platform.MessageBoxes()[0].text,
              "コンフィングのセーブに失敗しました。\n設定が保存されません。");
    EXPECT_EQ(ReadFileBytes("sav/confing.sav"), old);
    // Once the way is free the new record replaces the old one.
    fs::permissions("sav/confing.sav", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(c.Save());
    EXPECT_EQ(static_cast<uint8_t>(ReadFileBytes("sav/confing.sav")[0]), 32);
    EXPECT_TRUE(NoTemporaryInSav());
}

TEST(ConfigSpeed, DelaysPerSetting) {
    EXPECT_EQ(TextDelayForSpeed(0), 0);
    EXPECT_EQ(TextDelayForSpeed(1), 12);
    EXPECT_EQ(TextDelayForSpeed(2), 33);
}
