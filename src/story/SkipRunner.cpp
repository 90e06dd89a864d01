// The skip runner of the story scene (skip condition 2): from the current position the script runs on
// without drawing anything until a command needs the player or leaves the scene (a choice, the action
// screen, the staff roll, the notice screen, a letterbox, the end of the story). Pictures and music are
// only written into GameState on the way; the screen and the music of channels 1-9 are built from it once
// at the end. Lines passed are not marked read. The interpreter goes on from wherever the runner stopped.
// GameState ends as playing the same lines leaves it: the values counted point by point, the pictures
// placed by their own size, the zoom view's record.
#include <cstring>
#include <string>

#include "base/System.h"
#include "media/LayerTable.h"
#include "resources/BitmapImage.h"
#include "save/GlobalData.h"
#include "shell/Application.h"
#include "simulation/HeroineStats.h"
#include "story/GameState.h"
#include "story/ScriptBlocks.h"
#include "story/StoryLayers.h"
#include "story/StoryScene.h"

namespace sl = story_layers;

namespace {

// Channels 4-9 play on 84-89, which nothing records; the recorded channels are 1-10.
constexpr int kRemapFirst = 4;
constexpr int kRemapLast = 9;
constexpr int kRemapOffset = 80;
constexpr int kRecordedFirst = 1;
constexpr int kRecordedLast = 10;

// The work one run may do (in the reader's units, some 4 million short lines): a script that loops for
// ever without a choice leaves the runner there, and the interpreter goes on from that line.
constexpr uint64_t kRunnerWork = uint64_t{1} << 22;

}  // namespace

void CStoryScene::SkipToNextChoice() {
    if (!m_State || !m_Reader || m_Halted) return;
    messageOpen = false;
    m_RunnerRunning = true;
    ERunnerStop stop = ERunnerStop::None;
    const CScriptCommandInfo* command = nullptr;
    for (const uint64_t start = m_Work; stop == ERunnerStop::None && m_Work - start < kRunnerWork;) {
        m_State->choicePending = 0;
        GameState::CopyField(m_State->scriptName, m_Reader->Name());
        const bool have = m_Reader->ReadLine(m_Line);
        m_State->scriptLine = m_Reader->LineCount();
        selectPending = false;
        if (!have) {
            // The end of the text ends the script as #end does.
            RunnerEnd(stop);
            continue;
        }
        if (ClassifyScriptLine(m_Line, &command) != EScriptLineKind::Command) continue;  // text passes
        stop = RunnerCommand(*command, m_Line);
        if (m_Halted && stop == ERunnerStop::None) stop = ERunnerStop::NoRebuild;
    }
    m_RunnerRunning = false;
    if (stop == ERunnerStop::NoRebuild) return;
    RebuildFromState();
    switch (stop) {
        case ERunnerStop::Select:
            selectPending = true;
            m_State->choicePending = 1;
            ReadAndShowChoice();
            break;
        case ERunnerStop::Selectplace:
            m_App->pictureMode = false;
            m_App->ShowPictureButton(kButtonZoom, false);
            m_App->ShowPictureButton(kButtonSuke, false);
            m_App->CallScene(kSceneCalendar);
            m_State->scriptLine += 1;
            break;
        case ERunnerStop::Ending:
            m_State->scriptLine = m_Reader->LineCount() + 1;
            GameState::CopyField(m_State->scriptName, m_Reader->Name());
            m_App->CallScene(kSceneStaffRoll);
            break;
        case ERunnerStop::CinemaIn:
        case ERunnerStop::CinemaOut:
            // The letterbox closes over the rebuilt screen (its start also keeps the command's line).
            CmdCinema(stop == ERunnerStop::CinemaIn);
            break;
        default:
            break;
    }
}

