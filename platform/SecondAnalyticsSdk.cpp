// The simulated second analytics SDK: records each activation.
#include "platform/SecondAnalyticsSdk.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <mutex>

#include "platform/AnalyticsApp.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace platform {
namespace {

// Records each activation twice: in a process-wide list that tests read back, and as a JSON line
// appended to a file. Activate judges the key with IsGuidForm; a refused key is still recorded,
// with accepted false, and adds a warning to the log. The list shares one function-local static
// with the mutex that guards it.
struct State {
    std::mutex mutex;
    std::vector<SecondAnalyticsSdk::Activation> activations;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

bool SecondAnalyticsSdk::IsGuidForm(const std::string& key) {
    if (key.size() != 36)
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Eight digits fill 0 to 7, so the first hyphen sits at 8; four more digits put the next
        // at 8 + 1 + 4 = 13.
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace ? key[i] != '-' : !std::isxdigit(static_cast<unsigned char>(key[i])))
            return false;
    }
    return true;
}

void SecondAnalyticsSdk::Activate(const Config& config) {
    Activation activation{config, IsGuidForm(config.apiKey)};
    {
        State& state = Shared();
        // The inner block releases the mutex before the logging and the file write below.
        std::lock_guard<std::mutex> lock(state.mutex);
        state.activations.push_back(activation);
    }
    if (!activation.accepted)
        Log::Write(LogLevel::Warning, "SecondAnalyticsSdk: the API key is not of the GUID form");
    nlohmann::json line{{"kind", "activate"},
                        {"utc_ms", DeviceClock::NowUtcMs()},
                        {"key_accepted", activation.accepted},
                        {"handle_first_activation_as_update", config.handleFirstActivationAsUpdate},
                        {"logs", config.logs}};
    AnalyticsApp::AppendJsonLine(FileName(), line.dump());
}

std::vector<SecondAnalyticsSdk::Activation> SecondAnalyticsSdk::Activations() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The copy is made under the lock, so later activations do not change it.
    return state.activations;
}

void SecondAnalyticsSdk::ResetForTest() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.activations.clear();
}

}  // namespace platform
