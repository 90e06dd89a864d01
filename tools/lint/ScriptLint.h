#pragma once
// Lints one script: every line is read with the engine's reader and classified by its table; blocks are
// read with the engine's block readers; each command line is checked against its row of operand shapes;
// jumps are resolved with the engine's label search; the files the script names are looked up under the
// engine's rules. What the script shows and plays, and the scripts it leads to, are handed back.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "resources/File.h"
#include "story/ScriptBlocks.h"
#include "story/ScriptCommands.h"
#include "tools/lint/CommandShapes.h"
#include "tools/lint/DictionaryLint.h"
#include "tools/lint/GameData.h"
#include "tools/lint/LintReport.h"
#include "tools/lint/LintStats.h"
#include "tools/lint/ScriptFlow.h"
#include "tools/lint/TextChecks.h"

// A script another one leads to, and where.
struct CScriptEdge {
    std::string target;  // as written (game bytes)
    std::string from;    // the script's name (game bytes)
    int line = 0;
};

// What the scripts linted so far have shown: the names each catalogue lookup is made with.
struct CShownAssets {
    std::set<std::string> eventPictures;   // #load back, #delete back
    std::set<std::string> spritePictures;  // #load center/left/right
    std::set<std::string> music;           // #play on channels 1-3 and 10
    std::vector<CDictionaryLink> links;    // the dictionary links of messages
};

class CScriptLinter {
  public:
    CScriptLinter(CGameData& data, CLintReport& report, CShownAssets& shown, CMessageChecker& messages);

    // Lints the script read from `text` under its reader name `name`. Edges to other scripts are added
    // to `edges`. Returns the number of lines read.
    int64_t Lint(const std::string& name, const CScriptText& text, std::vector<CScriptEdge>& edges);
    // What the script linted last holds.
    const CScriptStats& Stats() const { return m_Stats; }

  private:
    // The label search: a text of the script's #label and #end lines alone, which the engine's search
    // runs over exactly as over the whole script (no other line stops or finds it).
    struct CSkeleton {
        std::string text;
        std::vector<int> lines;           // the script line of each skeleton line
        std::vector<std::string> labels;  // the name of each skeleton line ("" for #end)
        std::vector<bool> isLabel;
        std::vector<bool> reached;
    };
    void BuildSkeleton(CScriptReader& reader);
    // Resolves a jump made after `consumed` lines of the script.
    void Jump(const char* label, int consumed, int line, const char* what);

    void CheckCommand(const CScriptCommandInfo& info, CScriptLine& line, int lineNo);
    void CheckOperand(EOperand kind, const char* field, int index, const CScriptLine& line, int lineNo);
    void CheckNumber(const char* field, EOperand kind, int index, const CScriptLine& line, int lineNo);
    void CheckTextLine(const CScriptLine& line, int lineNo);
    void CheckMessage(const std::string& text, int lineNo);
    void CheckMessageBlock(int lineNo);
    void CheckChoiceBlock(int lineNo);
    void CheckPlaceTable(int lineNo);
    // Loops that never end a step, lines never carried out, and the engine's fixed limits.
    void CheckFlow();
    void CheckLimits(int64_t lineCount);
    // Names longer than the saved game's fields for them.
    void LayerName(const std::string& picture, int lineNo);
    void ChannelName(const std::string& file, int lineNo);
    void ChoiceTarget(const std::string& target, int lineNo);

    // The zoom and alternate views: the pictures on the fixed layers as the script reads on, and which
    // views are offered; each picture the player can then bring up must exist.
    struct CViews {
        std::string back;
        std::string characters[3];  // center, left, right
        bool zoom = false;
        bool eventPictures = false;  // #extra_zoom_on: event pictures are zoomed too
        bool alternate = false;
    };
    void CheckViews(int lineNo);
    void Variant(const std::string& picture, int variant, int lineNo);

    // Files.
    void Picture(const std::string& name, bool alpha, int lineNo, const char* what);
    void Sound(const std::string& path, int lineNo, const char* what);
    void Unlock(const std::string& name, int lineNo, int catalogue);

    void Error(const char* rule, int line, const std::string& message) {
        m_Report.Error(rule, m_NameU8, line, message);
    }
    void Warning(const char* rule, int line, const std::string& message) {
        m_Report.Warning(rule, m_NameU8, line, message);
    }

    CGameData& m_Data;
    CLintReport& m_Report;
    CShownAssets& m_Shown;
    CMessageChecker& m_Messages;
    CScriptReader m_Reader;
    CScriptLine m_Line;
    CScriptLine m_Scratch;  // lines the block readers read
    CScriptReader m_SkeletonReader;
    CScriptLine m_SkeletonScratch;
    CSkeleton m_Skeleton;
    std::vector<uint8_t> m_Notes;                 // per line (from 1): what the raw pass saw
    std::vector<std::pair<int, int>> m_Synopsis;  // #scenario blocks: command line, last line
    CViews m_Views;
    CScriptFlow m_Flow;
    CScriptStats m_Stats;
    bool m_VoicePending = false;  // a voice waits for the next message
    std::set<std::string> m_VariantsChecked;
    int m_ZoomSets = -1;  // whether the zoom picture sets are installed (-1: not looked at yet)
    std::string m_Name;
    std::string m_NameU8;
    std::vector<CScriptEdge>* m_Edges = nullptr;
};

// The name of a path for messages (game bytes to UTF-8).
std::string U8(const std::string& sjis);
