#pragma once
// The pictures of the trust panel, the neta panel and the time bar, as lists of pieces: which picture goes
// on which layer at which place. The action screen puts them on its picture layers; the story scene on
// its scene layers, with its own layer numbers. The lists are the layouts, in one place for both.
#include <string>
#include <vector>

namespace sim {

struct CPanelPiece {
    int layer = 0;
    std::string file;
    int x = 0;
    int y = 0;
    bool alpha = true;   // an alpha picture; otherwise plain, drawn with the colour key
    bool gauge = false;  // the trust gauge: cropped to the width of TrustGaugeWidth
};

// The four layers of one heroine's trust row: name plate, level picture, gauge, frame.
struct CTrustLayers {
    int name, level, gauge, frame;
};
// The twelve layers of one heroine's neta row: name plate, pips 10 down to 1, frame.
struct CNetaLayers {
    int name;
    int firstPip;  // pip 10; pip i on firstPip + 10 - i
    int frame;
};

// Row k (0-3) of the trust panel at `level` (a level outside 0-5 has no level picture).
std::vector<CPanelPiece> TrustRowPieces(int heroine, int level, const CTrustLayers& layers);
// Row k of the neta panel: the pips up to `neta`.
std::vector<CPanelPiece> NetaRowPieces(int heroine, int neta, const CNetaLayers& layers);

// The nine layers of the time bar, in the order they are drawn: bar, "gassyuku", day label, hour label,
// day tens, day units, hour tens, hour units, period.
struct CTimeBarLayers {
    int bar, camp, dayLabel, hourLabel, dayTens, dayUnits, hourTens, hourUnits, period;
};
// The pieces of the time bar for (day, hour), in that order. The tens digits only from 10 on; no period
// picture for an hour outside the three blocks (then `periodMissing`). Digits beyond two places are not
// drawn.
std::vector<CPanelPiece> TimeBarPieces(int day, int hour, const CTimeBarLayers& layers, bool* periodMissing);

// The layers of the action screen.
CTrustLayers ActionTrustLayers(int heroine);
CNetaLayers ActionNetaLayers(int heroine);
extern const CTimeBarLayers kActionTimeBarLayers;
// The story scene's standing displays.
CTrustLayers StoryTrustLayers(int heroine);
CNetaLayers StoryNetaLayers(int heroine);
extern const CTimeBarLayers kStoryTimeBarLayers;
// The story scene's animated displays.
CTrustLayers AnimatedTrustLayers(int heroine);
CNetaLayers AnimatedNetaLayers(int heroine);

}  // namespace sim
