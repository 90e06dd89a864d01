/*
 * Builds four name-to-flag tables from compact rules and serves each one as a singleton built on
 * first use. Sprites and music come from nested loops; scenarios and event pictures come from
 * space-separated lists. Every builder returns its rows in a fixed order, and the constructor
 * indexes string_views into those rows' names. Flags are handed out by counting along the lists,
 * so inserting, removing or reordering an entry shifts the flag of every entry after it in the
 * same run.
 */
#include "story/AssetCatalogue.h"

#include <sstream>

namespace {

// The heroines' prefixes, in the order of their flag blocks.
const char* const kHeroines[4] = {"mat", "sio", "yos", "nag"};

// Only correct for n in 0-99: 7 gives "07" and 13 gives "13". The music rows call it with 1-13.
std::string TwoDigits(int n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// "sc/" who "_" costume "_" pose ".bmp": all five poses of a costume share the costume's flag.
std::vector<CCatalogueRow> SpriteRows() {
    // Heroine blocks are 10 flags apart and use 8 of them. For example, heroine 2 with costume 3
    // gives 401 + 20 + 3 = 424 for all five poses, for 4 x 8 x 5 = 160 rows in all.
    std::vector<CCatalogueRow> rows;
    for (int who = 0; who < 4; ++who)
        for (int costume = 0; costume < 8; ++costume)
            for (int pose = 0; pose < 5; ++pose)
                rows.push_back({std::string("sc/") + kHeroines[who] + "_" + std::to_string(costume) + "_" +
                                    std::to_string(pose) + ".bmp",
                                401 + 10 * who + costume});
    return rows;
}

// Tracks 01-13, with and without the extension.
std::vector<CCatalogueRow> MusicRows() {
    std::vector<CCatalogueRow> rows;
    for (int track = 1; track <= 13; ++track) {
        const std::string name = "snd/bgm" + TwoDigits(track);
        // Both spellings carry the same flag, so a command naming the track with or without the
        // extension unlocks it: track 7 gives "snd/bgm07.ogg" and "snd/bgm07", both flag 607.
        rows.push_back({name + ".ogg", 600 + track});
        rows.push_back({name, 600 + track});
    }
    return rows;
}

// One heroine's scenarios (or a shared one, "tok"): their "aa_bb" numbers in flag order from `firstFlag`.
struct CScenarioRun {
    const char* who;
    int firstFlag;
    const char* numbers;
};
// Each heroine's run ends just before the shared run that follows it. mat's 31 names take 441-471,
// and "tok" 00_01 takes 472. sio's 32 names take 481-512, and its "tok" takes 513. Flags such as
// 473-480 carry no scenario.
const CScenarioRun kScenarios[] = {
    {"mat", 441,
     "00_01 01_01 01_02 02_01 02_02 03_01 03_02 04_01 04_02 05_01 05_02 06_01 06_02 07_01 07_02 "
     "08_01 08_02 08_03 08_04 09_01 09_02 09_03 09_04 10_01 10_02 11_01 11_02 12_01 13_01 14_02 "
     "15_01"},
    {"tok", 472, "00_01"},
    {"sio", 481,
     "00_01 00_02 00_03 01_01 01_02 02_01 02_02 03_01 03_02 04_01 04_02 05_01 05_02 06_01 06_02 "
     "07_01 07_02 08_01 08_02 08_03 08_04 09_01 09_02 09_03 09_04 10_01 10_02 11_01 11_02 12_01 "
     "13_01 14_02"},
    {"tok", 513, "00_03"},
    {"yos", 521,
     "00_01 00_02 00_03 01_01 01_02 02_01 02_02 03_01 03_02 04_01 04_02 05_01 05_02 06_01 06_02 "
     "07_01 07_02 08_01 08_02 08_03 08_04 09_01 09_02 09_03 09_04 10_01 10_02 11_01 11_02 12_01 "
     "13_01 14_02"},
    {"tok", 553, "00_02"},
    {"nag", 561,
     "01_01 01_02 02_01 02_02 03_01 03_02 04_01 04_02 05_01 05_02 06_01 06_02 07_01 07_02 07_03 "
     "07_04 08_01 08_02 08_03 08_04 09_01 09_02 09_03 09_04 10_01 10_02 11_01 11_02 12_01 13_01 "
     "14_01 15_02 16_02"},
};

std::vector<CCatalogueRow> ScenarioRows() {
    std::vector<CCatalogueRow> rows;
    for (const CScenarioRun& run : kScenarios) {
        std::istringstream numbers(run.numbers);
        int flag = run.firstFlag;
        // Extraction with >> splits on whitespace, so the space that ends each literal line of the
        // numbers strings is needed. Without it, adjacent literals would fuse two numbers into one
        // name.
        for (std::string n; numbers >> n;)
            rows.push_back({std::string("scr/sinario/") + run.who + "_h_" + n + ".txt", flag++});
    }
    return rows;
}

// A family of event pictures and its pictures; its flags follow those of the family before it, unless
// it starts a new run at `firstFlag` (the flags between runs carry no picture).
struct CEventFamily {
    const char* family;
    const char* pictures;
    // 0 means the family continues from the previous family's next flag, so a run can never be
    // restarted at flag 0.
    int firstFlag = 0;
};
// mat019 takes flags 1-5 and mat002 takes 6-9. mat001 then restarts at 11, which leaves flag 10
// without a picture.
const CEventFamily kEventFamilies[] = {
    // Heroine 0, flags 1-92.
    {"mat019", "0 1 2h 3h 4h", 1},
    {"mat002", "0 1 2h 4h"},
    {"mat001", "0 1h 2h 3h", 11},
    {"mat003", "0 1 2h 3h 4h"},
    {"mat004", "0 1 2h 3h 4h 5h 6h"},
    {"mat005", "0h 1h 2h 3h"},
    {"mat000", "0 1 2 3h 4h 5h"},
    {"mat007", "0 1 2h 3h 4h 5h 6h"},
    {"mat006", "0h 1h"},
    {"mat008", "0 1h 2h 3h 4h"},
    {"mat009", "0 1h 2h 3h 4h"},
    {"mat010", "0 1h 2h 3h 4h"},
    {"mat011", "0 1h 2h 3h 4h"},
    {"mat012", "0h 1h 2h"},
    {"mat013", "0h 1h 2h"},
    {"mat014", "0h 1h 2h"},
    {"mat015", "0h 1h"},
    {"mat016", "0h 1h"},
    {"mat017", "0h 1h"},
    {"mat018", "0h 1h 2h"},
    {"mat020", "0h 1h 2h 3h"},
    {"mat021", "0h 1h 2h"},
    {"tok400", "0"},
    {"mat022", "0h"},
    // Heroine 1, flags 101-199.
    {"sio200", "0 1h 2h 3h 4h", 101},
    {"sio201", "0 1 2h 3h"},
    {"sio212", "0h 1h 2h 3h"},
    {"sio202", "0 1h 2h 3h 4h 5h 6h"},
    {"sio203", "0 1h 2h 3h 4h"},
    {"sio204", "0h 1h 2h 3h 4h 5h"},
    {"sio205", "0 1h 2h 4h 5h"},
    {"sio206", "0 1 2h 3h", 138},
    {"sio213", "0h 1h 2h"},
    {"sio207", "0 1h 2h 3h 4h 5h 6h"},
    {"sio208", "0 1h 2h 3h 4h 5h 6h"},
    {"sio209", "0 1h 2h 3h 4h"},
    {"sio210", "0 1h 2h 3h 4h"},
    {"sio211", "0h 1h 2h 3h 4h 5h 6h"},
    {"sio214", "0h 1h"},
    {"sio215", "0h 1h"},
    {"sio216", "0h 1h"},
    {"sio217", "0h 1h"},
    {"sio218", "0h 1h"},
    {"sio219", "0h 1h"},
    {"sio220", "0h 1h 2h 3h"},
    {"sio221", "0h 1h 2h"},
    {"tok402", "0h 1h 2h 3h"},
    {"sio222", "0h"},
    // Heroine 2, flags 201-286.
    {"yos100", "0 1 2h 3h 4h", 201},
    {"yos101", "0 1 2h 3h 4h 5h 6h"},
    {"yos104", "0 1 2h 3h 4h"},
    {"yos102", "0 1 2h 3h 4h"},
    {"yos103", "0 1 2h 3h 4h 5h 6h"},
    {"yos107", "0h 1h 2h"},
    {"yos106", "0 1 2 3h 4h"},
    {"yos105", "0 1 2h"},
    {"yos119", "0h 1h 2h"},
    {"yos108", "0 1h 2h 3h 4h 5h"},
    {"yos109", "0 1h 2h 3h 4h 5h"},
    {"yos110", "0 1h 2h 3h 4h"},
    {"yos111", "0 1h 2h 3h 4h"},
    {"yos116", "0h"},
    {"yos112", "0h"},
    {"yos113", "0h"},
    {"yos114", "0h 1h"},
    {"yos115", "0h 1h"},
    {"yos117", "0h 1h 2h"},
    {"yos118", "0h 1h"},
    {"yos120", "0h 1h 2h"},
    {"yos121", "0h 1h 2h"},
    {"tok401", "0h 1h"},
    {"yos122", "0h"},
    // Heroine 3, flags 301-395.
    {"nag300", "0 1 2h 3h 4h", 301},
    {"nag301", "0 1 2h 3h 4h"},
    {"nag307", "0 1 2h 3h 4h"},
    {"nag302", "0 1 2h 3h 4h"},
    {"nag303", "0 1 2h 3h 4h"},
    {"nag304", "0h 1h 2h 3h"},
    {"nag305", "0 1 2h 3h 4h"},
    {"nag306", "0 1 2h 3h 4h"},
    {"nag324", "0 1 2h 3h 4h"},
    {"nag312", "0h 1h 2h 3h"},
    {"nag308", "0 1h 2h 3h 4h 5h"},
    {"nag309", "0 1h 2h 3h 4h 5h"},
    {"nag310", "0h 1h 2h"},
    {"nag311", "0h 1h 2h"},
    {"nag313", "0h 1h"},
    {"nag314", "0h 1h 2h"},
    {"nag315", "0h 1h 2h"},
    {"nag316", "0h 1h"},
    {"nag317", "0h 1h"},
    {"nag318", "0h 1h"},
    {"nag319", "0h 1h 2h"},
    {"nag320", "0h 1h 2h 3h"},
    {"nag321", "0h 1h 2h"},
    {"nag322", "0h 1h 2h 3h"},
    {"nag323", "0h"},
};

std::vector<CCatalogueRow> EventPictureRows() {
    std::vector<CCatalogueRow> rows;
    int flag = 0;
    for (const CEventFamily& f : kEventFamilies) {
        // A nonzero firstFlag resets the counter; otherwise counting carries straight on from the
        // previous family, even across a comment-marked heroine boundary.
        if (f.firstFlag) flag = f.firstFlag;
        std::istringstream pictures(f.pictures);
        for (std::string p; pictures >> p;)
            rows.push_back({std::string("cg/") + f.family + "_" + p + ".bmp", flag++});
    }
    return rows;
}

}  // namespace

// The string_view keys point into the strings held by m_Rows, which is declared first, filled
// first and never changed afterwards. Reserving the index up front avoids rehashing while it is
// filled.
CAssetCatalogue::CAssetCatalogue(std::vector<CCatalogueRow> rows) : m_Rows(std::move(rows)) {
    m_Index.reserve(m_Rows.size());
    // Names are unique; were one repeated, the first row would answer, as a search in order would.
    for (const CCatalogueRow& row : m_Rows) m_Index.emplace(row.name, row.flag);
}

const CAssetCatalogue& CAssetCatalogue::Get(ECatalogue which) {
    // Every declaration runs before the switch, so the first call builds all four tables,
    // whichever catalogue was asked for. Concurrent first calls initialize each table exactly
    // once.
    static const CAssetCatalogue sprites(SpriteRows());
    static const CAssetCatalogue events(EventPictureRows());
    static const CAssetCatalogue scenarios(ScenarioRows());
    static const CAssetCatalogue music(MusicRows());
    switch (which) {
        case ECatalogue::Sprite:
            return sprites;
        case ECatalogue::EventPicture:
            return events;
        case ECatalogue::Scenario:
            return scenarios;
        case ECatalogue::Music:
            // Music falls through to the return after the switch, and so does any value outside
            // the four enumerators.
            break;
    }
    return music;
}
