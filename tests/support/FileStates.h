#pragma once
// The states a file of the game or its tools is put in by the file tables: what a player's or a maker's
// disk can hold in place of a good file.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

enum class EFileState {
    Missing,
    Empty,
    CutShort,
    Oversized,
    Folder,
    Fifo,
    LinkLoop,
    DanglingLink,
    Unreadable,
    Unwritable,
    FullDisk
};
inline const char* const kFileStateNames[] = {"missing",    "empty",      "cut short",   "oversized",
                                              "a folder",   "a FIFO",     "a link loop", "a dangling link",
                                              "unreadable", "unwritable", "a full disk"};

// Bytes that compress badly, the same for the same seed.
inline std::string RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}
