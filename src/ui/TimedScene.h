#pragma once
// The base of every timed screen. A screen is a state machine run once per frame by RunSequence: state 0
// enters, the next steps of ten load pictures and sounds, one state handles input, and the leaving paths
// end by setting the state back to 0. The state and the start of the current wait belong to the screen
// CLASS, not to the object: a screen made again later goes on where its class stands (that is how a
// screen is left in a state and re-entered). Each class that derives as
//     class CFooScene : public CTimedScene<CFooScene>
// gets its own pair.
#include <cstdint>

#include "base/System.h"
#include "shell/Scene.h"

template <class Derived>
class CTimedScene : public CScene {
  public:
    explicit CTimedScene(CApplication* app) : CScene(app) {}

    // One frame: the sequence, then the screen's widgets, then its own timers.
    void OnIdle(HWindow) override {
        RunSequence();
        Update();
        UpdateTimers();
    }
    // Only the state: the wait's start is left as it is.
    void ResetSequence() override { s_State = 0; }

    static int State() { return s_State; }
    // Both halves of the class's state back to their start (tests: classes outlive an application).
    static void ResetClassState() {
        s_State = 0;
        s_TimerStart = 0;
    }

  protected:
    static void SetState(int state) { s_State = state; }
    // Starts a wait now.
    static void StartWait() { s_TimerStart = TimeGetTime(); }
    // Milliseconds since the last StartWait.
    static uint32_t Elapsed() { return TimeGetTime() - s_TimerStart; }
    // True once `ms` have passed since the last StartWait.
    static bool Waited(uint32_t ms) { return Elapsed() >= ms; }
    // The common step pair: start a wait and go to `state` (which then tests Waited).
    static void StartWaitIn(int state) {
        StartWait();
        s_State = state;
    }
    // The common waiting state: once `ms` have passed, go to `state`.
    static void AfterWait(uint32_t ms, int state) {
        if (Waited(ms)) s_State = state;
    }

  private:
    static inline int s_State = 0;
    static inline uint32_t s_TimerStart = 0;
};
