/*
 * Holds, as constant data, the operand shapes of every script command word, and answers three
 * questions about them: the row of a command, the inclusive range of an operand kind, and a
 * readable name of a kind. The rows live in kShapes, and an index built on first use maps each
 * command id to its row, so lookups neither scan nor depend on the table's order. OperandRange and
 * OperandName are plain switches that share no state with the table.
 */
#include "tools/lint/CommandShapes.h"

#include "save/GlobalData.h"
#include "story/GameState.h"
#include "story/StoryLayers.h"
#include "story/StoryScene.h"

namespace {

using E = EScriptCommand;
using O = EOperand;

// R marks an operand the command requires and Opt one that may be left empty; a row's unused slots
// keep kind None through the member defaults.
constexpr COperandShape R(O kind) {
    return {kind, false};
}
constexpr COperandShape Opt(O kind) {
    return {kind, true};
}
constexpr COperandShape kNo{};

// One row per command word, in the order of the command table.
const CCommandShape kShapes[] = {
    {E::End, {}},
    {E::Load, {R(O::Position), R(O::Picture)}},
    {E::Delete, {R(O::Position)}},
    {E::Update, {R(O::UpdateType), Opt(O::Duration), Opt(O::RulePicture)}},
    {E::UpdateNw, {R(O::UpdateNwType), Opt(O::Duration), Opt(O::RulePicture)}},
    {E::Flash, {}},
    {E::Shake, {}},
    {E::Negaposi, {}},
    {E::Sepia, {}},
    {E::Monochro, {}},
    {E::DefaultColor, {}},
    {E::Text, {}},
    {E::TextNw, {}},
    {E::TextwindowShow, {}},
    {E::TextwindowErase, {}},
    {E::Select, {}},
    {E::Wait, {R(O::Millis)}},
    {E::Exec, {R(O::Script)}},
    {E::SetVar, {R(O::Variable), R(O::Number)}},
    {E::AddVar, {R(O::Variable), R(O::Number)}},
    {E::SetFlag, {R(O::Flag), R(O::Truth)}},
    {E::GlobalSetVar, {R(O::GlobalVariable), R(O::Number)}},
    {E::GlobalAddVar, {R(O::GlobalVariable), R(O::Number)}},
    {E::GlobalSetFlag, {R(O::GlobalFlag), R(O::Truth)}},
    {E::Goto, {R(O::Label)}},
    {E::IfVarVar, {R(O::Variable), R(O::VarOperator), R(O::Variable), Opt(O::Any), R(O::Label)}},
    {E::IfVarCons, {R(O::Variable), R(O::VarOperator), R(O::Number), Opt(O::Any), R(O::Label)}},
    {E::IfFlagCons, {R(O::Flag), R(O::FlagOperator), R(O::Truth), Opt(O::Any), R(O::Label)}},
    {E::IfFlagFlag, {R(O::Flag), R(O::FlagOperator), R(O::Flag), Opt(O::Any), R(O::Label)}},
    {E::IfVerVer, {R(O::Variable), R(O::VarOperator), R(O::Variable), Opt(O::Any), R(O::Label)}},
    {E::IfVerCons, {R(O::Variable), R(O::VarOperator), R(O::Number), Opt(O::Any), R(O::Label)}},
    {E::Title, {}, true},
    {E::Scenario, {}},
    {E::Play, {R(O::Channel), R(O::Sound), Opt(O::PlayMode), Opt(O::FadeOrCount), Opt(O::Millis)}},
    {E::Voice, {R(O::Voice)}},
    {E::Stop, {R(O::Channel), Opt(O::FadeWord), Opt(O::Millis)}},
    {E::Wave, {Opt(O::Duration)}},
    {E::Endeffect, {}},
    {E::LoadSp, {R(O::Layer), R(O::Number), R(O::Number), R(O::Picture), Opt(O::AlphaMark)}},
    {E::DeleteSp, {R(O::Layer)}},
    {E::Call, {R(O::Script)}},
    {E::Opening, {}},
    {E::Ending, {}},
    {E::ZoomNon, {}, true},
    {E::ZoomOk, {}, true},
    {E::GamanUp, {}, true},
    {E::Snow, {}, true},
    {E::Snow2, {}, true},
    {E::SetVarVar, {R(O::Variable), R(O::Variable)}},
    {E::Fontsize, {R(O::FontSize)}},
    {E::Removefontsize, {}},
    {E::Label, {R(O::LabelName)}},
    {E::CinemaIn, {}},
    {E::CinemaOut, {}},
    {E::ZoomOn, {}},
    {E::ZoomOff, {}},
    {E::ExtraZoomOn, {}},
    {E::TransOn, {}},
    {E::TransOff, {}},
    {E::ZoomWait, {}},
    {E::TransWait, {}},
    {E::Kokuti, {}},
    {E::Selectplace, {}},
    {E::SetSelectplaceCharPlate,
     {R(O::RowFrom1), R(O::HeroineFrom1), Opt(O::Any), R(O::Number), R(O::Number)}},
    {E::SetSelectplaceChar, {}},
    {E::AddDay, {}},
    {E::AddNeta, {R(O::Heroine), R(O::Number)}},
    {E::AddAndShowTrust, {R(O::Number), R(O::Number), R(O::Number), R(O::Number)}},
    {E::AddAndShowNeta, {R(O::Number), R(O::Number), R(O::Number), R(O::Number)}},
    {E::AddTrust, {R(O::Heroine), R(O::Number)}},
    {E::ShowNeta, {Opt(O::Number), Opt(O::Number), Opt(O::Number), Opt(O::Number)}},
    {E::ShowTrust, {Opt(O::Number), Opt(O::Number), Opt(O::Number), Opt(O::Number)}},
    {E::ShowDay, {}},
    {E::EraseDay, {}},
    {E::EraseTrust, {}},
    {E::EraseNeta, {}},
    {E::Auto, {}},
    {E::AutoOff, {}},
    {E::Prologue, {R(O::Sequence)}},
    {E::Avr, {R(O::Variable), R(O::Variable), R(O::Variable), R(O::Variable), R(O::Variable)}},
    {E::Nyo,
     {R(O::Variable), R(O::Variable), Opt(O::Variable), Opt(O::Variable), Opt(O::Variable),
      Opt(O::Variable)}},
};
// The assert checks only that the row count equals the number of commands; the index places each
// row by its own id, so each command also needs exactly one row for CommandShape to find it. Rows
// with true as their third field (Title, the zoom and snow words, GamanUp) take whatever operands
// follow, and the if-commands carry an Opt(Any) slot between the compared value and the label.
static_assert(sizeof kShapes / sizeof kShapes[0] == static_cast<size_t>(EScriptCommand::Count));

// Built once, on the first CommandShape call, as a function-local static; byId starts all null and
// each row fills the slot of its id.
struct CIndex {
    const CCommandShape* byId[static_cast<int>(EScriptCommand::Count)] = {};
    CIndex() {
        for (const CCommandShape& s : kShapes) byId[static_cast<int>(s.id)] = &s;
    }
};

}  // namespace

