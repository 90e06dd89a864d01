// The Ogg Vorbis reader over arbitrary file bytes: opened through the file lookup and libvorbisfile's
// callbacks on CFile, decoded whole and as a looping stream. A file the decoder refuses ends in the
// game's fatal message, which the fuzz platform turns into the end of this input.

#include <unistd.h>

#include <fstream>
#include <vector>

#include "FuzzPlatform.h"
#include "resources/OggSource.h"

// Debian's libvorbisfile and libvorbis keep a few bytes of a stream whose headers they refuse, even when
// the decoder is cleared; the game ends at that point anyway. Leaks allocated inside them are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbisfile.so\nleak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CFuzzPlatform platform;
    EnterFuzzFolder();
    {
        std::ofstream out("input.ogg", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        COggSource whole;
        whole.Load("input.ogg");
    } catch (const CFatalStop&) {
    }
    try {
        COggSource stream;
        if (stream.OpenStream("input.ogg")) {
            std::vector<uint8_t> buffer(4096);
            // A few reads past the end: the stream starts again at its beginning.
            for (int i = 0; i < 8; ++i)
                stream.ReadPcm(buffer.data(), static_cast<uint32_t>(buffer.size()), true);
        }
    } catch (const CFatalStop&) {
    }
    return 0;
}
