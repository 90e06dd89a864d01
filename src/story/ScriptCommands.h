#pragma once
// The command words of the script language, each with its flow: a command that runs on lets the
// interpreter go on with the next line in the same step; one that ends the step leaves the rest for a
// later frame. A line is a command line when its field 0 equals one of the words exactly (byte-wise,
// case-sensitive, the whole field).
#include <cstdint>

#include "story/ScriptReader.h"

enum class EScriptCommand : uint8_t {
    End,
    Load,
    Delete,
    Update,
    UpdateNw,
    Flash,
    Shake,
    Negaposi,
    Sepia,
    Monochro,
    DefaultColor,
    Text,
    TextNw,
    TextwindowShow,
    TextwindowErase,
    Select,
    Wait,
    Exec,
    SetVar,
    AddVar,
    SetFlag,
    GlobalSetVar,
    GlobalAddVar,
    GlobalSetFlag,
    Goto,
    IfVarVar,
    IfVarCons,
    IfFlagCons,
    IfFlagFlag,
    IfVerVer,
    IfVerCons,
    Title,
    Scenario,
    Play,
    Voice,
    Stop,
    Wave,
    Endeffect,
    LoadSp,
    DeleteSp,
    Call,
    Opening,
    Ending,
    ZoomNon,
    ZoomOk,
    GamanUp,
    Snow,
    Snow2,
    SetVarVar,
    Fontsize,
    Removefontsize,
    Label,
    CinemaIn,
    CinemaOut,
    ZoomOn,
    ZoomOff,
    ExtraZoomOn,
    TransOn,
    TransOff,
    ZoomWait,
    TransWait,
    Kokuti,
    Selectplace,
    SetSelectplaceCharPlate,
    SetSelectplaceChar,
    AddDay,
    AddNeta,
    AddAndShowTrust,
    AddAndShowNeta,
    AddTrust,
    ShowNeta,
    ShowTrust,
    ShowDay,
    EraseDay,
    EraseTrust,
    EraseNeta,
    Auto,
    AutoOff,
    Prologue,
    Avr,
    Nyo,
    Count
};

enum class EScriptFlow : uint8_t { RunsOn, EndsStep };

struct CScriptCommandInfo {
    const char* word;
    EScriptCommand id;
    EScriptFlow flow;
};

// The whole table, in the order of the keyword list.
const CScriptCommandInfo* ScriptCommandTable(int& count);
// The command whose word is exactly `field0`, or none.
const CScriptCommandInfo* FindScriptCommand(const char* field0);
// The table entry of a command.
const CScriptCommandInfo& ScriptCommandInfo(EScriptCommand id);

enum class EScriptLineKind : uint8_t {
    Blank,    // field 0 empty: an empty line, or one that begins with a space
    Comment,  // field 0 begins with "//" (a single "/" is not a comment)
    Command,  // field 0 is a command word
    Text      // anything else: a message, field 0 the text, or field 0 the speaker and field 1 the text
};

// Classifies a line by its field 0; for a command line also gives its table entry.
EScriptLineKind ClassifyScriptLine(const CScriptLine& line, const CScriptCommandInfo** command);
