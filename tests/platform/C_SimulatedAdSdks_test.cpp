// The simulated ad network, mediation and consent SDKs: answers only through the main-thread queue, paid
// values on a thread of the SDK's own, fill rate and errors from the settings, requests recorded, and the
// IAB keys written into the default shared preferences.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/AdNetworkSdk.h"
#include "platform/AndroidBridge.h"
#include "platform/ConsentSdk.h"
#include "platform/MainThreadQueue.h"
#include "platform/MediationSdk.h"
#include "platform/Settings.h"

namespace {

using platform::AdNetworkSdk;
using platform::MainThreadQueue;
using platform::MediationSdk;
using platform::Settings;

// Runs the simulated ad, mediation and consent SDKs with the test's own thread as the main thread.
// Requests only queue their answers, and MainThreadQueue::Drain delivers them, so the tests check
// that nothing happened before draining. Paid values come on another thread, which has to be
// waited for before they are read. Fill rates, errors and revenue come from Settings, set before
// the call that uses them. A shown ad stays up until CloseFullScreenAd, and its last callbacks
// need one more drain.
TEST(AdNetworkSdk, AnswersComeFromTheQueueAndPaidValuesFromTheSdksThread) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> events;  // Main thread only.
    // Atomic because onPaid writes these on the SDK's thread while the test's thread reads them.
    std::atomic<bool> paidOffMain{false};
    std::atomic<long long> paidMicros{0};
    bool initialized = false;
    AdNetworkSdk::Initialize([&](auto status) { initialized = status.has_value(); });
    // Zero stands for no ad, so it shows both that no answer has come yet and, in the fill-rate
    // test, that a load failed.
    AdNetworkSdk::AdId loaded = 0;
    AdNetworkSdk::LoadRewarded("rewarded-unit", AdNetworkSdk::Request{{{"npa", "1"}}},
                               [&](AdNetworkSdk::AdId ad, std::optional<AdNetworkSdk::AdError> error) {
                                   EXPECT_EQ(std::this_thread::get_id(), main);
                                   EXPECT_FALSE(error.has_value());
                                   loaded = ad;
                               });
    EXPECT_FALSE(initialized);  // Nothing answers before the queue is drained.
    EXPECT_EQ(loaded, 0);
    MainThreadQueue::Drain();
    EXPECT_TRUE(initialized);
    // Stops here without an ad, because everything below shows and closes this one.
    ASSERT_NE(loaded, 0);

    AdNetworkSdk::Events handlers;
    handlers.onOpened = [&] {
        events.push_back(std::this_thread::get_id() == main ? "opened" : "opened off main");
    };
    handlers.onImpression = [&] { events.push_back("impression"); };
    handlers.onClosed = [&] {
        events.push_back(std::this_thread::get_id() == main ? "closed" : "closed off main");
    };
    handlers.onPaid = [&](std::int64_t micros, const std::string& currency) {
        paidOffMain = std::this_thread::get_id() != main;
        // A wrong currency becomes -1, so the single check for 4200 below covers the amount and
        // the currency.
        paidMicros = currency == "EUR" ? micros : -1;
    };
    // The handlers belong to this one ad, so they can be set only after its load has answered, and
    // must be in place before Show.
    AdNetworkSdk::SetEvents(loaded, handlers);
    Settings::SetForTest("adNetwork.paidMicros", "4200");
    Settings::SetForTest("adNetwork.paidCurrency", "EUR");
    bool rewarded = false;
    AdNetworkSdk::Show(loaded,
                       [&](const AdNetworkSdk::Reward&) { rewarded = std::this_thread::get_id() == main; });
    // Show only queues its work too.
    EXPECT_TRUE(events.empty());
    MainThreadQueue::Drain();
    EXPECT_TRUE(AdNetworkSdk::IsFullScreenAdShowing());
    // Without this wait the two checks below could run before the paid callback has, and fail at
    // random.
    AdNetworkSdk::WaitForCallbackThreadForTest();
    EXPECT_TRUE(paidOffMain);
    EXPECT_EQ(paidMicros, 4200);
    AdNetworkSdk::CloseFullScreenAd();  // The overlay's press.
    // Closing queues the closed callback, so without this drain the list would end at
    // "impression".
    MainThreadQueue::Drain();
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "closed"}));
    EXPECT_FALSE(AdNetworkSdk::CanShowAd(loaded));  // An ad shows once.

    const auto loads = AdNetworkSdk::LoadsForTest();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].adUnitId, "rewarded-unit");
    // The extras passed with the load must reach the recorded request.
    EXPECT_EQ(loads[0].extras.at("npa"), "1");
}

