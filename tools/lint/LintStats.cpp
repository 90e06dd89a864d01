/*
 * Counts and prints story statistics. MessageCharacters counts the shown characters of one
 * Shift-JIS message, and RouteOf maps a script path to its route. PrintStats and PrintStatsJson
 * print one row per script and one row per route, with routes summed by Routes and sorted by name.
 * Only the text form adds a grand total.
 */
#include "tools/lint/LintStats.h"

#include <map>

#include "base/Encoding.h"
#include "tools/lint/LintReport.h"

int64_t MessageCharacters(std::string_view text) {
    int64_t count = 0;
    bool ruby = false;  // inside a ruby reading: not counted
    // A "/n" is skipped as two bytes, and a '<' with a later '>' is skipped through that '>'. A
    // tag longer than two bytes whose second byte is 'r' turns ruby on, and only exactly "</r>"
    // turns it off. A '<' with no '>' after it counts as a character. Traced: "A<r>BC</r>D" counts
    // 2.
    for (size_t i = 0; i < text.size();) {
        if (text.substr(i, 2) == "/n") {
            i += 2;
            continue;
        }
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i, close + 1 - i);
                if (tag.size() > 2 && tag[1] == 'r') ruby = true;
                if (tag == "</r>") ruby = false;
                i = close + 1;
                continue;
            }
        }
        // A Shift-JIS lead byte and the byte after it count as one character. A lead byte at the
        // very end counts alone.
        const size_t step = IsSjisLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (!ruby) ++count;
        i += step;
    }
    return count;
}

// A name with no '_' keeps its extension: "scr/sinario/op.txt" gives "op.txt". The prefix test is
// case-sensitive, so "SCR/sinario/x.txt" is "common".
std::string RouteOf(const std::string& script) {
    const std::string folder = "scr/sinario/";
    if (script.compare(0, folder.size(), folder) != 0) return "common";
    const std::string name = script.substr(folder.size());
    const size_t cut = name.find('_');
    return cut == std::string::npos ? name : name.substr(0, cut);
}

namespace {

// The route name is both the map key and the row's script field. Because std::map sorts its keys,
// routes print in name order.
std::map<std::string, CScriptStats> Routes(const std::vector<CScriptStats>& scripts) {
    std::map<std::string, CScriptStats> routes;
    for (const CScriptStats& s : scripts) {
        CScriptStats& r = routes[RouteOf(s.script)];
        r.script = RouteOf(s.script);
        r.lines += s.lines;
        r.messages += s.messages;
        r.characters += s.characters;
        r.voiced += s.voiced;
    }
    return routes;
}

void Row(std::ostream& out, const char* kind, const CScriptStats& s) {
    out << kind << ' ' << s.script << ": " << s.lines << " lines, " << s.messages << " messages, "
        << s.characters << " characters, " << s.voiced << " voiced\n";
}

void JsonRow(std::ostream& out, const CScriptStats& s, bool first) {
    out << (first ? "" : ",") << "\n{\"name\":" << JsonString(s.script) << ",\"lines\":" << s.lines
        << ",\"messages\":" << s.messages << ",\"characters\":" << s.characters << ",\"voiced\":" << s.voiced
        << '}';
}

}  // namespace

// The total is summed from the script rows, not from the routes.
void PrintStats(std::ostream& out, const std::vector<CScriptStats>& scripts) {
    CScriptStats total;
    total.script = "all";
    for (const CScriptStats& s : scripts) {
        Row(out, "script", s);
        total.lines += s.lines;
        total.messages += s.messages;
        total.characters += s.characters;
        total.voiced += s.voiced;
    }
    for (const auto& [name, r] : Routes(scripts)) Row(out, "route", r);
    Row(out, "total", total);
}

void PrintStatsJson(std::ostream& out, const std::vector<CScriptStats>& scripts) {
    out << "{\"scripts\":[";
    bool first = true;
    for (const CScriptStats& s : scripts) {
        JsonRow(out, s, first);
        first = false;
    }
    out << "\n],\"routes\":[";
    first = true;
    for (const auto& [name, r] : Routes(scripts)) {
        JsonRow(out, r, first);
        first = false;
    }
    out << "\n]}";
}
