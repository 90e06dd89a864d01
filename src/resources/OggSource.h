#pragma once
// The Ogg Vorbis source: libvorbisfile decoding through CFile (plain files and archive members alike),
// either whole into memory (effects and voices) or on demand with endless looping (music streams).
// Samples are 16-bit signed little-endian, interleaved as the stream's channels.

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>

#include "resources/WaveSource.h"

class COggSource : public CSoundSource {
  public:
    COggSource() = default;
    COggSource(const COggSource&) = delete;
    COggSource& operator=(const COggSource&) = delete;
    ~COggSource() override { Close(); }

    int GetKind() const override { return 2; }
    // Opens the path with OpenDataFile and decodes all of it. False when the file is in neither data
    // root. A file the decoder cannot open ends the process with "Ogg形式読み取り失敗", one it cannot
    // seek in with "Ogg形式シークできません". Decoding stops at the length the last page claims, at
    // kMaxWholeBytes, or where the pages end; the data (its size and the play time with it) is what was
    // decoded, so that a claim of hours costs nothing when the file holds seconds.
    bool Load(const std::string& path) override;
    // The same without decoding.
    bool OpenStream(const std::string& path) override;
    uint32_t ReadPcm(void* buffer, uint32_t length, bool loop) override;
    void RewindPcm() override;
    void Close() override;
    uint32_t GetDurationMs() const override { return m_DurationMs; }

  private:
    bool Open(const std::string& path);
    // Decodes whole frames into `buffer`; `length` is a multiple of the block alignment.
    uint32_t Decode(uint8_t* buffer, uint32_t length, bool loop);

    OggVorbis_File m_Vorbis{};
    bool m_DecoderOpen = false;
    uint32_t m_DurationMs = 0;
    // Bytes of a frame decoded but not yet handed out (a read that ended inside a frame).
    uint8_t m_Carry[16] = {};
    uint32_t m_CarryBytes = 0;
    uint32_t m_CarryOffset = 0;
};
