#pragma once
// The operands of every command word, as data: one row per command, each operand with its kind (which
// says what the engine does with it: the range of an index, the file a name opens, a word from a fixed
// list) and whether it may be left empty. The linter reads a command line against its row.
#include <array>
#include <cstdint>

#include "story/ScriptCommands.h"

enum class EOperand : uint8_t {
    None,            // no operand here
    Any,             // not examined by the engine
    Number,          // any integer
    Variable,        // script variable 0-1000
    Flag,            // script flag 0-1199
    GlobalVariable,  // global variable 0-999
    GlobalFlag,      // global flag 0-1999
    Truth,           // a flag value: 1 sets, any other number clears (0 or 1 expected)
    Layer,           // scene layer 0-99
    Channel,         // sound channel 0-99
    Heroine,         // heroine 0-3
    HeroineFrom1,    // heroine 1-4
    RowFrom1,        // plan row 1-4
    Duration,        // milliseconds 0-10000 (outside: 1000)
    Millis,          // milliseconds, not negative
    FontSize,        // 1-100 (outside: ignored)
    Sequence,        // staff-name sequence 1-8
    Position,        // back, center, left, right
    UpdateType,      // a transition type of #update
    UpdateNwType,    // a transition type of #update_nw
    Picture,         // a picture name (".bmp" appended without an extension)
    RulePicture,     // the rule picture of transition type 17
    Script,          // a script file, opened as written
    Sound,           // a sound file (".ogg" appended unless it ends in .ogg or .wav)
    Voice,           // a voice file below "voice/"
    Label,           // a jump target: a #label of the same script
    LabelName,       // the name #label defines
    VarOperator,     // == != >= > <= <
    FlagOperator,    // == !=
    PlayMode,        // loop, num (anything else plays once)
    FadeOrCount,     // "fade", or the repeat count of mode num
    FadeWord,        // "fade"
    AlphaMark,       // "a": with alpha map
};

struct COperandShape {
    EOperand kind = EOperand::None;
    bool optional = false;
};

struct CCommandShape {
    EScriptCommand id;
    // Operands 1-6; kind None past the last. A row marked `anyOperands` takes whatever follows.
    std::array<COperandShape, 6> operands;
    bool anyOperands = false;
};

// The row of a command.
const CCommandShape& CommandShape(EScriptCommand id);

// The inclusive range of an index or number kind; false for kinds without one.
bool OperandRange(EOperand kind, int32_t& low, int32_t& high);
// A short English name of the kind, for messages ("variable", "layer" ...).
const char* OperandName(EOperand kind);
