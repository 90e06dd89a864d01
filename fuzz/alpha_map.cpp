// The alp reader over arbitrary file bytes: the map of a picture of a size taken from the input's first
// bytes, read row by row into an alpha surface of every entry size.

#include <unistd.h>

#include <fstream>

#include "FuzzPlatform.h"
#include "media/AlphaSurface.h"
#include "media/Display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CFuzzPlatform platform;
    EnterFuzzFolder();
    if (size < 3) return 0;
    const int width = 1 + data[0] % 64, height = 1 + data[1] % 64;
    const int depths[4] = {15, 16, 24, 32};
    platform.SetDesktopDepth(depths[data[2] % 4]);
    {
        std::ofstream out("input.alp", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 3), static_cast<std::streamsize>(size - 3));
    }
    try {
        CDisplay display(false);
        CAlphaSurface* surface = display.CreateAlphaSurface(width, height);
        if (surface) {
            // The file may claim another size than the surface holds: both larger and smaller are read.
            surface->LoadAlphaMap("input.alp", width + data[0] % 5 - 2, height + data[1] % 5 - 2);
            display.ReleaseSurface(surface);
        }
    } catch (const CFatalStop&) {
    }
    return 0;
}
