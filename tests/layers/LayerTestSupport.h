#pragma once
// Helpers of the layer tests: pictures held in memory and served by path through the surface loader,
// and small effects of the tests' own (one per type) that record the progress they are asked to draw
// and draw something a pixel check can read.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/Blit.h"
#include "media/Effect.h"
#include "media/SurfaceTestSupport.h"

namespace layer_test {

using surface_test::CMemoryImage;
using surface_test::GetPixel;

// Colours 0x00BBGGRR of the tests' pictures.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;  // the colour key
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kMarker = 0x336699;

// Pictures by path for CSurface::LoadImage while installed.
class CImageRegistry {
  public:
    CImageRegistry() { CSurface::SetImageLoader(&Load); }
    ~CImageRegistry() {
        CSurface::SetImageLoader(nullptr);
        Images().clear();
    }
    CImageRegistry(const CImageRegistry&) = delete;
    CImageRegistry& operator=(const CImageRegistry&) = delete;

    // A picture of one colour (0x00BBGGRR).
    static void Solid(const std::string& path, int w, int h, uint32_t colour) {
        auto image = std::make_unique<CMemoryImage>(w, h, path);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->Set(x, y, static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                           static_cast<uint8_t>(colour));
        Images()[path] = std::move(image);
    }
    // A picture whose pixel (x, y) has red x, green y and blue 0x80 (both taken modulo 256).
    static void Coded(const std::string& path, int w, int h) {
        auto image = std::make_unique<CMemoryImage>(w, h, path);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->Set(x, y, 0x80, static_cast<uint8_t>(y), static_cast<uint8_t>(x));
        Images()[path] = std::move(image);
    }
    static CMemoryImage* Get(const std::string& path) {
        auto it = Images().find(path);
        return it == Images().end() ? nullptr : it->second.get();
    }

  private:
    static std::map<std::string, std::unique_ptr<CMemoryImage>>& Images() {
        static std::map<std::string, std::unique_ptr<CMemoryImage>> images;
        return images;
    }
    static std::unique_ptr<CImage> Load(const std::string& path) {
        CMemoryImage* image = Get(path);
        if (!image) return nullptr;
        return std::make_unique<CMemoryImage>(*image);
    }
};

// The colour 0x00BBGGRR as a raw pixel of the depth (the fourth byte of depth 32 left 0).
inline uint32_t Raw(int depth, uint32_t colour) {
    return blit::FillValue(depth, colour) & (depth == 32 ? 0xFFFFFFu : 0xFFFFFFFFu);
}
// The colour 0x00BBGGRR as a picture loaded from a file holds it: the high bits of each channel.
// (Fills at depths 15 and 16 convert differently; see blit::FillValue.)
inline uint32_t ImageRaw(int depth, uint32_t colour) {
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    if (depth == 15) return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    if (depth == 16) return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    return r << 16 | g << 8 | b;
}
// A pixel without the unused fourth byte of depth 32.
inline uint32_t Pixel(const CSurface& s, int x, int y) {
    const uint32_t v = GetPixel(s, x, y);
    return s.Depth() == 32 ? v & 0xFFFFFF : v;
}

// Copies `count` pixels of rows of one rectangle into another, rows by precomputed pointers.
inline void CopySpan(CSurface& dest, CSurface& src, const CRect& d, const CRect& s, int firstColumn,
                     int columns, int firstRow, int rows) {
    const int bpp = dest.BytesPerPixel();
    if (columns <= 0 || rows <= 0 || bpp != src.BytesPerPixel()) return;
    for (int y = firstRow; y < firstRow + rows; ++y) {
        uint8_t* out = dest.Row(d.top + y) + static_cast<size_t>(d.left + firstColumn) * bpp;
        const uint8_t* in = src.Row(s.top + y) + static_cast<size_t>(s.left + firstColumn) * bpp;
        std::memcpy(out, in, static_cast<size_t>(columns) * bpp);
    }
}

// A wipe from the left of any type: at progress p the leftmost W * p / end columns of the source are
// copied. Records every progress (and, for the rule form, the rule image) it is asked to draw.
class CTestWipe : public CEffect {
  public:
    CTestWipe(int type, int end) : type(type), end(end) {}
    int GetType() const override { return type; }
    bool Apply(CSurface& dest, CSurface& src, const CRect& d, const CRect& s, int progress) override {
        drawn.push_back(progress);
        if (!dest.HasPixels() || !src.HasPixels()) return false;
        const int columns = d.Width() * std::clamp(progress, 0, end) / end;
        CopySpan(dest, src, d, s, 0, columns, 0, d.Height());
        return true;
    }
    bool Apply(CSurface& dest, CSurface& src, const CRect& d, const CRect& s, int progress,
               CSurface& rule) override {
        rules.push_back(&rule);
        return Apply(dest, src, d, s, progress);
    }

    int type;
    int end;
    std::vector<int> drawn;
    std::vector<CSurface*> rules;
};

// A cumulative effect (type 1): step p copies only its own band of rows, rows [p H / 257, (p + 1) H /
// 257), so the picture builds up only when every step is drawn once.
class CTestBands : public CEffect {
  public:
    int GetType() const override { return kEffectCumulative; }
    bool Apply(CSurface& dest, CSurface& src, const CRect& d, const CRect& s, int progress) override {
        drawn.push_back(progress);
        if (!dest.HasPixels() || !src.HasPixels() || progress < 0 || progress > 256) return false;
        const int first = progress * d.Height() / 257, last = (progress + 1) * d.Height() / 257;
        CopySpan(dest, src, d, s, 0, d.Width(), first, last - first);
        return true;
    }
    std::vector<int> drawn;
};

// A colour filter: every colour bit inverted (the negative at every depth).
class CTestInvert : public CEffect {
  public:
    int GetType() const override { return kEffectTimed; }
    bool Apply(CSurface& dest, CSurface& src, const CRect& d, const CRect& s, int) override {
        ++calls;
        const int bpp = dest.BytesPerPixel();
        const uint32_t mask = dest.Depth() == 15 ? 0x7FFF : dest.Depth() == 16 ? 0xFFFF : 0xFFFFFF;
        for (int y = 0; y < d.Height(); ++y) {
            uint8_t* out = dest.Row(d.top + y) + static_cast<size_t>(d.left) * bpp;
            const uint8_t* in = src.Row(s.top + y) + static_cast<size_t>(s.left) * bpp;
            for (int x = 0; x < d.Width(); ++x, out += bpp, in += bpp) {
                uint32_t v = 0;
                std::memcpy(&v, in, bpp);
                v ^= mask;
                std::memcpy(out, &v, bpp == 4 ? 3 : bpp);
            }
        }
        return true;
    }
    int calls = 0;
};

}  // namespace layer_test
