// What a sound file's header may ask for: wave formats whose fields disagree are refused, stream
// buffers follow the rate and the block size, an Ogg file's claimed length allocates nothing it does
// not hold, and a wave file is read as far as its data reaches.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "SoundFixture.h"
#include "media/SoundDevice.h"
#include "media/SoundManager.h"
#include "media/SoundStatic.h"
#include "media/SoundStream.h"
#include "resources/OggSource.h"
#include "resources/WaveSource.h"

namespace {

struct CWaveFields {
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint32_t rate = 22050;
    uint32_t bytesPerSec = 88200;
    uint16_t block = 4;
    uint16_t bits = 16;
};

// A wave file with the format fields as given.
std::string WaveWith(const CWaveFields& f, size_t dataBytes) {
    std::string w = MakeWave(1, 8000, 8, std::vector<uint8_t>(dataBytes, 0x5A));
    auto put = [&w](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) w[at + i] = static_cast<char>(v >> (8 * i));
    };
    put(20, f.tag, 2);
    put(22, f.channels, 2);
    put(24, f.rate, 4);
    put(28, f.bytesPerSec, 4);
    put(32, f.block, 2);
    put(34, f.bits, 2);
    return w;
}

class SoundBoundsTest : public CSoundTest {};

TEST_F(SoundBoundsTest, WaveFormatsWhoseFieldsDisagreeAreRefused) {
    struct Case {
        const char* what;
        CWaveFields fields;
        bool loads;
    };
    const Case cases[] = {
        {"stereo 16 bits", {1, 2, 22050, 88200, 4, 16}, true},
        {"mono 8 bits", {1, 1, 11025, 11025, 1, 8}, true},
        {"mono 16 bits", {1, 1, 44100, 88200, 2, 16}, true},
        {"stereo 8 bits", {1, 2, 8000, 16000, 2, 8}, true},
        {"2 bytes per second", {1, 2, 22050, 2, 4, 16}, false},
        {"7 bytes per second", {1, 2, 22050, 7, 4, 16}, false},
        {"a gigabyte per second", {1, 2, 22050, 0x3FFFFFFF, 4, 16}, false},
        {"one byte per second too many", {1, 2, 22050, 88201, 4, 16}, false},
        {"block of the wrong size", {1, 2, 22050, 22050 * 3, 3, 16}, false},
        {"no channels", {1, 0, 22050, 0, 0, 16}, false},
        {"rate 0", {1, 2, 0, 0, 4, 16}, false},
        {"12 bits", {1, 1, 22050, 44100, 2, 12}, false},
        {"ADPCM", {2, 1, 22050, 11100, 512, 4}, false},
        {"three channels", {1, 3, 22050, 132300, 6, 16}, false},
        {"a rate no device plays", {1, 1, 50, 100, 2, 16}, false},
        {"a rate of four billion", {1, 1, 0xFFFFFFFFu, 0xFFFFFFFEu, 2, 16}, false},
    };
    for (const Case& c : cases) {
        WriteFileBytes("w.wav", WaveWith(c.fields, 4000));
        CWaveSource source;
        EXPECT_EQ(source.Load("w.wav"), c.loads) << c.what;
        if (c.loads) {
            EXPECT_EQ(source.GetFormat().avgBytesPerSec, c.fields.bytesPerSec) << c.what;
            EXPECT_EQ(source.GetDataSize(), 4000u) << c.what;
        } else {
            EXPECT_EQ(source.GetDataSize(), 0u) << c.what;
            EXPECT_EQ(source.GetData(), nullptr) << c.what;
        }
        // A stream of a refused wave is not made; no buffer is asked for.
        CStreamSound stream;
        EXPECT_EQ(stream.Create(audio, "w.wav", CStreamSound::kWave), c.loads) << c.what;
        EXPECT_EQ(stream.Buffer() != nullptr, c.loads) << c.what;
    }
    EXPECT_TRUE(platform.MessageBoxes().empty());
}

// Two seconds of the format, in quarters of whole frames.
TEST_F(SoundBoundsTest, StreamBufferFollowsTheRateAndTheBlockSize) {
    struct Case {
        int channels, rate, bits;
        uint32_t bytes;
    };
    const Case cases[] = {
        {2, 44100, 16, 352800}, {1, 22050, 16, 88200},
        {2, 22050, 8, 88200},   {1, 11025, 8, 22048},  // 11025 frames a second: quarters of 5512 frames
        {2, 11025, 16, 88192},
    };
    for (const Case& c : cases) {
        WriteFileBytes("s.wav", MakeWave(c.channels, c.rate, c.bits, std::vector<uint8_t>(8000, 0x80)));
        CStreamSound stream;
        ASSERT_TRUE(stream.Create(audio, "s.wav", CStreamSound::kWave)) << c.rate;
        const CAudioBufferDesc& d = stream.Description();
        EXPECT_EQ(d.bytes, c.bytes) << c.channels << " " << c.rate << " " << c.bits;
        EXPECT_EQ(d.bytes % (4u * d.format.blockAlign), 0u);
        ASSERT_NE(stream.Buffer(), nullptr);
        EXPECT_EQ(stream.Buffer()->Size(), c.bytes);
        stream.Play();
        Run(600);
        stream.Release();
    }
    // Ogg streams the same way.
    WriteOgg("m.ogg", 1, 11025, 3000);
    CStreamSound ogg;
    ASSERT_TRUE(ogg.Create(audio, "m.ogg", CStreamSound::kOgg));
    EXPECT_EQ(ogg.Description().bytes, 44096u);
}

