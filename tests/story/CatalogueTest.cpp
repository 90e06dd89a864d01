// The asset catalogues: their rows and flags, the exact-match lookup, and the story commands that record
// what they show (#load, #delete back, #end, #play) in the global flags.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "story/AssetCatalogue.h"
#include "story/StoryFixture.h"

namespace {

using E = ECatalogue;

int Flag(E catalogue, const char* name) {
    return CAssetCatalogue::Get(catalogue).Flag(name);
}

std::set<int> Range(int first, int last) {
    std::set<int> s;
    for (int f = first; f <= last; ++f) s.insert(f);
    return s;
}

std::set<int> Union(std::initializer_list<std::set<int>> parts) {
    std::set<int> s;
    for (const auto& p : parts) s.insert(p.begin(), p.end());
    return s;
}

TEST(CatalogueTest, RowsAndTheFlagsTheyCarry) {
    struct CCase {
        E catalogue;
        size_t rows;
        std::set<int> flags;
    };
    const CCase cases[] = {
        {E::Sprite, 160, Union({Range(401, 408), Range(411, 418), Range(421, 428), Range(431, 438)})},
        {E::EventPicture, 370,
         Union({Range(1, 9), Range(11, 92), Range(101, 136), Range(138, 199), Range(201, 286),
                Range(301, 395)})},
        {E::Scenario, 131, Union({Range(441, 472), Range(481, 513), Range(521, 553), Range(561, 593)})},
        {E::Music, 26, Range(601, 613)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.catalogue));
        const auto& rows = CAssetCatalogue::Get(c.catalogue).Rows();
        EXPECT_EQ(rows.size(), c.rows);
        std::set<int> flags;
        std::set<std::string> names;
        for (const CCatalogueRow& row : rows) {
            flags.insert(row.flag);
            EXPECT_TRUE(names.insert(row.name).second) << "repeated " << row.name;
            // Every row is found by its own name.
            EXPECT_EQ(CAssetCatalogue::Get(c.catalogue).Flag(row.name), row.flag) << row.name;
        }
        EXPECT_EQ(flags, c.flags);
    }
    // Flags no catalogue ever sets.
    std::set<int> all;
    for (E c : {E::Sprite, E::EventPicture, E::Scenario, E::Music})
        for (const CCatalogueRow& row : CAssetCatalogue::Get(c).Rows()) all.insert(row.flag);
    for (const std::set<int>& never :
         {std::set<int>{0, 10, 137, 200}, Range(93, 100), Range(287, 300), Range(396, 400), Range(409, 410),
          Range(419, 420), Range(429, 430), Range(439, 440), Range(473, 480), Range(514, 520),
          Range(554, 560), Range(594, 600), Range(614, 1999)})
        for (int f : never) EXPECT_EQ(all.count(f), 0u) << f;
}

