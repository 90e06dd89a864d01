/*
 * Checks one script at a time as the engine reads it, and collects what the whole-game lint needs
 * from it. Lint first runs BuildSkeleton over the raw text, which notes what the reader loses on
 * each line and copies the #label and #end lines into a small text that Jump searches with the
 * engine's label search. It then rewinds and classifies each line. Commands become flow nodes and
 * go through CheckCommand, which reads block lines itself and checks operands, files and gallery
 * unlocks; text lines go to CheckMessage. Links, shown assets and #exec, #call and choice edges
 * are handed out for the later passes.
 */
#include "tools/lint/ScriptLint.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/Encoding.h"
#include "extras/StaffRollScene.h"
#include "media/AlphaSurface.h"
#include "resources/PathLookup.h"
#include "resources/SoundFileName.h"
#include "story/AssetCatalogue.h"
#include "story/GameState.h"
#include "story/StoryLayers.h"
#include "story/StoryScene.h"
#include "story/ViewVariants.h"

namespace {

namespace sl = story_layers;

// What the raw pass notes of each line (bits).
enum : uint8_t {
    kMoreFields = 1,   // something follows field 0 (a block line loses it)
    kBadSjis = 2,      // not valid Shift-JIS
    kComment = 4,      // a comment line
    kDropped = 8,      // more than seven fields: the rest is not read
    kCutField = 16,    // a field longer than the reader keeps
    kEmptyField0 = 32  // field 0 empty
};

// Notes on a raw line: fields past the seventh and fields the reader cuts.
uint8_t RawNotes(std::string_view raw) {
    // Only the text before a carriage return counts, so CRLF lines measure the same as LF lines.
    const size_t cr = raw.find('\r');
    if (cr != std::string_view::npos) raw = raw.substr(0, cr);
    uint8_t notes = 0;
    int spaces = 0;
    size_t fieldStart = 0;
    // Every space ends a field, so two spaces in a row make an empty field, and i == raw.size()
    // closes the last field. Example: "#play 1 bgm01" has fields of 5, 1 and 5 bytes, each
    // compared with kScriptFieldSize - 1.
    for (size_t i = 0; i <= raw.size(); ++i) {
        if (i < raw.size() && raw[i] != ' ') continue;
        if (i - fieldStart > kScriptFieldSize - 1) notes |= kCutField;
        // The kScriptFieldCount-th space opens a field past the last one kept. It counts only when
        // text follows it, so a single trailing space is not reported.
        if (i < raw.size() && ++spaces == kScriptFieldCount && i + 1 < raw.size()) notes |= kDropped;
        fieldStart = i + 1;
    }
    return notes;
}

// True when at least one digit follows an optional sign; trailing then tells whether anything
// follows the digits. "12ms" gives true with trailing set; "-" and "" give false.
bool IsInteger(const char* s, bool& trailing) {
    const char* p = s;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') ++p;
    trailing = p != digits && *p != '\0';
    return p != digits;
}

// Levenshtein distance kept in one row: row[j] holds the distance from a's first i characters to
// b's first j, and diagonal carries the previous row's row[j - 1] before it is overwritten.
// Example: "#lod" to "#load" is 1.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The command word nearest to an unknown one, when one is near.
std::string NearestWord(const char* word) {
    int count = 0;
    const CScriptCommandInfo* table = ScriptCommandTable(count);
    // best starts at 3, so only words within two edits are offered. On a tie the earlier table
    // entry stays, because the test is strict. Example: "#lod" suggests "#load".
    size_t best = 3;
    std::string nearest;
    for (int i = 0; i < count; ++i) {
        const size_t d = EditDistance(word, table[i].word);
        if (d < best) {
            best = d;
            nearest = table[i].word;
        }
    }
    return nearest;
}

// Used by Unlock to compare folder prefixes and catalogue names with ASCII case ignored; only
// bytes A-Z change.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Names and text are kept in Shift-JIS; reports show them converted to UTF-8 and in double quotes.
std::string Quote(const std::string& sjis) {
    std::string quoted(1, '"');
    quoted += U8(sjis);
    quoted += '"';
    return quoted;
}

// The order matters: the flag operators are the first two entries, and CheckOperand reads only
// those for FlagOperator.
const char* const kVarOperators[] = {"==", "!=", ">=", ">", "<=", "<"};
// The channels whose sound is the voice of the next message.
constexpr int32_t kVoiceFirst = 21;
constexpr int32_t kVoiceLast = 30;
// A comment line "// tovel-lint: ignore RULE ..." silences those rules on the next line that is not a
// comment or blank.
constexpr std::string_view kIgnoreMark = "tovel-lint: ignore";

// How the interpreter goes on after a command line.
EFlow FlowOf(const CScriptCommandInfo& info) {
    using E = EScriptCommand;
    // Jumps, conditions and choices get kinds of their own so that Loops and DeadRuns can tell
    // them apart. Every other command follows its table entry, ending the step or running on.
    switch (info.id) {
        case E::End:
        case E::Exec:
            return EFlow::Leaves;
        case E::Goto:
            return EFlow::Goto;
        case E::IfVarVar:
        case E::IfVarCons:
        case E::IfFlagCons:
        case E::IfFlagFlag:
        case E::IfVerVer:
        case E::IfVerCons:
            return EFlow::Branch;
        case E::Select:
            return EFlow::Choice;
        default:
            return info.flow == EScriptFlow::EndsStep ? EFlow::Ends : EFlow::RunsOn;
    }
}

}  // namespace

// Converts Shift-JIS to UTF-8 for reports; every name and quoted text that leaves this file goes
// through it.
std::string U8(const std::string& sjis) {
    return SjisToUtf8(sjis);
}

CScriptLinter::CScriptLinter(CGameData& data, CLintReport& report, CShownAssets& shown,
                             CMessageChecker& messages)
    : m_Data(data), m_Report(report), m_Shown(shown), m_Messages(messages) {}

// ---- the raw pass and the label search

