#pragma once
// A screenshot the runner wrote (an 800 x 600 PNG), read back for pixel checks in end-to-end tests.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/Geometry.h"
#include "platform/Png.h"

class CShot {
  public:
    explicit CShot(const std::filesystem::path& png) {
        m_Ok = ReadPngRgb32(png.string(), m_Pixels, m_Width, m_Height);
    }
    // Read, and 800 x 600.
    bool Ok() const { return m_Ok && m_Width == 800 && m_Height == 600; }
    // 0x00RRGGBB.
    uint32_t At(int x, int y) const { return m_Pixels[static_cast<size_t>(y) * m_Width + x]; }
    int R(int x, int y) const { return (At(x, y) >> 16) & 0xFF; }
    int G(int x, int y) const { return (At(x, y) >> 8) & 0xFF; }
    int B(int x, int y) const { return At(x, y) & 0xFF; }

    // Pixels of [left, right) x [top, bottom) for which test(r, g, b) holds.
    template <typename Test>
    int Count(int left, int top, int right, int bottom, Test test) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = At(x, y);
                n += test(static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                          static_cast<int>(p & 0xFF))
                         ? 1
                         : 0;
            }
        return n;
    }
    // The same over a rectangle (right and bottom excluded).
    template <typename Test>
    int Count(const CRect& box, Test test) const {
        return Count(box.left, box.top, box.right, box.bottom, test);
    }
    // Pixels of the rectangle brighter than `level` in all three channels.
    int Bright(int left, int top, int right, int bottom, int level = 200) const {
        return Count(left, top, right, bottom,
                     [level](int r, int g, int b) { return r > level && g > level && b > level; });
    }
    // The mean absolute difference per channel between box `a` of this shot and box `b` (of the same
    // size) of `other`.
    double Difference(const CRect& a, const CShot& other, const CRect& b) const {
        double sum = 0;
        for (int y = 0; y < a.bottom - a.top; ++y)
            for (int x = 0; x < a.right - a.left; ++x) {
                const uint32_t p = At(a.left + x, a.top + y), q = other.At(b.left + x, b.top + y);
                for (int s = 0; s < 24; s += 8)
                    sum += std::abs(static_cast<int>((p >> s) & 0xFF) - static_cast<int>((q >> s) & 0xFF));
            }
        return sum / (3.0 * (a.right - a.left) * (a.bottom - a.top));
    }

  private:
    std::vector<uint32_t> m_Pixels;
    int m_Width = 0, m_Height = 0;
    bool m_Ok = false;
};
