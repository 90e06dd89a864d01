#pragma once
// The sounds of the sample game, synthesized here and encoded to Ogg Vorbis: music loops with a
// melody, the system effects, the story's effects and the heroines' voices.

class COutput;

void MakeSounds(COutput& out);
