// The layer commands of the story scene: pictures on the scene layers (the backdrop's layers 0-99), their
// record in GameState, from which a loaded game rebuilds the screen, and the full-screen transitions that
// show a new composition. Loading a picture changes nothing on screen until the next #update or
// #update_nw starts a transition.
#include <cstring>
#include <string>

#include "media/Backdrop.h"
#include "media/LayerTable.h"
#include "shell/Application.h"
#include "story/GameState.h"
#include "story/StoryLayers.h"
#include "story/StoryScene.h"

namespace sl = story_layers;

namespace {

// A transition's duration when the operand is empty or outside 0-10000 ms.
constexpr int kDefaultDuration = 1000;
constexpr int kMaxDuration = 10000;

}  // namespace

CStoryScene::CFixedPicture* CStoryScene::FixedOf(int layer) {
    switch (layer) {
        case sl::kBackLayer:
            return &m_Fixed[kFixedBack];
        case sl::kCenterLayer:
            return &m_Fixed[kFixedCenter];
        case sl::kLeftLayer:
            return &m_Fixed[kFixedLeft];
        case sl::kRightLayer:
            return &m_Fixed[kFixedRight];
        default:
            return nullptr;
    }
}

// The background: a plain picture at the origin of layer 90.
void CStoryScene::LoadBackground(const std::string& name) {
    RecordEventPicture(name.c_str());
    CLayerTable* layers = m_App->Layers();
    if (layers) {
        layers->LoadBackdropLayer(sl::kBackLayer, name, false, false);
        // A picture that cannot be loaded leaves the black ground rather than the old composition.
        if (!layers->Backdrop() || !layers->Backdrop()->Layer(sl::kBackLayer).surface)
            m_App->ReleaseBackdropLayer(sl::kBackLayer);
    }
    CFixedPicture& copy = m_Fixed[kFixedBack];
    GameState::CopyField(copy.file, name.c_str());
    copy.shown = true;
    const int b = sl::kBackLayer;
    m_State->layerShown[b] = 1;
    m_State->layerAlpha[b] = 0;
    m_State->layerX[b] = 0;
    m_State->layerY[b] = 0;
    GameState::CopyField(m_State->layerFile[b], name.c_str());
}

// A character picture with its alpha map, placed by its width on its position's layer.
void CStoryScene::LoadCharacter(int layer, const std::string& name) {
    RecordSpritePicture(name.c_str());
    int width = 0;
    CLayerTable* layers = m_App->Layers();
    if (layers) {
        layers->LoadBackdropLayer(layer, name, true, false);
        if (layers->Backdrop())
            if (const CSurface* picture = layers->Backdrop()->Layer(layer).surface) width = picture->Width();
    }
    const int x = sl::CharacterX(layer, width);
    if (layers) layers->MoveBackdropDest(layer, x, 0);
    CFixedPicture* copy = FixedOf(layer);
    GameState::CopyField(copy->file, name.c_str());
    copy->shown = true;
    m_State->layerShown[layer] = 1;
    m_State->layerAlpha[layer] = 1;
    m_State->layerX[layer] = x;
    m_State->layerY[layer] = 0;
    GameState::CopyField(m_State->layerFile[layer], name.c_str());
}

// #load position picture. Runs on.
void CStoryScene::CmdLoad(const CScriptLine& line) {
    // While the zoom view is offered, a character position without the zoom picture sets installed
    // withdraws it; an engaged view places the character layers for itself and redraws at once.
    ZoomCheckForLoad(line[1]);
    PlaceLayersForZoomView();
    const std::string name = sl::CompletePictureName(line[2]);
    if (std::strcmp(line[1], "back") == 0) {
        LoadBackground(name);
        return;
    }
    const int layer = sl::CharacterLayer(line[1]);
    if (layer >= 0) LoadCharacter(layer, name);
    // Any other position loads nothing.
}