void CScriptLinter::BuildSkeleton(CScriptReader& reader) {
    // Rebuilt for each script. m_Notes then gains one entry per line read, so m_Notes[lineNo]
    // lines up with the reader's line count, which every later check indexes by.
    m_Skeleton = CSkeleton();
    m_Notes.clear();
    m_Notes.push_back(0);  // lines count from 1
    CScriptLine& line = m_SkeletonScratch;
    std::vector<std::string> ignore;  // rules silenced on the next line
    while (reader.ReadLine(line)) {
        const std::string_view raw = reader.LastLine();
        uint8_t notes = RawNotes(raw);
        if (line[0][0] == '\0') notes |= kEmptyField0;
        if (line[0][0] == '/' && line[0][1] == '/') {
            notes |= kComment;
            // The mark may stand anywhere in the comment; the words after it name the rules.
            const size_t mark = raw.find(kIgnoreMark);
            if (mark != std::string_view::npos) {
                std::string rest(raw.substr(mark + kIgnoreMark.size()));
                // Commas, tabs and a trailing carriage return become spaces, so "ignore a, b"
                // gives the two rules a and b, and empty words are skipped.
                for (char& c : rest)
                    if (c == ',' || c == '\r' || c == '\t') c = ' ';
                for (size_t at = 0; at < rest.size();) {
                    const size_t end = std::min(rest.find(' ', at), rest.size());
                    if (end > at) ignore.push_back(rest.substr(at, end - at));
                    at = end + 1;
                }
            }
        } else if (line[0][0] != '\0' && !ignore.empty()) {
            for (const std::string& rule : ignore) m_Report.IgnoreAt(m_NameU8, reader.LineCount(), rule);
            ignore.clear();
        }
        // Field 0 is left out, so a block line whose text holds a space sets this bit.
        for (int f = 1; f < kScriptFieldCount; ++f)
            if (line[f][0] != '\0') notes |= kMoreFields;
        if (FirstInvalidSjis(raw) != std::string_view::npos) notes |= kBadSjis;
        m_Notes.push_back(notes);
        // Only #label and #end lines are copied, one skeleton line each, with their real line
        // numbers kept in `lines`. Jump runs the search over this copy with its own reader, so the
        // main reader keeps its place.
        const bool label = std::strcmp(line[0], "#label") == 0;
        if (!label && std::strcmp(line[0], "#end") != 0) continue;
        m_Skeleton.text += label ? std::string("#label ") + line[1] + "\n" : std::string("#end\n");
        m_Skeleton.lines.push_back(reader.LineCount());
        m_Skeleton.labels.push_back(label ? line[1] : "");
        m_Skeleton.isLabel.push_back(label);
    }
    // `reached` marks the labels that some jump finds; Lint reports the rest as unused.
    m_Skeleton.reached.assign(m_Skeleton.lines.size(), false);
    m_SkeletonReader.OpenText(m_Name, m_Skeleton.text);

    // A label defined twice between two #end lines: a jump finds whichever follows it first.
    std::vector<std::pair<std::string, int>> seen;
    for (size_t i = 0; i < m_Skeleton.lines.size(); ++i) {
        if (!m_Skeleton.isLabel[i]) {
            seen.clear();
            continue;
        }
        const auto it = std::find_if(seen.begin(), seen.end(),
                                     [&](const auto& s) { return s.first == m_Skeleton.labels[i]; });
        if (it != seen.end())
            Warning("label-twice", m_Skeleton.lines[i],
                    "label " + Quote(m_Skeleton.labels[i]) +
                        " is defined again before the next #end (first on line " +
                        std::to_string(it->second) + "): a jump finds the one that follows it first");
        else
            seen.push_back({m_Skeleton.labels[i], m_Skeleton.lines[i]});
    }
}

// Resolves one jump as the engine would, starting from the skeleton lines after line `consumed`.
// `line` is where a fault is reported and `what` names the jumping command. A label that is found
// becomes a jump target of the flow line added last, so the caller must have added its own node
// first.
void CScriptLinter::Jump(const char* label, int consumed, int line, const char* what) {
    if (label[0] == '\0') return;  // the missing operand is reported with the command
    const auto& lines = m_Skeleton.lines;
    const int k = static_cast<int>(std::upper_bound(lines.begin(), lines.end(), consumed) - lines.begin());
    m_SkeletonReader.SeekToLine(k);
    int32_t read = 0;
    if (SearchLabel(m_SkeletonReader, m_SkeletonScratch, label, read)) {
        // After the search, the skeleton reader's line count is the 1-based skeleton line of the
        // label found, hence the minus one.
        const size_t found = static_cast<size_t>(m_SkeletonReader.LineCount() - 1);
        m_Skeleton.reached[found] = true;
        m_Flow.AddJump(lines[found]);
        return;
    }
    // Where the search looked, for the message.
    auto endAfter = [&](int from) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (!m_Skeleton.isLabel[i] && lines[i] > from) return std::to_string(lines[i]);
        return std::string("the end of the script");
    };
    std::string message = std::string(what) + " jumps to label " + Quote(label) +
                          ", which the engine's search does not find: it looks from here to " +
                          endAfter(consumed) + ", then from the start to " + endAfter(0) +
                          ", and ends the program there";
    // When a label of that name exists outside the window, the first one in file order is named in
    // the message.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (m_Skeleton.isLabel[i] && m_Skeleton.labels[i] == label) {
            message += " (the #label on line " + std::to_string(lines[i]) + " lies outside that window)";
            break;
        }
    }
    Error("label-not-found", line, message);
}

// ---- one script

