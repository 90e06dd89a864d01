// Control flow, variables and flags of the story scene.
#include <cstring>
#include <string>

#include "base/Encoding.h"
#include "base/System.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "save/GlobalData.h"
#include "shell/Application.h"
#include "shell/Presentation.h"
#include "story/GameState.h"
#include "story/ScriptBlocks.h"
#include "story/StoryLayers.h"
#include "story/StoryScene.h"

void CStoryScene::JumpToLabel(const char* name) {
    // The interpreter corrects the position at the next line it reads; until then it only counts on, also
    // across the rewind.
    int32_t linesRead = 0;
    const bool found = SearchLabel(*m_Reader, m_Scratch, name, linesRead);
    m_State->scriptLine += linesRead;
    if (!found)
        FatalErrorSjis(Utf8ToSjis("指定のラベルは見つかりません  #label : ") + name, Utf8ToSjis("エラー"));
    // The line the jump lands on is read as if the script had run onto it: the lines passed over are
    // not, but a label where branches meet must not stop a skip of read text after one of them.
    MarkLineRead();
}

void CStoryScene::CmdGoto(const CScriptLine& line) {
    JumpToLabel(line[1]);
}

// Operand 1 the left item, 2 the operator, 3 the right item, 4 not examined, 5 the label.
void CStoryScene::CmdCondition(EScriptCommand id, const CScriptLine& line) {
    using E = EScriptCommand;
    const bool variables = id == E::IfVarVar || id == E::IfVarCons || id == E::IfVerVer || id == E::IfVerCons;
    const char* op = line[2];
    enum { kEq, kNe, kGe, kGt, kLe, kLt, kBad } which = kBad;
    if (std::strcmp(op, "==") == 0) which = kEq;
    if (std::strcmp(op, "!=") == 0) which = kNe;
    if (variables) {
        if (std::strcmp(op, ">=") == 0) which = kGe;
        if (std::strcmp(op, ">") == 0) which = kGt;
        if (std::strcmp(op, "<=") == 0) which = kLe;
        if (std::strcmp(op, "<") == 0) which = kLt;
    }
    if (which == kBad) {
        MessageBoxU8("条件式の比較演算子が不正です。", "エラー");
        return;
    }
    const int32_t a = ScriptNumber(line[1]);
    const int32_t b = ScriptNumber(line[3]);
    int32_t left = 0;
    int32_t right = 0;
    if (variables) {
        if (!ValidVariable(a, line)) return;
        left = m_State->vars[a];
        if (id == E::IfVarVar || id == E::IfVerVer) {
            if (!ValidVariable(b, line)) return;
            right = m_State->vars[b];
        } else {
            right = b;
        }
    } else {
        if (!ValidFlag(a, line)) return;
        left = m_State->flags[a];
        if (id == E::IfFlagFlag) {
            if (!ValidFlag(b, line)) return;
            right = m_State->flags[b];
        } else {
            right = b == 1 ? 1 : 0;  // a truth value: only 1 is true
        }
    }
    bool holds = false;
    switch (which) {
        case kEq:
            holds = left == right;
            break;
        case kNe:
            holds = left != right;
            break;
        case kGe:
            holds = left >= right;
            break;
        case kGt:
            holds = left > right;
            break;
        case kLe:
            holds = left <= right;
            break;
        case kLt:
            holds = left < right;
            break;
        case kBad:
            break;
    }
    if (holds) JumpToLabel(line[5]);
}

void CStoryScene::CmdExec(const CScriptLine& line) {
    if (!OpenScript(line[1])) {
        Abandon();  // after the opener's message
        return;
    }
    GameState::CopyField(m_State->scriptName, line[1]);
}

void CStoryScene::CmdCall(const CScriptLine& line) {
    // With all ten entries in use nothing is stored and the call is a jump.
    for (int i = 0; i < kCallDepth; ++i) {
        CCallEntry& e = m_CallStack[i];
        if (e.used) continue;
        e.used = true;
        GameState::CopyField(e.script, m_Reader->Name());
        e.line = m_Reader->LineCount();
        m_State->callUsed[i] = 1;
        GameState::CopyField(m_State->callScript[i], m_Reader->Name());
        m_State->callLine[i] = e.line;
        break;
    }
    CmdExec(line);
}

void CStoryScene::CmdEnd() {
    RecordScenario(m_Reader->Name());
    for (int i = kCallDepth - 1; i >= 0; --i) {
        CCallEntry& e = m_CallStack[i];
        if (!e.used) continue;
        const std::string script = e.script;
        const int32_t line = e.line;
        e.used = false;
        m_State->callUsed[i] = 0;
        if (!OpenScript(script)) {
            Abandon();
            return;
        }
        GameState::CopyField(m_State->scriptName, script.c_str());
        m_Reader->SeekToLine(line);
        m_State->scriptLine = line;
        return;
    }
    EndStory();
}

void CStoryScene::EndStory() {
    if (m_State->flags[gs::kFlagReplay]) {
        LeaveReplay();
        return;
    }
    EndPresentation();
    if (m_Global) m_Global->SetFlag(gd::kFlagStoryCompleted, 1);
    m_App->CallScene(kSceneTitle);
    m_State->Reset();
    m_Halted = true;
}

