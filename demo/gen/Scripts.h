#pragma once
// The story's scripts: UTF-8 in the repository, Shift-JIS in the game.

#include <string>

class COutput;

// Converts every file under SOURCE/scr to Shift-JIS into the folder scr; stops on a character that
// Shift-JIS cannot hold.
void MakeScripts(COutput& out, const std::string& sourceDir);
