/*
 * Holds the fixed picture layout of each guide page, one constant table per page, and hands out a
 * page's table by its number. Each entry names a bitmap, gives its top-left offset on the page
 * surface, and carries the alpha flag that ComposePage passes on when it loads the picture.
 * ComposePage blits the entries in table order onto the page background, so where two entries
 * overlap the later one lands on top. kPages lists the fifteen tables in page order, and
 * GuidePagePictures maps page k to kPages[k - 1].
 */
#include "extras/GuidePages.h"

namespace {

// Offsets are relative to the page surface, which ComposePage moves to (33, 80) on screen, so
// ill_01_02 at (373, 70) appears at (406, 150).
const CGuidePicture kPage1[] = {{"title01", 9, 4, true},       {"s_title01", 15, 40, true},
                                {"s_title02", 375, 40, true},  {"ill_01_01", 13, 70, false},
                                {"ill_01_02", 373, 70, false}, {"ill_01_03", 373, 190, false}};
const CGuidePicture kPage2[] = {{"s_title03", 15, 40, true},
                                {"s_title04", 375, 40, true},
                                {"ill_02_01", 13, 70, false},
                                {"ill_02_02", 373, 70, false}};
const CGuidePicture kPage3[] = {{"title02", 369, 4, true},
                                {"s_title05", 15, 40, true},
                                {"ill_03_01", 13, 70, false},
                                {"ill_03_02", 373, 107, false}};
const CGuidePicture kPage4[] = {{"title03", 9, 4, true},        {"s_title06", 15, 40, true},
                                {"s_title07", 375, 40, true},   {"ill_04_01", 13, 180, false},
                                {"ill_04_02", 210, 50, false},  {"ill_04_03", 194, 180, false},
                                {"ill_04_04", 376, 160, false}, {"ill_04_05", 553, 160, false}};
const CGuidePicture kPage5[] = {{"title04", 9, 4, true},       {"s_title08", 15, 40, true},
                                {"s_title09", 375, 40, true},  {"s_title10", 375, 190, true},
                                {"ill_05_01", 13, 70, false},  {"ill_05_02", 373, 62, false},
                                {"ill_05_03", 373, 212, false}};
const CGuidePicture kPage6[] = {{"title05", 9, 4, true},
                                {"title06", 369, 4, true},
                                {"ill_06_01", 13, 50, false},
                                {"ill_06_02", 376, 140, false},
                                {"ill_06_03", 553, 140, false}};
const CGuidePicture kPage7[] = {{"title07", 9, 4, true},        {"title08", 369, 4, true},
                                {"title09", 369, 166, true},    {"ill_07_01", 20, 130, false},
                                {"ill_07_02", 195, 130, false}, {"ill_07_03", 369, 40, false},
                                {"ill_07_04", 369, 202, false}};
const CGuidePicture kPage8[] = {{"title10", 9, 4, true},
                                {"title11", 369, 4, true},
                                {"ill_08_01", 8, 180, false},
                                {"ill_08_02", 375, 180, false},
                                {"ill_08_03", 545, 180, false}};
const CGuidePicture kPage9[] = {{"title12", 9, 4, true},        {"title13", 369, 4, true},
                                {"title14", 369, 172, true},    {"ill_09_01", 16, 130, false},
                                {"ill_09_02", 180, 130, false}, {"ill_09_03", 369, 40, false}};
const CGuidePicture kPage10[] = {{"title15", 9, 4, true},
                                 {"s_title11", 15, 40, true},
                                 {"s_title12", 375, 40, true},
                                 {"ill_10_01", 16, 170, false},
                                 {"ill_10_02", 372, 170, false}};
const CGuidePicture kPage11[] = {{"title16", 9, 4, true},
                                 {"s_title13", 24, 174, true},
                                 {"s_title14", 369, 14, true},
                                 {"s_title15", 369, 174, true}};
const CGuidePicture kPage12[] = {{"title17", 9, 4, true},
                                 {"title18", 369, 4, true},
                                 {"ill_12_01", 16, 100, false},
                                 {"ill_12_02", 460, 137, false}};
// Page 13 lists a single entry, so ComposePage draws one picture on win04.bmp before that page's
// text fragments.
const CGuidePicture kPage13[] = {{"title19", 9, 4, true}};
const CGuidePicture kPage14[] = {{"title20", 9, 4, true},      {"title21", 9, 210, true},
                                 {"title22", 369, 4, true},    {"title23", 369, 144, true},
                                 {"ill_14_01", 40, 90, false}, {"ill_14_02", 220, 90, false}};
const CGuidePicture kPage15[] = {{"title24", 9, 4, true},
                                 {"title25", 9, 162, true},
                                 {"title26", 369, 4, true},
                                 {"title27", 369, 170, true}};

// Each array converts to a span of its own length, so the entry counts (six, four, four, eight,
// ...) never need writing out. The order here is the page order that GuidePagePictures indexes
// into.
const std::span<const CGuidePicture> kPages[] = {kPage1,  kPage2,  kPage3,  kPage4,  kPage5,
                                                 kPage6,  kPage7,  kPage8,  kPage9,  kPage10,
                                                 kPage11, kPage12, kPage13, kPage14, kPage15};

}  // namespace

std::span<const CGuidePicture> GuidePagePictures(int page) {
    // Any number outside 1-15 gets an empty span, which includes page 0 (the contents), negatives
    // and 16, so the picture loop in ComposePage draws nothing. Page 4 returns kPages[3], which
    // has eight entries.
    if (page < 1 || page > 15) return {};
    return kPages[page - 1];
}
