// Test support for the logging hub and the analytics front: captures the device log, resets the static
// state a test may change (so that the tests also pass when a whole program runs in one process), and
// brings the simulated services to readiness by stepping frames.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/FirebaseMgr.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "core/Tavrin.h"
#include "engine/Application.h"
#include "platform/AnalyticsApp.h"
#include "platform/AnalyticsService.h"
#include "platform/CrashReporter.h"
#include "platform/Culture.h"
#include "platform/Log.h"
#include "platform/RemoteConfigService.h"
#include "platform/SecondAnalyticsSdk.h"

namespace pexla_test {

class LogCapture {
  public:
    LogCapture() {
        platform::Log::SetSinkForTest([this](platform::LogLevel level, std::string_view text) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.emplace_back(level, std::string(text));
        });
    }
    ~LogCapture() { platform::Log::SetSinkForTest({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines(platform::LogLevel level) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        for (const auto& [l, text] : lines_) {
            if (l == level)
                out.push_back(text);
        }
        return out;
    }
    bool Has(platform::LogLevel level, std::string_view fragment) const {
        const std::vector<std::string> lines = Lines(level);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<platform::LogLevel, std::string>> lines_;
};

inline void ResetHubAndServices() {
    Tavrin::TEST_MODE = false;
    engine::Application::Reset();
    FirebaseMgr::ResetForTest();
    GoogleMobileAdsConsentController::ResetForTest();
    platform::AnalyticsApp::ResetForTest();
    platform::AnalyticsService::ResetForTest();
    platform::CrashReporter::ResetForTest();
    platform::RemoteConfigService::ResetForTest();
    platform::SecondAnalyticsSdk::ResetForTest();
    platform::Culture::SetCurrent("en-US");
}

// Frames of half a second, so that the real-time clock adds up exactly.
inline void StepFrames(int frames, double seconds = 0.5) {
    for (int i = 0; i < frames; ++i)
        engine::Application::Frame(seconds);
}

// Creates the front and steps until its dependency check, defaults, fetch and activation have answered.
inline void BringServicesUp() {
    FirebaseMgr::Instance();
    StepFrames(6);
}

}  // namespace pexla_test
