// The main menu's statistics button: opens the weekly report when a new one waits (with its mark shown),
// the player's profile otherwise. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class ProfilePanel;
class WeeklyReportPanel;

class Stats_Button : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::Object> newsImage;  // The mark of a new report.
    engine::Handle<ProfilePanel> profilePanel;
    engine::Handle<WeeklyReportPanel> weeklyReportPanel;

    void LoadUI();  // The mark follows the new-report flag.
    void BtnStats_OnClick();

  protected:
    void Start() override { LoadUI(); }
};
