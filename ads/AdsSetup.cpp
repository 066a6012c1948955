// The ads facade while no ad provider is active: nothing is ready, loaded or shown.
#include "ads/AdsSetup.h"

#include <fmt/format.h>

#include "ads/FirebaseMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

AdsSetup* AdsSetup::Existing() {
    return IsQuitting() ? nullptr : engine::FindObjectOfType<AdsSetup>();
}

bool AdsSetup::IsInitialized() const {
    return providerActive_;
}

bool AdsSetup::ShowInterstitialAd(const std::function<void()>& /*onAdClosedCallback*/) {
    return false;  // No provider: nothing to show, the caller goes on.
}

bool AdsSetup::IsRewardedEnabled() const {
    return providerActive_;
}

AdsSetup::AD_STATUS AdsSetup::GetRewardedStatus() const {
    return AD_STATUS::NONE;
}

void AdsSetup::LoadRewardedAd() {
    // No provider: nothing to load.
}

void AdsSetup::LoadRewardedAd(RewardedIntentStats::RewardedPlacement /*placement*/) {
    // No provider: nothing to load and no opportunity to book.
}

bool AdsSetup::ShowRewardedAd(const std::function<void()>& /*userRewardEarnedCallback*/,
                              const std::function<void()>& /*onAdClosedCallback*/) {
    return false;  // Nothing shown, so neither callback runs.
}

bool RewardedIntentStats::ShouldPreload(RewardedPlacement /*placement*/) {
    return true;  // No history is booked without a provider.
}

void AdsSetup::LogCrashlyticsAdsBreadcrumb(const std::string& stage, const std::string& details) {
    try {
        const GameData& game = GameData::Instance();
        std::string line = fmt::format(
            "ads stage:{0} provider:{1} scene:{2} frame:{3} realtime:{4:.3f} mode:{5} level:{6}", stage,
            providerActive_ ? "active" : "none", engine::SceneManager::GetActiveScene().Name(),
            engine::Time::FrameCount(), engine::Time::RealtimeSinceStartup(),
            GameModeMgr::GetModeName(game.mode), game.levelID);
        if (details.find_first_not_of(" \t\r\n") != std::string::npos)
            line += " " + details;
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(line);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "AdsSetup.LogCrashlyticsAdsBreadcrumb");
    }
}
