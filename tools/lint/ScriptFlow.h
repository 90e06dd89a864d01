#pragma once
// The flow of one script between the lines it carries out: what follows each line in the same step or
// the next, with the jumps resolved by the engine's label search. Two faults are read from it:
//
// - a loop of lines none of which ends a step (no message, choice, wait, transition or scene call): the
//   interpreter runs it for ever, frame after frame, and the player sees an empty window that no click
//   moves on. Only loops that no condition can leave are reported: a loop through a condition may end
//   when a variable changes.
// - lines after an unconditional #goto, #exec or #end that no jump leads into: they are never carried out.
//
// Blank lines, comments and the lines of blocks are no nodes: a block belongs to its command line.
#include <functional>
#include <string>
#include <vector>

enum class EFlow : uint8_t {
    RunsOn,  // the interpreter goes on with the next line in the same step
    Ends,    // the step ends here; the next line follows in a later step
    Goto,    // an unconditional jump to a label
    Branch,  // a condition: the label or the next line
    Choice,  // a choice: one of its labels (none when its options open scripts)
    Leaves,  // #exec, #end: nothing of this script follows
};

struct CFlowLine {
    int line = 0;
    EFlow flow = EFlow::RunsOn;
    const char* word = "";    // the command word, for messages ("" for a message line)
    std::vector<int> labels;  // the lines of the labels it jumps to (found ones only)
};

class CScriptFlow {
  public:
    void Clear() { m_Lines.clear(); }
    void Add(int line, EFlow flow, const char* word) { m_Lines.push_back({line, flow, word, {}}); }
    // A label the line added last jumps to; `labelLine` is the line of the #label.
    void AddJump(int labelLine) { m_Lines.back().labels.push_back(labelLine); }

    struct CLoop {
        int closing = 0;   // the line whose jump closes the loop
        int first = 0;     // the line the jump leads back to
        std::string path;  // the loop in words, for the message
    };
    struct CDeadRun {
        int first = 0, last = 0;  // the lines never carried out
        int after = 0;            // the line they follow
        std::string word;         // its command
    };
    std::vector<CLoop> Loops() const;
    std::vector<CDeadRun> DeadRuns() const;

  private:
    // The node that a jump to the label on `labelLine` leads to: the label's own node.
    int NodeOfLine(int line) const;
    std::vector<CFlowLine> m_Lines;
};
