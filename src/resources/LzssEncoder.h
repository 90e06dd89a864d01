#pragma once
// The packer of the archives' LZSS (see Lzss.h): greedy, the longest match found through hash chains
// over the last 4096 bytes (the ring's initial zeros included), so that LzssDecode gives the input back.

#include <cstddef>
#include <cstdint>
#include <vector>

struct CLzssEncoderOptions {
    // How many earlier positions of the same three-byte hash are tried per position.
    int chainDepth = 128;
};

// The packer fed piece by piece: it keeps the window and a little look-ahead, not the input, so a file
// of any size packs in a few hundred kilobytes. The packed bytes are the same however the input is cut.
//
//     CLzssStreamEncoder encoder;
//     while (more) { encoder.Write(chunk, n); Send(encoder.TakeOutput()); }
//     encoder.Finish(); Send(encoder.TakeOutput());
class CLzssStreamEncoder {
  public:
    explicit CLzssStreamEncoder(const CLzssEncoderOptions& options = {});
    // Adds input bytes; packs what no later byte can change.
    void Write(const uint8_t* data, size_t size);
    // Packs the rest; no Write after it.
    void Finish();
    // The packed bytes ready so far (an open flag byte and its items stay until they are complete),
    // removed from the encoder.
    std::vector<uint8_t> TakeOutput();

  private:
    void Pack(bool all);
    void Insert(int64_t pos);
    uint8_t At(int64_t pos) const { return m_Buf[static_cast<size_t>(pos - m_BufStart)]; }
    const uint8_t* Ptr(int64_t pos) const { return &m_Buf[static_cast<size_t>(pos - m_BufStart)]; }
    void Item(bool literal);

    CLzssEncoderOptions m_Options;
    std::vector<uint8_t> m_Buf;  // input from absolute position m_BufStart (4096 zeros first)
    int64_t m_BufStart = 0;
    int64_t m_Pos;                // next position to pack
    std::vector<int64_t> m_Head;  // by hash: the latest position inserted
    std::vector<int64_t> m_Prev;  // by position (a ring): the one inserted before it with its hash
    bool m_Primed = false;        // the zero prefix's last positions are inserted
    bool m_Finished = false;
    std::vector<uint8_t> m_Out;
    size_t m_FlagAt = 0;
    int m_FlagBit = 8;
};

std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size, const CLzssEncoderOptions& options = {});
