/*
 * Builds test sounds with no shared state: MakeTone makes interleaved 16-bit sine PCM,
 * DecodeReference decodes a whole Ogg Vorbis file through libvorbisfile into raw bytes, and
 * MakeWave wraps raw bytes in a minimal RIFF wave header.
 */
#include "OggTestFiles.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::vector<int16_t> MakeTone(int channels, int rate, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(channels) * frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // Channel 0 plays 220 Hz and channel 1 plays 220·2+37 = 477 Hz, so the channels
            // differ.
            const double f = 220.0 * (c + 1) + 37.0 * c;
            // The amplitude ramps from 0.6 to just under 1.0 of 12000, staying inside the int16
            // range.
            out[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(
                12000.0 * std::sin(2.0 * M_PI * f * i / rate) * (0.6 + 0.4 * i / frames));
        }
    return out;
}

std::vector<uint8_t> DecodeReference(const std::string& path, int* channels, long* rate, int64_t* pcmTotal,
                                     double* timeTotal) {
    OggVorbis_File vf;
    std::vector<uint8_t> out;
    if (ov_fopen(path.c_str(), &vf) != 0) return out;
    const vorbis_info* info = ov_info(&vf, -1);
    if (channels) *channels = info->channels;
    if (rate) *rate = info->rate;
    if (pcmTotal) *pcmTotal = ov_pcm_total(&vf, -1);
    if (timeTotal) *timeTotal = ov_time_total(&vf, -1);
    char buf[8192];
    for (;;) {
        // Asks for little-endian (0), 2-byte, signed (1) samples; 0 means end of stream, and
        // negative returns add nothing.
        const long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, nullptr);
        if (n == 0) break;
        if (n > 0) out.insert(out.end(), buf, buf + n);
    }
    ov_clear(&vf);
    return out;
}

std::string MakeWave(int channels, int rate, int bits, const std::vector<uint8_t>& data) {
    std::string w;
    auto put = [&w](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // Bytes per frame, e.g. 2 channels of 16 bits give 4.
    const int block = channels * bits / 8;
    w += "RIFF";
    // Counts everything after these 8 bytes: "WAVE" plus the 24-byte fmt chunk plus the 8-byte
    // data header is 36, plus the data.
    put(36 + static_cast<uint32_t>(data.size()), 4);
    w += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * block, 4);
    put(block, 2);
    put(bits, 2);
    w += "data";
    put(static_cast<uint32_t>(data.size()), 4);
    w.append(reinterpret_cast<const char*>(data.data()), data.size());
    return w;
}