CStoryScene::ERunnerStop CStoryScene::RunnerCommand(const CScriptCommandInfo& command,
                                                    const CScriptLine& line) {
    using E = EScriptCommand;
    switch (command.id) {
        // As the interpreter carries them out.
        case E::SetVar:
        case E::AddVar:
        case E::SetFlag:
        case E::GlobalSetVar:
        case E::GlobalAddVar:
        case E::GlobalSetFlag:
        case E::IfVarVar:
        case E::IfVarCons:
        case E::IfFlagCons:
        case E::IfFlagFlag:
        case E::IfVerVer:
        case E::IfVerCons:
        case E::Goto:
        case E::Exec:
        case E::Call:
        case E::Label:
        case E::Title:
        case E::Scenario:
        case E::SetVarVar:
        case E::ZoomNon:
        case E::ZoomOk:
        case E::Avr:
        case E::Nyo:
        case E::Auto:
        case E::AutoOff:
        case E::ZoomOn:
        case E::ZoomOff:
        case E::TransOn:
        case E::TransOff:
        case E::AddDay:
        case E::AddNeta:
        case E::AddTrust:
        case E::SetSelectplaceChar:
        case E::SetSelectplaceCharPlate:
        case E::ShowNeta:
        case E::ShowTrust:
        case E::ShowDay:
        case E::EraseDay:
        case E::EraseTrust:
        case E::EraseNeta:
            Execute(command, line);
            return ERunnerStop::None;
        // Pictures and sounds: GameState only.
        case E::Load:
            RunnerLoad(line);
            return ERunnerStop::None;
        case E::Delete:
            RunnerDelete(line);
            return ERunnerStop::None;
        case E::LoadSp:
            RunnerLoadSp(line);
            return ERunnerStop::None;
        case E::DeleteSp: {
            const int32_t b = ScriptNumber(line[1]);
            if (ValidLayer(b, line)) m_State->layerShown[b] = 0;
            return ERunnerStop::None;
        }
        case E::Play:
            RunnerSound(true, line);
            return ERunnerStop::None;
        case E::Stop:
            RunnerSound(false, line);
            return ERunnerStop::None;
        case E::AddAndShowTrust:
            RunnerAddAndShow(false, line);
            return ERunnerStop::None;
        case E::AddAndShowNeta:
            RunnerAddAndShow(true, line);
            return ERunnerStop::None;
        case E::Update:
            // Only the zoom view's record; the transition is passed over.
            OfferZoomForUpdate();
            return ERunnerStop::None;
        case E::ZoomWait:
            zoomWait = true;
            return ERunnerStop::None;
        case E::TransWait:
            altWait = true;
            return ERunnerStop::None;
        case E::Text:
        case E::TextNw: {
            std::string name;
            std::string text;
            const bool any = ReadMessageBlock(*m_Reader, m_Scratch, name, text);
            m_State->scriptLine = m_Reader->LineCount();
            if (any) return ERunnerStop::None;
            MessageBoxU8("#text～##命令の中身が指定されていません。", "警告");
            return ERunnerStop::NoRebuild;
        }
        case E::End: {
            ERunnerStop stop = ERunnerStop::None;
            RunnerEnd(stop);
            return stop;
        }
        // The stops: the message goes, and a save made meanwhile resumes with the command itself.
        case E::Select:
        case E::Selectplace:
        case E::Ending:
        case E::Opening:
        case E::Kokuti:
            m_State->windowName[0] = '\0';
            m_State->windowText[0] = '\0';
            m_State->scriptLine -= 1;
            switch (command.id) {
                case E::Select:
                    return ERunnerStop::Select;
                case E::Selectplace:
                    return ERunnerStop::Selectplace;
                case E::Ending:
                    return ERunnerStop::Ending;
                case E::Opening:
                    return ERunnerStop::Opening;
                default:
                    m_App->DeleteWindowEffect();
                    m_App->CallScene(kSceneNotice);
                    return ERunnerStop::Kokuti;
            }
        case E::CinemaIn:
            return ERunnerStop::CinemaIn;
        case E::CinemaOut:
            return ERunnerStop::CinemaOut;
        // Everything else (#voice, #wait, #update, effects, the message window, #prologue ...) is
        // passed over.
        default:
            return ERunnerStop::None;
    }
}

void CStoryScene::RunnerEnd(ERunnerStop& stop) {
    bool returns = false;
    for (const CCallEntry& e : m_CallStack) returns = returns || e.used;
    CmdEnd();
    if (m_Halted) stop = returns ? ERunnerStop::NoRebuild : ERunnerStop::Ended;
}