// #delete position. Runs on.
void CStoryScene::CmdDelete(const CScriptLine& line) {
    if (std::strcmp(line[1], "back") == 0) {
        LoadBackground(sl::kBlackPicture);
        return;
    }
    const int layer = sl::CharacterLayer(line[1]);
    if (layer < 0) return;
    m_App->ReleaseBackdropLayer(layer);
    // Alpha and position stay recorded; the file name and the shown byte say the layer is empty.
    m_State->layerFile[layer][0] = '\0';
    m_State->layerShown[layer] = 0;
    FixedOf(layer)->shown = false;
}

// #load_sp layer x y picture [a]: a free picture anywhere on a scene layer. Runs on.
void CStoryScene::CmdLoadSp(const CScriptLine& line) {
    const std::string name = sl::CompletePictureName(line[4]);
    const int32_t b = ScriptNumber(line[1]);
    const int32_t x = ScriptNumber(line[2]);
    const int32_t y = ScriptNumber(line[3]);
    if (!ValidLayer(b, line)) return;
    const bool alpha = std::strcmp(line[5], "a") == 0;
    if (CLayerTable* layers = m_App->Layers()) {
        layers->LoadBackdropLayer(b, name, alpha, false);
        layers->MoveBackdropDest(b, sl::LayerPosition(x), sl::LayerPosition(y));
    }
    m_State->layerShown[b] = 1;
    m_State->layerAlpha[b] = alpha ? 1 : 0;
    m_State->layerX[b] = x;
    m_State->layerY[b] = y;
    GameState::CopyField(m_State->layerFile[b], name.c_str());
}

// #delete_sp layer. Runs on.
void CStoryScene::CmdDeleteSp(const CScriptLine& line) {
    const int32_t b = ScriptNumber(line[1]);
    if (!ValidLayer(b, line)) return;
    m_App->ReleaseBackdropLayer(b);
    m_State->layerShown[b] = 0;
}

uint32_t CStoryScene::DurationOperand(const char* operand) {
    const int32_t duration = ScriptNumber(operand);
    if (operand[0] == '\0' || duration < 0 || duration > kMaxDuration) return kDefaultDuration;
    return static_cast<uint32_t>(duration);
}

uint32_t CStoryScene::StartUpdateTransition(const CScriptLine& line, bool withPause, bool& started) {
    started = false;
    const int duration = static_cast<int>(DurationOperand(line[2]));
    CLayerTable* layers = m_App->Layers();
    if (!layers) return static_cast<uint32_t>(duration);
    // A type the table does not know shows the new composition at once, as type 0 does.
    int effect = sl::TransitionEffect(ScriptNumber(line[1]), withPause);
    if (effect < 0) effect = sl::TransitionEffect(0, withPause);
    if (ScriptNumber(line[1]) == sl::kRuleType)
        started = layers->StartRuleTransition(effect, duration, sl::CompletePictureName(line[3]));
    else
        started = layers->StartTransition(effect, duration);
    return static_cast<uint32_t>(duration);
}

// #update type [time] [rule picture]: shows the new composition and holds the script while it comes in.
// Ends the step.
void CStoryScene::CmdUpdate(const CScriptLine& line) {
    StopVoiceUnlessKept();
    // An engaged zoom view is offered again, and the views load their variants of the pictures now on
    // the layers before the transition starts.
    OfferZoomForUpdate();
    ReapplyView(DurationOperand(line[2]));
    bool started = false;
    const uint32_t duration = StartUpdateTransition(line, true, started);
    if (m_App->effectsAllowed && started && !m_App->skipMode) StartWait(duration);
}

// #update_nw type [time] [rule picture]: the same transition without the pause; the script goes on in the
// next frame while it runs. Ends the step.
void CStoryScene::CmdUpdateNw(const CScriptLine& line) {
    StopVoiceUnlessKept();
    bool started = false;
    StartUpdateTransition(line, false, started);
}
