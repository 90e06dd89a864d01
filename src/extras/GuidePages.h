#pragma once
// The fixed pictures of the guide's fifteen pages: each page is "win04.bmp" with these pictures copied
// onto it at their offsets (files in "interface/dictionary/").
#include <span>

struct CGuidePicture {
    const char* name;  // without folder and ".bmp"
    int x, y;
    bool alpha;
};

// The pictures of page k (1-15); none outside.
std::span<const CGuidePicture> GuidePagePictures(int page);
