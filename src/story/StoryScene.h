#pragma once
// The story scene (SceneId 3): runs the script language one step per frame.
//
// A step reads lines and carries them out until a command ends it: assignments, conditions, jumps and
// script switches run on; a message, a wait, a transition or anything else that shows something to wait
// for ends the step, and the next step runs in a later frame once nothing holds the interpreter (a message
// on screen, a pause, a choice, a view wait, a staff-name sequence, an animated display).
//
// The scene keeps GameState current after every line, so the save screen can copy it at any time and a
// story scene created anew (after a load or another scene) resumes from it: it reopens the script by name,
// seeks to the saved line count and rebuilds the #call return stack from its mirror.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/Surface.h"
#include "shell/Scene.h"
#include "story/Backlog.h"
#include "story/ScriptCommands.h"
#include "story/ScriptReader.h"

struct GameState;
class GlobalData;
class CReadMarks;

class CStoryScene : public CScene {
  public:
    explicit CStoryScene(CApplication* app);
    ~CStoryScene() override;

    // Input (StoryInput.cpp): dictionary links, choices and the backlog wheel.
    void OnLButtonDown(HWindow, int x, int y) override;
    void OnMouseMove(HWindow, int x, int y) override;
    void OnMouseWheel(HWindow, int direction) override;
    // Escape opens the system menu (Ctrl, which skips all text while it is held, is the router's).
    void OnKeyDown(HWindow, uint32_t key) override;
    void OnIdle(HWindow) override;
    void ResetSequence() override;
    void RunSequence() override;
    void Update() override;
    void UpdateTimers() override;

    // Replaces the current script by the named one, at its line 0. False (after the opener's message)
    // when it cannot be opened; the reader then holds no text.
    bool OpenScript(const std::string& name);
    // Reads on from the current line to the #label line of that name; past the next #end (or the end of
    // the text) the search starts again from the top, and a second #end means the label is missing: the
    // program ends with its message. Lines passed over are not executed.
    void JumpToLabel(const char* name);
    // Holds the interpreter for `ms` milliseconds (callers start a wait only while not skipping).
    void StartWait(uint32_t ms);

    CScriptReader* Reader() const { return m_Reader.get(); }
    // The work of the scene's readers so far (lines read by the interpreter, the label search and the
    // blocks, scripts opened), in CScriptReader's units. A step ends once it has done kWorkPerStep, so
    // that a script that loops for ever leaves the window answering: the loop goes on in the next frame.
    // The budget is some 30,000 short lines, a few milliseconds; an ordinary step needs far less.
    static constexpr uint64_t kWorkPerStep = 1 << 15;
    uint64_t WorkDone() const { return m_Work; }

    // The commands that show something of their own or leave the scene begin here: the voice of the last
    // message is stopped unless it still belongs to the next one (voiceCountdown above 1).
    void StopVoiceUnlessKept();
    // The channel that voice plays on (voiceChannel; 21 before any voice was played).
    int CurrentVoiceChannel() const;

    // A scene replay (GameState flag 800) ends, by its scenario's #end or by the bar's menu button: the
    // story's pictures and sounds end, the replay gallery is called and GameState is reset, so that
    // nothing of the replay is left. Does nothing once the story has been left.
    void LeaveReplay();
    bool ReplayMode() const;

    // Backlog browsing: one message older, one message newer (the wheel and the bar's buttons 3 and 4).
    void BacklogBack();
    void BacklogForward();
    const CBacklog& Backlog() const { return m_Backlog; }
    // The frames of the bar's voice button (2) and forward button (4): unavailable without a voice to
    // replay and while the backlog is not shown.
    void RefreshBacklogButtons();

    // A choice on screen: up to six options, each a picture slot 900 + i with the frame of its picture
    // and its place on the screen, and its target.
    static constexpr int kChoiceSlot = 900;
    static constexpr int kShadeLayer = 1;  // scene layer of the shading behind the options
    struct CChoiceEntry {
        char label[1024] = {};
        char script[1024] = {};
        CRect source;
        CRect screen;
    };
    int ChoiceCount() const { return m_ChoiceCount; }
    const CChoiceEntry& Choice(int i) const { return m_Choices[i]; }
    int HoveredChoice() const { return m_ChoiceHovered; }

