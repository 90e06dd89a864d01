// The game's own commands (calendar, heroine displays, staff names, the scenes called from scripts).
// They are classified and dispatched here with their flow; what they do arrives with the simulation part
// and the scenes they call, so for now they do nothing. The two table commands read the lines of their
// table themselves once they are built; until then those lines run as ordinary lines.
#include "story/StoryScene.h"

void CStoryScene::GameCommand(EScriptCommand, const CScriptLine&) {}
void CStoryScene::PrologueStep() {}
