#pragma once
// Which script lines the player has seen, over every playthrough: one bit per line of up to 2000
// scripts, kept as one flat record that is also the file "sav/Read.sav", byte for byte:
//
//   0        2000 x 80 bytes    script names (the reader's name, zero-terminated, at most 79 bytes)
//   160000   2000 x 1250 bytes  line bits: line n is bit (n mod 8) of byte n / 8 of the entry
//   2660000  2000 bytes         entry used (1) or free (0)
//
// Names of 80 bytes or more and lines outside 0-9999 have no room in the record: they are never marked
// and read as unread. A script beyond the 2000th is never marked either.
//
// Finding a script's entry is a hash lookup, and the entry of the last script marked is remembered, so
// marking the lines of the current script costs one short compare and a bit operation per line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class CReadMarks {
  public:
    static constexpr int kEntries = 2000;
    static constexpr int kNameSize = 80;
    static constexpr int kLineBytes = 1250;
    static constexpr int kLines = kLineBytes * 8;
    static constexpr size_t kNamesOffset = 0;
    static constexpr size_t kBitsOffset = kNamesOffset + size_t{kEntries} * kNameSize;
    static constexpr size_t kUsedOffset = kBitsOffset + size_t{kEntries} * kLineBytes;
    static constexpr size_t kSize = kUsedOffset + kEntries;
    static_assert(kBitsOffset == 160000 && kUsedOffset == 2660000 && kSize == 2662000);

    static constexpr const char* kFolder = "sav";
    static constexpr const char* kPath = "sav/Read.sav";

    // A record with nothing read.
    CReadMarks();
    CReadMarks(const CReadMarks&) = delete;
    CReadMarks& operator=(const CReadMarks&) = delete;

    // Reads the file; a missing file leaves nothing read. A file that exists but cannot be read (no
    // permission, a read error, not a regular file) leaves nothing read, says so, and is never written
    // over. A short, long or damaged file is taken as far
    // as it is sound: an entry is kept only when its used byte, name and line bits were all read, its
    // used byte is 1, its name is terminated within 80 bytes, not empty and not a repeat of an earlier
    // entry's. Every other entry is dropped (cleared).
    void LoadReadMarks();
    // Writes the record (the folder "sav" is created when missing). On failure the game's message is
    // shown and false returned; the marks of this visit are then lost.
    bool SaveReadMarks() const;
    // Takes a record's bytes as the file would give them (`size` of them), with the checks above.
    void LoadFrom(const uint8_t* bytes, size_t size);
    // Nothing read.
    void Clear();

    // Marks line n of the named script; the script gets the lowest free entry the first time.
    void MarkRead(const char* name, int32_t n);
    bool IsRead(const char* name, int32_t n) const;

    const uint8_t* Bytes() const { return m_Record.get(); }
    int UsedEntries() const { return static_cast<int>(m_Index.size()); }

  private:
    // The entry of a name, -1 when it has none.
    int Find(const char* name) const;
    // The entry of a name, taking the lowest free one when it has none; -1 when the name cannot be
    // recorded (too long, or every entry taken).
    int FindOrAdd(const char* name);
    static bool NameFits(const char* name);

    uint8_t* Name(int entry) { return m_Record.get() + kNamesOffset + size_t(entry) * kNameSize; }
    uint8_t* Bits(int entry) { return m_Record.get() + kBitsOffset + size_t(entry) * kLineBytes; }
    const uint8_t* Bits(int entry) const { return m_Record.get() + kBitsOffset + size_t(entry) * kLineBytes; }
    uint8_t& Used(int entry) { return m_Record[kUsedOffset + size_t(entry)]; }
    void DropEntry(int entry);

    std::unique_ptr<uint8_t[]> m_Record;
    bool m_FileUnread = false;
    std::unordered_map<std::string, int> m_Index;  // name -> entry of every used entry
    int m_NextFree = 0;                            // no free entry lies below it
    // The entry marked last and its name.
    mutable int m_LastEntry = -1;
    mutable char m_LastName[kNameSize] = {};
};
