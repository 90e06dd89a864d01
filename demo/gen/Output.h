#pragma once
// Where the generator's files go: the installation folder, written in the formats the game reads
// (24-bit bmp with its alp alpha map, 16-bit bfh, Ogg Vorbis, Shift-JIS scripts), folders packed into
// archives with tovel-pack, and the manifest that lists every file the game will look up.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Canvas.h"

struct CManifestEntry {
    std::string path;   // as the game names it, "/" separators
    std::string kind;   // bmp, alp, bfh, ogg, txt, scr
    std::string store;  // "plain" or the archive that holds it
    uint64_t size = 0;
    uint64_t hash = 0;  // FNV-1a, 64 bits
    int width = 0;      // pictures and alpha maps
    int height = 0;
};

uint64_t Fnv1a64(const void* data, size_t size);

class COutput {
  public:
    // `root` is emptied except for the folder "sav" (the player's saves survive a regeneration).
    // `previewDir`, when not empty, receives a PNG of every picture for looking at.
    COutput(std::filesystem::path root, std::filesystem::path previewDir, std::filesystem::path packTool);

    // A picture: the bmp (colour over black) and, with `alpha`, the alp of the same name.
    void Picture(const std::string& path, const CCanvas& canvas, bool alpha);
    // A 16-bit picture: three 5-bit fields per word, red in bits 10-14.
    void Bfh(const std::string& path, const CCanvas& canvas);
    // Interleaved 16-bit samples encoded to Ogg Vorbis.
    void Sound(const std::string& path, int channels, int rate, const std::vector<int16_t>& samples,
               float quality = 0.3f);
    void Bytes(const std::string& path, const std::string& bytes, const std::string& kind);

    // Packs the folder `folder` (relative to the root) into `archive` with tovel-pack and removes the
    // folder. Archives already inside the folder are left out of it and kept in place.
    void Pack(const std::string& folder, const std::string& archive);
    // Scrambles a written script into its ".scr" form with tovel-pack and removes the plain one.
    void Scramble(const std::string& path);
    // Writes "manifest.txt" (sorted by path) and answers the list.
    const std::vector<CManifestEntry>& Finish();

    const std::filesystem::path& Root() const { return m_Root; }

  private:
    void Write(const std::string& path, const std::string& bytes, const std::string& kind, int width = 0,
               int height = 0);
    void Preview(const std::string& path, const CCanvas& canvas, bool alpha);
    void Run(const std::vector<std::string>& args);

    std::filesystem::path m_Root;
    std::filesystem::path m_PreviewDir;
    std::filesystem::path m_PackTool;
    std::vector<CManifestEntry> m_Entries;
};
