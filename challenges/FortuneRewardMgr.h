// A slice view of the fortune wheel: shows its reward's title and its open or closed picture. UI state only.
#pragma once

#include "challenges/FortuneReward.h"
#include "engine/Component.h"

class FortuneRewardMgr : public engine::Component {
  public:
    // Stores the flag and shows the matching picture.
    void SetRewardEnabled(bool value);
    bool IsRewardEnabled() const { return rewardEnabled; }
    // The open or closed picture on the first image among the children.
    void LoadSprite();

    FortuneReward fortuneReward;  // Set in the scene.

  protected:
    void Start() override;

  private:
    bool rewardEnabled = true;
};
