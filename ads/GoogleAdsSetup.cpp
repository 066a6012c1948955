// The ad-network provider's readiness and its one live copy.
#include "ads/GoogleAdsSetup.h"

#include "core/RunState.h"

#include "ads/GoogleMobileAdsController.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"

GoogleAdsSetup* GoogleAdsSetup::Instance() {
    return sInstance.Get();
}

void GoogleAdsSetup::Awake() {
    GoogleAdsSetup* live = sInstance.Get();
    if (live != nullptr && live != this) {
        engine::Destroy(GetObject());
        return;
    }
    sInstance = this;
    LoadParameters();
    engine::DontDestroyOnLoad(GetObject());
}

bool GoogleAdsSetup::IsInitialized() {
    return GoogleMobileAdsController::Instance() != nullptr && GoogleMobileAdsController::IsInitialized();
}

void GoogleAdsSetup::LoadParameters() {
    // Nothing is held, so nothing is reloaded.
}

namespace {
const bool kRunStateRegistered = RunState::Register(&GoogleAdsSetup::ResetForTest);
}  // namespace
