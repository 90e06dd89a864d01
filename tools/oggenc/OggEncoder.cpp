/*
 * Encodes interleaved 16-bit PCM into an in-memory Ogg Vorbis file. The headers are flushed first
 * so audio begins on a fresh page, then audio is analysed in blocks of up to 1024 frames, and each
 * completed page is appended to the result.
 */
#include "oggenc/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>

std::string EncodeOgg(int channels, int rate, const std::vector<int16_t>& samples, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) std::abort();
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number, so every page header carries the same serial on each run.
    ogg_stream_init(&os, 12345);
    std::string out;
    auto flushPages = [&](bool force) {
        ogg_page og;
        // pageout emits only full pages; flush also emits a partly filled one, which is needed
        // after the headers and at the end.
        while (force ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<char*>(og.header), og.header_len);
            out.append(reinterpret_cast<char*>(og.body), og.body_len);
        }
    };
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    flushPages(true);
    // A trailing partial frame is dropped: 7 samples over 2 channels give 3 frames.
    const int frames = static_cast<int>(samples.size() / channels);
    const int chunk = 1024;
    for (int at = 0;; at += chunk) {
        // With 2500 frames the chunks are 1024, 1024, 452 and then 0, which marks the end; empty
        // input marks it on the first pass.
        const int n = std::max(0, std::min(chunk, frames - at));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[static_cast<size_t>(at + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&vd, n);
        } else {
            vorbis_analysis_wrote(&vd, 0);  // the end of the stream
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // The packet argument is null because finished packets are taken from the bitrate
            // manager below instead.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                flushPages(false);
            }
        }
        // Breaks only after the blocks released by the end mark have been drained.
        if (n == 0) break;
    }
    flushPages(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
