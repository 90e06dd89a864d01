#include "shell/SceneFactory.h"

#include "shell/Scene.h"
#include "story/StoryScene.h"

CScene* GameSceneFactory(CApplication* app, int id) {
    switch (id) {
        case kSceneStory:
            return new CStoryScene(app);
        default:
            return nullptr;
    }
}
