#pragma once
// The word dictionary's list ("scr/dic_word.txt"), read with the script reader: headings and terms in file
// order, grouped by the ten kana rows.
//
//     #a                       the next entry starts kana row あ (#a #k #s #t #n #h #m #y #r #w)
//     #content_title あ行      a heading: its word only
//     #content none            a term without a link ("#content link 4": a term linking to guide page 4)
//     voice/x.ogg              then four lines: its voice (an empty line: none), its word in the list,
//     天の川                   the name line of the help window and the first line of its explanation;
//     天の川（あまのがわ）     further lines join the explanation after a "/n" line break, up to "##"
//     夏から秋の夜空を…
//     ##
//     #end                     the end of the list
//
// Lines that are empty or begin with a space or "/" are skipped, and so are lines of any other word.
// The list holds at most kMaxEntries entries and each text at most its room: what is beyond is read
// and dropped, so a longer file never writes past the list.
#include <array>
#include <string>
#include <string_view>
#include <vector>

class CScriptReader;

struct CWordEntry {
    std::string voice;  // the Ogg file of its reading; empty: none
    std::string word;   // shown in the list
    std::string name;   // the help window's name line
    std::string text;   // the explanation, lines joined by "/n"
    int link = -1;      // the guide page it links to; -1: none
    bool term = false;  // false for a heading
};

class CWordList {
  public:
    static constexpr int kMaxEntries = 150;
    static constexpr int kRows = 10;
    // The bytes each text may hold (the rooms of 1024 and 2050 bytes less their terminators).
    static constexpr size_t kFieldBytes = 1023;
    static constexpr size_t kTextBytes = 2049;
    static constexpr const char* kFile = "scr/dic_word.txt";

    // Reads the file; a missing one leaves the list empty.
    void Load(const std::string& path = kFile);
    // Reads from a reader standing at the start of the list (tests give text).
    void Read(CScriptReader& reader);
    void ReadText(std::string_view text);

    int Count() const { return static_cast<int>(m_Entries.size()); }
    bool Used(int i) const { return i >= 0 && i < Count(); }
    // Entry i; a blank heading outside the list.
    const CWordEntry& Entry(int i) const;
    // The first entry of kana row r (0-9); 0 for a row the file never started.
    int RowStart(int r) const { return r >= 0 && r < kRows ? m_RowStart[r] : 0; }

  private:
    std::vector<CWordEntry> m_Entries;
    std::array<int, kRows> m_RowStart{};
};
