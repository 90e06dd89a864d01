// The file a sound path names: as written for ".ogg" and ".wav" at the very end, else with ".ogg".
#include <gtest/gtest.h>

#include "resources/SoundFileName.h"

namespace {

TEST(SoundFileName, KeepsOggAndWavAndAppendsOggToAnythingElse) {
    struct {
        const char* path;
        const char* file;
        bool ogg;
    } const cases[] = {
        {"snd/bgm01.ogg", "snd/bgm01.ogg", true}, {"snd/se/door.wav", "snd/se/door.wav", false},
        {"snd/bgm01", "snd/bgm01.ogg", true},     {"snd/a.OGG", "snd/a.OGG.ogg", true},
        {"snd/a.wave", "snd/a.wave.ogg", true},   {"voice/.ogg.x", "voice/.ogg.x.ogg", true},
    };
    for (const auto& c : cases) {
        bool ogg = !c.ogg;
        EXPECT_EQ(SoundFileName(c.path, &ogg), c.file) << c.path;
        EXPECT_EQ(ogg, c.ogg) << c.path;
    }
}

}  // namespace