TEST(CatalogueTest, ExactNamesGiveTheirFlags) {
    struct CCase {
        E catalogue;
        const char* name;
        int flag;  // -1: not named
    };
    const CCase cases[] = {
        // Sprites: all poses of a costume share its flag; costume 8 and pose 5 do not exist.
        {E::Sprite, "sc/sio_3_2.bmp", 414},
        {E::Sprite, "sc/mat_0_0.bmp", 401},
        {E::Sprite, "sc/mat_0_4.bmp", 401},
        {E::Sprite, "sc/nag_7_4.bmp", 438},
        {E::Sprite, "sc/yos_7_0.bmp", 428},
        {E::Sprite, "sc/mat_8_0.bmp", -1},
        {E::Sprite, "sc/mat_0_5.bmp", -1},
        {E::Sprite, "sc/mat_0_0", -1},
        {E::Sprite, "sc/MAT_0_0.bmp", -1},
        {E::Sprite, "sc/tok_0_0.bmp", -1},
        // Music: with and without the extension; capitals, track 14, one digit name nothing.
        {E::Music, "snd/bgm01", 601},
        {E::Music, "snd/bgm01.ogg", 601},
        {E::Music, "snd/bgm07.ogg", 607},
        {E::Music, "snd/bgm13", 613},
        {E::Music, "SND/BGM01.OGG", -1},
        {E::Music, "snd/BGM01.ogg", -1},
        {E::Music, "snd/bgm01.OGG", -1},
        {E::Music, "snd/bgm14.ogg", -1},
        {E::Music, "snd/bgm00.ogg", -1},
        {E::Music, "snd/bgm1.ogg", -1},
        {E::Music, "snd/bgm1", -1},
        {E::Music, "bgm01.ogg", -1},
        // Scenarios: the reader's name, with ".txt".
        {E::Scenario, "scr/sinario/mat_h_00_01.txt", 441},
        {E::Scenario, "scr/sinario/mat_h_14_02.txt", 470},
        {E::Scenario, "scr/sinario/mat_h_15_01.txt", 471},
        {E::Scenario, "scr/sinario/tok_h_00_01.txt", 472},
        {E::Scenario, "scr/sinario/sio_h_00_01.txt", 481},
        {E::Scenario, "scr/sinario/tok_h_00_03.txt", 513},
        {E::Scenario, "scr/sinario/yos_h_02_01.txt", 526},
        {E::Scenario, "scr/sinario/tok_h_00_02.txt", 553},
        {E::Scenario, "scr/sinario/nag_h_01_01.txt", 561},
        {E::Scenario, "scr/sinario/nag_h_16_02.txt", 593},
        {E::Scenario, "scr/sinario/yos_h_02_01", -1},
        {E::Scenario, "scr/sinario/nag_h_00_01.txt", -1},
        {E::Scenario, "scr/sinario/mat_h_14_01.txt", -1},
        {E::Scenario, "scr/sinario/tok_h_00_04.txt", -1},
        // Event pictures: families and their pictures, with and without "h".
        {E::EventPicture, "cg/mat019_0.bmp", 1},
        {E::EventPicture, "cg/mat002_4h.bmp", 9},
        {E::EventPicture, "cg/mat001_0.bmp", 11},
        {E::EventPicture, "cg/tok400_0.bmp", 91},
        {E::EventPicture, "cg/mat022_0h.bmp", 92},
        {E::EventPicture, "cg/sio205_5h.bmp", 136},
        {E::EventPicture, "cg/sio206_0.bmp", 138},
        {E::EventPicture, "cg/tok402_3h.bmp", 198},
        {E::EventPicture, "cg/yos103_0.bmp", 223},
        {E::EventPicture, "cg/tok401_1h.bmp", 285},
        {E::EventPicture, "cg/nag300_0.bmp", 301},
        {E::EventPicture, "cg/nag323_0h.bmp", 395},
        {E::EventPicture, "cg/mat002_3h.bmp", -1},
        {E::EventPicture, "cg/mat019_2.bmp", -1},
        {E::EventPicture, "cg/mat019_0h.bmp", -1},
        {E::EventPicture, "cg/mat019_0", -1},
        {E::EventPicture, "cg/mat019_0.BMP", -1},
        {E::EventPicture, "interface/black.bmp", -1},
        // Each catalogue knows only its own names.
        {E::EventPicture, "sc/mat_0_0.bmp", -1},
        {E::Sprite, "cg/mat019_0.bmp", -1},
        {E::Music, "scr/sinario/mat_h_00_01.txt", -1},
    };
    for (const CCase& c : cases) EXPECT_EQ(Flag(c.catalogue, c.name), c.flag) << c.name;
}

// ---- the story commands

class StoryCatalogueTest : public CStoryTest {
  protected:
    // The global flags 1-1999 that are set (flag 0 is the story's own).
    std::vector<int> FlagsSet() {
        std::vector<int> set;
        for (int f = 1; f < GlobalData::kFlagCount; ++f)
            if (Global().Flag(f)) set.push_back(f);
        return set;
    }
    // Runs frames until the message is on screen (#play ends a step), at most 50.
    bool ShowsAfterFrames(const char* text) {
        for (int i = 0; i < 50; ++i) {
            if (std::string(State().windowText) == text) return true;
            Frames(1);
        }
        return false;
    }
};

