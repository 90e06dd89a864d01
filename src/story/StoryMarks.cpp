// What the story leaves behind beyond the playthrough: the read marks of its lines and the global flags
// of the pictures, scenarios and music the asset catalogues name.
#include "save/GlobalData.h"
#include "story/AssetCatalogue.h"
#include "story/ReadMarks.h"
#include "story/StoryScene.h"

namespace {

void Record(GlobalData* global, ECatalogue catalogue, const char* name) {
    const int flag = CAssetCatalogue::Get(catalogue).Flag(name);
    if (global && flag >= 0) global->SetFlag(flag, 1);
}

}  // namespace

void CStoryScene::RecordSpritePicture(const char* name) {
    Record(m_Global, ECatalogue::Sprite, name);
}

void CStoryScene::RecordEventPicture(const char* name) {
    Record(m_Global, ECatalogue::EventPicture, name);
}

void CStoryScene::RecordScenario(const char* name) {
    Record(m_Global, ECatalogue::Scenario, name);
}

void CStoryScene::RecordMusic(const char* name) {
    Record(m_Global, ECatalogue::Music, name);
}

bool CStoryScene::IsRead(const char* script, int32_t line) const {
    return m_ReadMarks->IsRead(script, line);
}

void CStoryScene::MarkLineRead() {
    if (lineMarking && !m_RunnerRunning) m_ReadMarks->MarkRead(m_Reader->Name(), m_Reader->LineCount());
}
