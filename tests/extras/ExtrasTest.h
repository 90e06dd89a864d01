#pragma once
// Tests of the dictionary, the guide and its notice: an application on the headless platform in a small
// game folder of their pictures, sounds, word list and game text; the three real screens, recording
// scenes for every other id.
#include <string>
#include <vector>

#include "media/LayerTable.h"
#include "support/AppHarness.h"

namespace extrasfixture {

// One line of the test word list: a heading (no voice), or a term with its voice and link.
struct CWordSpec {
    std::string row;  // "#a" ... written before the entry; empty: none
    bool term = true;
    std::string word;
    std::string voice;
    int link = -1;
};
// The first eight entries: 0 heading あ行, 1 term (voice), 2 term (link 4), 3 term (voice), 4 term,
// 5 heading か行, 6 term, 7 term (voice, two explanation lines); then plain terms up to `count`.
std::vector<CWordSpec> Words(int count);
// The word list file (Shift-JIS) of the entries.
std::string WordFile(const std::vector<CWordSpec>& words);
// The first explanation line of a term (UTF-8).
std::string Explanation(int entry);

}  // namespace extrasfixture

class CExtrasTest : public CAppTest {
  protected:
    CExtrasTest();
    // The word list of `count` entries (see Words), or none with count < 0.
    void WriteWordList(int count);
    // Builds the application and enters the scene.
    CApplication& StartAt(int scene);
    CLayerTable& Layers() { return *app->Layers(); }
    bool HasPicture(int n) { return app->Layers()->Layer(n).surface != nullptr; }
    std::string PictureOf(int n);
    void Move(int x, int y);
    void Click(int x, int y);
    void RightClick(int x, int y);
    void Wheel(int direction);
    void Press(int x, int y);
    void Release(int x, int y);
    template <typename Pred>
    bool RunUntil(Pred done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Frames(1)) return done();
        }
        return done();
    }
    uint32_t Now();
    int SoundEvents(int channel, const std::string& op, const std::string& file = "");
    // The help window's first text line (Shift-JIS).
    std::string HelpLine();
};
