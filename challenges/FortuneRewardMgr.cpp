// A slice view's picture and title.
#include "challenges/FortuneRewardMgr.h"

#include <exception>

#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"

// The picture follows a flag that may have been set before Start. The scene's title serves as the
// fallback text for its translation.
void FortuneRewardMgr::Start() {
    try {
        LoadSprite();
        if (!fortuneReward.titleLocalizationKey.empty()) {
            if (auto* text = GetObject()->GetComponentInChildren<engine::Text>(true))
                text->SetText(platform::Localization::Translate(fortuneReward.titleLocalizationKey,
                                                                fortuneReward.title));
        }
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
        // Passed on after the report, so a failed start is not hidden from the caller.
        throw;
    }
}

// The flag must change first, because LoadSprite picks the picture from it.
void FortuneRewardMgr::SetRewardEnabled(bool value) {
    rewardEnabled = value;
    LoadSprite();
}

void FortuneRewardMgr::LoadSprite() {
    if (auto* image = GetObject()->GetComponentInChildren<engine::Image>(true))
        image->SetSprite(rewardEnabled ? fortuneReward.icon : fortuneReward.iconDisabled);
}
