#pragma once
// The illustrated guide's words, which are the game's: read from the game-text file (see
// docs/extras.md for the keys and their form).
//
//     guide.contents.N=title                 contents row N (0-41)
//     guide.page.K.F=x|y|colour|text         text fragment F (1-45) of page K (1-15) at (x, y) of the
//                                            page, colour "w" white or "a" the accent colour
//     dictionary.help.guide=...              the dictionary's help line of its guide button
//     guide.help.leave=...                   the guide's help line of its leave button
#include <string>
#include <vector>

class CGameText;

namespace guidetext {

constexpr int kContentsRows = 42;
constexpr int kPages = 15;
constexpr int kMaxFragments = 45;
// A contents title holds up to 255 bytes.
constexpr size_t kTitleBytes = 255;
constexpr const char* kDictionaryGuideHelp = "dictionary.help.guide";
constexpr const char* kGuideLeaveHelp = "guide.help.leave";

struct CFragment {
    int x = 0, y = 0;
    bool accent = false;
    std::string text;  // Shift-JIS
};

// The title of contents row `row` (empty when the game gives none).
std::string ContentsTitle(const CGameText& text, int row);
// The text fragments of page `page`, in the order of their numbers; malformed lines are left out.
std::vector<CFragment> PageFragments(const CGameText& text, int page);
// The game's help line under `key`, else `fallback`.
std::string Help(const CGameText& text, const char* key, const std::string& fallback);

}  // namespace guidetext
