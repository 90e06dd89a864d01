// Messages and choices of the story scene. The blocks are read here, so that the lines they hold are
// never executed; the message window, the backlog and the choice display arrive with the text commands.
#include <string>
#include <vector>

#include "shell/System.h"
#include "story/GameState.h"
#include "story/ScriptBlocks.h"
#include "story/StoryScene.h"

// A text line: one field is the message; with two, field 0 names the speaker and field 1 is the message.
void CStoryScene::ShowTextLine(const CScriptLine& line) {
    if (line[1][0] == '\0')
        ShowStoryMessage(std::string(), line[0]);
    else
        ShowStoryMessage(line[0], line[1]);
}

// The message on screen is kept in GameState, so that a save or a new story scene shows it again; name
// and text are cut at 1023 bytes (a message block can join more). Showing it in the message window
// comes with the window.
void CStoryScene::ShowStoryMessage(const std::string& name, const std::string& text) {
    GameState::CopyField(m_State->windowName, name.c_str());
    GameState::CopyField(m_State->windowText, text.c_str());
    m_MessageShown = true;
}

void CStoryScene::CmdText(bool /*wholeAtOnce*/) {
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
}

void CStoryScene::CmdSelect() {
    std::vector<CChoiceOption> options;
    ReadChoiceBlock(*m_Reader, m_Scratch, options);
    m_State->scriptLine = m_Reader->LineCount();
    if (options.empty() || options.size() > GameState::kChoiceCount) {
        MessageBoxU8("選択肢でエラーが発生しました", "エラー");
        return;
    }
    // Showing the options and taking the pick come with the choice display.
}

void CStoryScene::CmdTextwindowShow() {}
void CStoryScene::CmdTextwindowErase() {}
void CStoryScene::CmdFontsize(const CScriptLine&) {}
void CStoryScene::CmdRemovefontsize() {}
void CStoryScene::CmdAuto(bool) {}
