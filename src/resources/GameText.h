#pragma once
// The texts a game supplies to the engine's own screens (the heroines' names in the save screen's slot
// summary, later the gallery help lines, the replay captions, the guide's pages): the engine holds no
// story text of its own, so these come from one file of the game's data, "scr/gametext.txt".
//
// The file is Shift-JIS like the scripts and is found as a script is (a plain file, else inside
// "scr.dat", else its scrambled form "scr/gametext.scr"), but never with a message: a missing file or key
// reads as blank text.
//
// Format, one entry a line:
//     # a comment (the first byte that is not a space or tab is "#")
//     heroine.1=茉莉
// The key is everything before the first "=", the text everything after it, both with ASCII spaces and
// tabs trimmed at their ends. Lines end with LF (a CR before it is dropped). Blank lines, comments and
// lines without "=" or without a key are skipped. Keys are ASCII and compared exactly; a key given twice
// takes its last text. Texts keep their bytes as written (a full-width space at either end stays).
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace game_text {

// The keys the engine asks for.
constexpr const char* kFile = "scr/gametext.txt";
// The heroines' names, heroine.1 ... heroine.4 (heroines 1-4 of the story's variables and flags).
std::string HeroineKey(int heroine);
// The third label of a slot summary line, the one before "ＯＫ" / "ＮＯ" (the heroine is out of the
// running).
constexpr const char* kSummaryLabel3 = "slot.summary.label3";

}  // namespace game_text

class CGameText {
  public:
    // A file longer than this is not read (its texts stay blank).
    static constexpr size_t kMaxFileSize = 1 << 20;

    // Reads the game's file (game_text::kFile unless given). Answers whether a file was found; without
    // one every text is blank. The texts read before are dropped first.
    bool Load(const std::string& path = game_text::kFile);
    // Why a file that is there could not be read (too long, not a plain file, no permission, a read
    // error); empty after a load that read the file or found none. Its texts are then blank.
    const std::string& Failure() const { return m_Failure; }
    // Takes the entries from text already in memory (tests, tools).
    void Parse(std::string_view bytes);
    void Clear() { m_Texts.clear(); }

    // The Shift-JIS text of a key; empty when the key is missing.
    const std::string& Get(std::string_view key) const;
    bool Has(std::string_view key) const { return m_Texts.find(key) != m_Texts.end(); }
    size_t Size() const { return m_Texts.size(); }

  private:
    std::map<std::string, std::string, std::less<>> m_Texts;
    std::string m_Failure;
};