int64_t CScriptLinter::Lint(const std::string& name, const CScriptText& text,
                            std::vector<CScriptEdge>& edges) {
    // These fields describe the script being linted. The edges pointer refers to the caller's
    // vector, which CheckCommand and CheckChoiceBlock fill during this call.
    m_Name = name;
    m_NameU8 = U8(name);
    m_Edges = &edges;
    const std::string_view body(text.buffer.data(), text.size);
    const bool utf8 = LooksLikeUtf8(body);
    if (utf8)
        Error("utf8-script", 0,
              "the script is UTF-8 text; the engine reads scripts as Shift-JIS (code page 932)");
    m_Reader.OpenText(name, body);
    // The skeleton pass reads the whole script first, so every label and each line's notes are
    // known before the first jump or block is checked. The reader is then rewound for the main
    // pass.
    BuildSkeleton(m_Reader);
    m_Reader.Rewind();
    // Per-script state is reset here; m_ZoomSets and m_VariantsChecked are not reset and outlive
    // the script.
    m_Synopsis.clear();
    m_Views = CViews();
    m_Flow.Clear();
    m_Stats = CScriptStats();
    m_Stats.script = m_NameU8;
    m_VoicePending = false;

    CScriptLine& line = m_Line;
    while (m_Reader.ReadLine(line)) {
        const int lineNo = m_Reader.LineCount();
        const CScriptCommandInfo* info = nullptr;
        // Block commands read their block lines through m_Reader inside CheckCommand. This loop
        // therefore meets only top-level lines, and block lines never become flow nodes.
        switch (ClassifyScriptLine(line, &info)) {
            case EScriptLineKind::Blank:
            case EScriptLineKind::Comment:
                break;
            case EScriptLineKind::Command:
                // The node is added before the command is checked, because Jump attaches found
                // labels to the node added last.
                m_Flow.Add(lineNo, FlowOf(*info), info->word);
                CheckCommand(*info, line, lineNo);
                break;
            case EScriptLineKind::Text:
                // A text line ends the step as a shown message does. So does a #-line the engine
                // does not know, since it is shown as a message too.
                m_Flow.Add(lineNo, EFlow::Ends, "");
                // These lines are not counted as messages and get no message checks.
                if (line[0][0] == '#') {
                    if (std::strcmp(line[0], "##") == 0) {
                        Error("stray-block-end", lineNo,
                              "\"##\" closes no block here: the engine shows it as a message");
                    } else {
                        std::string message =
                            "unknown command " + Quote(line[0]) + ": the engine shows this line as a message";
                        const std::string nearest = NearestWord(line[0]);
                        if (!nearest.empty()) message += " (did you mean " + nearest + "?)";
                        Error("unknown-command", lineNo, message);
                    }
                    break;
                }
                CheckTextLine(line, lineNo);
                break;
        }
    }
    // The reader's count after the last line is the number of lines in the script; it is returned
    // and kept in the stats.
    const int64_t count = m_Reader.LineCount();
    CheckFlow();
    CheckLimits(count);
    m_Stats.lines = count;

    if (!utf8) {
        for (size_t n = 1; n < m_Notes.size(); ++n) {
            // Comment lines are never reported, whatever bytes they hold.
            if (!(m_Notes[n] & kBadSjis) || (m_Notes[n] & kComment)) continue;
            // Each synopsis range excludes the #scenario line itself and includes its closing
            // line.
            const bool synopsis = std::any_of(m_Synopsis.begin(), m_Synopsis.end(), [&](const auto& r) {
                return static_cast<int>(n) > r.first && static_cast<int>(n) <= r.second;
            });
            if (!synopsis) Error("bad-sjis", static_cast<int>(n), "the line is not valid Shift-JIS text");
        }
    }
    // A label reached only by falling into it still counts as unused, because `reached` is set
    // only by a jump that finds the label.
    for (size_t i = 0; i < m_Skeleton.lines.size(); ++i)
        if (m_Skeleton.isLabel[i] && !m_Skeleton.reached[i])
            Warning("label-unused", m_Skeleton.lines[i],
                    "nothing jumps to label " + Quote(m_Skeleton.labels[i]));
    return count;
}

// ---- commands

