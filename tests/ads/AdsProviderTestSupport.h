// Test support for the two ad providers over the simulated SDKs: a launch of the app's ads as the start-up
// hooks and the splash make them, the paid values the providers hand over, and the ads breadcrumbs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ads/AdsSetup.h"
#include "ads/AppLovinMaxSetup.h"
#include "ads/GoogleAdsSetup.h"
#include "ads/RevenueTracker.h"
#include "engine/Headless.h"
#include "engine/ui/UiDriver.h"
#include "platform/CrashReporter.h"

namespace pexla_test {

// One paid value as a provider handed it to the revenue tracker.
struct PaidRecord {
    std::string adNetwork;
    RevenueTracker::AdFormat format;
    std::int64_t micros = 0;
    double usd = 0.0;
    std::string currency;
    std::int64_t impressionId = 0;
    bool lockFree = false;  // The queue's lock was free while the tracker ran.
};

inline std::vector<PaidRecord>& PaidRecords() {
    static std::vector<PaidRecord> records;  // Written on the main thread only (the drain).
    return records;
}

inline void RecordPaidMicros(const std::string& adNetwork, RevenueTracker::AdFormat format,
                             std::int64_t micros, const std::string& currency, std::int64_t impressionId) {
    const bool free = GoogleAdsSetup::sRevenueQueueLock.try_lock();
    if (free)
        GoogleAdsSetup::sRevenueQueueLock.unlock();
    PaidRecords().push_back({adNetwork, format, micros, 0.0, currency, impressionId, free});
}

inline void RecordPaidUsd(const std::string& adNetwork, RevenueTracker::AdFormat format, double usd,
                          std::int64_t impressionId) {
    const bool free = AppLovinMaxSetup::sRevenueQueueLock.try_lock();
    if (free)
        AppLovinMaxSetup::sRevenueQueueLock.unlock();
    PaidRecords().push_back({adNetwork, format, 0, usd, "USD", impressionId, free});
}

inline constexpr const char* kHousePanel = "HouseInterstitial/InterstitialPanel";
inline constexpr const char* kHouseClose = "HouseInterstitial/InterstitialPanel/CloseButton";

// The player's close of the house interstitial: the countdown waited out, then the close button pressed.
// True when the panel was on screen and is gone.
inline bool CloseHouseInterstitial(engine::Headless& app) {
    if (!engine::UiDriver::IsShown(kHousePanel))
        return false;
    app.StepUntil([] { return engine::UiDriver::IsInteractable(kHouseClose); }, 100);
    return engine::UiDriver::Press(kHouseClose) && !engine::UiDriver::IsShown(kHousePanel);
}

// The ads breadcrumbs of a stage whose details hold the fragment.
inline std::vector<std::string> AdsBreadcrumbsWith(const std::string& stage, const std::string& fragment) {
    std::vector<std::string> lines;
    for (const std::string& line : platform::CrashReporter::Instance().Logs())
        if (line.rfind("ads stage:" + stage + " ", 0) == 0 && line.find(fragment) != std::string::npos)
            lines.push_back(line);
    return lines;
}

}  // namespace pexla_test
