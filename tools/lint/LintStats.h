#pragma once
// What a story holds, as makers count it before release: per script and per route, the messages the
// player reads, their characters and how many of them are voiced.
//
// A message is a text line or a #text block; its characters are the Shift-JIS characters shown, without
// the "/n" line breaks, the tags, and the readings of ruby tags. A message is voiced when a #voice, or a
// #play on a voice channel (21-30), comes before it after the message before. A script's route is the
// part of its name before the first "_" for the scenario scripts ("scr/sinario/mat_h_00_01.txt": "mat"),
// "common" for every other script.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct CScriptStats {
    std::string script;  // the game path (UTF-8)
    int64_t lines = 0;   // lines of the script
    int64_t messages = 0;
    int64_t characters = 0;
    int64_t voiced = 0;
};

// The characters of one message as the window shows them.
int64_t MessageCharacters(std::string_view sjis);
// The route a script belongs to.
std::string RouteOf(const std::string& script);

void PrintStats(std::ostream& out, const std::vector<CScriptStats>& scripts);
void PrintStatsJson(std::ostream& out, const std::vector<CScriptStats>& scripts);