    // One entry of the #call return stack.
    struct CCallEntry {
        bool used = false;
        char script[1024] = {};
        int32_t line = 0;
    };
    static constexpr int kCallDepth = 10;
    static constexpr int kSoundChannels = 100;
    // The staff-name sequences of #prologue, numbered from 1.
    static constexpr int kPrologueCount = 8;
    const CCallEntry& CallEntry(int i) const { return m_CallStack[i]; }

    // The scene's own copies of the four fixed pictures (the path last loaded for each, and whether it
    // is shown); the zoom and alternate views build their variants from them.
    enum EFixedPicture { kFixedBack = 0, kFixedCenter = 1, kFixedLeft = 2, kFixedRight = 3, kFixedCount = 4 };
    struct CFixedPicture {
        char file[260] = {};
        bool shown = false;
    };
    const CFixedPicture& FixedPicture(int which) const { return m_Fixed[which]; }

    // The holding conditions and the voice of the next message.
    bool waitActive = false;
    uint32_t waitStart = 0;
    uint32_t waitDuration = 0;
    bool choiceShown = false;
    bool selectPending = false;
    bool zoomWait = false;
    bool altWait = false;
    bool prologueActive = false;
    int prologueNumber = 0;
    int prologueState = 0;
    bool trustAnimating = false;
    bool netaAnimating = false;
    bool voiceForText = false;
    int voiceCountdown = 0;
    char voiceFile[260] = {};
    int voiceChannel = 0;
    int voiceLength = 1000;
    bool messageOpen = false;
    // Backlog: 0 = not browsing, 1 = the message before the one on screen, and so on.
    int backlogIndex = 0;
    bool backlogHasVoice = false;

    // The letterbox of #cinema_in / #cinema_out holds the save, load, skip and setup menu items and the
    // conversation bar until a pause ends.
    bool letterboxPause = false;

    // ---- the zoom view and the alternate view (StoryViews.cpp)
    enum EViewState { kViewNormal = 0, kViewZoom = 1, kViewAlternate = 2, kViewZoomAlternate = 3 };
    bool zoomOffered = false;    // the zoom button is offered
    bool altOffered = false;     // the alternate button is offered
    bool zoomRequested = false;  // a script asked for the zoom view
    int viewState = kViewNormal;
    bool ZoomViewEngaged() const { return viewState == kViewZoom || viewState == kViewZoomAlternate; }
    bool AltViewEngaged() const { return viewState == kViewAlternate || viewState == kViewZoomAlternate; }
    // A view change (its delay, transition or hand-over to the large picture) is still running; the view
    // buttons wait for it.
    bool ViewChanging() const { return m_ViewStep != 0; }
    // The cursor position the zoomed pictures are seen from (0-800, 0-600).
    int ScrollX() const { return m_ScrollX; }
    int ScrollY() const { return m_ScrollY; }

    // The parts of #load and #update that belong to the views. #load: `ZoomCheckForLoad` (its position
    // word) first, then `PlaceLayersForZoomView`; #update: `OfferZoomForUpdate` first, then
    // `ReapplyView` with the transition's duration just before the transition starts.
    void ZoomCheckForLoad(const char* position);
    void PlaceLayersForZoomView();
    void OfferZoomForUpdate();
    void ReapplyView(uint32_t transitionMs);

    // ---- what outlives the playthrough (StoryMarks.cpp)
    // The asset catalogues: a picture, scenario or music name the catalogue knows sets its global flag.
    void RecordSpritePicture(const char* name);
    void RecordEventPicture(const char* name);
    void RecordScenario(const char* name);
    void RecordMusic(const char* name);
    // The read marks of every script, loaded with the scene and written to their file when it ends.
    bool IsRead(const char* script, int32_t line) const;
    const CReadMarks& ReadMarks() const { return *m_ReadMarks; }
    // Every line the interpreter reads is marked read (turned off only to measure the bare step).
    bool lineMarking = true;

