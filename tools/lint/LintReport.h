#pragma once
// The findings of a lint run: one per fault, each with the file (a game path such as "scr/begin.txt"),
// the line (1 for the first; 0 when the finding is about the whole file), the severity, the rule it
// breaks (a short id such as "label-not-found") and a message in UTF-8. Printed as
// "file:line: severity: message [rule]" lines followed by a summary, or as one JSON document.
//
// A rule can be silenced for the whole game (Ignore) or for one line of one file (IgnoreAt); a silenced
// finding is counted apart and not printed.
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

enum class ESeverity : uint8_t { Error, Warning };

struct CFinding {
    std::string file;
    int line = 0;
    ESeverity severity = ESeverity::Error;
    std::string rule;
    std::string message;
};

// What the run covered, for the summary.
struct CLintTotals {
    int scripts = 0;
    int64_t lines = 0;
    int filesLookedUp = 0;
};

class CLintReport {
  public:
    void Add(const std::string& file, int line, ESeverity severity, const char* rule, std::string message);
    void Error(const char* rule, const std::string& file, int line, std::string message) {
        Add(file, line, ESeverity::Error, rule, std::move(message));
    }
    void Warning(const char* rule, const std::string& file, int line, std::string message) {
        Add(file, line, ESeverity::Warning, rule, std::move(message));
    }
    // Silences a rule ("*": every rule) for the whole game, or for one line of one file.
    void Ignore(const std::string& rule) { m_Ignored.insert(rule); }
    void IgnoreAt(const std::string& file, int line, const std::string& rule) {
        m_IgnoredAt.insert({file, line, rule});
    }
    int Silenced() const { return m_Silenced; }

    // Findings grouped by file in the order files were first named, by line within a file.
    std::vector<CFinding> Sorted() const;
    const std::vector<CFinding>& Findings() const { return m_Findings; }
    int Errors() const { return m_Errors; }
    int Warnings() const { return m_Warnings; }

    void PrintText(std::ostream& out, const CLintTotals& totals) const;
    void PrintJson(std::ostream& out, const CLintTotals& totals) const;

  private:
    std::vector<CFinding> m_Findings;
    std::vector<std::string> m_FileOrder;
    int m_Errors = 0;
    int m_Warnings = 0;
    int m_Silenced = 0;
    std::set<std::string> m_Ignored;
    std::set<std::tuple<std::string, int, std::string>> m_IgnoredAt;
};

// A JSON string literal of UTF-8 text.
std::string JsonString(const std::string& utf8);
