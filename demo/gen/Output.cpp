/*
 * Writes every generated file under the root folder and records each one as a manifest entry with
 * its size and FNV-1a hash. Pictures become bottom-up 24-bit bmp files, plus a one-byte-per-pixel
 * alp map when alpha is asked for, or 16-bit bfh words; sounds go through the Ogg encoder. Every
 * writer goes through Write, which appends an entry whose store is "plain". Pack and Scramble
 * rewrite those entries, so they must run after the files they touch are written. Finish comes
 * last: it sorts the entries and writes manifest.txt.
 */
#include "Output.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "oggenc/OggEncoder.h"
#include "platform/Png.h"
#include "resources/File.h"

namespace fs = std::filesystem;

namespace {

// Low byte first, the byte order of the bmp header's fields.
void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Builds the 14-byte file header and the 40-byte info header, which is why the pixel data starts
// at offset 54 and the file size is 54 + imageBytes. A positive height marks the rows as stored
// bottom-up.
std::string Headers(int width, int height, uint32_t imageBytes) {
    std::string s = "BM";
    Put32(s, 54 + imageBytes);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(width));
    Put32(s, static_cast<uint32_t>(height));
    Put16(s, 1);
    Put16(s, 24);  // the bfh rows are expanded to 24-bit rows before drawing, so both kinds say 24
    Put32(s, 0);
    Put32(s, imageBytes);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    return s;
}

// Clamps to 0..1 and then rounds, so 0.5 gives 128 and anything above 1 gives 255.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// Quotes the argument for the shell. Each embedded quote closes the quoting, adds an escaped quote
// and reopens, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

// Starts from the 64-bit offset basis, then XORs in each byte and multiplies by the FNV prime.
// Empty input returns the basis unchanged.
uint64_t Fnv1a64(const void* data, size_t size) {
    uint64_t h = 1469598103934665603ULL;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ULL;
    }
    return h;
}

COutput::COutput(fs::path root, fs::path previewDir, fs::path packTool)
    : m_Root(std::move(root)), m_PreviewDir(std::move(previewDir)), m_PackTool(std::move(packTool)) {
    fs::create_directories(m_Root);
    // Only a folder this generator made (it holds the manifest) or an empty one is emptied.
    if (!fs::is_empty(m_Root) && !fs::exists(m_Root / "manifest.txt"))
        throw std::runtime_error(m_Root.string() + " is not empty and was not made by this generator");
    // The paths are gathered first and removed afterwards, so nothing is deleted while the
    // directory iterator is still walking.
    std::vector<fs::path> old;
    for (const auto& e : fs::directory_iterator(m_Root))
        if (e.path().filename() != "sav") old.push_back(e.path());
    for (const auto& p : old) fs::remove_all(p);
    if (!m_PreviewDir.empty()) fs::create_directories(m_PreviewDir);
}

void COutput::Write(const std::string& path, const std::string& bytes, const std::string& kind, int width,
                    int height) {
    const fs::path file = m_Root / path;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, so a failed write or flush throws, and no manifest entry is added for
    // that file.
    if (!out) throw std::runtime_error("cannot write " + file.string());
    m_Entries.push_back(
        {path, kind, "plain", bytes.size(), Fnv1a64(bytes.data(), bytes.size()), width, height});
}

void COutput::Picture(const std::string& path, const CCanvas& canvas, bool alpha) {
    const int w = canvas.Width(), h = canvas.Height();
    // Each row is padded to a multiple of 4 bytes: for w = 5, 15 bytes becomes (15 + 3) & ~3 = 16.
    const uint32_t rowSize = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    std::string bmp = Headers(w, h, rowSize * h);
    bmp.reserve(bmp.size() + static_cast<size_t>(rowSize) * h);
    // The last canvas row is written first because the file stores rows bottom-up, each pixel in
    // blue, green, red order.
    for (int y = h - 1; y >= 0; --y) {
        const CRgba* row = canvas.Row(y);
        for (int x = 0; x < w; ++x) {
            // Plain pictures are shown opaque: their colour over black. Alpha pictures keep the colour
            // itself (the blend weighs it by the alp), black where nothing is drawn.
            const float k = alpha ? (row[x].a > 0 ? 1.0f : 0.0f) : row[x].a;
            bmp += static_cast<char>(Byte(row[x].b * k));
            bmp += static_cast<char>(Byte(row[x].g * k));
            bmp += static_cast<char>(Byte(row[x].r * k));
        }
        bmp.append(rowSize - static_cast<uint32_t>(w) * 3, '\0');
    }
    Write(path, bmp, "bmp", w, h);
    if (alpha) {
        std::string alp;
        alp.reserve(static_cast<size_t>(w) * h);
        // Unlike the bmp, the alp is written top-down, one byte per pixel, with no row padding.
        for (int y = 0; y < h; ++y) {
            const CRgba* row = canvas.Row(y);
            for (int x = 0; x < w; ++x) alp += static_cast<char>(Byte(row[x].a));
        }
        // Swaps the extension, so "x/a.bmp" gets its alpha map in "x/a.alp".
        Write(path.substr(0, path.rfind('.')) + ".alp", alp, "alp", w, h);
    }
    Preview(path, canvas, alpha);
}

