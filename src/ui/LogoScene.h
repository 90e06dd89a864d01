#pragma once
// The first screen after start-up (SceneId 1): the maker's logo fades in while a short voice plays,
// then the warning picture; a click skips each part. Then the title screen.
#include "ui/TimedScene.h"

class CLogoScene : public CTimedScene<CLogoScene> {
  public:
    explicit CLogoScene(CApplication* app) : CTimedScene(app) {}

    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void RunSequence() override;

  private:
    void Skip();
};
