#pragma once
// Commands that read further lines of the script themselves. Every line they read counts in the reader's
// line count like any other; the end of the text closes any block.
#include <cstdint>
#include <string>
#include <vector>

#include "story/ScriptReader.h"

// A message block (#text, #text_nw): the first line gives the speaker name in field 0 (empty: none);
// then lines up to one whose field 0 begins with "#", which closes the block, is consumed and is not
// executed (by convention "##"). The field 0 of every line between is appended to the text, with the
// line-break code "/n" between two lines, except after a line of exactly 54 or 56 bytes: such a line
// fills a whole line of the window and the next one continues it. False for the empty block, whose name
// line is exactly "##" (or which meets the end of the text at once).
bool ReadMessageBlock(CScriptReader& reader, CScriptLine& scratch, std::string& name, std::string& text);

// One option of a choice block: field 0 its picture, field 1 "label" when field 2 names a #label of the
// current script (anything else: field 2 names a script file).
struct CChoiceOption {
    std::string picture;
    bool toLabel = false;
    std::string target;
};

// A choice block (#select): lines up to one whose field 0 is exactly "##"; lines with an empty field 0
// are skipped, every other line is an option. All options are returned; a valid block holds 1 to 6.
void ReadChoiceBlock(CScriptReader& reader, CScriptLine& scratch, std::vector<CChoiceOption>& options);

// A synopsis block (#scenario): lines up to and including the next one whose field 0 begins with "#",
// discarded; a comment that may hold spaces.
void SkipSynopsisBlock(CScriptReader& reader, CScriptLine& scratch);

// The label search of #goto, the conditions and the choices: lines are read on from the reader's position
// until a "#label" line whose field 1 is `name` (the reader then stands after it). The first "#end" met
// rewinds the reader to the start of the script; a second one ends the search without the label. The end
// of the text counts as "#end", so that a script without one cannot search for ever. A label is thus
// found between the current line and the next #end, or between the start and the first #end. `linesRead`
// is increased by every line read, across the rewind.
bool SearchLabel(CScriptReader& reader, CScriptLine& scratch, const char* name, int32_t& linesRead);

// One line of the place table of #set_selectplace_char: picture number, background and figure paths,
// place id and plate value, and the line it stood on.
struct CPlaceTableRow {
    int32_t picture = 0;
    std::string background;
    std::string figure;
    int32_t place = 0;
    int32_t plate = 0;
    int32_t line = 0;
};
constexpr int kPlaceTableLines = 16;

// The place table: the next 16 lines (heroine n / 4, plan row n mod 4 for line n), read as lines of the
// script but not carried out. Fewer lines before the end of the text: the rows there are.
void ReadPlaceTable(CScriptReader& reader, CScriptLine& scratch, std::vector<CPlaceTableRow>& rows);
