/*
 * Reads the two flow faults from the line list that Add and AddJump build in file order.
 * NodeOfLine maps a label's line back to its node by binary search, which works only because nodes
 * are added with rising line numbers. Loops follows the single same-step successor of each node
 * and reports cycles. DeadRuns walks every successor from the first node and reports runs of
 * unreached lines right after a reached #goto, #exec or #end. Both only read m_Lines.
 */
#include "tools/lint/ScriptFlow.h"

#include <algorithm>
#include <cstring>

// Returns the node's index, or -1 when no node carries that line, as for a label line that was
// never added.
int CScriptFlow::NodeOfLine(int line) const {
    const auto it = std::lower_bound(m_Lines.begin(), m_Lines.end(), line,
                                     [](const CFlowLine& l, int n) { return l.line < n; });
    return it != m_Lines.end() && it->line == line ? static_cast<int>(it - m_Lines.begin()) : -1;
}

std::vector<CScriptFlow::CLoop> CScriptFlow::Loops() const {
    const int count = static_cast<int>(m_Lines.size());
    // The one line that follows each line in the same step; -1 where the step ends, the script is left,
    // a condition decides or a label is not found.
    auto next = [&](int i) {
        const CFlowLine& l = m_Lines[static_cast<size_t>(i)];
        if (l.flow == EFlow::RunsOn) return i + 1 < count ? i + 1 : -1;
        if (l.flow == EFlow::Goto && !l.labels.empty()) return NodeOfLine(l.labels[0]);
        return -1;
    };
    std::vector<CLoop> loops;
    std::vector<uint8_t> state(m_Lines.size(), 0);  // 0 not seen, 1 on the walk, 2 done
    std::vector<int> walk;
    // Each node has at most one successor, so a walk from a fresh start runs into -1, into a node
    // an earlier walk finished, or back into itself. Marking the walk 2 afterwards keeps each node
    // in one walk, so each loop is reported once.
    for (int start = 0; start < count; ++start) {
        walk.clear();
        int i = start;
        while (i >= 0 && state[static_cast<size_t>(i)] == 0) {
            state[static_cast<size_t>(i)] = 1;
            walk.push_back(i);
            i = next(i);
        }
        if (i >= 0 && state[static_cast<size_t>(i)] == 1) {
            // A loop: the walk from i on. It is closed by the jump to its first line in file order.
            const auto from = std::find(walk.begin(), walk.end(), i);
            std::vector<int> cycle(from, walk.end());
            const int top = *std::min_element(cycle.begin(), cycle.end());
            CLoop loop;
            loop.first = m_Lines[static_cast<size_t>(top)].line;
            for (const int n : cycle) {
                const CFlowLine& l = m_Lines[static_cast<size_t>(n)];
                // Only the jumps go into the message; the lines that run on lie between them.
                if (l.flow != EFlow::Goto) continue;
                if (!loop.path.empty()) loop.path += ", ";
                loop.path += std::string(l.word) + " on line " + std::to_string(l.line) + " to line " +
                             std::to_string(l.labels[0]);
                if (NodeOfLine(l.labels[0]) == top) loop.closing = l.line;
            }
            loops.push_back(std::move(loop));
        }
        for (const int n : walk) state[static_cast<size_t>(n)] = 2;
    }
    return loops;
}

std::vector<CScriptFlow::CDeadRun> CScriptFlow::DeadRuns() const {
    const int count = static_cast<int>(m_Lines.size());
    // Here every way on is a successor, conditions and labels included, unlike the single
    // successor that Loops uses.
    std::vector<bool> reached(m_Lines.size(), false);
    std::vector<int> todo;
    auto visit = [&](int i) {
        if (i >= 0 && i < count && !reached[static_cast<size_t>(i)]) {
            reached[static_cast<size_t>(i)] = true;
            todo.push_back(i);
        }
    };
    visit(0);
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        const CFlowLine& l = m_Lines[static_cast<size_t>(i)];
        // Goto, Choice and Leaves do not fall through to the next line; only their labels, if any,
        // are followed.
        if (l.flow == EFlow::RunsOn || l.flow == EFlow::Ends || l.flow == EFlow::Branch) visit(i + 1);
        for (const int label : l.labels) visit(NodeOfLine(label));
    }
    std::vector<CDeadRun> runs;
    // A dead run is reported only where it starts, right after a reached line that cannot fall
    // through. Unreached lines after a condition, a choice or another unreached line are passed
    // over.
    for (int i = 1; i < count; ++i) {
        const CFlowLine& before = m_Lines[static_cast<size_t>(i - 1)];
        if (reached[static_cast<size_t>(i)] || !reached[static_cast<size_t>(i - 1)] ||
            (before.flow != EFlow::Goto && before.flow != EFlow::Leaves))
            continue;
        int last = i;
        while (last + 1 < count && !reached[static_cast<size_t>(last + 1)]) ++last;
        // A closing #end after the last jump is a habit that hides nothing from the player.
        bool onlyEnds = true;
        for (int n = i; n <= last; ++n)
            onlyEnds = onlyEnds && std::strcmp(m_Lines[static_cast<size_t>(n)].word, "#end") == 0;
        if (onlyEnds) {
            i = last;
            continue;
        }
        runs.push_back({m_Lines[static_cast<size_t>(i)].line, m_Lines[static_cast<size_t>(last)].line,
                        before.line, before.word});
        i = last;
    }
    return runs;
}
