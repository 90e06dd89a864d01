#pragma once
// Small pixel accessors shared by the scalar kernels of the blitter and the effects. The functions are
// inline: include this header only from files built for the baseline processor, never from *_avx2.cpp
// (the linker may keep any one copy of an inline function for every caller).

#include <cstdint>
#include <cstring>

namespace pixel {

// A 16-bit pixel at any alignment.
inline uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline void Store16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

// A colour in the 15- and 16-bit formats, each channel keeping its high bits (5-5-5 and 5-6-5).
inline uint16_t Word15(unsigned r, unsigned g, unsigned b) {
    return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

inline uint16_t Word16(unsigned r, unsigned g, unsigned b) {
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// Whether a 24- or 32-bit pixel is the key colour, pure green (bytes 0, 255, 0).
inline bool IsKey3(const uint8_t* s) {
    return s[0] == 0 && s[1] == 255 && s[2] == 0;
}

}  // namespace pixel
