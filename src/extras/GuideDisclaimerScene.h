#pragma once
// The notice shown before the illustrated guide when the main menu opens it (SceneId 20): a picture on
// the backdrop for four seconds or until a click, then the guide.
#include "ui/TimedScene.h"

class CGuideDisclaimerScene : public CTimedScene<CGuideDisclaimerScene> {
  public:
    explicit CGuideDisclaimerScene(CApplication* app) : CTimedScene(app) {}

    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void RunSequence() override;
};
