#pragma once
// The last 30 messages of the story, for reading back: the newest is the one in the message window, the
// 29 before it can be paged through. Each entry keeps the speaker name and the text (1023 bytes each at
// most, cut on a whole Shift-JIS character), whether a voice belonged to it and the voice file.
#include <cstdint>

class CBacklog {
  public:
    static constexpr int kEntries = 30;
    static constexpr int kNameBytes = 1024;
    static constexpr int kTextBytes = 1024;
    static constexpr int kVoiceBytes = 260;

    struct CEntry {
        char name[kNameBytes] = {};
        char text[kTextBytes] = {};
        bool hasVoice = false;
        char voiceFile[kVoiceBytes] = {};
    };

    // Adds the newest message; with 30 stored the oldest is dropped.
    void Add(const char* name, const char* text, bool hasVoice, const char* voiceFile);
    // The message k places before the newest (k = 1: the one before the message on screen). `found` is
    // true when k is below the number of stored messages; otherwise the oldest stored message is returned
    // (an empty entry when nothing has been added).
    const CEntry& Get(int k, bool& found) const;
    // Messages added so far (not capped at 30).
    int64_t Added() const { return m_Added; }
    int Stored() const { return m_Added < kEntries ? static_cast<int>(m_Added) : kEntries; }

  private:
    CEntry m_Ring[kEntries];
    int m_Write = 0;  // the slot the next message goes into
    int64_t m_Added = 0;
};
