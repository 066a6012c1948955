// Stand-in for the phone's ad-mediation SDK: a start that ends with the player's country code, a banner at
// the bottom centre, and interstitial and rewarded ads by ad unit id with load, ready check and show. It
// keeps what it was asked for tests to read.
//
// Every event reaches the listener through the main-thread queue, except the revenue events, which come on
// the SDK's own thread, as on a phone. A shown full-screen ad stays on screen until CloseFullScreenAd (the
// window's overlay press, or a test).
//
// Settings, read at each call:
//   "mediation.countryCode"  the start-finished event's country code (default "US")
//   "mediation.fillRate"     percent of loads that find an ad (0 to 100, default 100); the others fail with
//                            the no-fill code 204
//   "mediation.loadDelayMs"  real milliseconds before a load answers (default 0: the next frame)
//   "mediation.loadError"    when set, every load fails with code -1 and this text
//   "mediation.showError"    when set, every show fails with code -23 and this text
//   "mediation.revenueUsd"   the revenue of an impression in US dollars (default 0.0015)
//   "mediation.rewardEarned" "true" (default) or "false"
// Main thread only, except where said.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class MediationSdk {
  public:
    static constexpr int ERROR_CODE_NO_FILL = 204;

    enum class Format { Banner = 0, Interstitial = 1, Rewarded = 2 };
    struct AdInfo {
        std::string adUnitId;
        std::string networkName = "MediationSdk";
        std::string placement;
        double revenue = 0.0;  // US dollars.
        std::string revenuePrecision = "exact";
    };
    struct ErrorInfo {
        int code = 0;
        std::string message;
    };
    struct SdkConfiguration {
        std::string countryCode;
    };

    // Each member may be empty. onRevenuePaid runs on the SDK's own thread.
    struct Listener {
        std::function<void(const SdkConfiguration&)> onSdkInitialized;
        std::function<void(Format, const AdInfo&)> onLoaded;
        std::function<void(Format, const std::string& adUnitId, const ErrorInfo&)> onLoadFailed;
        std::function<void(Format, const AdInfo&)> onDisplayed;
        std::function<void(Format, const AdInfo&, const ErrorInfo&)> onDisplayFailed;
        std::function<void(Format, const AdInfo&)> onHidden;
        std::function<void(const AdInfo&)> onRewardReceived;
        std::function<void(Format, const AdInfo&)> onRevenuePaid;
    };
    static void SetListener(Listener listener);

    static void SetSdkKey(const std::string& sdkKey);  // Kept for the start, never logged.
    static void SetVerboseLogging(bool verbose);
    static void Initialize();
    static bool IsInitialized();

    // The banner at the bottom centre: created hidden, loaded at once.
    static void CreateBanner(const std::string& adUnitId);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);
    static bool IsBannerVisible(const std::string& adUnitId);

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "");
    static void LoadRewarded(const std::string& adUnitId);
    static bool IsRewardedReady(const std::string& adUnitId);
    static void ShowRewarded(const std::string& adUnitId, const std::string& placement = "");

    // The full-screen ad on screen: the window draws it as an overlay, and a press closes it.
    static bool IsFullScreenAdShowing();
    static void CloseFullScreenAd();

    // What tests read.
    struct LoadRecord {
        Format format;
        std::string adUnitId;
    };
    static std::vector<LoadRecord> LoadsForTest();
    static int InitializeCallsForTest();
    static const std::string& SdkKeyForTest();
    static bool VerboseLoggingForTest();
    static int ShowsForTest();
    static void WaitForCallbackThreadForTest();
    static void ResetForTest();
};

}  // namespace platform
