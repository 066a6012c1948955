// Chooses this launch's ad provider once (debug force, stored preference, remote value) and stores a remote
// choice for the next launch; counts interstitial no-fills in a row and reports a run of them. The choice
// is run state; the preference and the no-fill count are stored. Main thread only.
#pragma once

#include <string>

#include "ads/AdsNetwork.h"

class AdsNetworkManager {
  public:
    AdsNetworkManager() = delete;

    static constexpr const char* SP_PREFERRED_NETWORK = "kvx.asgm_ANM_001";
    static constexpr const char* SP_NOFILL_COUNT = "kvx.asgm_ANM_002";
    static constexpr int DEFAULT_NOFILL_THRESHOLD = 25;

    // Start-up hook (also run by the first read of CurrentNetwork): fixes this launch's provider.
    static void InitializeStartupNetwork();
    static AdsNetwork CurrentNetwork();  // Never changes after the first read.
    // Called by both providers after each interstitial load.
    static void RegisterInterstitialLoadResult(bool success, bool isNoFill, bool hasInternet);
    // Subscribed to FirebaseMgr::OnRemoteConfigActivated: prepares the next launch only.
    static void HandleRemoteConfigActivated();

    static AdsNetwork DeterminePreferredNetwork();
    static AdsNetwork GetForcedNetworkForDebug();  // AppLovin when the debug value is 2, else AdMob.
    static bool HasStoredPreferredNetwork();
    static AdsNetwork GetStoredPreferredNetworkOrDefault();
    static AdsNetwork SanitizeNetwork(int value);  // 2: AppLovin; anything else AdMob.
    static void SetPreferredNetwork(AdsNetwork network);
    static int GetNoFillCount();
    static void SetNoFillCount(int value);               // 0 or less deletes the key.
    static std::string NetworkName(AdsNetwork network);  // "AdMob", "AppLovin".

    static void ResetForTest();  // Forgets this process's choice, as a new launch.

  private:
    static int ReadRemotePreferredNetwork();  // Throws what the read throws.

    static inline bool s_startupNetworkInitialized = false;
    static inline AdsNetwork s_startupNetwork = AdsNetwork::AdMob;
};