void COutput::Bfh(const std::string& path, const CCanvas& canvas) {
    const int w = canvas.Width(), h = canvas.Height();
    const uint32_t rowSize = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    std::string bfh = Headers(w, h, rowSize * h);
    // Rows in the file's order become the buffer's rows in the same order, which is drawn bottom-up.
    for (int y = h - 1; y >= 0; --y) {
        const CRgba* row = canvas.Row(y);
        for (int x = 0; x < w; ++x) {
            // Premultiplies by alpha and scales to 0..31, so full white gives 31 in each field. b
            // goes into bits 10-14, g into bits 5-9 and r into bits 0-4.
            auto five = [&](float v) {
                return static_cast<uint32_t>(std::lround(Clamp01(v * row[x].a) * 31.0f));
            };
            Put16(bfh, (five(row[x].b) << 10) | (five(row[x].g) << 5) | five(row[x].r));
        }
    }
    Write(path, bfh, "bfh", w, h);
    Preview(path, canvas, false);
}

void COutput::Sound(const std::string& path, int channels, int rate, const std::vector<int16_t>& samples,
                    float quality) {
    Write(path, EncodeOgg(channels, rate, samples, quality), "ogg");
}

void COutput::Bytes(const std::string& path, const std::string& bytes, const std::string& kind) {
    Write(path, bytes, kind);
}

void COutput::Preview(const std::string& path, const CCanvas& canvas, bool alpha) {
    if (m_PreviewDir.empty()) return;
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '_');
    name = name.substr(0, name.rfind('.')) + ".png";
    std::vector<uint32_t> pixels(static_cast<size_t>(canvas.Width()) * canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            CRgba c = canvas.At(x, y);
            // Alpha pictures are shown over a grey checkerboard.
            const float ground = alpha ? (((x / 16) + (y / 16)) % 2 ? 0.55f : 0.45f) : 0.0f;
            const float r = c.r * c.a + ground * (1 - c.a), g = c.g * c.a + ground * (1 - c.a),
                        b = c.b * c.a + ground * (1 - c.a);
            // Packed as 0x00RRGGBB, in the canvas's top-down row order.
            pixels[static_cast<size_t>(y) * canvas.Width() + x] =
                (uint32_t(Byte(r)) << 16) | (uint32_t(Byte(g)) << 8) | Byte(b);
        }
    WritePngRgb32((m_PreviewDir / name).string(), pixels.data(), canvas.Width(), canvas.Height());
}

void COutput::Run(const std::vector<std::string>& args) {
    std::string command;
    // Each argument is quoted separately and joined with single spaces.
    for (const auto& a : args) command += (command.empty() ? "" : " ") + Quote(a);
    const int status = std::system(command.c_str());
    // A status of -1 means the shell could not be started. An abnormal end or a nonzero exit code
    // also throws.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed: " + command);
}

void COutput::Pack(const std::string& folder, const std::string& archive) {
    const fs::path dir = m_Root / folder;
    // Archives inside the folder stay beside the new archive's folder: move them aside first.
    const fs::path aside = m_Root / (".aside-" + std::to_string(Fnv1a64(folder.data(), folder.size())));
    std::vector<fs::path> kept;
    // Relative paths are recorded so that each .dat file can be put back at the same place after
    // the folder is rebuilt.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".dat")
            kept.push_back(fs::relative(e.path(), dir));
    for (const auto& k : kept) {
        fs::create_directories((aside / k).parent_path());
        fs::rename(dir / k, aside / k);
    }
    // Runs only once the .dat files have been moved out, so the new archive leaves them out. The
    // folder is then deleted and rebuilt holding only those files.
    Run({m_PackTool.string(), "pack", (m_Root / archive).string(), dir.string()});
    fs::remove_all(dir);
    for (const auto& k : kept) {
        fs::create_directories((dir / k).parent_path());
        fs::rename(aside / k, dir / k);
    }
    fs::remove_all(aside);
    const std::string prefix = folder + "/";
    // The trailing slash keeps folder "bg" from matching "bg2/...". Entries already assigned to an
    // archive keep their store.
    for (auto& e : m_Entries)
        if (e.store == "plain" && e.path.compare(0, prefix.size(), prefix) == 0) e.store = archive;
}

void COutput::Scramble(const std::string& path) {
    const std::string scr = ScrambledScriptName(path);
    Run({m_PackTool.string(), "scramble", (m_Root / path).string(), (m_Root / scr).string()});
    fs::remove(m_Root / path);
    // The plain script's entry is replaced in place by one for the .scr file. Its size and hash
    // are read back from disk, and its width and height are 0.
    for (auto& e : m_Entries)
        if (e.path == path) {
            std::ifstream in(m_Root / scr, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            e = {scr, "scr", "plain", bytes.size(), Fnv1a64(bytes.data(), bytes.size()), 0, 0};
        }
}

const std::vector<CManifestEntry>& COutput::Finish() {
    // Sorting by path makes the manifest's order independent of the order in which files were
    // written.
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const CManifestEntry& a, const CManifestEntry& b) { return a.path < b.path; });
    std::string text = "# path\tkind\tstore\tsize\tfnv1a64\twidth\theight\n";
    char hash[32];
    for (const auto& e : m_Entries) {
        // The hash is written as 16 zero-padded hex digits.
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(e.hash));
        text += e.path + "\t" + e.kind + "\t" + e.store + "\t" + std::to_string(e.size) + "\t" + hash + "\t" +
                std::to_string(e.width) + "\t" + std::to_string(e.height) + "\n";
    }
    std::ofstream out(m_Root / "manifest.txt", std::ios::binary | std::ios::trunc);
    out << text;
    // The reference stays valid only as long as this COutput lives.
    return m_Entries;
}