// The story's pictures, text and sounds end with it: the options of a choice on screen and the staff
// name of a #prologue are released, the presentation is put back as a new game finds it (scene layers
// 0-98 released, 90 the black ground; the colour mode normal; no message), the sounds of channels 0-98
// stopped, and the layers redrawn at once. What comes next, the title or the replay gallery, and any
// story after it, find nothing of this one.
void CStoryScene::EndPresentation() {
    if (choiceShown) {
        for (int i = 0; i < m_ChoiceCount; ++i) m_App->ReleaseLayer(kChoiceSlot + i);
        ClearChoice();
    }
    if (prologueActive) EndPrologue();
    ResetPresentation(*m_App);
    for (int ch = 0; ch < kSoundChannels - 1; ++ch)
        if (m_App->Sound() && m_App->Sound()->IsLoaded(ch)) m_App->StopSound(ch, 0, 0);
}

bool CStoryScene::ReplayMode() const {
    return m_State && m_State->flags[gs::kFlagReplay];
}

void CStoryScene::LeaveReplay() {
    if (m_Halted || !m_State) return;
    EndPresentation();
    m_App->CallScene(kSceneReplayGallery);
    // Nothing of the replay stays: the record is the one a new game starts from (replay mode off).
    m_State->Reset();
    m_Halted = true;
}

// ---- variables and flags

void CStoryScene::CmdSetVar(const CScriptLine& line) {
    const int32_t n = ScriptNumber(line[1]);
    if (ValidVariable(n, line)) m_State->vars[n] = ScriptNumber(line[2]);
}

void CStoryScene::CmdAddVar(const CScriptLine& line) {
    const int32_t n = ScriptNumber(line[1]);
    if (!ValidVariable(n, line)) return;
    // Wraps as a 32-bit word.
    m_State->vars[n] = static_cast<int32_t>(static_cast<uint32_t>(m_State->vars[n]) +
                                            static_cast<uint32_t>(ScriptNumber(line[2])));
}

void CStoryScene::CmdSetVarVar(const CScriptLine& line) {
    const int32_t a = ScriptNumber(line[1]);
    const int32_t b = ScriptNumber(line[2]);
    if (ValidVariable(a, line) && ValidVariable(b, line)) m_State->vars[a] = m_State->vars[b];
}

void CStoryScene::CmdSetFlag(const CScriptLine& line) {
    const int32_t n = ScriptNumber(line[1]);
    if (ValidFlag(n, line)) m_State->flags[n] = ScriptNumber(line[2]) == 1 ? 1 : 0;
}

// The global forms change the record in memory; it is written to its file by its owner.
void CStoryScene::CmdGlobalSetVar(const CScriptLine& line) {
    const int32_t n = ScriptNumber(line[1]);
    if (m_Global && ValidGlobalVariable(n, line)) m_Global->GlobalSetVar(n, ScriptNumber(line[2]));
}

void CStoryScene::CmdGlobalAddVar(const CScriptLine& line) {
    const int32_t n = ScriptNumber(line[1]);
    if (m_Global && ValidGlobalVariable(n, line)) m_Global->GlobalAddVar(n, ScriptNumber(line[2]));
}

void CStoryScene::CmdGlobalSetFlag(const CScriptLine& line) {
    const int32_t n = ScriptNumber(line[1]);
    if (m_Global && ValidGlobalFlag(n, line)) m_Global->GlobalSetFlag(n, ScriptNumber(line[2]));
}

// #avr a b c d t: t := the average of the variables named by a-d, one per heroine, leaving out the
// heroines out of the running.
void CStoryScene::CmdAvr(const CScriptLine& line) {
    const int32_t target = ScriptNumber(line[5]);
    if (!ValidVariable(target, line)) return;
    int64_t sum = 0;  // wide, so that four large values cannot overflow
    int count = 0;
    for (int h = 0; h < gs::kHeroineCount; ++h) {
        if (m_State->flags[gs::FlagOut(h)]) continue;
        const int32_t n = ScriptNumber(line[1 + h]);
        if (!ValidVariable(n, line)) return;
        sum += m_State->vars[n];
        ++count;
    }
    m_State->vars[target] = count ? static_cast<int32_t>(sum / count) : 0;  // toward zero
}

// #nyo t a [b] [c] [d] [e]: t := the average of the named variables; unchanged when none is named.
void CStoryScene::CmdNyo(const CScriptLine& line) {
    const int32_t target = ScriptNumber(line[1]);
    if (!ValidVariable(target, line)) return;
    int64_t sum = 0;
    int count = 0;
    for (int f = 2; f <= 6; ++f) {
        if (line[f][0] == '\0') continue;
        const int32_t n = ScriptNumber(line[f]);
        if (!ValidVariable(n, line)) return;
        sum += m_State->vars[n];
        ++count;
    }
    if (count) m_State->vars[target] = static_cast<int32_t>(sum / count);
}

void CStoryScene::CmdWait(const CScriptLine& line) {
    // Skipping does not wait, but the step ends all the same. A negative time waits 0 ms (as an
    // unsigned duration it would hold the script for weeks).
    const int32_t ms = ScriptNumber(line[1]);
    if (!m_App->skipMode) StartWait(ms < 0 ? 0u : static_cast<uint32_t>(ms));
}

void CStoryScene::CmdScenario() {
    SkipSynopsisBlock(*m_Reader, m_Scratch);
    m_State->scriptLine = m_Reader->LineCount();
}
