/*
 * Holds the staff roll's constant tables and the lookups over them. VariantOf turns the four-bit
 * heroine mask into a variant 1-16, and SlideName picks a slot of that variant's row. GreyPicture
 * and ColourPicture build the two file paths from a slide name. SlideUnlocked checks the name's
 * inclusive global-flag range through SlideRange, and FixedPicture gives the slot's substitute for
 * a locked slide. CreditPicture and CreditWait give each credit its file and its wait; indices out
 * of range give an empty string or 0.
 */
#include "extras/StaffRollTables.h"

#include <cstdio>
#include <cstring>

#include "save/GlobalData.h"

namespace staffroll {

namespace {

// Variant by the mask of the set flags (bit 0: heroine 0 ... bit 3: heroine 3).
constexpr int kVariantByMask[16] = {1, 2, 4, 7, 3, 6, 9, 12, 5, 8, 11, 14, 10, 13, 15, 16};

// Row v - 1 holds variant v's eight slide names in slot order. Names repeat across rows, and each
// name here has an entry in kRanges.
const char* const kSlides[kVariants][kSlots] = {
    {"mat002_0", "mat004_1", "yos101_0", "yos100_0", "sio205_0", "sio203_0", "nag302_1", "nag306_1"},
    {"mat002_0", "mat004_1", "mat006_1h", "mat020_3h", "mat003_4h", "mat012_2h", "mat018_0h", "mat013_0h"},
    {"yos101_0", "yos100_0", "yos119_2h", "yos121_1h", "yos102_3h", "yos103_5h", "yos118_0h", "yos112_0h"},
    {"sio205_0", "sio203_0", "sio212_2h", "sio220_2h", "sio201_3h", "sio211_5h", "sio219_0h", "sio214_1h"},
    {"nag302_1", "nag306_1", "nag313_1h", "nag322_1h", "nag301_3h", "nag304_2h", "nag319_1h", "nag314_1h"},
    {"mat002_0", "yos100_0", "mat003_4h", "yos103_5h", "mat018_0h", "yos121_1h", "mat013_0h", "yos112_0h"},
    {"mat002_0", "sio205_0", "mat003_4h", "sio211_5h", "mat018_0h", "sio220_2h", "mat013_0h", "sio214_1h"},
    {"mat002_0", "nag306_1", "mat003_4h", "nag304_2h", "mat018_0h", "nag319_1h", "mat013_0h", "nag314_1h"},
    {"sio205_0", "yos100_0", "sio211_5h", "yos103_5h", "sio220_2h", "yos121_1h", "sio214_1h", "yos112_0h"},
    {"yos100_0", "nag306_1", "yos103_5h", "nag304_2h", "yos121_1h", "nag319_1h", "yos112_0h", "nag314_1h"},
    {"sio205_0", "nag306_1", "sio211_5h", "nag304_2h", "sio220_2h", "nag319_1h", "sio214_1h", "nag314_1h"},
    {"mat002_0", "sio205_0", "yos100_0", "mat003_4h", "sio211_5h", "yos103_5h", "mat001_3h", "mat013_0h"},
    {"mat002_0", "yos100_0", "nag306_1", "mat003_4h", "yos103_5h", "nag304_2h", "mat001_3h", "mat013_0h"},
    {"mat002_0", "sio205_0", "nag306_1", "mat003_4h", "sio211_5h", "nag304_2h", "nag307_3h", "mat013_0h"},
    {"sio205_0", "yos100_0", "nag306_1", "sio211_5h", "yos103_5h", "nag304_2h", "nag307_3h", "yos112_0h"},
    {"mat006_1h", "sio220_2h", "yos119_2h", "nag313_1h", "mat013_0h", "sio214_1h", "yos112_0h", "nag314_1h"},
};

// first and last are inclusive global-flag numbers.
struct CRange {
    const char* name;
    int first, last;
};
// Searched one by one with strcmp, and the first matching name wins.
const CRange kRanges[] = {
    {"mat001_3h", 11, 14},   {"mat002_0", 6, 9},      {"mat003_4h", 15, 19},   {"mat004_1", 20, 26},
    {"mat006_1h", 44, 45},   {"mat012_2h", 66, 68},   {"mat013_0h", 69, 74},   {"mat018_0h", 81, 83},
    {"mat020_3h", 84, 87},   {"sio201_3h", 106, 109}, {"sio205_0", 114, 120},  {"sio212_2h", 110, 113},
    {"sio203_0", 121, 125},  {"sio211_5h", 169, 175}, {"sio214_1h", 176, 179}, {"sio219_0h", 186, 187},
    {"sio220_2h", 188, 191}, {"yos100_0", 201, 205},  {"yos101_0", 206, 212},  {"yos102_3h", 218, 222},
    {"yos103_5h", 224, 229}, {"yos119_2h", 241, 243}, {"yos112_0h", 267, 268}, {"yos118_0h", 276, 277},
    {"yos121_1h", 281, 283}, {"nag301_3h", 306, 310}, {"nag307_3h", 311, 315}, {"nag302_1", 316, 320},
    {"nag304_2h", 326, 329}, {"nag306_1", 335, 344},  {"nag313_1h", 367, 368}, {"nag314_1h", 369, 374},
    {"nag319_1h", 381, 383}, {"nag322_1h", 391, 394},
};

// Indexed by slot alone, so a locked slot k shows the same fixed picture in every variant.
const char* const kFixed[kSlots] = {
    "interface/staff/mat_end01.bmp", "interface/staff/sio_end01.bmp", "interface/staff/yos_end01.bmp",
    "interface/staff/nag_end01.bmp", "interface/staff/mat_end02.bmp", "interface/staff/sio_end02.bmp",
    "interface/staff/yos_end02.bmp", "interface/staff/nag_end02.bmp",
};

// Milliseconds after each credit; for example, credit 16 waits 10000 ms before credit 17 appears.
constexpr uint32_t kWaits[kCredits] = {4000, 4000, 4000, 4000, 5000, 4000, 4000,  4000,  8000,  4000,
                                       4000, 4000, 7000, 7000, 9000, 4000, 10000, 10000, 10000, 5500};

}  // namespace

// Masking with 15 keeps the index inside the 16 entries: mask 16 (only bit 4 set) gives index 0,
// which is variant 1.
int VariantOf(unsigned mask) {
    return kVariantByMask[mask & 15u];
}

const char* SlideName(int variant, int slot) {
    // Variants count from 1, so variant v reads row v - 1. An empty name finds no range, so that
    // slide counts as locked.
    if (variant < 1 || variant > kVariants || slot < 0 || slot >= kSlots) return "";
    return kSlides[variant - 1][slot];
}

// The grey file has "g" before the extension: "mat002_0" gives "interface/staff/mat002_0g.bmp".
std::string GreyPicture(const char* name) {
    return std::string("interface/staff/") + name + "g.bmp";
}

std::string ColourPicture(const char* name) {
    return std::string("interface/staff/") + name + ".bmp";
}

bool SlideRange(const char* name, int& first, int& last) {
    for (const CRange& r : kRanges)
        if (std::strcmp(r.name, name) == 0) {
            first = r.first;
            last = r.last;
            return true;
        }
    return false;
}

bool SlideUnlocked(const GlobalData& global, const char* name) {
    int first = 0, last = -1;
    if (!SlideRange(name, first, last)) return false;
    // Any single flag in the range unlocks the slide; for example, mat002_0 is unlocked by any of
    // flags 6 to 9.
    for (int f = first; f <= last; ++f)
        if (global.Flag(f)) return true;
    return false;
}

const char* FixedPicture(int slot) {
    return slot >= 0 && slot < kSlots ? kFixed[slot] : "";
}

std::string CreditPicture(int item) {
    char name[64];
    // Numbers from 1 with two digits: item 0 gives material01.bmp and item 19 gives
    // material20.bmp.
    std::snprintf(name, sizeof name, "interface/staff/material%02d.bmp", item + 1);
    return name;
}

uint32_t CreditWait(int item) {
    // Returns 0 outside 0-19, so a wait on it ends at once.
    return item >= 0 && item < kCredits ? kWaits[item] : 0;
}

}  // namespace staffroll
