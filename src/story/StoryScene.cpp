#include "story/StoryScene.h"

#include <cstring>
#include <string>

#include "base/Encoding.h"
#include "base/System.h"
#include "resources/EngineFiles.h"
#include "save/GlobalData.h"
#include "shell/Application.h"
#include "story/GameState.h"
#include "story/ReadMarks.h"
#include "story/StoryLayers.h"

namespace {

// The hover and click sounds of the scene's buttons.
constexpr int kHoverChannel = 52;
constexpr int kClickChannel = 53;
const char* const kHoverSound = "snd/sys/se03.ogg";
const char* const kClickSound = "snd/sys/se04.ogg";

}  // namespace

int CStoryScene::s_Sequence = 0;

CStoryScene::CStoryScene(CApplication* app) : CScene(app), m_ReadMarks(std::make_unique<CReadMarks>()) {
    m_State = app ? app->GetGameState() : nullptr;
    m_Global = app ? app->GetGlobalData() : nullptr;
    if (!app) return;
    // The record may come from a damaged save: its strings are read no further than their fields.
    if (m_State) m_State->TerminateStrings();
    // 1. Skipping is left as it is. 2. A message window of the configured speed, no message on screen
    // yet, and the window's backing.
    app->RecreateMessageWindow();
    app->messageShowing = false;
    // The story starts with its text shown: the right click or Enter that left the dictionary or the
    // guide toggled the hidden text on the way out, as the router does for every right button press.
    app->textHidden = false;
    if (!app->WindowEffect()) app->StartWindowEffect();
    // 3. Saving and loading are not offered while a scene replay runs.
    if (CMainWindow* w = app->MainWindow()) {
        const bool replay = m_State && m_State->flags[gs::kFlagReplay];
        w->SetMenus({.returnToTitle = !replay,
                     .quit = true,
                     .save = !replay,
                     .load = !replay,
                     .skipToChoice = true,
                     .setup = true,
                     .about = true});
    }
    // 4. The message of the saved position is shown again (5. the backlog starts empty).
    if (m_State && m_State->windowText[0] != '\0') app->ShowMessage(m_State->windowName, m_State->windowText);
    m_ReadMarks->LoadReadMarks();
    // 6. The members start cleared by their initialisers.
    if (m_State) {
        // 7. The script of the saved position, at the saved line; the position itself stays as saved.
        const int32_t line = m_State->scriptLine;
        m_Reader = std::make_unique<CScriptReader>(&m_Work);
        if (m_Reader->Open(m_State->scriptName))
            m_Reader->SeekToLine(line);
        else
            m_OpenFailed = true;  // the first frame returns to the title (a switch cannot be asked for
                                  // while this scene is being built)
        m_State->scriptLine = line;
        // 10. The return stack from its mirror.
        for (int i = 0; i < kCallDepth; ++i) {
            CCallEntry& e = m_CallStack[i];
            e = CCallEntry();
            if (m_State->callUsed[i]) {
                e.used = true;
                GameState::CopyField(e.script, m_State->callScript[i]);
                e.line = m_State->callLine[i];
            }
        }
        // 12. The copies of the fixed pictures from the layers' record.
        const int fixedLayers[kFixedCount] = {story_layers::kBackLayer, story_layers::kCenterLayer,
                                              story_layers::kLeftLayer, story_layers::kRightLayer};
        for (int i = 0; i < kFixedCount; ++i) {
            GameState::CopyField(m_Fixed[i].file, m_State->layerFile[fixedLayers[i]]);
            m_Fixed[i].shown = m_State->layerShown[fixedLayers[i]] != 0;
        }
        // 8-9. The conversation bar, the view buttons, and the views the story offered before.
        InitBar();
        InitViews();
        // 11. The view buttons as a link to the dictionary left them.
        RestoreViewButtons();
        // 13. A choice that was on screen is shown again.
        if (m_State->choicePending && !m_OpenFailed) RestoreChoice();
    }
    // 14. The hover and click sounds, then the settings.
    app->LoadSound(kHoverChannel, kHoverSound);
    app->LoadSound(kClickChannel, kClickSound);
    app->ApplyConfig();
}