    // ---- the conversation bar, auto mode and skipping (StoryBar.cpp, SkipRunner.cpp)
    // The bar's six buttons, top to bottom, and their frames.
    enum EBarButton {
        kBarSkip = 0,
        kBarAuto = 1,
        kBarVoice = 2,
        kBarBack = 3,
        kBarForward = 4,
        kBarMenu = 5
    };
    enum EBarFrame { kFrameNormal = 0, kFrameHovered = 1, kFrameOn = 2, kFrameUnavailable = 3 };
    // The button under the mouse: 0 none, 1-6 = button 0-5 (the hover sound plays once per entry).
    int hoveredButton = 0;
    // Auto mode: a finished page is awaited (armed), then timed for autoDelay ms from autoStart.
    bool autoArmed = false;
    bool autoTiming = false;
    uint32_t autoDelay = 0;
    uint32_t autoStart = 0;
    static constexpr uint32_t kAutoPageMs = 1300;
    static constexpr uint32_t kAutoVoiceExtraMs = 600;
    // Runs the script from the current position to the next command that needs the player or leaves the
    // scene, without drawing and without marking lines read, then builds the screen and the music of
    // channels 1-9 once from GameState (skip condition 2).
    void SkipToNextChoice();
    // Whether the bar offers a voice to replay: the backlog entry's while the backlog is shown, else the
    // voice of the message on screen.
    bool VoiceAvailable() const;

  private:
    // One interpreter step (the scene's per-frame work once nothing holds it).
    void Step();
    // Marks the line just read (or the label a jump landed on), under the script it was read from;
    // nothing while the skip runner runs.
    void MarkLineRead();
    void Execute(const CScriptCommandInfo& command, const CScriptLine& line);
    // The end of a step that showed a message: the voice goes on with this message or stops.
    void AfterMessage();
    // Stops the story where the script cannot go on: back to the title screen.
    void Abandon();

    // The conversation bar (StoryBar.cpp). The skip condition in force: 0 while Ctrl is held, else the
    // configuration's.
    int SkipCondition() const;
    void InitBar();
    void ReleaseBar();
    // Whether (x, y) is on bar button i: its left, top and right edges count, the row below it not.
    bool OnBarButton(int i, int x, int y) const;
    void BarHover(int x, int y);
    // Clicks on buttons 0-2, and on 3-5 (each under the conditions of its turn in OnLButtonDown).
    void BarClickUpper(int x, int y);
    void BarClickLower(int x, int y);
    void SkipButtonClick(int x, int y);
    void MenuButtonClick(int x, int y);
    void ReplayVoice();
    // Per frame: turns a finished page once its time has passed.
    void RunAutoMode();
    // At the start of a step: skipping read text only stops before a line not read yet.
    void CheckSkipCondition();

    // The skip runner (SkipRunner.cpp). How the runner left its loop.
    enum class ERunnerStop {
        None,
        Select,
        Selectplace,
        Ending,
        Opening,
        Kokuti,
        CinemaIn,
        CinemaOut,
        Ended,
        NoRebuild
    };
    ERunnerStop RunnerCommand(const CScriptCommandInfo& command, const CScriptLine& line);
    void RunnerLoad(const CScriptLine& line);
    void RunnerDelete(const CScriptLine& line);
    void RunnerLoadSp(const CScriptLine& line);
    void RunnerSound(bool play, const CScriptLine& line);
    void RunnerAddAndShow(bool neta, const CScriptLine& line);
    void RunnerEnd(ERunnerStop& stop);
    // The scene layers 0-99 and the music of channels 1-9 as GameState records them, drawn at once.
    void RebuildFromState();

    // Index checks: a number outside the record is refused with a message naming the command, and the
    // line runs on without effect.
    bool ValidVariable(int32_t n, const CScriptLine& line);
    bool ValidFlag(int32_t n, const CScriptLine& line);
    bool ValidGlobalVariable(int32_t n, const CScriptLine& line);
    bool ValidGlobalFlag(int32_t n, const CScriptLine& line);
    bool ValidLayer(int32_t n, const CScriptLine& line);
    bool ValidChannel(int32_t n, const CScriptLine& line);
    bool ValidPrologue(int32_t n, const CScriptLine& line);