void CScriptLinter::CheckCommand(const CScriptCommandInfo& info, CScriptLine& line, int lineNo) {
    using E = EScriptCommand;
    // Operands are checked only for commands with a fixed shape: up to six slots, slot i being
    // field i + 1.
    const CCommandShape& shape = CommandShape(info.id);
    const std::string word = info.word;
    if (!shape.anyOperands) {
        for (int i = 0; i < 6; ++i) {
            const COperandShape& op = shape.operands[i];
            const char* field = line[i + 1];
            // A None slot lies past the command's operands, so i operands come before it. Example:
            // a one-operand command with a third field set warns at i = 1 that it "takes 1
            // operand" and stops there, since one warning covers the rest.
            if (op.kind == EOperand::None) {
                if (field[0] != '\0') {
                    Warning("extra-operand", lineNo,
                            word + " takes " + std::to_string(i) + (i == 1 ? " operand" : " operands") +
                                "; " + Quote(field) + " and what follows are not used");
                }
                if (field[0] != '\0') break;
                continue;
            }
            // A missing optional operand passes; a missing required one is reported and not
            // checked further.
            if (field[0] == '\0') {
                if (!op.optional)
                    Error("missing-operand", lineNo,
                          word + ": operand " + std::to_string(i + 1) + ", the " + OperandName(op.kind) +
                              ", is missing");
                continue;
            }
            CheckOperand(op.kind, field, i + 1, line, lineNo);
        }
        if (m_Notes[static_cast<size_t>(lineNo)] & kDropped)
            Warning("extra-operand", lineNo, "more than six operands: the rest of the line is not read");
    }
    // A cut field is reported for every command, whether or not it has a fixed shape.
    if (m_Notes[static_cast<size_t>(lineNo)] & kCutField)
        Error("operand-cut", lineNo, "an operand is longer than 1023 bytes and is cut");

    switch (info.id) {
        case E::Load: {
            // The name is completed before the empty test; an empty operand has already been
            // reported as missing.
            const std::string picture = sl::CompletePictureName(line[2]);
            if (line[2][0] == '\0') break;
            // A background is opaque and belongs to the event-picture catalogue. A character
            // picture needs its alpha map and belongs to the sprite catalogue. m_Views keeps what
            // is shown for CheckViews.
            if (std::strcmp(line[1], "back") == 0) {
                Picture(picture, false, lineNo, "the background");
                LayerName(picture, lineNo);
                Unlock(picture, lineNo, static_cast<int>(ECatalogue::EventPicture));
                m_Views.back = picture;
            } else if (const int layer = sl::CharacterLayer(line[1]); layer >= 0) {
                Picture(picture, true, lineNo, "the character picture");
                LayerName(picture, lineNo);
                Unlock(picture, lineNo, static_cast<int>(ECatalogue::Sprite));
                // Slot 0 holds center, slot 1 left, and slot 2 any other character layer.
                m_Views.characters[layer == sl::kCenterLayer ? 0 : layer == sl::kLeftLayer ? 1 : 2] = picture;
            }
            break;
        }
        case E::Delete:
            if (std::strcmp(line[1], "back") == 0) {
                // Deleting the background shows the black picture, which must exist; the views
                // then treat it as the background for their variants.
                Picture(sl::kBlackPicture, false, lineNo, "the black ground");
                m_Views.back = sl::kBlackPicture;
            } else if (const int layer = sl::CharacterLayer(line[1]); layer >= 0) {
                m_Views.characters[layer == sl::kCenterLayer ? 0 : layer == sl::kLeftLayer ? 1 : 2].clear();
            }
            break;
        case E::ZoomOn:
        case E::ExtraZoomOn:
            m_Views.zoom = true;
            // Once ExtraZoomOn is seen, eventPictures stays set for the rest of the script and
            // selects the event form of every variant name.
            m_Views.eventPictures = m_Views.eventPictures || info.id == E::ExtraZoomOn;
            CheckViews(lineNo);
            break;
        case E::ZoomOff:
            m_Views.zoom = false;
            break;
        case E::TransOn:
            m_Views.alternate = true;
            CheckViews(lineNo);
            break;
        case E::TransOff:
            m_Views.alternate = false;
            break;
        case E::Update:
        case E::UpdateNw:
            CheckViews(lineNo);
            // Only the rule transition type needs operand 3, the rule picture; other types leave
            // it unread here.
            if (line[1][0] != '\0' && ScriptNumber(line[1]) == sl::kRuleType) {
                if (line[3][0] == '\0')
                    Error("missing-operand", lineNo, word + " 17 needs its rule picture (operand 3)");
                else
                    Picture(sl::CompletePictureName(line[3]), false, lineNo, "the rule picture");
            }
            break;
        case E::Ending:
            // The staff roll that #ending calls plays the ending theme and records it.
            Unlock(CStaffRollScene::kThemeFile, lineNo, static_cast<int>(ECatalogue::Music));
            break;
        case E::Play: {
            const int32_t channel = ScriptNumber(line[1]);
            if (line[2][0] == '\0') break;
            Sound(line[2], lineNo, "the sound");
            // With "fade" in operand 4, the count is read from operand 5 instead of operand 4.
            const bool fade = std::strcmp(line[4], "fade") == 0;
            if (std::strcmp(line[3], "num") == 0) {
                const char* count = fade ? line[5] : line[4];
                if (count[0] == '\0')
                    Warning("play-mode", lineNo, "#play with mode num and no count: the sound plays twice");
                else
                    CheckOperand(EOperand::Number, count, fade ? 5 : 4, line, lineNo);
            } else if (line[4][0] != '\0' && !fade) {
                Warning(
                    "play-mode", lineNo,
                    "operand 4 " + Quote(line[4]) + " counts only with mode num, and only \"fade\" fades in");
            }
            if (fade && line[5][0] == '\0')
                Warning("play-mode", lineNo, "#play fades in without a time (operand 5): 0 ms");
            // Channels outside the scene's sound channels are counted neither as voice nor as
            // music.
            if (channel < 0 || channel >= CStoryScene::kSoundChannels) break;
            // A sound on channels 21 to 30 makes the next message count as voiced, as #voice does.
            m_VoicePending = m_VoicePending || (channel >= kVoiceFirst && channel <= kVoiceLast);
            // Channels 4 to 9 are moved up by 80 and so never fall in 1 to 10; only channels 1 to
            // 3 and 10 reach the music check. Example: channel 5 plays on 85, channel 2 on 2.
            const int played = channel >= 4 && channel <= 9 ? channel + 80 : channel;
            if (played >= 1 && played <= 10) {
                ChannelName(line[2], lineNo);
                Unlock(line[2], lineNo, static_cast<int>(ECatalogue::Music));
            } else if (CAssetCatalogue::Get(ECatalogue::Music).Flag(line[2]) >= 0) {
                Warning("music-channel", lineNo,
                        "music on channel " + std::to_string(channel) + " plays on channel " +
                            std::to_string(played) +
                            ", which the music room does not record: the track does not unlock here "
                            "(channels 1-3 and 10 do)");
            }
            break;
        }
        case E::Voice:
            m_VoicePending = true;
            // The voice file is looked up under voice/, and the operand names it without that
            // folder.
            if (line[1][0] != '\0') Sound(std::string("voice/") + line[1], lineNo, "the voice");
            break;
        case E::LoadSp:
            if (line[4][0] != '\0') {
                // The picture needs an alpha map only when operand 5 is "a".
                Picture(sl::CompletePictureName(line[4]), std::strcmp(line[5], "a") == 0, lineNo,
                        "the picture");
                LayerName(sl::CompletePictureName(line[4]), lineNo);
            }
            break;
        case E::Text:
        case E::TextNw:
            CheckMessageBlock(lineNo);
            break;
        case E::Select:
            CheckChoiceBlock(lineNo);
            break;
        case E::Scenario: {
            // The synopsis block is skipped unread, and its range is kept so that bad-sjis leaves
            // it out. A closing line begins with '#'.
            SkipSynopsisBlock(m_Reader, m_Scratch);
            m_Synopsis.push_back({lineNo, m_Reader.LineCount()});
            if (m_Scratch[0][0] != '#')
                Error("block-unclosed", lineNo,
                      "the #scenario block is not closed: it swallows the rest of the script");
            break;
        }
        case E::SetSelectplaceChar:
            CheckPlaceTable(lineNo);
            break;
        case E::Goto:
            // A #goto's search begins right after its own line; a condition's label is operand 5.
            Jump(line[1], lineNo, lineNo, "#goto");
            break;
        case E::IfVarVar:
        case E::IfVarCons:
        case E::IfFlagCons:
        case E::IfFlagFlag:
        case E::IfVerVer:
        case E::IfVerCons:
            Jump(line[5], lineNo, lineNo, info.word);
            break;
        case E::Exec:
        case E::Call:
            // #exec and #call targets become edges from this script for the game-wide pass; the
            // target script itself is not checked here.
            if (line[1][0] != '\0') m_Edges->push_back({line[1], m_Name, lineNo});
            break;
        default:
            break;
    }
}