CStoryScene::~CStoryScene() {
    if (!m_App) return;
    if (CMainWindow* w = m_App->MainWindow()) {
        w->SetMenuEnabled(menu::kSave, false);
        w->SetMenuEnabled(menu::kSkipToChoice, false);
    }
    m_App->StopSkip();
    ReleaseBar();
    ReleaseViews();
    m_Reader.reset();
    m_ReadMarks->SaveReadMarks();
    if (m_HandCursor) CSystem::Platform().Window().SetCursor(ECursor::Arrow);
    m_App->effectInPlainMode = false;
    m_App->helpWindowVisible = false;
}

void CStoryScene::OnIdle(HWindow) {
    RunSequence();
    Update();
    UpdateTimers();
}

void CStoryScene::ResetSequence() {
    s_Sequence = 0;
}

void CStoryScene::RunSequence() {
    if (m_Halted || !m_State) return;
    if (m_OpenFailed) {
        Abandon();
        return;
    }
    if (m_App->messageShowing) return;
    if (waitActive || choiceShown || zoomWait || altWait) {
        if (prologueActive) PrologueStep();
        return;
    }
    if (prologueActive) {
        PrologueStep();
        return;
    }
    if (trustAnimating || netaAnimating) {
        AnimationStep();
        return;
    }
    Step();
}

void CStoryScene::Update() {
    if (!m_State) return;
    // A heroine out of the running keeps her trust pinned at level 1 with 0 points.
    for (int h = 0; h < gs::kHeroineCount; ++h) {
        if (m_State->flags[gs::FlagOut(h)]) {
            m_State->vars[gs::VarTrustLevel(h)] = 1;
            m_State->vars[gs::VarTrustPoints(h)] = 0;
        }
    }
    // Outside the second window nothing of the backlog is shown.
    if (!m_App->useWindow2) backlogIndex = 0;
    // The pause timer, on the unsigned difference so that the clock may wrap.
    if (waitActive && TimeGetTime() - waitStart >= waitDuration) {
        EndLetterbox();
        waitActive = false;
        waitDuration = 0;
    }
    // The view waits end once the player has engaged the view.
    if (zoomWait && ZoomViewEngaged()) zoomWait = false;
    if (altWait && AltViewEngaged()) altWait = false;
    // The hover feedback follows the cursor also when the screen changes under a still mouse.
    int x = 0, y = 0;
    CSystem::Platform().Window().CursorPos(x, y);
    OnMouseMove(m_App->MainWindow(), x, y);
    RunAutoMode();
    // The bar's menu button shows itself pressed while the zoom view is engaged.
    if (ZoomViewEngaged()) m_App->SetButtonFrame(5, 2);
}

void CStoryScene::UpdateTimers() {
    RunRepeats();
    RunViewAnimation();
}

void CStoryScene::StartWait(uint32_t ms) {
    waitActive = true;
    waitStart = TimeGetTime();
    waitDuration = ms;
}

bool CStoryScene::OpenScript(const std::string& name) {
    m_Reader = std::make_unique<CScriptReader>(&m_Work);
    return m_Reader->Open(name);
}

void CStoryScene::Abandon() {
    m_Halted = true;
    m_App->ReturnToTitle();
}

