/*
 * Maps the command words of the script onto their ids and flows through one fixed table, which a
 * lazily built index makes searchable both by word and by id. FindScriptCommand answers a field-0
 * string and ScriptCommandInfo answers an id. ClassifyScriptLine uses the word lookup to sort a
 * whole line into blank, comment, command or text.
 */
#include "story/ScriptCommands.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

using E = EScriptCommand;
constexpr EScriptFlow kOn = EScriptFlow::RunsOn;
constexpr EScriptFlow kEnds = EScriptFlow::EndsStep;

// The index places each entry by its id, not by its position, so each EScriptCommand value below
// Count must appear exactly once: the static_assert below checks only the number of entries, and
// an id left out would leave its byId slot null. Matching is on the whole field, so
// "#set_selectplace_char" and "#set_selectplace_char_plate" cannot be confused, whatever their
// order.
const CScriptCommandInfo kTable[] = {
    {"#end", E::End, kEnds},
    {"#load", E::Load, kOn},
    {"#delete", E::Delete, kOn},
    {"#update", E::Update, kEnds},
    {"#update_nw", E::UpdateNw, kEnds},
    {"#flash", E::Flash, kEnds},
    {"#shake", E::Shake, kEnds},
    {"#negaposi", E::Negaposi, kOn},
    {"#sepia", E::Sepia, kOn},
    {"#monochro", E::Monochro, kOn},
    {"#default_color", E::DefaultColor, kOn},
    {"#text", E::Text, kEnds},
    {"#text_nw", E::TextNw, kEnds},
    {"#textwindow_show", E::TextwindowShow, kEnds},
    {"#textwindow_erase", E::TextwindowErase, kEnds},
    {"#select", E::Select, kEnds},
    {"#wait", E::Wait, kEnds},
    {"#exec", E::Exec, kOn},
    {"#set_var", E::SetVar, kOn},
    {"#add_var", E::AddVar, kOn},
    {"#set_flag", E::SetFlag, kOn},
    {"#global_set_var", E::GlobalSetVar, kOn},
    {"#global_add_var", E::GlobalAddVar, kOn},
    {"#global_set_flag", E::GlobalSetFlag, kOn},
    {"#goto", E::Goto, kOn},
    {"#if_var_var", E::IfVarVar, kOn},
    {"#if_var_cons", E::IfVarCons, kOn},
    {"#if_flag_cons", E::IfFlagCons, kOn},
    {"#if_flag_flag", E::IfFlagFlag, kOn},
    {"#if_ver_ver", E::IfVerVer, kOn},
    {"#if_ver_cons", E::IfVerCons, kOn},
    {"#title", E::Title, kOn},
    {"#scenario", E::Scenario, kOn},
    {"#play", E::Play, kEnds},
    {"#voice", E::Voice, kEnds},
    {"#stop", E::Stop, kEnds},
    {"#wave", E::Wave, kOn},
    {"#endeffect", E::Endeffect, kOn},
    {"#load_sp", E::LoadSp, kOn},
    {"#delete_sp", E::DeleteSp, kOn},
    {"#call", E::Call, kOn},
    {"#opening", E::Opening, kEnds},
    {"#ending", E::Ending, kEnds},
    {"#zoom_non", E::ZoomNon, kOn},
    {"#zoom_ok", E::ZoomOk, kOn},
    {"#gaman_up", E::GamanUp, kOn},
    {"#snow", E::Snow, kOn},
    {"#snow2", E::Snow2, kOn},
    {"#set_var_var", E::SetVarVar, kOn},
    {"#fontsize", E::Fontsize, kOn},
    {"#removefontsize", E::Removefontsize, kOn},
    {"#label", E::Label, kOn},
    {"#cinema_in", E::CinemaIn, kEnds},
    {"#cinema_out", E::CinemaOut, kEnds},
    {"#zoom_on", E::ZoomOn, kEnds},
    {"#zoom_off", E::ZoomOff, kEnds},
    {"#extra_zoom_on", E::ExtraZoomOn, kEnds},
    {"#trans_on", E::TransOn, kEnds},
    {"#trans_off", E::TransOff, kEnds},
    {"#zoom_wait", E::ZoomWait, kEnds},
    {"#trans_wait", E::TransWait, kEnds},
    {"#kokuti", E::Kokuti, kEnds},
    {"#selectplace", E::Selectplace, kEnds},
    {"#set_selectplace_char_plate", E::SetSelectplaceCharPlate, kOn},
    {"#set_selectplace_char", E::SetSelectplaceChar, kOn},
    {"#add_day", E::AddDay, kOn},
    {"#add_neta", E::AddNeta, kOn},
    {"#add_and_show_trust", E::AddAndShowTrust, kEnds},
    {"#add_and_show_neta", E::AddAndShowNeta, kEnds},
    {"#add_trust", E::AddTrust, kOn},
    {"#show_neta", E::ShowNeta, kOn},
    {"#show_trust", E::ShowTrust, kOn},
    {"#show_day", E::ShowDay, kOn},
    {"#erase_day", E::EraseDay, kOn},
    {"#erase_trust", E::EraseTrust, kOn},
    {"#erase_neta", E::EraseNeta, kOn},
    {"#auto", E::Auto, kOn},
    {"#auto_off", E::AutoOff, kOn},
    {"#prologue", E::Prologue, kEnds},
    {"#avr", E::Avr, kOn},
    {"#nyo", E::Nyo, kOn},
};
constexpr int kTableSize = static_cast<int>(sizeof kTable / sizeof kTable[0]);
static_assert(kTableSize == static_cast<int>(EScriptCommand::Count));

