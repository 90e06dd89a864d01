#pragma once
// The title screen (SceneId 2): the background, the game's title and a blinking start prompt; a click
// plays a sound, fades everything but the background out and goes to the main menu.
#include "ui/TimedScene.h"

class CTitleScene : public CTimedScene<CTitleScene> {
  public:
    explicit CTitleScene(CApplication* app) : CTimedScene(app) {}

    void OnLButtonDown(HWindow, int x, int y) override;
    void RunSequence() override;
};