// One step of the interpreter: lines are read and carried out until a command ends the step.
void CStoryScene::Step() {
    CheckSkipCondition();
    const CScriptCommandInfo* command = nullptr;
    // Bounded by all the work of the step, the lines that searches and blocks read and the scripts that
    // are opened included: a loop through #goto, #exec or #call costs little per line it executes.
    for (const uint64_t start = m_Work; m_Work - start < kWorkPerStep;) {
        m_State->choicePending = 0;
        GameState::CopyField(m_State->scriptName, m_Reader->Name());
        const bool have = m_Reader->ReadLine(m_Line);
        m_State->scriptLine = m_Reader->LineCount();
        selectPending = false;
        messageOpen = false;
        if (!have) {
            // The end of the text ends the script as #end does (the text is never read beyond).
            CmdEnd();
            voiceForText = false;
            return;
        }
        MarkLineRead();
        switch (ClassifyScriptLine(m_Line, &command)) {
            case EScriptLineKind::Blank:
            case EScriptLineKind::Comment:
                continue;
            case EScriptLineKind::Text:
                ShowTextLine(m_Line);
                AfterMessage();
                return;
            case EScriptLineKind::Command:
                break;
        }
        m_MessageShown = false;
        m_RunOn = false;
        Execute(*command, m_Line);
        if (m_Halted) return;
        if (command->flow == EScriptFlow::RunsOn || m_RunOn) {
            voiceForText = false;
            continue;
        }
        // #play and #voice tie their voice to the next message; a message keeps the voice it has.
        const EScriptCommand id = command->id;
        if (id != EScriptCommand::Play && id != EScriptCommand::Voice && id != EScriptCommand::Text &&
            id != EScriptCommand::TextNw)
            voiceForText = false;
        if (m_MessageShown) AfterMessage();
        return;
    }
}

void CStoryScene::Execute(const CScriptCommandInfo& command, const CScriptLine& line) {
    using E = EScriptCommand;
    switch (command.id) {
        case E::End:
            CmdEnd();
            break;
        case E::Goto:
            CmdGoto(line);
            break;
        case E::IfVarVar:
        case E::IfVarCons:
        case E::IfFlagCons:
        case E::IfFlagFlag:
        case E::IfVerVer:
        case E::IfVerCons:
            CmdCondition(command.id, line);
            break;
        case E::Exec:
            CmdExec(line);
            break;
        case E::Call:
            CmdCall(line);
            break;
        case E::SetVar:
            CmdSetVar(line);
            break;
        case E::AddVar:
            CmdAddVar(line);
            break;
        case E::SetVarVar:
            CmdSetVarVar(line);
            break;
        case E::SetFlag:
            CmdSetFlag(line);
            break;
        case E::GlobalSetVar:
            CmdGlobalSetVar(line);
            break;
        case E::GlobalAddVar:
            CmdGlobalAddVar(line);
            break;
        case E::GlobalSetFlag:
            CmdGlobalSetFlag(line);
            break;
        case E::Avr:
            CmdAvr(line);
            break;
        case E::Nyo:
            CmdNyo(line);
            break;
        case E::Wait:
            CmdWait(line);
            break;
        case E::Scenario:
            CmdScenario();
            break;
        // Commands without effect.
        case E::Title:
        case E::Label:
        case E::ZoomNon:
        case E::ZoomOk:
        case E::GamanUp:
        case E::Snow:
        case E::Snow2:
            break;

        case E::Load:
            CmdLoad(line);
            break;
        case E::Delete:
            CmdDelete(line);
            break;
        case E::LoadSp:
            CmdLoadSp(line);
            break;
        case E::DeleteSp:
            CmdDeleteSp(line);
            break;
        case E::Update:
            CmdUpdate(line);
            break;
        case E::UpdateNw:
            CmdUpdateNw(line);
            break;

        case E::Text:
            CmdText(false);
            break;
        case E::TextNw:
            CmdText(true);
            break;
        case E::TextwindowShow:
            CmdTextwindowShow();
            break;
        case E::TextwindowErase:
            CmdTextwindowErase();
            break;
        case E::Select:
            CmdSelect();
            break;
        case E::Fontsize:
            CmdFontsize(line);
            break;
        case E::Removefontsize:
            CmdRemovefontsize();
            break;
        case E::Auto:
            CmdAuto(true);
            break;
        case E::AutoOff:
            CmdAuto(false);
            break;

        case E::Play:
            CmdPlay(line);
            break;
        case E::Voice:
            CmdVoice(line);
            break;
        case E::Stop:
            CmdStop(line);
            break;
        case E::Flash:
            CmdFlash();
            break;
        case E::Shake:
            CmdShake();
            break;
        case E::Wave:
            CmdWave(line);
            break;
        case E::Endeffect:
            CmdEndeffect();
            break;
        case E::Negaposi:
            CmdColourMode(1);
            break;
        case E::Sepia:
            CmdColourMode(2);
            break;
        case E::Monochro:
            CmdColourMode(3);
            break;
        case E::DefaultColor:
            CmdColourMode(0);
            break;
        case E::CinemaIn:
            CmdCinema(true);
            break;
        case E::CinemaOut:
            CmdCinema(false);
            break;
        case E::ZoomOn:
            CmdZoomOn(false);
            break;
        case E::ExtraZoomOn:
            CmdZoomOn(true);
            break;
        case E::ZoomOff:
            CmdZoomOff();
            break;
        case E::TransOn:
            CmdTransOn();
            break;
        case E::TransOff:
            CmdTransOff();
            break;
        case E::ZoomWait:
            CmdZoomWait();
            break;
        case E::TransWait:
            CmdTransWait();
            break;

        case E::Opening:
        case E::Ending:
        case E::Kokuti:
        case E::Selectplace:
        case E::SetSelectplaceCharPlate:
        case E::SetSelectplaceChar:
        case E::AddDay:
        case E::AddNeta:
        case E::AddAndShowTrust:
        case E::AddAndShowNeta:
        case E::AddTrust:
        case E::ShowNeta:
        case E::ShowTrust:
        case E::ShowDay:
        case E::EraseDay:
        case E::EraseTrust:
        case E::EraseNeta:
        case E::Prologue:
            GameCommand(command.id, line);
            break;
        case E::Count:
            break;
    }
}