TEST(AdNetworkSdk, TheFillRateAndTheErrorsComeFromTheSettings) {
    // The rate is a percentage: 50 over ten loads must give exactly five ads and five refusals. A
    // random draw for each load would not pass these checks reliably.
    Settings::SetForTest("adNetwork.fillRate", "50");
    int filled = 0;
    int noFills = 0;
    for (int i = 0; i < 10; ++i) {
        AdNetworkSdk::LoadInterstitial("unit", {}, [&](AdNetworkSdk::AdId ad, auto error) {
            filled += ad != 0 ? 1 : 0;
            // The && binds before the ?:, so the code is read only when an error is present.
            noFills += error && error->code == AdNetworkSdk::ERROR_CODE_NO_FILL ? 1 : 0;
        });
    }
    MainThreadQueue::Drain();
    EXPECT_EQ(filled, 5);
    EXPECT_EQ(noFills, 5);

    // The fill rate is still 50, but a configured error must decide the answer. Its code differs
    // from the no-fill code, so callers can tell a failure from a mere lack of ads.
    Settings::SetForTest("adNetwork.loadError", "Internal error");
    std::optional<AdNetworkSdk::AdError> failure;
    AdNetworkSdk::LoadInterstitial("unit", {}, [&](AdNetworkSdk::AdId, auto error) { failure = error; });
    MainThreadQueue::Drain();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, "Internal error");
    EXPECT_NE(failure->code, AdNetworkSdk::ERROR_CODE_NO_FILL);
}

TEST(MediationSdk, StartCarriesTheCountryAndRevenueComesOffTheMainThread) {
    const std::thread::id main = std::this_thread::get_id();
    Settings::SetForTest("mediation.countryCode", "DE");
    Settings::SetForTest("mediation.revenueUsd", "0.02");
    std::string country;
    // Written by main-thread callbacks only. The revenue callback stays out of this list and uses
    // the atomics below, as pushing from its thread would be a data race.
    std::vector<std::string> events;
    std::atomic<bool> revenueOffMain{false};
    std::atomic<double> revenue{0.0};
    MediationSdk::Listener listener;
    listener.onSdkInitialized = [&](const MediationSdk::SdkConfiguration& c) { country = c.countryCode; };
    listener.onLoaded = [&](MediationSdk::Format, const MediationSdk::AdInfo&) {
        events.push_back(std::this_thread::get_id() == main ? "loaded" : "loaded off main");
    };
    listener.onDisplayed = [&](MediationSdk::Format, const MediationSdk::AdInfo&) {
        events.push_back("displayed");
    };
    listener.onRewardReceived = [&](const MediationSdk::AdInfo&) { events.push_back("reward"); };
    listener.onHidden = [&](MediationSdk::Format, const MediationSdk::AdInfo&) {
        events.push_back("hidden");
    };
    listener.onRevenuePaid = [&](MediationSdk::Format, const MediationSdk::AdInfo& info) {
        revenueOffMain = std::this_thread::get_id() != main;
        revenue = info.revenue;
    };
    // One listener serves every format and ad unit here, unlike the ad network's handlers, which
    // are set for each ad.
    MediationSdk::SetListener(listener);
    MediationSdk::Initialize();
    // Loading is asked for before the start has answered; both answers come in the same drain.
    MediationSdk::LoadRewarded("max-rewarded");
    EXPECT_TRUE(country.empty());
    // An ad counts as ready only once its load has been answered, not when it is requested.
    EXPECT_FALSE(MediationSdk::IsRewardedReady("max-rewarded"));
    MainThreadQueue::Drain();
    EXPECT_EQ(country, "DE");
    EXPECT_TRUE(MediationSdk::IsRewardedReady("max-rewarded"));
    MediationSdk::ShowRewarded("max-rewarded");
    MainThreadQueue::Drain();
    // Revenue comes from the SDK's own thread, which draining the queue does not wait for.
    MediationSdk::WaitForCallbackThreadForTest();
    EXPECT_TRUE(revenueOffMain);
    EXPECT_DOUBLE_EQ(revenue, 0.02);
    MediationSdk::CloseFullScreenAd();
    MainThreadQueue::Drain();
    // The reward must come before the ad is reported hidden, so code that reacts to the closing
    // already knows whether it was earned.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "displayed", "reward", "hidden"}));

    // At 0 a load has to fail, which leads to onLoadFailed with the no-fill code.
    Settings::SetForTest("mediation.fillRate", "0");
    int noFillCode = 0;
    listener.onLoadFailed = [&](MediationSdk::Format, const std::string&, const MediationSdk::ErrorInfo& e) {
        noFillCode = e.code;
    };
    // The changed listener is handed over again, so the test does not depend on whether the SDK
    // keeps a copy.
    MediationSdk::SetListener(listener);
    MediationSdk::LoadInterstitial("max-interstitial");
    MainThreadQueue::Drain();
    EXPECT_EQ(noFillCode, MediationSdk::ERROR_CODE_NO_FILL);
}

