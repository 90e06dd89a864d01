// The sound, effect and view commands of the story scene. They are classified and dispatched here (with
// their flow: see the command table); what they play and show arrives with the sound channels, the
// effects and the views, so for now they do nothing.
#include "story/StoryScene.h"

void CStoryScene::CmdPlay(const CScriptLine&) {}
void CStoryScene::CmdVoice(const CScriptLine&) {}
void CStoryScene::CmdStop(const CScriptLine&) {}
void CStoryScene::CmdFlash() {}
void CStoryScene::CmdShake() {}
void CStoryScene::CmdWave(const CScriptLine&) {}
void CStoryScene::CmdEndeffect() {}
void CStoryScene::CmdColourMode(int) {}
void CStoryScene::CmdCinema(bool) {}
void CStoryScene::CmdZoomOn(bool) {}
void CStoryScene::CmdZoomOff() {}
void CStoryScene::CmdTransOn() {}
void CStoryScene::CmdTransOff() {}
void CStoryScene::CmdZoomWait() {}
void CStoryScene::CmdTransWait() {}
