/*
 * Collects lint findings and prints them. Add drops any finding silenced by a whole-game or
 * per-line ignore; otherwise it stores the finding, counts it by severity and records the order in
 * which files are first named. Sorted, which both printers use, orders findings by that file order
 * and then by line. Ignores affect only findings added after they are set.
 */
#include "tools/lint/LintReport.h"

#include <algorithm>
#include <unordered_map>

void CLintReport::Add(const std::string& file, int line, ESeverity severity, const char* rule,
                      std::string message) {
    // Four keys are checked: the rule everywhere, "*" everywhere, the rule at this file and line,
    // and "*" at this file and line. A silenced finding only raises m_Silenced and leaves no trace
    // in the file order.
    if (m_Ignored.count(rule) || m_Ignored.count("*") || m_IgnoredAt.count({file, line, rule}) ||
        m_IgnoredAt.count({file, line, "*"})) {
        ++m_Silenced;
        return;
    }
    // A linear search keeps each file once, in the order it was first named.
    if (std::find(m_FileOrder.begin(), m_FileOrder.end(), file) == m_FileOrder.end())
        m_FileOrder.push_back(file);
    m_Findings.push_back({file, line, severity, rule, std::move(message)});
    (severity == ESeverity::Error ? m_Errors : m_Warnings) += 1;
}

std::vector<CFinding> CLintReport::Sorted() const {
    std::unordered_map<std::string, size_t> order;
    for (size_t i = 0; i < m_FileOrder.size(); ++i) order.emplace(m_FileOrder[i], i);
    std::vector<CFinding> sorted = m_Findings;
    // stable_sort keeps findings on the same line of the same file in the order they were added.
    // order.at finds every file, because Add records the file of each finding it stores.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const CFinding& a, const CFinding& b) {
        const size_t fa = order.at(a.file), fb = order.at(b.file);
        if (fa != fb) return fa < fb;
        return a.line < b.line;
    });
    return sorted;
}

namespace {

const char* SeverityWord(ESeverity s) {
    return s == ESeverity::Error ? "error" : "warning";
}

}  // namespace

void CLintReport::PrintText(std::ostream& out, const CLintTotals& totals) const {
    for (const CFinding& f : Sorted())
        out << f.file << ':' << f.line << ": " << SeverityWord(f.severity) << ": " << f.message << " ["
            << f.rule << "]\n";
    out << "tovel-lint: " << totals.scripts << " scripts, " << totals.lines << " lines, "
        << totals.filesLookedUp << " files looked up: " << m_Errors
        << (m_Errors == 1 ? " error, " : " errors, ") << m_Warnings
        << (m_Warnings == 1 ? " warning" : " warnings");
    // The silenced count is printed only when it is above zero.
    if (m_Silenced > 0) out << " (" << m_Silenced << " silenced)";
    out << '\n';
}

void CLintReport::PrintJson(std::ostream& out, const CLintTotals& totals) const {
    out << "{\"findings\":[";
    bool first = true;
    for (const CFinding& f : Sorted()) {
        // Each object starts on its own line, with a comma before all but the first, so an empty
        // report prints an empty findings array followed by the summary.
        out << (first ? "" : ",") << "\n{\"file\":" << JsonString(f.file) << ",\"line\":" << f.line
            << ",\"severity\":\"" << SeverityWord(f.severity) << "\",\"rule\":" << JsonString(f.rule)
            << ",\"message\":" << JsonString(f.message) << '}';
        first = false;
    }
    out << "\n],\"summary\":{\"scripts\":" << totals.scripts << ",\"lines\":" << totals.lines
        << ",\"files\":" << totals.filesLookedUp << ",\"errors\":" << m_Errors
        << ",\"warnings\":" << m_Warnings << ",\"silenced\":" << m_Silenced << "}}\n";
}

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char* const kHex = "0123456789abcdef";
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}
