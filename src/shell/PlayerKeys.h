#pragma once
// What the engine offers players beyond the game, on keys the game does not use: Alt+Enter and F11
// switch between the window and full screen, F5 and F9 quick-save and quick-load, F12 takes a
// screenshot, Ctrl+C copies the message to the clipboard. Also the idle rest of the frame loop (how
// long the loop may sleep while the story waits for a click) and the engine's settings file.
// The input router asks it first; what it takes never reaches the game.
#include <cstdint>
#include <string>

#include "base/Timer.h"
#include "shell/EngineSettings.h"

class CApplication;

namespace playerkey {
constexpr uint32_t kC = 'C';
constexpr uint32_t kF5 = 116;   // quick save
constexpr uint32_t kF9 = 120;   // quick load
constexpr uint32_t kF11 = 122;  // full screen
constexpr uint32_t kF12 = 123;  // screenshot
}  // namespace playerkey

class CPlayerKeys {
  public:
    // How long a notice stays in the caption.
    static constexpr uint32_t kNoticeMs = 3000;
    // The longest rest between frames: one present interval, so that nothing shown is late by more
    // than the frame it would have waited for anyway.
    static constexpr uint32_t kMaxRestMs = 16;
    // The longest rest while only the mark moves (its frames last about this long).
    static constexpr uint32_t kMarkRestMs = 100;

    // Reads the engine's settings and hands the window its scaling.
    explicit CPlayerKeys(CApplication* app);
    // Writes the settings when they changed or the file is missing.
    ~CPlayerKeys();
    CPlayerKeys(const CPlayerKeys&) = delete;
    CPlayerKeys& operator=(const CPlayerKeys&) = delete;

    // A key as the window delivers it; true when it was the engine's and goes no further.
    bool KeyDown(uint32_t key);
    void KeyUp(uint32_t key);
    bool SysKeyDown(uint32_t key);
    // After every frame: copies a new message when the settings ask for it, clears an old notice.
    void Idle();
    // How long the loop may rest after this frame (0: run the next frame at once). While the story
    // waits for a click and nothing moves but the click-wait mark, until the mark's next frame; with
    // auto-advance or a sound fading, one present interval.
    uint32_t RestMs() const;

    // The actions, also for tests. Each answers whether it did anything.
    bool ToggleFullScreen();
    bool QuickSave();
    bool QuickLoad();
    // Writes "sav/screenshots/YYYYMMDD-HHMMSS.png" (a suffix when the name is taken); the path in `path`.
    bool Screenshot(std::string* path = nullptr);
    // Copies the message shown when Ctrl went down (Ctrl itself starts skipping, which may turn the page
    // before C comes), else the one on screen.
    bool CopyMessage();

    CEngineSettings& Settings() { return m_Settings; }

  private:
    void Notice(const char* utf8);
    // The message on screen as clipboard text, empty when there is none.
    std::string CurrentMessage() const;

    CApplication* m_App;
    CEngineSettings m_Settings;
    CEngineSettings m_Read;
    bool m_FileExisted = false;
    bool m_CtrlHeld = false;
    std::string m_CtrlMessage;  // the message when Ctrl went down
    std::string m_LastCopied;   // the last message copied by copy_messages
    bool m_NoticeShown = false;
    CTimer m_NoticeTimer;
};