// Returns the row by direct indexing, so the id must lie below Count; CommandShape(E::Wait), for
// example, gives the row with one required Millis operand.
const CCommandShape& CommandShape(EScriptCommand id) {
    static const CIndex index;
    return *index.byId[static_cast<int>(id)];
}

// low is preset to 0 so most cases set only high. For example, Variable gives 0 to
// GameState::kVariableCount - 1 and Sequence gives 1 to 8.
bool OperandRange(EOperand kind, int32_t& low, int32_t& high) {
    low = 0;
    switch (kind) {
        case O::Variable:
            high = GameState::kVariableCount - 1;
            return true;
        case O::Flag:
            high = GameState::kFlagCount - 1;
            return true;
        case O::GlobalVariable:
            high = GlobalData::kVariableCount - 1;
            return true;
        case O::GlobalFlag:
            high = GlobalData::kFlagCount - 1;
            return true;
        case O::Truth:
            high = 1;
            return true;
        case O::Layer:
            high = story_layers::kLayerCount - 1;
            return true;
        case O::Channel:
            high = CStoryScene::kSoundChannels - 1;
            return true;
        case O::Heroine:
            high = gs::kHeroineCount - 1;
            return true;
        // Both one-based kinds share the fixed range 1-4.
        case O::HeroineFrom1:
        case O::RowFrom1:
            low = 1;
            high = 4;
            return true;
        case O::Duration:
            high = 10000;
            return true;
        case O::FontSize:
            low = 1;
            high = 100;
            return true;
        case O::Sequence:
            low = 1;
            high = 8;
            return true;
        // Kinds with no bound, among them Number, Millis, names and words, return false with low 0
        // and high untouched.
        default:
            return false;
    }
}

// Several kinds share one name where a message needs no distinction (Heroine and HeroineFrom1 both
// read "heroine"). Kinds without a case, namely None, Any, PlayMode, FadeOrCount, FadeWord and
// AlphaMark, fall to "operand".
const char* OperandName(EOperand kind) {
    switch (kind) {
        case O::Number:
            return "number";
        case O::Variable:
            return "variable";
        case O::Flag:
            return "flag";
        case O::GlobalVariable:
            return "global variable";
        case O::GlobalFlag:
            return "global flag";
        case O::Truth:
            return "flag value";
        case O::Layer:
            return "layer";
        case O::Channel:
            return "channel";
        case O::Heroine:
        case O::HeroineFrom1:
            return "heroine";
        case O::RowFrom1:
            return "plan row";
        case O::Duration:
            return "transition time";
        case O::Millis:
            return "time";
        case O::FontSize:
            return "font size";
        case O::Sequence:
            return "staff-name sequence";
        case O::Position:
            return "position";
        case O::UpdateType:
        case O::UpdateNwType:
            return "transition type";
        case O::Picture:
        case O::RulePicture:
            return "picture";
        case O::Script:
            return "script";
        case O::Sound:
            return "sound";
        case O::Voice:
            return "voice";
        case O::Label:
        case O::LabelName:
            return "label";
        case O::VarOperator:
        case O::FlagOperator:
            return "operator";
        default:
            return "operand";
    }
}
