/*
 * Empty makers for the sounds and the scripts: calling them adds nothing to the output.
 */
#include "Art.h"
#include "Output.h"
#include "Scripts.h"
#include "Sounds.h"
void MakeSounds(COutput&) {}
void MakeScripts(COutput&, const std::string&) {}
