#pragma once
// Commands that read further lines of the script themselves. Every line they read counts in the reader's
// line count like any other; the end of the text closes any block.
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
