#pragma once
// The first screen after start-up (SceneId 1): the maker's logo fades in while a short voice plays,
// then the warning picture; a click skips each part. Then the title screen.
#include <cstdint>

#include "shell/Scene.h"

class CLogoScene : public CScene {
  public:
    explicit CLogoScene(CApplication* app) : CScene(app) {}

    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void OnIdle(HWindow) override;
    void ResetSequence() override { s_State = 0; }
    void RunSequence() override;

    // The sequence state and the start of the current wait are the class's, not the object's.
    static int State() { return s_State; }

  private:
    void Skip();
    static uint32_t Elapsed();
    static void ResetTimer();

    static int s_State;
    static uint32_t s_TimerStart;
};
