// The layer commands of the story scene. They are classified and dispatched here; their pictures,
// positions, GameState mirror and transitions arrive with the layer table, so for now they show nothing.
#include "story/StoryScene.h"

void CStoryScene::CmdLoad(const CScriptLine&) {}
void CStoryScene::CmdDelete(const CScriptLine&) {}
void CStoryScene::CmdLoadSp(const CScriptLine&) {}
void CStoryScene::CmdDeleteSp(const CScriptLine&) {}
void CStoryScene::CmdUpdate(const CScriptLine&) {}
void CStoryScene::CmdUpdateNw(const CScriptLine&) {}
