/*
 * Gathers the fixed-name file lists of the engine's screens into one CEngineFiles, then looks up
 * each distinct path in the game data and reports each one that is not found. Pictures (.bmp) are
 * looked up as named; sounds first go through SoundFileName, whose ogg flag picks the root.
 */
#include "tools/lint/EngineFilesLint.h"

#include <set>

#include "resources/EngineFiles.h"
#include "resources/SoundFileName.h"
#include "tools/lint/ScriptLint.h"

void CheckEngineFiles(CGameData& data, CLintReport& report) {
    CEngineFiles files;
    for (void (*list)(CEngineFiles&) :
         {LogoSceneFiles, TitleSceneFiles, MainMenuSceneFiles, SystemMenuSceneFiles, StorySceneFiles,
          StoryChoiceFiles, ConversationBarFiles, MessageWindowFiles, SoundManagerFiles,
          WordDictionarySceneFiles})
        list(files);
    std::set<std::string> seen;
    for (const CEngineFile& f : files) {
        // A path listed by several screens is checked and reported once, under the first screen
        // that lists it.
        if (!seen.insert(f.path).second) continue;
        const bool picture = f.path.ends_with(".bmp");
        bool ogg = true;
        const std::string file = picture ? f.path : SoundFileName(f.path, &ogg);
        // Pictures and .ogg sounds are sought under the data root, and other sounds under the
        // installation.
        const CLookup& found = data.Find(file, picture || ogg ? ERoots::Data : ERoots::Installation);
        if (found.found) continue;
        std::string message = std::string(f.screen) + " loads \"" + U8(file) + "\", which is not found " +
                              "(plain file, archives, second data root): " +
                              (picture ? "the screen shows the loader's message and goes on without it"
                                       : "the sound is never heard");
        if (!found.hint.empty()) message += "; " + found.hint;
        report.Error("engine-file", U8(file), 0, message);
    }
}