void CScriptLinter::CheckNumber(const char* field, EOperand kind, int index, const CScriptLine& line,
                                int lineNo) {
    bool trailing = false;
    const std::string where =
        std::string(line[0]) + ": operand " + std::to_string(index) + ", the " + OperandName(kind);
    // A field with no digits is an error and gets no range check; one with digits and a tail is
    // read up to the tail.
    if (!IsInteger(field, trailing)) {
        Error("not-a-number", lineNo, where + ", is " + Quote(field) + ": not a number (the engine reads 0)");
        return;
    }
    if (trailing)
        Warning("number-tail", lineNo,
                where + ", is " + Quote(field) + ": the engine reads " + std::to_string(ScriptNumber(field)) +
                    " and drops the rest");
    const int32_t value = ScriptNumber(field);
    int32_t low = 0, high = 0;
    // Times have only a lower bound: negative values are warned about and larger values pass.
    if (kind == EOperand::Millis) {
        if (value < 0)
            Warning("out-of-range", lineNo,
                    where + ", is " + std::to_string(value) + ": a negative time counts as 0");
        return;
    }
    // Kinds without a range, and values inside it, pass. Each other kind gets the outcome its bad
    // value has in the engine: a warning where a fallback is used, an error where the command does
    // nothing or the story stalls.
    if (!OperandRange(kind, low, high) || (value >= low && value <= high)) return;
    const std::string range = std::to_string(low) + "-" + std::to_string(high);
    switch (kind) {
        case EOperand::Truth:
            Warning("flag-value", lineNo,
                    where + ", is " + std::to_string(value) +
                        ": a flag value is true only when it is 1, and any other value counts as 0");
            break;
        case EOperand::Duration:
            Warning("out-of-range", lineNo,
                    where + ", is " + std::to_string(value) + ", outside " + range + ": 1000 ms is used");
            break;
        case EOperand::FontSize:
            Warning("out-of-range", lineNo,
                    where + ", is " + std::to_string(value) + ", outside " + range + ": the size stays");
            break;
        case EOperand::HeroineFrom1:
        case EOperand::RowFrom1:
        case EOperand::Heroine:
            Error("out-of-range", lineNo,
                  where + ", is " + std::to_string(value) + ", outside " + range +
                      ": the command changes nothing");
            break;
        case EOperand::Sequence:
            Error("prologue-number", lineNo,
                  where + ", is " + std::to_string(value) + ", outside " + range +
                      ": the story waits for a sequence that never runs");
            break;
        default:
            Error("out-of-range", lineNo,
                  where + ", is " + std::to_string(value) + ", outside " + range +
                      ": the engine refuses the command with its range message");
            break;
    }
}

void CScriptLinter::CheckOperand(EOperand kind, const char* field, int index, const CScriptLine& line,
                                 int lineNo) {
    const std::string word = line[0];
    switch (kind) {
        case EOperand::Number:
        case EOperand::Variable:
        case EOperand::Flag:
        case EOperand::GlobalVariable:
        case EOperand::GlobalFlag:
        case EOperand::Truth:
        case EOperand::Layer:
        case EOperand::Channel:
        case EOperand::Heroine:
        case EOperand::HeroineFrom1:
        case EOperand::RowFrom1:
        case EOperand::Duration:
        case EOperand::Millis:
        case EOperand::FontSize:
        case EOperand::Sequence:
            CheckNumber(field, kind, index, line, lineNo);
            break;
        // The message names what fails to happen: "loaded" for #load, "removed" otherwise.
        case EOperand::Position:
            if (std::strcmp(field, "back") != 0 && sl::CharacterLayer(field) < 0)
                Error("position", lineNo,
                      word + ": position " + Quote(field) +
                          " is none of back, center, left, right: nothing is " +
                          (word == "#load" ? "loaded" : "removed"));
            break;
        case EOperand::UpdateType:
        case EOperand::UpdateNwType: {
            // The type is first checked as a plain number, then looked up in the transition table.
            // The table with a pause is the larger one, as the ranges in the message show.
            CheckNumber(field, EOperand::Number, index, line, lineNo);
            const bool withPause = kind == EOperand::UpdateType;
            if (sl::TransitionEffect(ScriptNumber(field), withPause) < 0)
                Error("transition-type", lineNo,
                      word + ": transition type " + Quote(field) + " is not in its table (" +
                          (withPause ? "0-30" : "0-22") + "): the change is shown at once");
            break;
        }
        case EOperand::VarOperator:
        case EOperand::FlagOperator: {
            // Variable comparisons accept all six operators; flag comparisons accept only == and
            // !=, the first two entries of kVarOperators.
            const int known = kind == EOperand::VarOperator ? 6 : 2;
            bool ok = false;
            for (int i = 0; i < known; ++i) ok = ok || std::strcmp(field, kVarOperators[i]) == 0;
            if (!ok)
                Error("operator", lineNo,
                      word + ": operator " + Quote(field) + " is not one of " +
                          (known == 6 ? "== != >= > <= <" : "== !=") +
                          ": the engine shows its operator message and does not jump");
            break;
        }
        case EOperand::PlayMode:
            if (std::strcmp(field, "loop") != 0 && std::strcmp(field, "num") != 0)
                Warning("play-mode", lineNo,
                        "#play mode " + Quote(field) + " is neither loop nor num: the sound plays once");
            break;
        case EOperand::FadeWord:
            if (std::strcmp(field, "fade") != 0)
                Warning("fade-word", lineNo,
                        word + ": operand " + std::to_string(index) + " is " + Quote(field) +
                            ": only \"fade\" fades out");
            break;
        case EOperand::AlphaMark:
            if (std::strcmp(field, "a") != 0)
                Warning("alpha-mark", lineNo,
                        word + ": operand 5 is " + Quote(field) +
                            ": only \"a\" loads the alpha map; the picture is drawn opaque");
            break;
        default:
            break;
    }
}

