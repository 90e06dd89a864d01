/*
 * Reads the guide's contents titles, page text fragments and help lines from the game text. Each
 * page line is turned into a CFragment, and any line that does not parse is dropped.
 */
#include "extras/GuideText.h"

#include <charconv>
#include <string_view>

#include "extras/FrameButton.h"
#include "resources/GameText.h"

namespace guidetext {

namespace {

// Reads a whole decimal number (an optional minus sign, then digits) from `field`.
bool Number(std::string_view field, int& value) {
    // The parse must use up the whole field. For "12px", from_chars stops after "12", p falls
    // short of end, and the field is rejected; an empty field fails with an error.
    const char* end = field.data() + field.size();
    auto [p, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && p == end;
}

}  // namespace

std::string ContentsTitle(const CGameText& text, int row) {
    return std::string(CutSjis(text.Get("guide.contents." + std::to_string(row)), kTitleBytes));
}

std::vector<CFragment> PageFragments(const CGameText& text, int page) {
    std::vector<CFragment> fragments;
    for (int f = 1; f <= kMaxFragments; ++f) {
        const std::string key = "guide.page." + std::to_string(page) + "." + std::to_string(f);
        if (!text.Has(key)) continue;
        std::string_view line = text.Get(key);
        // "|" is never the second byte of a Shift-JIS character.
        std::string_view parts[3];
        bool ok = true;
        // Exactly three fields are split off, and whatever follows the third bar stays in line as
        // the text, further bars included. "120|36|a|Water" gives x 120, y 36, the accent colour
        // and the text "Water".
        for (auto& part : parts) {
            const size_t bar = line.find('|');
            if (bar == std::string_view::npos) {
                ok = false;
                break;
            }
            part = line.substr(0, bar);
            line.remove_prefix(bar + 1);
        }
        CFragment fragment;
        if (!ok || !Number(parts[0], fragment.x) || !Number(parts[1], fragment.y)) continue;
        if (parts[2] != "w" && parts[2] != "a") continue;
        fragment.accent = parts[2] == "a";
        fragment.text = std::string(CutSjis(line, kTitleBytes));
        fragments.push_back(std::move(fragment));
    }
    return fragments;
}

std::string Help(const CGameText& text, const char* key, const std::string& fallback) {
    return text.Has(key) ? text.Get(key) : fallback;
}

}  // namespace guidetext
