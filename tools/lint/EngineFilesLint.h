#pragma once
// The engine's own files: every picture and sound that the engine's screens load by fixed names, as
// their tables list them, looked up under the engine's rules.
#include "tools/lint/GameData.h"
#include "tools/lint/LintReport.h"

void CheckEngineFiles(CGameData& data, CLintReport& report);
