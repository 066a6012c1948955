// The ads facade: the one way screens ask for ads. Chooses the active ad provider; until a provider is
// set up none is active, so nothing is ready and nothing is shown. A persistent object; run state only.
#pragma once

#include <functional>
#include <string>

#include "core/BasePersistentSingleton.h"

class AdsSetup : public BasePersistentSingleton<AdsSetup> {
  public:
    // The facade when one was made, without making one (the splash treats a missing facade as not ready).
    static AdsSetup* Existing();

    // The active provider reports that it is initialised; false while no provider is active.
    bool IsInitialized() const;
    // Shows an interstitial when the active provider allows one; false (and the caller goes on at once)
    // otherwise. onAdClosedCallback runs when a shown ad closes.
    bool ShowInterstitialAd(const std::function<void()>& onAdClosedCallback);

    // The ads crash-report breadcrumb: stage, provider, scene, frame, time, mode and level, then details when
    // not blank. Never throws: a failure is reported.
    void LogCrashlyticsAdsBreadcrumb(const std::string& stage, const std::string& details);

  private:
    bool providerActive_ = false;  // No ad provider is wired yet.
};
