/*
 * Derives the picture name for one of the story's optional views by rewriting the path in a single
 * pass: known folder texts get "_b" added while the stem is copied, the variant's suffix goes at
 * the end of the stem, and the extension follows unchanged.
 */
#include "story/ViewVariants.h"

#include <cstring>

std::string ViewVariantName(const std::string& path, EViewVariant variant, bool eventPictures) {
    // Both zoomed variants rename folders. The cg folder is renamed only for the plain zoom, and
    // only when event pictures are zoomed.
    const bool zoomed = variant != EViewVariant::Alternate;
    const bool cg = variant == EViewVariant::Zoom && eventPictures;
    const size_t dot = path.find('.');
    // A path with no point takes the suffix at its end: "sc/a" as Alternate becomes "sc/as".
    const size_t stem = dot == std::string::npos ? path.size() : dot;
    std::string out;
    out.reserve(path.size() + 8);
    for (size_t i = 0; i < stem;) {
        const char* folder = nullptr;
        if (zoomed) {
            // Byte-wise, wherever the text begins: a folder name is plain ASCII.
            if (path.compare(i, 4, "hai/") == 0)
                folder = "hai";
            else if (path.compare(i, 3, "sc/") == 0)
                folder = "sc";
            else if (cg && path.compare(i, 3, "cg/") == 0)
                folder = "cg";
        }
        if (folder) {
            // A folder text holds no point, so it lies wholly before the extension.
            out.append(folder).append("_b/");
            // Skips the folder text and its slash. For "hai/x.bmp" zoomed, i jumps from 0 to 4,
            // then "x" is copied, then "z" and ".bmp" follow, giving "hai_b/xz.bmp".
            i += std::strlen(folder) + 1;
            continue;
        }
        out += path[i++];
    }
    switch (variant) {
        case EViewVariant::Zoom:
            out += 'z';
            break;
        case EViewVariant::Alternate:
            out += 's';
            break;
        case EViewVariant::ZoomAlternate:
            out += "zs";
            break;
    }
    out.append(path, stem, std::string::npos);
    return out;
}
