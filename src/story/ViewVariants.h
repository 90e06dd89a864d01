#pragma once
// The picture names of the story's two optional views. A variant of a picture path is the path with a
// suffix before its extension and, for the zoomed variants, the folders of the double-size picture sets:
// "sc/mat_1_0.bmp" zoomed is "sc_b/mat_1_0z.bmp".
#include <string>

enum class EViewVariant {
    Zoom,       // suffix "z"; hai/ -> hai_b/, sc/ -> sc_b/, and cg/ -> cg_b/ when event pictures are zoomed
    Alternate,  // suffix "s"; no folder replaced
    ZoomAlternate  // suffix "zs"; hai/ and sc/ replaced as for the zoom, cg/ never
};

// Built in one pass: the path is copied up to its first "." (or to its end), every folder text of the
// variant that begins at the current position written with "_b" before its slash; then the suffix;
// then the rest of the path from the first "." on. `eventPictures` is flag 750 (#extra_zoom_on).
std::string ViewVariantName(const std::string& path, EViewVariant variant, bool eventPictures);