// ---- index checks

namespace {

// A number outside first..last is refused with the message that names the kind and the command.
bool InRange(int32_t n, int32_t first, int32_t last, const char* kindUtf8, const CScriptLine& line) {
    if (n >= first && n <= last) return true;
    const std::string text = Utf8ToSjis(std::string(kindUtf8) + "番号が範囲外です（" + std::to_string(first) +
                                        "～" + std::to_string(last) + "）  ") +
                             line[0] + " : " + std::to_string(n);
    MessageBoxSjis(text, Utf8ToSjis("エラー"));
    return false;
}

}  // namespace

bool CStoryScene::ValidVariable(int32_t n, const CScriptLine& line) {
    return InRange(n, 0, GameState::kVariableCount - 1, "変数", line);
}
bool CStoryScene::ValidFlag(int32_t n, const CScriptLine& line) {
    return InRange(n, 0, GameState::kFlagCount - 1, "フラグ", line);
}
bool CStoryScene::ValidGlobalVariable(int32_t n, const CScriptLine& line) {
    return InRange(n, 0, GlobalData::kVariableCount - 1, "グローバル変数", line);
}
bool CStoryScene::ValidGlobalFlag(int32_t n, const CScriptLine& line) {
    return InRange(n, 0, GlobalData::kFlagCount - 1, "グローバルフラグ", line);
}
bool CStoryScene::ValidChannel(int32_t n, const CScriptLine& line) {
    return InRange(n, 0, kSoundChannels - 1, "チャンネル", line);
}
bool CStoryScene::ValidPrologue(int32_t n, const CScriptLine& line) {
    return InRange(n, 1, kPrologueCount, "プロローグ", line);
}
bool CStoryScene::ValidLayer(int32_t n, const CScriptLine& line) {
    return InRange(n, 0, story_layers::kLayerCount - 1, "レイヤー", line);
}

void StorySceneFiles(CEngineFiles& out) {
    out.push_back({kHoverSound, "the story's buttons"});
    out.push_back({kClickSound, "the story's buttons"});
}