    // Control flow, variables and flags (StoryControl.cpp).
    void CmdGoto(const CScriptLine& line);
    void CmdCondition(EScriptCommand id, const CScriptLine& line);
    void CmdExec(const CScriptLine& line);
    void CmdCall(const CScriptLine& line);
    void CmdEnd();
    void EndStory();
    void EndPresentation();
    void CmdSetVar(const CScriptLine& line);
    void CmdAddVar(const CScriptLine& line);
    void CmdSetVarVar(const CScriptLine& line);
    void CmdSetFlag(const CScriptLine& line);
    void CmdGlobalSetVar(const CScriptLine& line);
    void CmdGlobalAddVar(const CScriptLine& line);
    void CmdGlobalSetFlag(const CScriptLine& line);
    void CmdAvr(const CScriptLine& line);
    void CmdNyo(const CScriptLine& line);
    void CmdWait(const CScriptLine& line);
    void CmdScenario();

    // Pictures on the scene layers (StoryLayerCommands.cpp).
    void CmdLoad(const CScriptLine& line);
    void CmdDelete(const CScriptLine& line);
    void CmdLoadSp(const CScriptLine& line);
    void CmdDeleteSp(const CScriptLine& line);
    void CmdUpdate(const CScriptLine& line);
    void CmdUpdateNw(const CScriptLine& line);
    // A transition's duration operand (#update, #update_nw, #wave): empty or outside 0-10000 gives
    // 1000 ms.
    static uint32_t DurationOperand(const char* operand);
    // The shared part of #update and #update_nw: starts the transition of the line's type and gives its
    // duration; `started` tells whether an effect runs (false for a cut).
    uint32_t StartUpdateTransition(const CScriptLine& line, bool withPause, bool& started);
    // Loads a picture into a fixed or free scene layer and records it in GameState.
    void LoadBackground(const std::string& name);
    void LoadCharacter(int layer, const std::string& name);
    // The copy of the fixed picture on a scene layer (none for a free layer).
    CFixedPicture* FixedOf(int layer);

    // Messages, the message window and choices (StoryTextCommands.cpp).
    void ShowTextLine(const CScriptLine& line);
    void CmdText(bool wholeAtOnce);
    void ShowStoryMessage(const std::string& name, const std::string& text);
    void CmdTextwindowShow();
    void CmdTextwindowErase();
    void CmdFontsize(const CScriptLine& line);
    void CmdRemovefontsize();
    void CmdAuto(bool on);
    // Choices (StoryChoice.cpp).
    void CmdSelect();
    // The part of #select after its start: the block is read and the options are shown.
    void ReadAndShowChoice();
    void ShowChoice(int count, const char (*pictures)[1024]);
    void RestoreChoice();
    void ChoiceHover(int x, int y);
    bool ChoiceClick(int x, int y);
    void ClearChoice();
    // Dictionary links of the message on screen (StoryInput.cpp): the index of the link under (x, y) in
    // the window's layout, or -1.
    int LinkAt(int x, int y) const;
    bool LinkClick(int x, int y);
    void LinkHover(int x, int y);

    // Sounds and effects (StorySoundCommands.cpp).
    void CmdPlay(const CScriptLine& line);
    void CmdVoice(const CScriptLine& line);
    void CmdStop(const CScriptLine& line);
    void CmdFlash();
    void CmdShake();
    void CmdWave(const CScriptLine& line);
    void CmdEndeffect();
    void CmdColourMode(int mode);
    void CmdCinema(bool in);
    // The view commands (StoryViews.cpp).
    void CmdZoomOn(bool eventPictures);
    void CmdZoomOff();
    void CmdTransOn();
    void CmdTransOff();
    void CmdZoomWait();
    void CmdTransWait();

    // Sounds (StorySoundCommands.cpp).
    // The end of a letterbox pause: the held menu items and the conversation bar come back.
    void EndLetterbox();
    void RunRepeats();

