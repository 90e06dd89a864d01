#pragma once
// The title screen (SceneId 2): the background, the game's title and a blinking start prompt; a click
// plays a sound, fades everything but the background out and goes to the main menu.
#include <cstdint>

#include "shell/Scene.h"

class CTitleScene : public CScene {
  public:
    explicit CTitleScene(CApplication* app) : CScene(app) {}

    void OnLButtonDown(HWindow, int x, int y) override;
    void OnIdle(HWindow) override;
    void ResetSequence() override { s_State = 0; }
    void RunSequence() override;

    // The sequence state is the class's, not the object's.
    static int State() { return s_State; }

  private:
    static uint32_t Elapsed();
    static void ResetTimer();

    static int s_State;
    static uint32_t s_TimerStart;
};
