/*
 * Turns a SceneId into a new screen object. One switch holds one case per id that has a screen
 * class, and each case allocates with new and hands the object to the caller. Any other id comes
 * back as null.
 */
#include "shell/SceneFactory.h"

#include "extras/GuideDisclaimerScene.h"
#include "extras/IllustratedGuideScene.h"
#include "extras/NoticeScene.h"
#include "extras/StaffRollScene.h"
#include "extras/WordDictionaryScene.h"
#include "gallery/CgGalleryScene.h"
#include "gallery/MusicRoomScene.h"
#include "gallery/ReplayGalleryScene.h"
#include "gallery/SwimsuitGalleryScene.h"
#include "save/SlotScreen.h"
#include "shell/Scene.h"
#include "simulation/ActionScene.h"
#include "story/StoryScene.h"
#include "ui/LogoScene.h"
#include "ui/MainMenuScene.h"
#include "ui/SetupScene.h"
#include "ui/SystemMenuScene.h"
#include "ui/TitleScene.h"

// The caller takes ownership of the returned object, as the scene holder does with its scene. Ids
// the enum skips, such as 4, 8 and 14, fall to the default case, and so does any id outside the
// enum.
CScene* GameSceneFactory(CApplication* app, int id) {
    switch (id) {
        case kSceneLogo:
            return new CLogoScene(app);
        case kSceneTitle:
            return new CTitleScene(app);
        case kSceneStory:
            return new CStoryScene(app);
        case kSceneMainMenu:
            return new CMainMenuScene(app);
        // Load and save are two distinct classes from the same slot-screen header.
        case kSceneLoad:
            return new CLoadScreen(app);
        case kSceneSave:
            return new CSaveScreen(app);
        case kSceneSetup:
            return new CSetupScene(app);
        case kSceneSystemMenu:
            return new CSystemMenuScene(app);
        case kSceneDictionary:
            return new CWordDictionaryScene(app);
        case kSceneGuide:
            return new CIllustratedGuideScene(app);
        case kSceneGuideDisclaimer:
            return new CGuideDisclaimerScene(app);
        case kSceneCgGallery:
            return new CCgGalleryScene(app);
        case kSceneSwimsuitGallery:
            return new CSwimsuitGalleryScene(app);
        case kSceneStaffRoll:
            return new CStaffRollScene(app);
        case kSceneNotice:
            return new CNoticeScene(app);
        // The calendar id is served by the action screen class.
        case kSceneCalendar:
            return new CActionScene(app);
        case kSceneMusicRoom:
            return new CMusicRoomScene(app);
        case kSceneReplayGallery:
            return new CReplayGalleryScene(app);
        // The result must be checked before use; an unknown id gives no scene and no error.
        default:
            return nullptr;
    }
}
