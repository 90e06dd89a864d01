#pragma once
// The file a sound path names: a path ending in ".ogg" is an Ogg Vorbis file and one ending in ".wav" a
// wave file, each as written (lower-case extension at the very end); any other path gets ".ogg" appended.
#include <string>

inline std::string SoundFileName(const std::string& path, bool* ogg) {
    if (path.ends_with(".ogg")) {
        *ogg = true;
        return path;
    }
    if (path.ends_with(".wav")) {
        *ogg = false;
        return path;
    }
    *ogg = true;
    return path + ".ogg";
}