TEST(ConsentSdk, TheFormWritesTheIabKeysIntoTheDefaultSharedPreferences) {
    // With this status the form is required, so the second step below really shows it.
    Settings::SetForTest("consent.status", "required");
    std::vector<std::string> steps;
    platform::ConsentSdk::Update({}, [&](std::optional<std::string> error) {
        steps.push_back(error ? *error : "updated");
        // Asked for inside the update's callback, so this request is queued while the queue is
        // being drained.
        platform::ConsentSdk::LoadAndShowConsentFormIfRequired(
            [&](std::optional<std::string> formError) { steps.push_back(formError ? *formError : "form"); });
    });
    EXPECT_TRUE(steps.empty());
    MainThreadQueue::Drain();
    // The second drain delivers the form's answer even if the first one leaves work queued during
    // it for later.
    MainThreadQueue::Drain();
    EXPECT_EQ(steps, (std::vector<std::string>{"updated", "form"}));
    EXPECT_TRUE(platform::ConsentSdk::CanRequestAds());
    const auto prefs = platform::AndroidBridge::DefaultSharedPreferences();
    ASSERT_TRUE(prefs.has_value());
    // One character for each of ten purposes, all of them granted.
    EXPECT_EQ(prefs->GetString(platform::ConsentSdk::IAB_PURPOSE_CONSENTS), "1111111111");
    EXPECT_EQ(prefs->GetString(platform::ConsentSdk::IAB_VENDOR_CONSENTS)->size(), 800u);

    // A later launch keeps the obtained consent; a reset forgets it and the strings.
    platform::ConsentSdk::ResetForTest();
    // ResetForTest plays the restart: the status is still Obtained afterwards, so it must be kept
    // outside the state that this call clears.
    EXPECT_EQ(platform::ConsentSdk::GetConsentStatus(), platform::ConsentSdk::ConsentStatus::Obtained);
    platform::ConsentSdk::Reset();
    EXPECT_EQ(platform::ConsentSdk::GetConsentStatus(), platform::ConsentSdk::ConsentStatus::Unknown);
    // The preferences are fetched again, so the check does not rest on what the earlier prefs
    // object still holds.
    EXPECT_FALSE(platform::AndroidBridge::DefaultSharedPreferences()->Contains(
        platform::ConsentSdk::IAB_PURPOSE_CONSENTS));
}

}  // namespace
