/*
 * Parses the dictionary list through the script reader into entries and kana-row starts. Load
 * opens a file and ReadText wraps given text, and both hand the reader to Read, which clears the
 * list first so a second read replaces it rather than adding to it. Read sorts each line by its
 * first word: a row key records where a row starts, a heading adds a word-only entry, and
 * "#content" takes the next four lines and then more lines up to "##". Every text is cut with
 * CutSjis so a two-byte character is never split.
 */
#include "extras/WordList.h"

#include <cstring>
#include <memory>

#include "extras/FrameButton.h"
#include "story/ScriptReader.h"

namespace {

const char* const kRowKeys[CWordList::kRows] = {"#a", "#k", "#s", "#t", "#n", "#h", "#m", "#y", "#r", "#w"};

// Keeps at most `room` bytes of the field, cutting before any character that would not fit whole.
std::string Cut(const char* field, size_t room) {
    return std::string(CutSjis(field, room));
}

// Appends `piece` to `text` as far as the room allows, never splitting a character.
void Append(std::string& text, std::string_view piece, size_t room) {
    // Once the text is full, every further piece is dropped. With 2040 bytes used and a room of
    // 2049, the next piece is cut to 9 bytes.
    if (text.size() >= room) return;
    text += CutSjis(piece, room - text.size());
}

}  // namespace

void CWordList::Load(const std::string& path) {
    CScriptReader reader;
    if (!reader.Open(path)) {
        m_Entries.clear();
        m_RowStart.fill(0);
        return;
    }
    Read(reader);
}

void CWordList::ReadText(std::string_view text) {
    CScriptReader reader;
    reader.OpenText(kFile, text);
    Read(reader);
}

const CWordEntry& CWordList::Entry(int i) const {
    // An index outside the list yields this blank heading, so a caller reading past Count gets
    // empty strings instead of a failure.
    static const CWordEntry kNone;
    return Used(i) ? m_Entries[i] : kNone;
}

void CWordList::Read(CScriptReader& reader) {
    m_Entries.clear();
    m_RowStart.fill(0);
    auto line = std::make_unique<CScriptLine>();
    CScriptLine& l = *line;
    while (reader.ReadLine(l)) {
        const char* word = l[0];
        if (word[0] == '\0' || word[0] == '\n' || word[0] == ' ' || word[0] == '/') continue;
        bool isRow = false;
        for (int r = 0; r < kRows; ++r) {
            if (std::strcmp(word, kRowKeys[r]) == 0) {
                // A row starts at the entry read next: after 12 entries, "#k" gives RowStart(1) =
                // 12. A key that appears twice keeps its later position.
                m_RowStart[r] = Count();
                isRow = true;
            }
        }
        if (isRow) continue;
        if (std::strcmp(word, "#end") == 0) break;
        if (std::strcmp(word, "#content_title") == 0) {
            if (Count() < kMaxEntries) {
                CWordEntry heading;
                heading.word = Cut(l[1], kFieldBytes);
                m_Entries.push_back(std::move(heading));
            }
            continue;
        }
        if (std::strcmp(word, "#content") != 0) continue;
        CWordEntry entry;
        entry.term = true;
        entry.link = std::strcmp(l[1], "none") == 0 ? -1 : ScriptNumber(l[2]);
        std::string* parts[] = {&entry.voice, &entry.word, &entry.name, &entry.text};
        bool complete = true;
        for (std::string* part : parts) {
            // If the file ends partway through a term, the parts read so far are kept and the
            // entry is still added below.
            if (!reader.ReadLine(l)) {
                complete = false;
                break;
            }
            *part = Cut(l[0], part == &entry.text ? kTextBytes : kFieldBytes);
        }
        while (complete && reader.ReadLine(l) && std::strcmp(l[0], "##") != 0) {
            // A line break only with room for the whole code.
            if (entry.text.size() + 2 > kTextBytes) continue;
            entry.text += "/n";
            Append(entry.text, l[0], kTextBytes);
        }
        // Entries past the cap are still read to their "##", so the following lines are not
        // mistaken for new entries.
        if (Count() < kMaxEntries) m_Entries.push_back(std::move(entry));
    }
}
