#pragma once
// The fixed tables of the picture galleries: which thumbnails each page of the event-picture gallery
// shows and which global flags unlock them, the pictures behind each thumbnail (the pictures the
// event-picture catalogue links to those flags, in flag order), and the costumes of the swimsuit
// gallery.
#include <string>
#include <vector>

#include "gallery/CgViewer.h"

class GlobalData;

namespace gallery {

constexpr int kCategories = 4;  // one per heroine: mat, sio, yos, nag
constexpr int kPages = 2;
const char* HeroinePrefix(int heroine);

// One thumbnail of the event-picture gallery and the inclusive range of flags of its pictures.
struct CCgEntry {
    const char* thumbnail;  // the name under "interface/appreciation/", without ".bmp"
    int firstFlag;
    int lastFlag;
};
// Entries on a page: 15 on page 0, 5 on page 1 (0 outside the table).
int CgEntryCount(int category, int page);
// The entry (nullptr outside the table).
const CCgEntry* CgEntry(int category, int page, int entry);
std::string CgThumbnailPath(const CCgEntry& entry);
// The seen flags of the entry that are set.
int CgSeenCount(const CCgEntry& entry, const GlobalData& global);
// The entry's pictures for the viewer: one per flag of its range, the catalogue's picture of that flag,
// seen by that flag, with the zoom and the second variant where the picture offers them.
std::vector<CViewerPicture> CgPictures(const CCgEntry& entry, const GlobalData& global);
// Whether a picture ("cg/mat002_0.bmp") offers the zoom and the second variant (always both).
bool CgOffersVariants(const std::string& picture);

// The swimsuit gallery: eight costumes per heroine over one background.
constexpr int kCostumes = 8;
constexpr const char* kCostumeBackground = "hai/b08_a.bmp";
// "sc/mat_3_0.bmp": the heroine's figure in the costume's first pose.
std::string CostumeFigure(int heroine, int costume);
// "interface/appreciation/yos_2_3p.bmp".
std::string CostumeThumbnail(int heroine, int costume);
bool CostumeOffersVariant(int costume);
// The costumes of the heroine from `first` on, cyclically, as the viewer shows them.
std::vector<CViewerPicture> CostumePictures(int heroine, int first, const GlobalData& global);

}  // namespace gallery