// Ogg pages: the checksum over the page with its own field zero (polynomial 0x04C11DB7, no reflection).
uint32_t OggCrc(const uint8_t* data, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Sets the granule position of the file's last page (the stream's claimed length in frames).
void ClaimFrames(std::string& ogg, uint64_t frames) {
    size_t at = 0, last = std::string::npos;
    while (at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0) {
        const size_t segments = static_cast<uint8_t>(ogg[at + 26]);
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += static_cast<uint8_t>(ogg[at + 27 + i]);
        last = at;
        at += 27 + segments + body;
    }
    ASSERT_EQ(at, ogg.size());
    ASSERT_NE(last, std::string::npos);
    for (int i = 0; i < 8; ++i) ogg[last + 6 + i] = static_cast<char>(frames >> (8 * i));
    for (int i = 0; i < 4; ++i) ogg[last + 22 + i] = 0;
    const uint32_t crc = OggCrc(reinterpret_cast<const uint8_t*>(ogg.data()) + last, ogg.size() - last);
    for (int i = 0; i < 4; ++i) ogg[last + 22 + i] = static_cast<char>(crc >> (8 * i));
}

TEST_F(SoundBoundsTest, OggClaimingFiftyMillionFramesHoldsOnlyWhatItDecodes) {
    // Several pages, so that the first one fixes where the stream starts and the last one its length.
    std::string ogg = EncodeOgg(2, 44100, MakeTone(2, 44100, 100000));
    ClaimFrames(ogg, 50'000'000);
    WriteFileBytes("se/long.ogg", ogg);
    int64_t claimed = 0;
    const std::vector<uint8_t> reference = DecodeReference("se/long.ogg", nullptr, nullptr, &claimed);
    ASSERT_EQ(claimed, 50'000'000);  // the library believes the page
    ASSERT_GT(reference.size(), 100000u * 4 - 4096);
    ASSERT_LT(reference.size(), 100000u * 4 + 4096 * 4);

    COggSource source;
    ASSERT_TRUE(source.Load("se/long.ogg"));
    ASSERT_EQ(source.GetDataSize(), reference.size());
    EXPECT_EQ(std::memcmp(source.GetData(), reference.data(), reference.size()), 0);
    EXPECT_EQ(source.GetDurationMs(), static_cast<uint32_t>(reference.size() / 4 * 1000 / 44100));

    // The effect's buffer is as long as the sound, not as the claim.
    WriteFileBytes("effect/mute.ogg", EncodeOgg(1, 22050, std::vector<int16_t>(2205, 0)));
    {
        CSoundDevice device(true);
        CSoundManager manager(device);
        manager.LoadOgg(10, "se/long.ogg");
        ASSERT_NE(manager.StaticSound(10), nullptr);
        EXPECT_EQ(manager.StaticSound(10)->Buffer()->Size(), reference.size());
        EXPECT_EQ(manager.GetDuration(10), source.GetDurationMs());
    }

    // A stream reads the sound and starts it again, the claim notwithstanding.
    COggSource stream;
    ASSERT_TRUE(stream.OpenStream("se/long.ogg"));
    std::vector<uint8_t> twice(2 * reference.size());
    ASSERT_EQ(stream.ReadPcm(twice.data(), static_cast<uint32_t>(twice.size()), true), twice.size());
    EXPECT_EQ(std::memcmp(twice.data() + reference.size(), reference.data(), reference.size()), 0);
}

// Bytes this process has read from files so far.
int64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = -1;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

TEST_F(SoundBoundsTest, WavePaddedToTwoGigabytesReadsOnlyItsSamples) {
    std::vector<uint8_t> data(30000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13);
    WriteFileBytes("big.wav", MakeWave(1, 22050, 16, data));
    const int fd = ::open("big.wav", O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);  // sparse: no disk, no time
    ::close(fd);
    ASSERT_GE(BytesReadSoFar(), 0) << "/proc/self/io is needed";
    const int64_t before = BytesReadSoFar();
    CWaveSource source;
    ASSERT_TRUE(source.Load("big.wav"));
    EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
    ASSERT_EQ(source.GetDataSize(), data.size());
    EXPECT_EQ(std::memcmp(source.GetData(), data.data(), data.size()), 0);
}

TEST_F(SoundBoundsTest, WaveWithoutADataTagNearItsStartIsRefusedWithoutReadingItAll) {
    // The tag lies 3 MB into the file, past any header a wave file has.
    std::string wave = MakeWave(1, 22050, 16, std::vector<uint8_t>(100, 1));
    std::string far = wave.substr(0, 36) + std::string(3 << 20, '\0') + wave.substr(36);
    WriteFileBytes("far.wav", far);
    const int64_t before = BytesReadSoFar();
    CWaveSource source;
    EXPECT_FALSE(source.Load("far.wav"));
    EXPECT_LT(BytesReadSoFar() - before, 2 << 20);
    EXPECT_EQ(source.GetData(), nullptr);
}

}  // namespace
