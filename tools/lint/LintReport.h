#pragma once
// The findings of a lint run: one per fault, each with the file (a game path such as "scr/begin.txt"),
// the line (1 for the first; 0 when the finding is about the whole file), the severity and a message in
// UTF-8. Printed as "file:line: severity: message" lines followed by a summary, or as one JSON document.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

enum class ESeverity : uint8_t { Error, Warning };

struct CFinding {
    std::string file;
    int line = 0;
    ESeverity severity = ESeverity::Error;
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
    void Add(const std::string& file, int line, ESeverity severity, std::string message);
    void Error(const std::string& file, int line, std::string message) {
        Add(file, line, ESeverity::Error, std::move(message));
    }
    void Warning(const std::string& file, int line, std::string message) {
        Add(file, line, ESeverity::Warning, std::move(message));
    }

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
};

// A JSON string literal of UTF-8 text.
std::string JsonString(const std::string& utf8);
