#pragma once
// Scene tests of the picture galleries: an application on the headless platform in a small game folder
// of the galleries' pictures (menu items, thumbnails, digits, viewer buttons, a few event pictures with
// their variants, the costume background and figures), the two gallery scenes, recording scenes for
// every other id.
#include <string>

#include "media/LayerTable.h"
#include "support/AppHarness.h"

namespace galleryfixture {

constexpr int kThumbW = 96;
constexpr int kThumbH = 72;  // one frame
constexpr int kFigureW = 300;
// The digit pictures are 8 wide, the slash 6.
constexpr int kDigitW = 8;
constexpr int kSlashW = 6;

}  // namespace galleryfixture

class CGalleryTest : public CAppTest {
  protected:
    CGalleryTest();
    // Builds the application with these global flags set and enters the scene; runs until its menu is
    // in place.
    CApplication& StartAt(int scene, std::initializer_list<int> flags = {});
    CLayerTable& Layers() { return *app->Layers(); }
    const CLayerTable::CLayer& Layer(int n) { return app->Layers()->Layer(n); }
    bool HasPicture(int n) { return Layer(n).surface != nullptr; }
    std::string PictureOf(int n);
    // The picture in backdrop layer b.
    std::string BackdropPictureOf(int b);
    void Move(int x, int y);
    void Click(int x, int y);
    void RightClick(int x, int y);
    template <typename Pred>
    bool RunUntil(Pred done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Frames(1)) return done();
        }
        return done();
    }
    uint32_t Now() { return platform.Clock().Milliseconds(); }
    int SoundEvents(int channel, const std::string& op);
    // The help window's first line (Shift-JIS).
    std::string HelpLine();
    // The middle of item i of the heroine column, of page item p of category c's sub-menu, of grid
    // entry e, of viewer button b.
    static int ColumnX() { return 100; }
    static int ColumnY(int i) { return 110 + 40 * i + 15; }
    static int PageX() { return 290; }
    static int PageY(int c, int p) { return 110 + 40 * c + 40 * p + 15; }
    static int EntryX(int e);
    static int EntryY(int e);
    static int ButtonX(int b) { return 8 + 122 * b + 40; }
    static int ButtonY() { return 572 + 10; }
};
