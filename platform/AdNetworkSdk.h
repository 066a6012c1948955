// Stand-in for the phone's ad network SDK: banner, interstitial and rewarded ads for an ad unit id. It keeps
// what it was asked (requests with their extras, shows, the test devices) for tests to read.
//
// Every answer (initialisation, loads, ad events) arrives through the main-thread queue, as the app
// configures the SDK to raise its events on the main thread; only the paid-value events come on the SDK's
// own thread, as on a phone. A shown full-screen ad stays on screen until CloseFullScreenAd (the window's
// overlay press, or a test).
//
// Settings, read at each call:
//   "adNetwork.fillRate"     percent of loads that find an ad (0 to 100, default 100); the others fail
//                            with the no-fill code 3, "No fill."
//   "adNetwork.loadDelayMs"  real milliseconds before a load answers (default 0: the next frame)
//   "adNetwork.loadError"    when set, every load fails with code 0 and this text
//   "adNetwork.showError"    when set, every show fails to open with this text
//   "adNetwork.initStatus"   "ok" (default) or "none": initialisation completes without a status
//   "adNetwork.paidMicros"   the paid value of an impression in micros (default 1500), in
//   "adNetwork.paidCurrency" (default "USD")
//   "adNetwork.rewardEarned" "true" (default) or "false": whether a closed rewarded ad grants its reward
// Main thread only, except where said.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AdNetworkSdk {
  public:
    static constexpr int ERROR_CODE_NO_FILL = 3;

    enum class Format { Banner = 0, Interstitial = 1, Rewarded = 2 };
    struct AdError {
        int code = 0;
        std::string message;
    };
    struct AdapterStatus {
        std::string name;
        std::string state;  // "Ready".
    };
    struct Request {
        std::map<std::string, std::string> extras;  // The app adds "npa" = "1" for non-personalised ads.
    };
    struct Reward {
        std::string type = "coins";
        int amount = 1;
    };
    using AdId = int;  // 0 is no ad.

    // The events of one ad; each may be empty. onPaid runs on the SDK's own thread.
    struct Events {
        std::function<void(std::int64_t micros, const std::string& currency)> onPaid;
        std::function<void()> onImpression;
        std::function<void()> onClicked;
        std::function<void()> onOpened;  // Full-screen content opened.
        std::function<void()> onClosed;
        std::function<void(const AdError&)> onFailedToOpen;
        std::function<void()> onLoaded;                    // Banners only.
        std::function<void(const AdError&)> onLoadFailed;  // Banners only.
    };

    // Start-up. onComplete gets the adapters' states, or nullopt when the start ended without a status.
    static void Initialize(std::function<void(std::optional<std::vector<AdapterStatus>>)> onComplete);
    static void SetRaiseAdEventsOnMainThread(bool onMainThread);
    static void SetTestDeviceIds(std::vector<std::string> ids);  // Kept, never logged.
    static bool IsInitialized();

    // Banner: made hidden at the bottom of the screen; a load answers with onLoaded or onLoadFailed.
    static AdId CreateBanner(const std::string& adUnitId);
    static void LoadBanner(AdId banner, const Request& request);
    static void ShowBanner(AdId banner);
    static void HideBanner(AdId banner);
    static bool IsBannerVisible(AdId banner);
    static void SetEvents(AdId ad, Events events);

    // Full-screen ads: the completion gets the ad, or 0 and the error.
    using LoadCompletion = std::function<void(AdId ad, std::optional<AdError> error)>;
    static void LoadInterstitial(const std::string& adUnitId, const Request& request, LoadCompletion done);
    static void LoadRewarded(const std::string& adUnitId, const Request& request, LoadCompletion done);
    static bool CanShowAd(AdId ad);
    // Opens the ad (onOpened, then the impression and the paid value); a rewarded ad calls onReward when
    // it closes with the reward earned, before onClosed.
    static void Show(AdId ad, std::function<void(const Reward&)> onReward = nullptr);
    static void Destroy(AdId ad);  // Any kind; an unknown id is ignored.
    static std::string ResponseInfo(AdId ad);

    // The full-screen ad on screen: the window draws it as an overlay, and a press closes it.
    static bool IsFullScreenAdShowing();
    static std::optional<Format> ShowingFormat();
    static void CloseFullScreenAd();

    // What tests read.
    struct LoadRecord {
        Format format;
        std::string adUnitId;
        std::map<std::string, std::string> extras;
    };
    static std::vector<LoadRecord> LoadsForTest();
    static int InitializeCallsForTest();
    static int ShowsForTest();
    static const std::vector<std::string>& TestDeviceIdsForTest();
    static void WaitForCallbackThreadForTest();  // Until the paid events posted so far have run.
    static void ResetForTest();
};

}  // namespace platform