// The keys are views of the table's string literals, which live for the whole program, so no word
// is copied. emplace keeps the first entry for a word that appears twice.
struct CIndex {
    std::unordered_map<std::string_view, const CScriptCommandInfo*> byWord;
    const CScriptCommandInfo* byId[kTableSize] = {};
    CIndex() {
        for (const auto& entry : kTable) {
            byWord.emplace(entry.word, &entry);
            byId[static_cast<int>(entry.id)] = &entry;
        }
    }
};

const CIndex& Index() {
    // Built on the first lookup; C++ makes the initialisation of a function-local static happen
    // once, even with several threads.
    static const CIndex index;
    return index;
}

}  // namespace

const CScriptCommandInfo* ScriptCommandTable(int& count) {
    count = kTableSize;
    return kTable;
}

const CScriptCommandInfo* FindScriptCommand(const char* field0) {
    // Every word begins with "#"; text lines rarely do, and are answered without a lookup.
    if (field0[0] != '#') return nullptr;
    const auto& byWord = Index().byWord;
    // The view takes its length with strlen, so field0 must be NUL-terminated, as every field
    // ReadLine fills is.
    auto it = byWord.find(std::string_view(field0));
    return it == byWord.end() ? nullptr : it->second;
}

const CScriptCommandInfo& ScriptCommandInfo(EScriptCommand id) {
    // `id` must be a real command: Count, one past the last slot, lies outside byId.
    return *Index().byId[static_cast<int>(id)];
}

EScriptLineKind ClassifyScriptLine(const CScriptLine& line, const CScriptCommandInfo** command) {
    const char* f0 = line[0];
    // Cleared first, so that a caller sees null for every kind but Command.
    if (command) *command = nullptr;
    if (f0[0] == '\0') return EScriptLineKind::Blank;
    // Checked before the lookup, though no command word begins with "/": "//x" is a Comment, while
    // "/x" falls through to Text.
    if (f0[0] == '/' && f0[1] == '/') return EScriptLineKind::Comment;
    if (const CScriptCommandInfo* info = FindScriptCommand(f0)) {
        if (command) *command = info;
        return EScriptLineKind::Command;
    }
    return EScriptLineKind::Text;
}
