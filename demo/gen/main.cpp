// tovel-demo-gen: makes the installation folder of the sample game.
//
//   tovel-demo-gen --source DEMO_DIR --out OUT_DIR --pack TOVEL_PACK [--preview PNG_DIR]
//
// DEMO_DIR holds the scripts (scr/, UTF-8) and the text tables (data/); everything else is drawn and
// synthesized here. The same sources give the same bytes: nothing depends on the clock or on chance.

#include <cstdio>
#include <exception>
#include <string>

#include "Art.h"
#include "Output.h"
#include "Scripts.h"
#include "Sounds.h"
#include "Text.h"

int main(int argc, char** argv) {
    std::string source, out, pack, preview;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--source")
            source = argv[i + 1];
        else if (key == "--out")
            out = argv[i + 1];
        else if (key == "--pack")
            pack = argv[i + 1];
        else if (key == "--preview")
            preview = argv[i + 1];
    }
    if (source.empty() || out.empty() || pack.empty()) {
        std::fprintf(
            stderr,
            "usage: tovel-demo-gen --source DEMO_DIR --out OUT_DIR --pack TOVEL_PACK [--preview PNG_DIR]\n");
        return 2;
    }
    try {
        CTextPainter text;
        if (!text.Ready()) {
            std::fprintf(stderr, "tovel-demo-gen: no Japanese Gothic font (install fonts-ipafont-gothic)\n");
            return 1;
        }
        COutput output(out, preview, pack);
        MakeBackgrounds(output);
        MakeCharacters(output);
        MakeEvents(output, text);
        MakeInterface(output, text, source);
        MakeCinema(output, text);
        MakeGallery(output, text);
        MakeSounds(output);
        MakeScripts(output, source);
        // Archives: the scripts in scr.dat (one of them scrambled), the conversation bar in its own
        // archive inside the interface folder, the rest of the interface in interface.dat, and the
        // zoom backgrounds in hai_b.dat. Everything else stays plain.
        output.Scramble("scr/sub_intro.txt");
        output.Pack("scr", "scr.dat");
        output.Pack("interface/conversation", "interface/conversation.dat");
        output.Pack("interface", "interface.dat");
        output.Pack("hai_b", "hai_b.dat");
        const auto& entries = output.Finish();
        std::printf("tovel-demo-gen: %zu files in %s\n", entries.size(), out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovel-demo-gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