// ---- text

void CScriptLinter::CheckTextLine(const CScriptLine& line, int lineNo) {
    // When field 1 holds text, field 1 is the message that is checked; otherwise field 0 is.
    const bool named = line[1][0] != '\0';
    // Field 2 and later are never shown, since a space ends a field.
    if (line[2][0] != '\0')
        Warning("text-after-space", lineNo,
                "text after the second space is not shown (" + Quote(line[2]) +
                    "...): write spaces inside a message as the full-width space");
    if (m_Notes[static_cast<size_t>(lineNo)] & kCutField)
        Error("operand-cut", lineNo, "the line holds a part longer than 1023 bytes: the reader cuts it");
    CheckMessage(named ? line[1] : line[0], lineNo);
}

void CScriptLinter::CheckMessage(const std::string& text, int lineNo) {
    // Each message is counted once. A pending voice counts it as voiced and is then spent, so one
    // voice covers one message.
    ++m_Stats.messages;
    m_Stats.characters += MessageCharacters(text);
    if (m_VoicePending) ++m_Stats.voiced;
    m_VoicePending = false;
    for (const int id : MessageLinks(text)) m_Shown.links.push_back({m_NameU8, lineNo, id});
    const CMessageShape shape = m_Messages.Check(text);
    if (shape.cut)
        Error("message-overflow", lineNo, "the message needs more than 100 rows: the rest is not shown");
    const int rows = CMessageChecker::kPageRows;
    // Both counts are rounded up to whole pages. Example: 4 laid rows from 2 written lines, with
    // three rows a page, give 2 pages against 1, so a page turns inside a line.
    const int pagesLaid = (shape.rows + rows - 1) / rows;
    const int pagesWritten = (shape.writtenLines + rows - 1) / rows;
    if (pagesLaid > pagesWritten)
        Warning("page-break", lineNo,
                "the window breaks this message into " + std::to_string(shape.rows) + " rows (" +
                    std::to_string(pagesLaid) + " pages of 3) though it is written as " +
                    std::to_string(shape.writtenLines) + (shape.writtenLines == 1 ? " line" : " lines") +
                    ": a page turns inside a line; break it with /n or shorten it");
    if (shape.openTags > 0)
        Error("tag-unclosed", lineNo,
              "a ruby or link tag is not closed (<rN> needs </r>, <jumpNNNN> needs </end>): the rest "
              "of the message becomes its text");
    if (shape.unrecognisedTags > 0)
        Warning("tag-unaligned", lineNo,
                "a tag is not taken as a tag and shows as text: tags must begin on a two-byte unit "
                "(an odd number of half-width characters stands before it)");
    if (!shape.splitUnit.empty())
        Warning("split-unit", lineNo,
                "an odd number of half-width characters: the window takes two bytes a unit and splits "
                "the character after them (\"" +
                    shape.splitUnit + "\")");
}

void CScriptLinter::CheckMessageBlock(int lineNo) {
    std::string name;
    std::string text;
    // The block is read through m_Reader, so the main loop resumes after its closing line;
    // m_Scratch then holds the last line read.
    const bool any = ReadMessageBlock(m_Reader, m_Scratch, name, text);
    const int closeLine = m_Reader.LineCount();
    // Any line beginning with '#' ends the block, but one other than ## ends it without being
    // carried out.
    const bool closed = m_Scratch[0][0] == '#';
    if (!closed) {
        Error("block-unclosed", lineNo,
              "the message block is not closed: it runs to the end of the script (close it with ##)");
    } else if (std::strcmp(m_Scratch[0], "##") != 0) {
        Warning("block-closer", closeLine,
                Quote(m_Scratch[0]) + " closes the message block of line " + std::to_string(lineNo) +
                    " and is not carried out (close the block with ##)");
    }
    // An empty block that is also unclosed has already been reported as unclosed, so only a closed
    // empty block is an error here.
    if (!any) {
        if (closed)
            Error("empty-block", lineNo, "empty message block: the engine shows its warning and no message");
        return;
    }
    // The block's lines run up to the line before the closer, or to the last line read when no
    // closer was found.
    const int last = closed ? closeLine - 1 : closeLine;
    for (int n = lineNo + 1; n <= last; ++n)
        if (m_Notes[static_cast<size_t>(n)] & kMoreFields)
            Warning("text-after-space", n,
                    "only the text before the first space of a block line is shown: write spaces inside a "
                    "message as the full-width space");
    if (name.size() > 1023)
        Error("message-overflow", lineNo + 1,
              "the speaker name is " + std::to_string(name.size()) + " bytes: 1023 are kept");
    if (text.size() > 1023)
        Error("message-overflow", lineNo,
              "the message is " + std::to_string(text.size()) +
                  " bytes: the window keeps 1023 and the rest is lost");
    // The text is cut to 1023 bytes, so the stats and the layout checks see only what the window
    // keeps.
    CheckMessage(text.size() > 1023 ? text.substr(0, 1023) : text, lineNo);
}

