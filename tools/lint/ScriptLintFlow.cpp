// The script linter's checks of the whole script once it is read: its flow and the engine's fixed limits.
#include "story/GameState.h"
#include "story/ReadMarks.h"
#include "tools/lint/ScriptLint.h"

// Reports what m_Flow gathered while the script was read, so it must run after the whole script
// has passed through it; loops are errors, dead runs only warnings.
void CScriptLinter::CheckFlow() {
    for (const CScriptFlow::CLoop& loop : m_Flow.Loops())
        Error("endless-loop", loop.closing,
              "the lines from " + std::to_string(loop.first) + " to here loop (" + loop.path +
                  ") without a message, choice, wait, transition or scene call: the step never ends, the "
                  "window stays empty and no click moves the story on");
    for (const CScriptFlow::CDeadRun& run : m_Flow.DeadRuns()) {
        const bool one = run.first == run.last;
        Warning("unreachable", run.first,
                (one ? "line " + std::to_string(run.first)
                     : "lines " + std::to_string(run.first) + "-" + std::to_string(run.last)) +
                    " after the " + run.word + " on line " + std::to_string(run.after) +
                    (one ? " is never carried out: no label leads into it"
                         : " are never carried out: no label leads into them"));
    }
}

void CScriptLinter::CheckLimits(int64_t lineCount) {
    // Fires once per script, at the first line the marks cannot reach; were kLines 1000 and
    // lineCount 1003, the message would count the 3 lines after it.
    if (lineCount >= CReadMarks::kLines)
        Warning("read-marks-limit", CReadMarks::kLines,
                "the read marks hold lines 0-" + std::to_string(CReadMarks::kLines - 1) +
                    " of a script: this line and the " + std::to_string(lineCount - CReadMarks::kLines) +
                    " after it are never marked read, so \"skip read text\" stops here on every playthrough");
}

namespace {

// A name kept in a saved game's field of `room` bytes (its terminator included): the message when it
// does not fit, empty when it does.
std::string Cut(const char* what, size_t size, size_t room, const char* then) {
    // `room` counts the terminator, so a name fits only when strictly shorter: with a room of 32,
    // 31 bytes pass and 32 bytes report "32 bytes; a saved game keeps 31".
    if (size < room) return "";
    return std::string(what) + " is " + std::to_string(size) + " bytes; a saved game keeps " +
           std::to_string(room - 1) + ": " + then;
}

}  // namespace

void CScriptLinter::LayerName(const std::string& picture, int lineNo) {
    // The room is the size of one element of the saved game's field array, so the limit follows
    // GameState's declaration.
    const std::string m = Cut("the picture name", picture.size(), sizeof(GameState::layerFile[0]),
                              "a game saved while it is shown loads without it");
    if (!m.empty()) Error("layer-name-limit", lineNo, m);
}

void CScriptLinter::ChannelName(const std::string& file, int lineNo) {
    // size() counts bytes, so a name of double-byte characters reaches the limit at half as many
    // characters.
    const std::string m = Cut("the sound name", file.size(), sizeof(GameState::channelFile[0]),
                              "a game saved while it plays loads in silence");
    if (!m.empty()) Error("channel-name-limit", lineNo, m);
}

void CScriptLinter::ChoiceTarget(const std::string& target, int lineNo) {
    const std::string m = Cut("the option's target", target.size(), sizeof(GameState::choiceTarget[0]),
                              "a game saved at this choice leads nowhere once loaded");
    if (!m.empty()) Error("choice-target-limit", lineNo, m);
}
