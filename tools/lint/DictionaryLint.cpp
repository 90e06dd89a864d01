/*
 * Finds dictionary links in message text and checks the word dictionary against them. MessageLinks
 * pulls four-digit ids out of "<jumpNNNN>" marks. CheckDictionary first reads the list with
 * CWordList to learn how many entries exist and reports every link outside 1 to that count. It
 * then walks the same text again with a CScriptReader to report unknown keywords, bad fields,
 * missing voices, wrong guide pages, over-long explanations and entries past the limit.
 */
#include "tools/lint/DictionaryLint.h"

#include <cstring>
#include <memory>

#include "extras/IllustratedGuideScene.h"
#include "extras/WordList.h"
#include "resources/SoundFileName.h"
#include "story/ScriptReader.h"

std::vector<int> MessageLinks(const std::string& text) {
    std::vector<int> ids;
    // The search restarts one past each hit, and a mark counts only with exactly four characters
    // between "<jump" and '>', all of them digits: "<jump0012>" gives 12, while "<jump12>" is
    // passed over.
    for (size_t at = text.find("<jump"); at != std::string::npos; at = text.find("<jump", at + 1)) {
        if (at + 9 >= text.size() || text[at + 9] != '>') continue;
        int id = 0;
        bool digits = true;
        for (size_t i = at + 5; i < at + 9; ++i) {
            digits = digits && text[i] >= '0' && text[i] <= '9';
            id = id * 10 + (text[i] - '0');
        }
        if (digits) ids.push_back(id);
    }
    return ids;
}

namespace {

const char* const kRowKeys[] = {"#a", "#k", "#s", "#t", "#n", "#h", "#m", "#y", "#r", "#w"};

}  // namespace

void CheckDictionary(CGameData& data, CLintReport& report, const std::vector<CDictionaryLink>& links) {
    const std::string file = CWordList::kFile;
    CScriptText text;
    const bool present = data.ReadScript(file, text) == EScriptRead::Read;
    CWordList list;
    if (present) list.ReadText(std::string_view(text.buffer.data(), text.size));
    for (const CDictionaryLink& link : links) {
        // A link is accepted only for ids 1 to list.Count().
        if (link.id >= 1 && link.id <= list.Count()) continue;
        std::string digits = std::to_string(link.id);
        // Zero-pads to the four digits a mark always has, so id 7 is shown as <jump0007>.
        digits.insert(0, 4 - digits.size(), '0');
        report.Error("dictionary-link", link.file, link.line,
                     "the link <jump" + digits + "> leads to entry " + std::to_string(link.id) +
                         (present ? " of the dictionary, which holds " + std::to_string(list.Count()) +
                                        (list.Count() == 1 ? " entry" : " entries")
                                  : ", and the game has no \"" + file + "\"") +
                         (link.id < 1 ? ": the dictionary opens at its top, at no term"
                                      : ": the dictionary opens on an empty page"));
    }
    // Without the file there are no lines to walk.
    if (!present) return;

    // The list line by line, as CWordList::Read walks it.
    CScriptReader reader;
    reader.OpenText(file, std::string_view(text.buffer.data(), text.size));
    auto scratch = std::make_unique<CScriptLine>();
    CScriptLine& l = *scratch;
    int entries = 0;
    bool warnedLimit = false;
    // Headings and terms count alike. When the count already equals kMaxEntries, the current entry
    // is the first one past the limit, and the warning is given once, for it.
    auto count = [&](int lineNo) {
        if (entries == CWordList::kMaxEntries && !warnedLimit) {
            report.Warning("dictionary-limit", file, lineNo,
                           "the dictionary holds " + std::to_string(CWordList::kMaxEntries) +
                               " entries: this one and every later one are dropped");
            warnedLimit = true;
        }
        ++entries;
    };
    while (reader.ReadLine(l)) {
        const int lineNo = reader.LineCount();
        const char* word = l[0];
        // Blank lines, lines starting with a space or '/', and the row keys #a to #w are passed
        // over; #end ends the walk.
        if (word[0] == '\0' || word[0] == ' ' || word[0] == '/') continue;
        bool row = false;
        for (const char* key : kRowKeys) row = row || std::strcmp(word, key) == 0;
        if (row) continue;
        if (std::strcmp(word, "#end") == 0) break;
        if (std::strcmp(word, "#content_title") == 0) {
            if (l[1][0] == '\0') report.Warning("dictionary-field", file, lineNo, "the heading has no word");
            count(lineNo);
            continue;
        }
        if (std::strcmp(word, "#content") != 0) {
            report.Warning("dictionary-keyword", file, lineNo,
                           "\"" + std::string(word) +
                               "\" is no keyword of the list (#a #k #s #t #n #h #m #y #r #w, #content_title, "
                               "#content, #end): the line is skipped");
            continue;
        }
        // Any second word other than "none" is taken as a link. The page comes from the third word
        // even when the second is not "link", so both the wording and the page are checked.
        const bool none = std::strcmp(l[1], "none") == 0;
        if (!none) {
            const int page = ScriptNumber(l[2]);
            if (std::strcmp(l[1], "link") != 0)
                report.Warning("dictionary-field", file, lineNo,
                               "#content takes \"none\" or \"link PAGE\"; \"" + std::string(l[1]) +
                                   "\" is read as a link to page " + std::to_string(page));
            if (page < 1 || page > CIllustratedGuideScene::kPages)
                report.Error("dictionary-guide-page", file, lineNo,
                             "the term links to guide page " + std::to_string(page) +
                                 "; the guide has pages 1-" + std::to_string(CIllustratedGuideScene::kPages) +
                                 ": its link icon opens the guide on another page");
        }
        // Its voice, word, name and first line of the explanation, then lines up to "##".
        bool complete = true;
        size_t textBytes = 0;
        // Reads the four fixed lines of a term; an empty voice line means no voice and is not
        // looked up.
        for (int part = 0; part < 4 && complete; ++part) {
            complete = reader.ReadLine(l);
            if (!complete) break;
            if (part == 0 && l[0][0] != '\0') {
                bool ogg = true;
                const std::string sound = SoundFileName(l[0], &ogg);
                // The ogg flag set by SoundFileName chooses the root: when set, the data root, and
                // otherwise the installation.
                if (!data.Find(sound, ogg ? ERoots::Data : ERoots::Installation).found)
                    report.Error("dictionary-voice", file, reader.LineCount(),
                                 "the voice \"" + sound + "\" is not found: the term is read in silence");
            }
            if (part == 3) textBytes = std::strlen(l[0]);
            if (part == 1 && l[0][0] == '\0')
                report.Warning("dictionary-field", file, reader.LineCount(),
                               "the term's word is empty: its line of the list is blank");
        }
        if (!complete) {
            report.Error("dictionary-field", file, lineNo,
                         "the list ends inside this term (a term is its voice, word, name and explanation "
                         "lines): the term is dropped");
            // A term cut short by the end of the file ends the walk, since no lines remain.
            break;
        }
        while (reader.ReadLine(l) && std::strcmp(l[0], "##") != 0) textBytes += 2 + std::strlen(l[0]);
        if (textBytes > CWordList::kTextBytes)
            report.Warning("dictionary-field", file, lineNo,
                           "the explanation is longer than " + std::to_string(CWordList::kTextBytes) +
                               " bytes: the rest is not shown");
        count(lineNo);
    }
}