void CScriptLinter::CheckChoiceBlock(int lineNo) {
    std::vector<CChoiceOption> options;
    ReadChoiceBlock(m_Reader, m_Scratch, options);
    // `after` is the line that closed the block, or the last line read when the block is unclosed;
    // label searches for the options start past it.
    const int after = m_Reader.LineCount();
    // Only ## closes a choice block, unlike a message block, which any #-line closes.
    const bool closed = std::strcmp(m_Scratch[0], "##") == 0;
    if (!closed)
        Error("block-unclosed", lineNo,
              "the #select block is not closed: it runs to the end of the script (close it with ##)");
    if (options.empty() || options.size() > 6)
        Error("choice-count", lineNo,
              "the choice has " + std::to_string(options.size()) +
                  " options: the engine takes 1 to 6 and shows its error instead");
    // The line of each option: the block lines whose field 0 is not empty.
    std::vector<int> optionLines;
    // Options are matched to block lines in order, skipping lines whose field 0 is empty. An
    // option without a line of its own is reported at the command's line.
    for (int n = lineNo + 1; n <= (closed ? after - 1 : after); ++n)
        if (!(m_Notes[static_cast<size_t>(n)] & kEmptyField0)) optionLines.push_back(n);
    // The last option decides for all of them: when it jumps to a label, every target is read as a
    // label, and otherwise every target is read as a script.
    const bool lastToLabel = !options.empty() && options.back().toLabel;
    for (size_t i = 0; i < options.size(); ++i) {
        const CChoiceOption& o = options[i];
        const int at = i < optionLines.size() ? optionLines[i] : lineNo;
        if (o.toLabel != lastToLabel)
            Error("choice-mixed", at,
                  "options mix labels and scripts: the last option decides for all, so this target is taken "
                  "as a " +
                      std::string(lastToLabel ? "label" : "script"));
        // Option pictures are drawn with their alpha maps, so those are checked too.
        Picture(o.picture, true, at, "the option picture");
        if (o.target.empty()) {
            Error("choice-target", at, "the option names no target (field 2)");
            continue;
        }
        ChoiceTarget(o.target, at);
        // Label targets become flow jumps of the #select node; script targets become edges for the
        // game-wide pass.
        if (lastToLabel)
            Jump(o.target.c_str(), after, at, "the choice");
        else
            m_Edges->push_back({o.target, m_Name, at});
    }
}

void CScriptLinter::CheckPlaceTable(int lineNo) {
    std::vector<CPlaceTableRow> rows;
    ReadPlaceTable(m_Reader, m_Scratch, rows);
    // Fewer rows than kPlaceTableLines means the script ended first; the rows that were read are
    // still checked.
    if (rows.size() < kPlaceTableLines)
        Error("place-table", lineNo,
              "#set_selectplace_char reads the next 16 lines; only " + std::to_string(rows.size()) +
                  " are left in the script");
    for (const CPlaceTableRow& r : rows) {
        // A row picture below -1 is an error, -1 checks nothing, and a value at or above
        // kPlacePictures makes the row skipped. From 0 up to that bound, the background and figure
        // are checked when they are named.
        if (r.picture < -1) {
            Error("place-picture", r.line,
                  "place picture number " + std::to_string(r.picture) +
                      " is below -1: the engine shows its range message");
        } else if (r.picture >= GameState::kPlacePictures) {
            Warning("place-picture", r.line,
                    "place picture number " + std::to_string(r.picture) + " is not below " +
                        std::to_string(GameState::kPlacePictures) + ": the line is skipped");
        } else if (r.picture >= 0) {
            if (!r.background.empty()) Picture(r.background, false, r.line, "the place background");
            if (!r.figure.empty()) Picture(r.figure, true, r.line, "the place figure");
        }
    }
}

// ---- the views

void CScriptLinter::CheckViews(int lineNo) {
    // Only the zoom view or the alternate view asks for variants; with both off, the normal
    // pictures are enough.
    if (!m_Views.zoom && !m_Views.alternate) return;
    // m_ZoomSets caches the answer for the linter's whole life: below 0 means not yet known, 1
    // means both sets were found, 0 otherwise.
    if (m_ZoomSets < 0) {
        // The zoom view is offered only when both double-size picture sets are installed.
        auto installed = [&](const char* set) {
            std::error_code ec;
            // A set counts as installed when it is a folder or a .dat archive under the data root.
            return std::filesystem::is_directory(JoinPath(m_Data.Root(), set), ec) ||
                   IsRegularFile(JoinPath(m_Data.Root(), std::string(set) + ".dat"));
        };
        m_ZoomSets = installed("sc_b") && installed("hai_b") ? 1 : 0;
    }
    // When a set is missing, zoom is ignored and only the alternate view is checked.
    const bool zoom = m_Views.zoom && m_ZoomSets == 1;
    bool anyCharacter = false;
    for (const std::string& c : m_Views.characters) anyCharacter = anyCharacter || !c.empty();
    const int kZoom = static_cast<int>(EViewVariant::Zoom);
    const int kAlternate = static_cast<int>(EViewVariant::Alternate);
    const int kBoth = static_cast<int>(EViewVariant::ZoomAlternate);
    // Zoom (view state 1): the background and every character at double size.
    if (zoom) {
        if (!m_Views.back.empty()) Variant(m_Views.back, kZoom, lineNo);
        for (const std::string& c : m_Views.characters)
            if (!c.empty()) Variant(c, kZoom, lineNo);
    }
    // Alternate (state 2): the characters, or the background when none is shown.
    if (m_Views.alternate) {
        for (const std::string& c : m_Views.characters)
            if (!c.empty()) Variant(c, kAlternate, lineNo);
        if (!anyCharacter && !m_Views.back.empty()) Variant(m_Views.back, kAlternate, lineNo);
    }
    // Both (state 3): the characters zoomed and alternate, the background so when none is shown.
    if (zoom && m_Views.alternate) {
        // Example: with the background and the left character shown and both views on, the
        // background gets only its zoom variant, while the character gets all three.
        for (const std::string& c : m_Views.characters)
            if (!c.empty()) Variant(c, kBoth, lineNo);
        if (!anyCharacter && !m_Views.back.empty()) Variant(m_Views.back, kBoth, lineNo);
    }
}

