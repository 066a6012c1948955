// The history's rewarded unlock: the month is remembered when the player asks for the ad, and only the
// reward earned for that request unlocks it, once. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class DailyChallengePanel;

class DailyChallengePanel_Reward : public engine::Component {
  public:
    // The player asked for the ad: the month the dialog is about is the one its reward unlocks.
    void RememberPendingMonth();
    bool HasPendingMonth() const { return pendingYear > 0 && pendingMonth112 > 0; }

    engine::Handle<DailyChallengePanel> dcPanel;  // Set in the scene.

  protected:
    // Shown by the ad button once its reward is earned: unlocks the remembered month, then hides again so
    // that the next reward shows it anew.
    void OnEnable() override;

  private:
    int pendingYear = 0;
    int pendingMonth112 = 0;
};
