/*
 * Converts every .txt file under the source's scr folder from UTF-8 to Shift-JIS, in sorted path
 * order, and passes the bytes to the output under scr/ with the same relative path. Each text is
 * checked by converting it back, and any file whose round trip differs stops the build with an
 * error naming that file and its first failing line.
 */
#include "Scripts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "Output.h"
#include "base/Encoding.h"

namespace fs = std::filesystem;

void MakeScripts(COutput& out, const std::string& sourceDir) {
    const fs::path root = fs::path(sourceDir) / "scr";
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());  // the same order on every machine
    if (files.empty()) throw std::runtime_error("no scripts under " + root.string());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string sjis = Utf8ToSjis(utf8);
        // A character with no Shift-JIS form cannot come back as the same UTF-8, so any difference
        // means text would be lost.
        if (SjisToUtf8(sjis) != utf8) {
            // Find the first line that does not survive the trip, to name it.
            size_t line = 1, start = 0;
            for (size_t end; (end = utf8.find('\n', start)) != std::string::npos || start < utf8.size();
                 ++line) {
                if (end == std::string::npos) end = utf8.size();
                const std::string text = utf8.substr(start, end - start);
                if (SjisToUtf8(Utf8ToSjis(text)) != text) break;
                start = end + 1;
            }
            throw std::runtime_error(file.string() + ":" + std::to_string(line) +
                                     ": a character Shift-JIS cannot hold");
        }
        out.Bytes("scr/" + fs::relative(file, root).generic_string(), sjis, "txt");
    }
}
