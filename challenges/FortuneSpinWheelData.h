// The fortune wheel's view: its slice views in slice order and its base picture, which shows as many open
// slices as the player has unlocked difficulties; the slices above them are closed. UI state only.
#pragma once

#include <string>
#include <vector>

#include "challenges/FortuneRewardMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

class FortuneSpinWheelData : public engine::Component {
  public:
    static constexpr const char* BASE_SPRITE_PATH = "Sprites/fortune_spin/base";  // + 1 to 5.

    // The number of slices: the spinning wheel divides the full turn by it.
    int GetRewardCount() const { return static_cast<int>(fortuneRewardMgrs.size()); }
    static std::string BaseSpritePath(int maxDifficulty) {
        return BASE_SPRITE_PATH + std::to_string(maxDifficulty);
    }

    // Set in the scene.
    std::vector<engine::Handle<FortuneRewardMgr>> fortuneRewardMgrs;  // The slice views, in slice order.
    engine::Handle<engine::Image> circleBase;

  protected:
    void Awake() override;
};
