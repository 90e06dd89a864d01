#pragma once
// Ogg Vorbis encoding with libvorbisenc, for the tools that make sound files (the sample game's
// generator, the sound tests). The same samples, quality and serial give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

// Interleaved 16-bit samples of `channels` channels at `rate` Hz, encoded with the variable bit-rate
// quality `quality` (-0.1 .. 1.0); the file's bytes. Aborts when the encoder refuses the format.
std::string EncodeOgg(int channels, int rate, const std::vector<int16_t>& samples, float quality = 0.4f);