void CScriptLinter::Variant(const std::string& picture, int variant, int lineNo) {
    const EViewVariant which = static_cast<EViewVariant>(variant);
    const std::string name = ViewVariantName(picture, which, m_Views.eventPictures);
    // Each variant is checked once per script: the key joins the script name and the variant name,
    // and the set outlives the script.
    if (!m_VariantsChecked.insert(m_Name + "\n" + name).second) return;
    // Variants are sought in the data roots whatever their kind.
    if (m_Data.Find(name, ERoots::Data).found) return;
    const char* view = which == EViewVariant::Zoom        ? "zoom view"
                       : which == EViewVariant::Alternate ? "alternate view"
                                                          : "zoom and alternate views together";
    Warning("view-variant", lineNo,
            std::string("the ") + view + " offered here needs " + Quote(name) + ", the variant of " +
                Quote(picture) + ", which is not found: the player who opens it meets the loader's message");
}

// ---- files

void CScriptLinter::Picture(const std::string& name, bool alpha, int lineNo, const char* what) {
    // Extensions are compared with their letter case, and the size test asks for a name before the
    // extension, so ".bmp" alone or "a.BMP" is reported as the wrong kind.
    const bool bmp = name.size() > 4 && name.ends_with(".bmp");
    const bool bfh = name.size() > 4 && name.ends_with(".bfh");
    if (!bmp && !bfh) {
        Error("file-kind", lineNo,
              std::string(what) + " " + Quote(name) +
                  " is neither .bmp nor .bfh: the engine loads no other kind");
        return;
    }
    // .bmp pictures are sought in the data roots and .bfh pictures in the installation only; a
    // missing .bfh ends the program.
    const CLookup& found = m_Data.Find(name, bmp ? ERoots::Data : ERoots::Installation);
    if (!found.found) {
        std::string message =
            std::string(what) + " " + Quote(name) + " is not found (plain file, archives" +
            (bmp ? ", second data root)" : "; a .bfh picture is sought in the installation alone)");
        if (bfh) message += ": the engine ends the program";
        if (!found.hint.empty()) message += "; " + found.hint;
        Error("file-missing", lineNo, message);
        return;
    }
    // A match found only with case ignored is a warning, and the check goes on with that file.
    if (found.caseOnly)
        Warning("case-only", lineNo,
                std::string(what) + " " + Quote(name) + " is found only when letter case is ignored (" +
                    U8(found.where) + ")");
    // Only pictures drawn with transparency need the alpha map that CAlphaSurface::AlphaFileName
    // names; it is sought in the data roots.
    if (!alpha) return;
    const std::string map = CAlphaSurface::AlphaFileName(name);
    const CLookup& alphaFound = m_Data.Find(map, ERoots::Data);
    if (!alphaFound.found)
        Warning("alpha-missing", lineNo,
                std::string(what) + " " + Quote(name) + " has no alpha map " + Quote(map) +
                    ": it is drawn opaque");
    else if (alphaFound.caseOnly)
        Warning("case-only", lineNo,
                "the alpha map " + Quote(map) + " is found only when letter case is ignored (" +
                    U8(alphaFound.where) + ")");
}

void CScriptLinter::Sound(const std::string& path, int lineNo, const char* what) {
    bool ogg = true;
    // SoundFileName gives the file the engine opens and tells whether it is Ogg. Ogg files are
    // sought in the data roots, others in the installation only.
    const std::string file = SoundFileName(path, &ogg);
    const CLookup& found = m_Data.Find(file, ogg ? ERoots::Data : ERoots::Installation);
    if (!found.found) {
        std::string message =
            std::string(what) + " " + Quote(file) + " is not found (plain file, archives" +
            (ogg ? ", second data root)" : "; a wave file is sought in the installation alone)") +
            ": the channel stays silent";
        if (!found.hint.empty()) message += "; " + found.hint;
        Error("file-missing", lineNo, message);
    } else if (found.caseOnly) {
        Warning("case-only", lineNo,
                std::string(what) + " " + Quote(file) + " is found only when letter case is ignored (" +
                    U8(found.where) + ")");
    }
}

void CScriptLinter::Unlock(const std::string& name, int lineNo, int catalogue) {
    const ECatalogue which = static_cast<ECatalogue>(catalogue);
    // A name the catalogue holds exactly goes into the shown set of its gallery for the game-wide
    // lint; scenario entries are not recorded here.
    if (CAssetCatalogue::Get(which).Flag(name) >= 0) {
        switch (which) {
            case ECatalogue::EventPicture:
                m_Shown.eventPictures.insert(name);
                break;
            case ECatalogue::Sprite:
                m_Shown.spritePictures.insert(name);
                break;
            case ECatalogue::Music:
                m_Shown.music.insert(name);
                break;
            case ECatalogue::Scenario:
                break;
        }
        return;
    }
    const char* prefix = which == ECatalogue::EventPicture ? "cg/"
                         : which == ECatalogue::Sprite     ? "sc/"
                                                           : "snd/bgm";
    // A name the catalogue lacks is warned about only when it lies under the gallery's folder,
    // compared with case ignored; other files are no gallery items. The hint is added when the
    // catalogue holds the lowercase spelling.
    const std::string lower = LowerAscii(name);
    if (!lower.starts_with(prefix)) return;
    std::string message = Quote(name) + " is named by no catalogue: showing it unlocks no gallery entry";
    if (CAssetCatalogue::Get(which).Flag(lower) >= 0)
        message += " (the catalogue names " + Quote(lower) + "; names are compared with their letter case)";
    Warning("catalogue-name", lineNo, message);
}
