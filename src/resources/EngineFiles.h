#pragma once
// The files the engine's own screens load by fixed names: each screen lists the pictures and sounds of
// its tables through one function defined beside those tables, so the list cannot drift from what the
// screen loads. The game checker looks each of them up.
#include <string>
#include <vector>

struct CEngineFile {
    std::string path;    // as the screen loads it ("interface/title/bg.bmp", "snd/sys/se01.ogg")
    const char* screen;  // who loads it, for messages
};
using CEngineFiles = std::vector<CEngineFile>;

// Each appends the files of its tables.
void LogoSceneFiles(CEngineFiles& out);
void TitleSceneFiles(CEngineFiles& out);
void MainMenuSceneFiles(CEngineFiles& out);
void SystemMenuSceneFiles(CEngineFiles& out);
void StorySceneFiles(CEngineFiles& out);       // the story's button sounds
void StoryChoiceFiles(CEngineFiles& out);      // the sounds of a choice
void ConversationBarFiles(CEngineFiles& out);  // the bar and the view buttons
void MessageWindowFiles(CEngineFiles& out);    // the page mark
void SoundManagerFiles(CEngineFiles& out);     // the silent sound
void WordDictionarySceneFiles(CEngineFiles& out);
