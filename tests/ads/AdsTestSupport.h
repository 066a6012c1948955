// Test support for the ads: a provider of the tests' own behind IAdsProvider that records what it is asked
// and answers as told, a clean start of the ads state, and frames that drain the main-thread queue.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsSetup.h"
#include "ads/IAdsProvider.h"
#include "engine/Application.h"
#include "engine/Event.h"
#include "tests/core/LogTestSupport.h"

namespace pexla_test {

// Stands in for a real ads provider: commands are noted by name in a list, questions are answered
// from public fields, and nothing happens later by itself. FacadeWith puts it behind the facade
// and hooks its status event, so a status set by the test travels to the facade as a real
// provider's would. Callbacks of accepted shows are kept until the test runs them.
class RecordingProvider : public IAdsProvider {
  public:
    static inline engine::Event<AD_STATUS> OnRewardedStatusChange{"RecordingProvider.OnRewardedStatusChange"};

    bool initialized = true;
    bool bannerEnabled = true;
    bool interstitialEnabled = true;
    bool rewardedEnabled = true;
    bool interstitialShows = true;  // What ShowInterstitialAd answers.
    AD_STATUS rewardedStatus = AD_STATUS::NONE;
    std::vector<std::string> calls;
    // Shared by interstitial and rewarded shows, so a later one replaces it. It is empty until a
    // show is accepted, and calling an empty std::function throws.
    std::function<void()> lastClosed;
    std::function<void()> lastEarned;

    void SetRewardedStatus(AD_STATUS status) {
        if (status == rewardedStatus)
            return;
        // Stored before the event is raised, so a listener that asks for the status gets the new
        // one. An unchanged status raises nothing.
        rewardedStatus = status;
        if (status != AD_STATUS::LOADING)
            OnRewardedStatusChange.Raise(status);
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    bool IsInitialized() override { return initialized; }
    void LoadParameters() override { calls.push_back("LoadParameters"); }
    bool IsBannerEnabled() override { return bannerEnabled; }
    void SetBannerDisplayAllowed(bool allowed) override {
        calls.push_back(allowed ? "AllowBanner" : "HideBanner");
    }
    void LoadBannerAd() override { calls.push_back("LoadBanner"); }
    void DestroyBannerAd() override { calls.push_back("DestroyBanner"); }
    bool IsInterstitialEnabled() override { return interstitialEnabled; }
    void LoadInterstitialAd() override { calls.push_back("LoadInterstitial"); }
    bool ShowInterstitialAd(std::function<void()> onAdClosedCallback) override {
        calls.push_back("ShowInterstitial");
        // A refused show is still counted, but its callback is dropped.
        if (interstitialShows)
            lastClosed = std::move(onAdClosedCallback);
        return interstitialShows;
    }
    void DestroyInterstitialAd() override { calls.push_back("DestroyInterstitial"); }
    bool IsRewardedEnabled() override { return rewardedEnabled; }
    void LoadRewardedAd() override {
        calls.push_back("LoadRewarded");
        // Set directly and silently; a request while an ad is loading or loaded is counted and
        // changes nothing.
        if (rewardedStatus == AD_STATUS::NONE)
            rewardedStatus = AD_STATUS::LOADING;
    }
    bool ShowRewardedAd(std::function<void()> earned, std::function<void()> closed) override {
        calls.push_back("ShowRewarded");
        if (rewardedStatus != AD_STATUS::LOADED)
            return false;
        lastEarned = std::move(earned);
        lastClosed = std::move(closed);
        // Raised after the callbacks are stored and before the return, so the facade hears NONE
        // while still inside its own show call.
        SetRewardedStatus(AD_STATUS::NONE);
        return true;
    }
    void DestroyRewardedAd() override {
        calls.push_back("DestroyRewarded");
        SetRewardedStatus(AD_STATUS::NONE);
    }
    AD_STATUS GetRewardedStatus() override { return rewardedStatus; }
};

// The facade, made as the start-up hook makes it, with the test's provider in place of the launch's.
inline AdsSetup* FacadeWith(RecordingProvider& provider) {
    AdsSetup* ads = AdsSetup::Instance();
    // The facade works through this address, so the provider must live until the facade is reset.
    ads->UseProviderForTest(&provider, &RecordingProvider::OnRewardedStatusChange);
    return ads;
}

}  // namespace pexla_test
