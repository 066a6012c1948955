// The wheel's base picture and closed slices.
#include "challenges/FortuneSpinWheelData.h"

#include <cstddef>

#include "engine/ui/Resources.h"
#include "progress/UserMgr.h"

void FortuneSpinWheelData::Awake() {
    const int maxDifficulty = static_cast<int>(UserMgr::GetMaxDifficultyUnlocked());
    if (engine::Image* base = circleBase.Get())
        base->SetSprite(engine::Resources::LoadSprite(BaseSpritePath(maxDifficulty)));
    for (std::size_t k = 0; k < fortuneRewardMgrs.size(); ++k) {
        // Slice k stands for difficulty k + 1, so a highest unlocked difficulty of 3 opens slices
        // 0 to 2, closes the rest and selects the base picture ending in 3.
        if (FortuneRewardMgr* slice = fortuneRewardMgrs[k].Get())
            slice->SetRewardEnabled(static_cast<int>(k) < maxDifficulty);
    }
}
