// The fortune wheel's view: its slice views in slice order and its base image. For now only what the
// spinning wheel reads of it, the number of slices; the rewards and their pictures come with the wheel.
// Holds UI state only.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"

class FortuneSpinWheelData : public engine::Component {
  public:
    // The number of slices: the length of the reward list.
    int GetRewardCount() const { return static_cast<int>(fortuneRewardMgrs.size()); }

    // Set in the scene.
    std::vector<engine::Handle<engine::Object>> fortuneRewardMgrs;  // The slice views, in slice order.
    engine::Handle<engine::Image> circleBase;
};
