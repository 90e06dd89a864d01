// Messages and the message window of the story scene, the voice that goes with a message, and browsing
// the backlog. The blocks are read here, so that the lines they hold are never executed.
#include <string>
#include <vector>

#include "base/System.h"
#include "shell/Application.h"
#include "story/GameState.h"
#include "story/ScriptBlocks.h"
#include "story/StoryScene.h"
#include "text/MessageWindow.h"

namespace {

constexpr int kVoiceChannel = 21;
constexpr int kLastVoiceChannel = 30;
constexpr int kDefaultTextSize = 22;
// Text sizes a script may set: the window lays out 28 units a row and renders each glyph at twice the
// size, so a size far outside the window's rows would only cost memory.
constexpr int kMinTextSize = 1;
constexpr int kMaxTextSize = 100;
// The bar's voice replay and backlog forward buttons, and their frames.
constexpr int kVoiceButton = 2;
constexpr int kForwardButton = 4;
constexpr int kFrameNormal = 0;
constexpr int kFrameUnavailable = 3;

}  // namespace

// A text line: one field is the message; with two, field 0 names the speaker and field 1 is the message.
void CStoryScene::ShowTextLine(const CScriptLine& line) {
    if (line[1][0] == '\0')
        ShowStoryMessage(std::string(), line[0]);
    else
        ShowStoryMessage(line[0], line[1]);
}

// The message on screen is kept in GameState, so that a save or a new story scene shows it again; name
// and text are cut at 1023 bytes on a whole character (a message block can join more), and the window
// and the backlog get exactly what was kept.
void CStoryScene::ShowStoryMessage(const std::string& name, const std::string& text) {
    GameState::CopyField(m_State->windowName, name.c_str());
    GameState::CopyField(m_State->windowText, text.c_str());
    m_App->ShowMessage(m_State->windowName, m_State->windowText);
    const bool voiced = voiceForText && voiceCountdown > 1;
    m_Backlog.Add(m_State->windowName, m_State->windowText, voiced, voiced ? voiceFile : "");
    m_MessageShown = true;
}

void CStoryScene::CmdText(bool wholeAtOnce) {
    std::string name;
    std::string text;
    const bool any = ReadMessageBlock(*m_Reader, m_Scratch, name, text);
    // The lines of the block are part of the position: a save resumes after the block.
    m_State->scriptLine = m_Reader->LineCount();
    if (!any) {
        MessageBoxU8("#text～##命令の中身が指定されていません。", "警告");
        return;
    }
    ShowStoryMessage(name, text);
    // The first page is complete at once.
    if (wholeAtOnce) m_App->AdvanceText();
}

// The end of a step that showed a message: the voice goes on with this message when it was started for
// it, and ends otherwise.
void CStoryScene::AfterMessage() {
    const int n = voiceCountdown;
    voiceCountdown = n - 1;
    if (n < 2) {
        m_App->StopSound(CurrentVoiceChannel(), 0, 0);
        voiceForText = false;
        RefreshBacklogButtons();
    }
    messageOpen = true;
}

void CStoryScene::StopVoiceUnlessKept() {
    if (voiceCountdown <= 1) m_App->StopSound(CurrentVoiceChannel(), 0, 0);
}

// The channel of the voice that belongs to the message: 21 for #voice, 21-30 for #play.
int CStoryScene::CurrentVoiceChannel() const {
    return voiceChannel >= kVoiceChannel && voiceChannel <= kLastVoiceChannel ? voiceChannel : kVoiceChannel;
}

void CStoryScene::CmdTextwindowShow() {
    m_App->barVisible = true;
    m_App->StartWindowEffect();
}

void CStoryScene::CmdTextwindowErase() {
    m_App->DeleteWindowEffect();
}

void CStoryScene::CmdFontsize(const CScriptLine& line) {
    const int32_t size = ScriptNumber(line[1]);
    if (size < kMinTextSize || size > kMaxTextSize) return;
    if (CMessageWindow* w = m_App->MessageWindow()) w->SetTextSize(size);
}

void CStoryScene::CmdRemovefontsize() {
    if (CMessageWindow* w = m_App->MessageWindow()) w->SetTextSize(kDefaultTextSize);
}

void CStoryScene::CmdAuto(bool on) {
    m_State->flags[gs::kFlagAutoMode] = on ? 1 : 0;
}

// ---- the backlog

void CStoryScene::RefreshBacklogButtons() {
    const bool browsing = m_App->useWindow2;
    const bool voice = browsing ? backlogHasVoice : voiceForText;
    m_App->SetButtonFrame(kVoiceButton, voice ? kFrameNormal : kFrameUnavailable);
    m_App->SetButtonFrame(kForwardButton, browsing ? kFrameNormal : kFrameUnavailable);
}

// Browsing is for a message the player is reading: not during a pause, a choice or skipping.
void CStoryScene::BacklogBack() {
    if (waitActive || selectPending || m_App->skipMode || !messageOpen) return;
    m_App->useWindow2 = true;
    ++backlogIndex;
    bool found = false;
    const CBacklog::CEntry* entry = &m_Backlog.Get(backlogIndex, found);
    if (!found) --backlogIndex;
    backlogHasVoice = entry->hasVoice;
    RefreshBacklogButtons();
    m_App->ShowMessage2(entry->name, entry->text);
}

void CStoryScene::BacklogForward() {
    if (waitActive || selectPending || m_App->skipMode || !messageOpen) return;
    // Outside the backlog the wheel toward the player reads on.
    if (!m_App->useWindow2) m_App->AdvanceText();
    --backlogIndex;
    if (backlogIndex >= 1) {
        bool found = false;
        const CBacklog::CEntry& entry = m_Backlog.Get(backlogIndex, found);
        backlogHasVoice = entry.hasVoice;
        RefreshBacklogButtons();
        m_App->ShowMessage2(entry.name, entry.text);
        return;
    }
    m_App->useWindow2 = false;
    backlogIndex = 0;
    RefreshBacklogButtons();
}
