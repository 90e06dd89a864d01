/*
 * Loads a script under a root, falling back to its ".scr" form and unscrambling that form byte by
 * byte after reading it. OpenScriptFile wraps this for the current root and tells the user when
 * neither file exists.
 */
#include <cstring>

#include "base/Encoding.h"
#include "base/System.h"
#include "resources/File.h"

// Cuts at the first '.' or newline: "a.b.txt" gives "a.scr", and a path with neither gets ".scr"
// appended whole.
std::string ScrambledScriptName(const std::string& path) {
    const size_t cut = path.find_first_of(".\n");
    return path.substr(0, cut) + ".scr";
}

EScriptRead ReadScriptFile(const std::string& root, const std::string& path, CScriptText& text) {
    // Resets the text so every failing return leaves no data from an earlier script.
    text = CScriptText();
    text.name = path.ends_with(".txt") ? path : path + ".txt";
    // Scripts are never looked for under the second data root.
    CFile file;
    if (!file.OpenUnder(root, path)) {
        if (!file.OpenUnder(root, ScrambledScriptName(path))) return EScriptRead::Missing;
        text.scrambled = true;
    }
    const int64_t size = file.GetSize();
    if (size < 0) return EScriptRead::Unreadable;
    // The 1024 zero bytes after the data leave the text zero-terminated.
    text.buffer.assign(static_cast<size_t>(size) + 1024, 0);
    if (!file.ReadExact(text.buffer.data(), static_cast<size_t>(size))) {
        text.buffer.clear();
        return EScriptRead::Unreadable;
    }
    file.Close();
    text.size = static_cast<size_t>(size);
    if (text.scrambled) {
        // Subtracting kScriptScramble wraps modulo 256 and touches only the file's bytes, not the
        // spare zeros.
        for (size_t i = 0; i < text.size; ++i) {
            text.buffer[i] = static_cast<char>(static_cast<uint8_t>(text.buffer[i]) - kScriptScramble);
        }
    }
    return EScriptRead::Read;
}

bool OpenScriptFile(const std::string& path, CScriptText& text) {
    const EScriptRead read = ReadScriptFile(std::string(), path, text);
    // Only a missing script is reported; an unreadable one returns false without a message.
    if (read == EScriptRead::Missing) {
        const std::string message =
            Utf8ToSjis("スクリプトファイル（ ") + path + Utf8ToSjis(" ）が見つかりません");
        MessageBoxSjis(message, Utf8ToSjis("エラー"), EMsgBoxButtons::Ok, EMsgBoxIcon::None, true);
    }
    return read == EScriptRead::Read;
}