void CStoryScene::RunnerLoad(const CScriptLine& line) {
    // The zoom view's record follows the position word as when played.
    ZoomCheckForLoad(line[1]);
    const std::string name = sl::CompletePictureName(line[2]);
    if (std::strcmp(line[1], "back") == 0) {
        const int b = sl::kBackLayer;
        m_State->layerShown[b] = 1;
        m_State->layerAlpha[b] = 0;
        m_State->layerX[b] = 0;
        m_State->layerY[b] = 0;
        GameState::CopyField(m_State->layerFile[b], name.c_str());
        if (m_Global) m_Global->SetFlag(gd::kFlagSkippedBackground, 1);
        RecordEventPicture(name.c_str());
        return;
    }
    const int layer = sl::CharacterLayer(line[1]);
    if (layer < 0) FatalError("ＣＧのロードのパラメータが不正です", "エラー");
    // The x of the new picture, as playing places it (from its headers alone: nothing is drawn yet); a
    // picture that cannot be read counts 0 wide there too.
    int width = 0;
    int height = 0;
    ReadPictureSize(name, width, height);
    m_State->layerShown[layer] = 1;
    m_State->layerAlpha[layer] = 1;
    m_State->layerX[layer] = sl::CharacterX(layer, width);
    m_State->layerY[layer] = 0;
    GameState::CopyField(m_State->layerFile[layer], name.c_str());
    RecordSpritePicture(name.c_str());
}

void CStoryScene::RunnerDelete(const CScriptLine& line) {
    if (std::strcmp(line[1], "back") == 0) {
        const int b = sl::kBackLayer;
        m_State->layerShown[b] = 1;
        m_State->layerAlpha[b] = 0;
        m_State->layerX[b] = 0;
        m_State->layerY[b] = 0;
        GameState::CopyField(m_State->layerFile[b], sl::kBlackPicture);
        if (m_Global) m_Global->SetFlag(gd::kFlagSkippedBackground, 1);
        return;
    }
    const int layer = sl::CharacterLayer(line[1]);
    if (layer < 0) return;
    // As #delete leaves it: alpha and position stay recorded, the file name and the shown byte go.
    m_State->layerFile[layer][0] = '\0';
    m_State->layerShown[layer] = 0;
}

void CStoryScene::RunnerLoadSp(const CScriptLine& line) {
    const int32_t b = ScriptNumber(line[1]);
    if (!ValidLayer(b, line)) return;
    m_State->layerShown[b] = 1;
    m_State->layerAlpha[b] = std::strcmp(line[5], "a") == 0 ? 1 : 0;
    m_State->layerX[b] = ScriptNumber(line[2]);
    m_State->layerY[b] = ScriptNumber(line[3]);
    GameState::CopyField(m_State->layerFile[b], sl::CompletePictureName(line[4]).c_str());
}

void CStoryScene::RunnerSound(bool play, const CScriptLine& line) {
    int channel = ScriptNumber(line[1]);
    if (!ValidChannel(channel, line)) return;
    if (channel >= kRemapFirst && channel <= kRemapLast) channel += kRemapOffset;
    if (channel < kRecordedFirst || channel > kRecordedLast) return;
    m_Repeats[channel].on = false;
    if (!play) {
        m_State->channelLooping[channel] = 0;
        return;
    }
    m_State->channelLooping[channel] = 1;
    GameState::CopyField(m_State->channelFile[channel], line[2]);
    RecordMusic(line[2]);
}

// The amounts counted point by point, as the animated display counts them (and, as there, nothing in a
// scene replay), so that the values are those that playing reaches.
void CStoryScene::RunnerAddAndShow(bool neta, const CScriptLine& line) {
    if (m_State->flags[gs::kFlagReplay]) return;
    for (int k = 0; k < sim::kHeroines; ++k) {
        const int32_t amount = ScriptNumber(line[1 + k]);
        if (neta)
            sim::CountNeta(*m_State, k, amount);
        else
            sim::CountTrust(*m_State, k, amount);
    }
}

void CStoryScene::RebuildFromState() {
    // The messages passed over are not in the backlog; the message on screen goes with them.
    m_Backlog = CBacklog();
    m_App->useWindow2 = false;
    backlogIndex = 0;
    m_App->messageShowing = false;
    m_App->textState = 0;
    m_App->RestorePresentation();
    if (CLayerTable* layers = m_App->Layers()) layers->StartTransition(1, 0);
    // The scene's copies of the fixed pictures follow the record.
    const int fixedLayers[kFixedCount] = {sl::kBackLayer, sl::kCenterLayer, sl::kLeftLayer, sl::kRightLayer};
    for (int i = 0; i < kFixedCount; ++i) {
        GameState::CopyField(m_Fixed[i].file, m_State->layerFile[fixedLayers[i]]);
        m_Fixed[i].shown = m_State->layerShown[fixedLayers[i]] != 0;
    }
}