    // The views (StoryViews.cpp).
    void InitViews();
    void RestoreViewButtons();
    void ReleaseViews();
    void OfferZoomView();
    void OfferAltView();
    bool HitViewButton(int which, int x, int y) const;
    // True when a view button was hit (the click is then not a click on the text).
    bool ViewButtonClick(int x, int y);
    void ViewHover(int x, int y);
    void SetViewMenus(bool enabled);
    // Loads the pictures of a view state into the scene layers, without a transition.
    void LoadViewPictures(int state);
    // The pictures of `state` with their 400 ms cross-fade; the state becomes `state`.
    void EnterViewState(int state);
    void ScheduleViewStep(int step, uint32_t delay, int target = 0);
    void RunViewAnimation();
    // Places the zoomed layers for the window (x, y)-(x + 800, y + 600) of the double-size picture.
    void PlaceZoomLayers(int x, int y);
    void ScrollView(int x, int y);
    void HandOverToLargePicture();
    const char* Variant(const char* path, int variant);

    // The game's own commands: calendar, heroines, staff names (StoryGameCommands.cpp).
    void GameCommand(EScriptCommand id, const CScriptLine& line);
    void PrologueStep();
    void EndPrologue();
    void CmdSetSelectplaceChar();
    void CmdSetSelectplaceCharPlate(const CScriptLine& line);
    void CmdSelectplace();
    // The start shared by #kokuti, #ending, #opening and #prologue: the voice, the message and the line
    // of the command itself, so that a save made meanwhile resumes on it.
    void LeaveForScene();
    void CmdShowDay();
    void CmdEraseDay();
    void CmdShowTrust(const CScriptLine& line);
    void CmdShowNeta(const CScriptLine& line);
    void CmdAddAndShow(bool neta, const CScriptLine& line);
    // One state of the animated display per frame.
    void AnimationStep();
    void RedrawAnimatedRow(int heroine);
    // A picture on a scene layer recorded in GameState, as #load_sp does, so that saves keep it.
    void LoadRecordedLayer(int layer, const std::string& file, bool alpha, int x, int y);
    void EraseRecordedLayer(int layer);
    // The pictures the story recorded as shown, back after a staff-name sequence.
    void ReloadStoryPictures();

    GameState* m_State = nullptr;
    GlobalData* m_Global = nullptr;
    uint64_t m_Work = 0;  // charged by every reader of the scene
    std::unique_ptr<CScriptReader> m_Reader;
    CScriptLine m_Line;     // the line being carried out
    CScriptLine m_Scratch;  // lines read by blocks and the label search
    CCallEntry m_CallStack[kCallDepth];
    CFixedPicture m_Fixed[kFixedCount];
    bool m_MessageShown = false;   // the current command showed a message
    bool m_Halted = false;         // the story has been left; nothing more runs in this scene
    bool m_OpenFailed = false;     // the script of the saved position could not be opened
    bool m_RunnerRunning = false;  // the skip runner runs: lines are not marked read
    CBacklog m_Backlog;
    std::unique_ptr<CReadMarks> m_ReadMarks;
    CChoiceEntry m_Choices[6];
    int m_ChoiceCount = 0;
    bool m_ChoiceToLabel = false;
    int m_ChoiceHovered = -1;   // kept across frames, so the hover sound plays once per entry
    bool m_HandCursor = false;  // the hand is shown over a link

    // #play ... num: per channel, the sound starts again when its length has passed.
    struct CRepeat {
        bool on = false;
        int32_t remaining = 0;
        uint32_t interval = 0;
        uint32_t lastStart = 0;
    };
    CRepeat m_Repeats[kSoundChannels];

    // Views: the pending step of a view change, its timer and target; the button under the mouse (0
    // none, 1 zoom, 2 alternate); the name of the variant being built.
    int m_ViewStep = 0;
    int m_ViewTarget = 0;
    uint32_t m_ViewTimerStart = 0;
    uint32_t m_ViewDelay = 0;
    int m_HoveredView = 0;
    int m_ScrollX = 0;
    int m_ScrollY = 0;
    char m_VariantName[260] = {};

    // The animated trust or neta display: the counts still to apply per heroine, its state, the time of
    // its last wait and the frames since its last step.
    int m_PendingCounts[4] = {};
    int m_AnimationState = 0;
    uint32_t m_AnimationTimer = 0;
    int m_AnimationFrames = 0;
    // A command that ends the step ran on after all (an animated display in a scene replay).
    bool m_RunOn = false;
    // The staff-name sequence's timer.
    uint32_t m_PrologueTimer = 0;

    static int s_Sequence;
};
