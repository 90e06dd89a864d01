#pragma once
// The one rectangle type of the engine: pictures, layers, copies and clipping all speak it.

// A rectangle, right and bottom exclusive.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CRect&) const = default;
};
