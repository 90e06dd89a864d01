/*
 * Answers the galleries' table questions from fixed arrays and the event-picture catalogue. The
 * event-picture gallery goes from category and page to a thumbnail entry, and from its inclusive
 * flag range to seen counts and viewer pictures. The catalogue is inverted once into a
 * flag-to-picture map. The swimsuit gallery builds its viewer pictures from one background with a
 * figure overlay per costume, rotated so the chosen costume comes first.
 */
#include "gallery/GalleryTables.h"

#include <map>
#include <string_view>

#include "save/GlobalData.h"
#include "story/AssetCatalogue.h"

namespace gallery {

namespace {

const char* const kPrefixes[kCategories] = {"mat", "sio", "yos", "nag"};

// Category by category, page 1 (15 entries) then page 2 (5).
const CCgEntry kCgEntries[kCategories][20] = {
    {{"mat019p", 1, 5},   {"mat002p", 6, 9},   {"mat001p", 11, 14}, {"mat003p", 15, 19}, {"mat004p", 20, 26},
     {"mat005p", 27, 30}, {"mat000p", 31, 36}, {"mat007p", 37, 43}, {"mat006p", 44, 45}, {"mat008p", 46, 55},
     {"mat010p", 56, 65}, {"mat012p", 66, 68}, {"mat013p", 69, 74}, {"mat015p", 75, 78}, {"mat017p", 79, 80},
     {"mat018p", 81, 83}, {"mat020p", 84, 87}, {"mat021p", 88, 90}, {"tok400p", 91, 91}, {"mat022p", 92, 92}},
    {{"sio200p", 101, 105}, {"sio201p", 106, 109}, {"sio212p", 110, 113}, {"sio202p", 114, 120},
     {"sio203p", 121, 125}, {"sio204p", 126, 131}, {"sio205p", 132, 136}, {"sio206p", 138, 141},
     {"sio213p", 142, 144}, {"sio207p", 145, 158}, {"sio209p", 159, 168}, {"sio211p", 169, 175},
     {"sio214p", 176, 179}, {"sio216p", 180, 183}, {"sio218p", 184, 185}, {"sio219p", 186, 187},
     {"sio220p", 188, 191}, {"sio221p", 192, 194}, {"tok402p", 195, 198}, {"sio222p", 199, 199}},
    {{"yos100p", 201, 205}, {"yos101p", 206, 212}, {"yos104p", 213, 217}, {"yos102p", 218, 222},
     {"yos103p", 224, 229}, {"yos107p", 230, 232}, {"yos106p", 233, 237}, {"yos105p", 238, 240},
     {"yos119p", 241, 243}, {"yos108p", 244, 255}, {"yos110p", 256, 265}, {"yos116p", 266, 266},
     {"yos112p", 267, 268}, {"yos114p", 269, 272}, {"yos117p", 273, 275}, {"yos118p", 276, 277},
     {"yos120p", 278, 280}, {"yos121p", 281, 283}, {"tok401p", 284, 285}, {"yos122p", 286, 286}},
    {{"nag300p", 301, 305}, {"nag301p", 306, 310}, {"nag307p", 311, 315}, {"nag302p", 316, 320},
     {"nag303p", 321, 325}, {"nag304p", 326, 329}, {"nag305p", 330, 334}, {"nag306p", 335, 344},
     {"nag312p", 345, 348}, {"nag308p", 349, 360}, {"nag310p", 361, 366}, {"nag313p", 367, 368},
     {"nag314p", 369, 374}, {"nag316p", 375, 378}, {"nag318p", 379, 380}, {"nag319p", 381, 383},
     {"nag320p", 384, 387}, {"nag321p", 388, 390}, {"nag322p", 391, 394}, {"nag323p", 395, 395}},
};

// Matched against whole paths by CgOffersVariants; a picture listed here gets both the zoom and
// the second variant in the viewer.
const char* const kVariantPictures[] = {
    "cg/mat002_0.bmp", "cg/mat002_1.bmp", "cg/mat003_0.bmp", "cg/mat003_1.bmp", "cg/mat004_0.bmp",
    "cg/mat004_1.bmp", "cg/sio200_0.bmp", "cg/sio202_0.bmp", "cg/sio203_0.bmp", "cg/sio206_0.bmp",
    "cg/sio206_1.bmp", "cg/yos100_0.bmp", "cg/yos100_1.bmp", "cg/yos102_0.bmp", "cg/yos102_1.bmp",
    "cg/yos103_1.bmp", "cg/nag300_0.bmp", "cg/nag300_1.bmp", "cg/nag302_0.bmp", "cg/nag302_1.bmp",
    "cg/nag303_0.bmp", "cg/nag303_1.bmp", "cg/nag306_0.bmp", "cg/nag306_1.bmp", "cg/nag307_0.bmp",
    "cg/nag307_1.bmp", "cg/nag324_0.bmp", "cg/nag324_1.bmp",
};

// The n of each costume's thumbnail name, per heroine.
const int kThumbnailNumbers[kCategories][kCostumes] = {
    {0, 1, 2, 1, 4, 3, 2, 4},
    {0, 2, 1, 0, 1, 3, 2, 4},
    {0, 1, 3, 0, 1, 2, 3, 4},
    {0, 2, 1, 0, 1, 3, 2, 4},
};

// The event-picture catalogue read backwards: the picture of each flag.
const std::map<int, std::string>& PictureOfFlag() {
    // Built once, on the first call, from the catalogue's rows; when two rows share a flag,
    // emplace keeps the first row's name.
    static const std::map<int, std::string> pictures = [] {
        std::map<int, std::string> m;
        for (const CCatalogueRow& row : CAssetCatalogue::Get(ECatalogue::EventPicture).Rows())
            m.emplace(row.flag, row.name);
        return m;
    }();
    return pictures;
}

bool ValidHeroine(int h) {
    return h >= 0 && h < kCategories;
}

}  // namespace

const char* HeroinePrefix(int heroine) {
    return ValidHeroine(heroine) ? kPrefixes[heroine] : "";
}

int CgEntryCount(int category, int page) {
    if (!ValidHeroine(category)) return 0;
    // Any page other than 0 or 1 has no entries, which also bounds the index CgEntry computes.
    return page == 0 ? 15 : page == 1 ? 5 : 0;
}

const CCgEntry* CgEntry(int category, int page, int entry) {
    // CgEntryCount returns 0 for a bad category or page, so this one comparison rejects a bad
    // category, page or entry before the array is indexed.
    if (entry < 0 || entry >= CgEntryCount(category, page)) return nullptr;
    // Both pages share one row of 20 per category: page 1, entry 2 is index 15 + 2 = 17.
    return &kCgEntries[category][page * 15 + entry];
}

std::string CgThumbnailPath(const CCgEntry& entry) {
    return std::string("interface/appreciation/") + entry.thumbnail + ".bmp";
}

int CgSeenCount(const CCgEntry& entry, const GlobalData& global) {
    int seen = 0;
    // The range is inclusive: an entry with flags 1 to 5 checks five flags and returns 0 to 5.
    for (int f = entry.firstFlag; f <= entry.lastFlag; ++f) seen += global.Flag(f) != 0;
    return seen;
}

bool CgOffersVariants(const std::string& picture) {
    for (const char* p : kVariantPictures)
        if (picture == p) return true;
    return false;
}

std::vector<CViewerPicture> CgPictures(const CCgEntry& entry, const GlobalData& global) {
    std::vector<CViewerPicture> pictures;
    const std::map<int, std::string>& byFlag = PictureOfFlag();
    // A flag with no catalogue row still yields a picture, with an empty file. The vector thus
    // always holds lastFlag - firstFlag + 1 pictures in flag order, and the viewer's indices line
    // up with the flags.
    for (int f = entry.firstFlag; f <= entry.lastFlag; ++f) {
        const auto it = byFlag.find(f);
        CViewerPicture p;
        if (it != byFlag.end()) p.file = it->second;
        p.seen = global.Flag(f) != 0;
        p.zoom = p.variant = CgOffersVariants(p.file);
        pictures.push_back(p);
    }
    return pictures;
}

std::string CostumeFigure(int heroine, int costume) {
    return std::string("sc/") + HeroinePrefix(heroine) + "_" + std::to_string(costume) + "_0.bmp";
}

std::string CostumeThumbnail(int heroine, int costume) {
    // Example: heroine 2, costume 2 reads 3 and gives "interface/appreciation/yos_2_3p.bmp". An
    // invalid heroine or costume uses 0, with an empty prefix for a bad heroine.
    const int n = ValidHeroine(heroine) && costume >= 0 && costume < kCostumes
                      ? kThumbnailNumbers[heroine][costume]
                      : 0;
    return std::string("interface/appreciation/") + HeroinePrefix(heroine) + "_" + std::to_string(costume) +
           "_" + std::to_string(n) + "p.bmp";
}

bool CostumeOffersVariant(int costume) {
    return costume == 0 || costume == 1 || costume == 2 || costume == 5;
}

std::vector<CViewerPicture> CostumePictures(int heroine, int first, const GlobalData& global) {
    std::vector<CViewerPicture> pictures;
    // An invalid heroine gives an empty vector, not eight pictures with empty prefixes.
    if (!ValidHeroine(heroine)) return pictures;
    for (int i = 0; i < kCostumes; ++i) {
        // The double modulo keeps j in 0..7 for any first, negative ones included. With first = -3
        // and i = 0 it gives ((-3 % 8) + 8) % 8 = 5, and first = 10 gives 2. The costume at
        // `first` becomes picture 0.
        const int j = ((first + i) % kCostumes + kCostumes) % kCostumes;
        CViewerPicture p;
        // Every costume shares the one background; only the overlay differs, so the viewer's
        // second variant changes only the figure.
        p.file = kCostumeBackground;
        p.overlay = CostumeFigure(heroine, j);
        p.seen = global.Flag(gd::FlagSwimsuit(heroine, j)) != 0;
        p.variant = CostumeOffersVariant(j);
        p.zoom = false;
        pictures.push_back(p);
    }
    return pictures;
}

}  // namespace gallery
