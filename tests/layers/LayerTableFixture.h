#pragma once
// The fixture of the layer table's tests: the headless platform at a chosen depth, a display, an
// 800 x 600 screen surface and a layer table on that display, with pictures served from memory.
#include <memory>

#include "layers/LayerTestSupport.h"
#include "media/Display.h"
#include "media/LayerTable.h"
#include "support/TestPlatform.h"

namespace layer_test {

class CLayerTableFixture : public CPlatformTest {
  protected:
    CLayerTableFixture() { TempDir(); }
    ~CLayerTableFixture() override {
        table.reset();
        if (display) display->ReleaseSurface(screen);
        display.reset();
    }
    void Build(int depth = 32) {
        platform.SetDesktopDepth(depth);
        display = std::make_unique<CDisplay>(true);
        screen = display->CreateSurface(800, 600);
        table = std::make_unique<CLayerTable>(display.get(), 0);
    }
    // The colour 0x00BBGGRR as a raw pixel of the screen's depth.
    uint32_t Raw(uint32_t colour) const { return layer_test::Raw(screen->Depth(), colour); }

    CImageRegistry images;
    std::unique_ptr<CDisplay> display;
    CSurface* screen = nullptr;
    std::unique_ptr<CLayerTable> table;
};

}  // namespace layer_test
