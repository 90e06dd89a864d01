#pragma once
// The game's picture scaled to the window on the processor, for renderers that draw on the processor
// anyway: the same three modes as a graphics card's scaling (sharp, smooth, pixel), computed so that
// every output pixel depends only on its own position. That lets a change of a few source rows (the
// click-wait mark) update only the output rows that show them, where a renderer would scale the whole
// picture again for every frame.
#include <cstdint>
#include <vector>

#include "platform/Platform.h"

class CPictureScaler {
  public:
    // One output column or row: its value is source s0 weighted 256 - w plus source s1 weighted w.
    struct Tap {
        uint16_t s0 = 0, s1 = 0;
        uint16_t w = 0;  // 0-255; 0 takes s0 alone (and s1 == s0)
    };

    // Prepares srcW x srcH shown at dstW x dstH. Sharp: blown up by SharpPrescale's whole factor
    // (nearest neighbour), then one linear step to the size; smooth: linear; pixel: nearest neighbour.
    // A whole-number scale is nearest neighbour in every mode but smooth.
    void Configure(int srcW, int srcH, int dstW, int dstH, EScaling mode);
    int Width() const { return static_cast<int>(m_Columns.size()); }
    int Height() const { return static_cast<int>(m_Rows.size()); }

    // Writes the output rows that show source rows first..last (inclusive) of `src` (0x00RRGGBB pixels,
    // `srcPitch` pixels a row) into `dst` (`dstPitch` pixels a row) and returns them in outFirst..outLast;
    // false when no output row shows them.
    bool Scale(const uint32_t* src, int srcPitch, int first, int last, uint32_t* dst, int dstPitch,
               int& outFirst, int& outLast);

    // The taps of one axis: `src` pixels shown as `dst`, blown up by `prescale` before the linear step;
    // prescale 0 is nearest neighbour.
    static std::vector<Tap> Axis(int src, int dst, int prescale);

  private:
    // Source row `row` scaled across, from the two kept lines when it is one of them; the line of row
    // `keep` is not replaced.
    const uint32_t* Horizontal(const uint32_t* src, int srcPitch, int row, int keep);

    std::vector<Tap> m_Columns, m_Rows;
    // The last two source rows scaled across, by source row (-1: none).
    std::vector<uint32_t> m_Line[2];
    int m_LineRow[2] = {-1, -1};
    int m_NextLine = 0;
};