TEST_F(StoryCatalogueTest, LoadAndDeleteRecordPictures) {
    Script("scr/begin.txt",
           "#load center sc/mat_0_4\n"
           "#load left sc/mat_8_0\n"
           "#load right sc/mat_0_5.bmp\n"
           "#load center sc/sio_3_2.bmp\n"
           "#load back cg/mat002_4h\n"
           "#load back hai/b01_a\n"
           "#load_sp 40 0 0 cg/tok400_0\n"
           "#delete back\n"
           "one\n"
           "#load left sc/yos_7_0\n"
           "#load back cg/nag323_0h.bmp\n"
           "two\n");
    Begin();
    Frames(1);
    ASSERT_STREQ(State().windowText, "one");
    // The completed names count; #load_sp records nothing, #delete back names "interface/black.bmp".
    EXPECT_EQ(FlagsSet(), (std::vector<int>{9, 401, 414}));
    Next();
    ASSERT_STREQ(State().windowText, "two");
    EXPECT_EQ(FlagsSet(), (std::vector<int>{9, 395, 401, 414, 428}));
}

TEST_F(StoryCatalogueTest, PlayRecordsMusicOnTheRecordedChannels) {
    Script("scr/begin.txt",
           "#play 5 snd/bgm02.ogg loop\n"  // plays on 85: nothing
           "#play 21 snd/bgm03.ogg\n"      // the voice: nothing
           "#play 11 snd/bgm04.ogg\n"      // a sound effect channel: nothing
           "#play 9 snd/bgm05\n"           // 89: nothing
           "one\n"
           "#play 2 snd/bgm02.ogg loop\n"  // 602
           "#play 10 snd/bgm13\n"          // 613
           "#play 1 SND/BGM01.OGG\n"       // capitals: nothing
           "#play 3 snd/bgm14.ogg\n"       // no track 14
           "two\n");
    Begin();
    ASSERT_TRUE(ShowsAfterFrames("one"));
    EXPECT_EQ(FlagsSet(), std::vector<int>{});
    Dismiss();
    ASSERT_TRUE(ShowsAfterFrames("two"));
    EXPECT_EQ(FlagsSet(), (std::vector<int>{602, 613}));
}

TEST_F(StoryCatalogueTest, AScenarioSetsItsFlagAtItsOwnEndOnly) {
    // The caller is a scenario too: the called one sets its flag at its #end, the caller at its own.
    Script("scr/begin.txt", "#exec scr/sinario/nag_h_01_01.txt\n");
    Script("scr/sinario/nag_h_01_01.txt", "#call scr/sinario/mat_h_00_01.txt\nafter_the_call\n#end\n");
    Script("scr/sinario/mat_h_00_01.txt", "in_the_called_one\n#end\n");
    Begin();
    Frames(1);
    ASSERT_STREQ(State().windowText, "in_the_called_one");
    EXPECT_EQ(FlagsSet(), std::vector<int>{});
    Dismiss();
    ASSERT_TRUE(ShowsAfterFrames("after_the_call"));  // the return ends a step
    EXPECT_EQ(FlagsSet(), std::vector<int>{441});
    Next();
    EXPECT_EQ(FlagsSet(), (std::vector<int>{441, 561}));
    EXPECT_EQ(Global().Flag(0), 1) << "the story ended";
}

TEST_F(StoryCatalogueTest, AScenarioLeftByExecSetsNothing) {
    // The first scenario leaves with #exec; the second, requested without ".txt" (the file of that name,
    // which its reader names with ".txt"), ends.
    Script("scr/begin.txt", "#exec scr/sinario/mat_h_00_01.txt\n");
    Script("scr/sinario/mat_h_00_01.txt", "in_mat\n#exec scr/sinario/yos_h_02_01\n#end\n");
    Script("scr/sinario/yos_h_02_01", "in_yos\n#end\n");
    Begin();
    Frames(1);
    ASSERT_STREQ(State().windowText, "in_mat");
    Next();
    ASSERT_STREQ(State().windowText, "in_yos");
    EXPECT_EQ(FlagsSet(), std::vector<int>{});
    Next();
    EXPECT_EQ(FlagsSet(), std::vector<int>{526});
}

}  // namespace
