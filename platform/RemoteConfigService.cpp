// The simulated remote-configuration service: served values from a JSON file, fetch and activate through the
// SDK's answer queue, typed readings that never hand on an out-of-range or non-finite number.
#include "platform/RemoteConfigService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "platform/AnalyticsApp.h"
#include "platform/AsciiText.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#ifndef PEXLA_DATA_DIR
// Values pass through one mutex-guarded state: a fetch stores the served set in fetched, an
// activation moves it into active, and GetValue looks in active first and in defaults next. A
// fetch alone therefore changes no reading until an activation completes. Each request's outcome
// is picked from settings on the calling thread, and its callback runs later, in work posted to
// AnalyticsApp. ConfigValue's readings then convert the stored variant to the type asked for, or
// give nullopt.
#define PEXLA_DATA_DIR "data"
#endif

namespace platform {
namespace {

using Value = RemoteConfigService::Value;

// The mutex guards all the other fields, and ResetForTest puts each of them back by hand, so a new
// field needs a line there too.
struct State {
    mutable std::mutex mutex;
    std::map<std::string, Value> defaults;
    // Unset means nothing awaits activation. An empty map is different: activating it clears
    // active.
    std::optional<std::map<std::string, Value>> fetched;
    std::map<std::string, Value> active;
    std::vector<std::int64_t> fetchIntervals;
    int activations = 0;
    std::optional<std::map<std::string, Value>> servedForTest;
    bool failReads = false;
    bool failDefaults = false;
};

State& Shared() {
    static State state;
    return state;
}

// Any other text, a misspelling included, counts as Completed.
RemoteConfigService::Outcome ConfiguredOutcome(const std::string& setting) {
    const std::string answer = Settings::GetString(setting, "ok");
    if (answer == "faulted")
        return RemoteConfigService::Outcome::Faulted;
    if (answer == "cancelled")
        return RemoteConfigService::Outcome::Cancelled;
    return RemoteConfigService::Outcome::Completed;
}

std::string Dump(const nlohmann::json& line) {
    // An indent of -1 keeps the object on one line, as a JSON-lines file needs. The replace
    // handler swaps invalid UTF-8 for U+FFFD, where the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json ToJson(const Value& value) {
    nlohmann::json out;
    // Assigning the held alternative keeps its JSON type: an integer 5 is written as 5, a real 5.0
    // as 5.0.
    std::visit([&](const auto& v) { out = v; }, value);
    return out;
}

std::filesystem::path ServedFile() {
    // A configured path is taken without checking that it exists, so a wrong one faults the fetch
    // instead of falling back to the other files.
    const std::string configured = Settings::GetString("remoteConfigFile");
    if (!configured.empty())
        return configured;
    std::error_code ec;
    const std::filesystem::path local = DataFolder::Resolve("remote_config.json");
    // With the error_code overload a failed check does not throw; it counts as absent and the
    // carried file is used.
    if (std::filesystem::exists(local, ec))
        return local;
    return std::filesystem::path(PEXLA_DATA_DIR) / "remote_config.json";
}

// Reads the served values; nullopt when the file cannot be read or is not a JSON object.
std::optional<std::map<std::string, Value>> ReadServedFile() {
    const std::filesystem::path file = ServedFile();
    const std::optional<std::string> text = Files::ReadAll(file);
    if (!text) {
        Log::Write(LogLevel::Warning, "RemoteConfigService: cannot read " + file.string());
        return std::nullopt;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Write(LogLevel::Warning, "RemoteConfigService: " + file.string() + " is not a JSON object");
        return std::nullopt;
    }
    std::map<std::string, Value> values;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_boolean()) {
            values[it.key()] = v.get<bool>();
        } else if (v.is_number_unsigned()) {
            // The parser stores non-negative integers as unsigned, and is_number_integer is true
            // for those too, so this branch has to come first. 9223372036854775807 still fits
            // std::int64_t; 9223372036854775808 does not and is kept as a double.
            const std::uint64_t u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                values[it.key()] = static_cast<std::int64_t>(u);
            } else {
                values[it.key()] = v.get<double>();
            }
        } else if (v.is_number_integer()) {
            values[it.key()] = v.get<std::int64_t>();
        } else if (v.is_number_float()) {
            values[it.key()] = v.get<double>();
        } else if (v.is_string()) {
            values[it.key()] = v.get<std::string>();
        } else if (!v.is_null()) {
            // A null makes no entry, so after activation that key reads from the defaults.
            values[it.key()] = v.dump();  // Objects and arrays are served as their JSON text.
        }
    }
    return values;
}

// The whole trimmed text must be one number: "1.5x" is refused because parsing stops before the x.
// from_chars also accepts "inf" and "nan", hence the isfinite check.
std::optional<double> ParseFiniteDouble(std::string_view text) {
    text = AsciiText::TrimBlanks(text);
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A real number as a 64-bit integer: cut towards zero, held at the ends of the range; non-finite refused.
std::optional<std::int64_t> ClampToLong(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // 2^63 is exact as a double, while the largest std::int64_t, 2^63 - 1, is not and would round
    // up to it. Comparing with >= therefore catches each value whose cast would be undefined.
    // Within the range, -3.9 becomes -3.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (value >= kTwoTo63)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -kTwoTo63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace

// Numbers read as a boolean when they are exactly 0 or 1; a 2 or 0.5 gives nullopt. Empty or blank
// text reads as false, whereas LongValue and DoubleValue give nullopt for it.
std::optional<bool> RemoteConfigService::ConfigValue::BooleanValue() const {
    if (!value)
        return std::nullopt;
    if (const bool* b = std::get_if<bool>(&*value))
        return *b;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&*value)) {
        if (*i == 0 || *i == 1)
            return *i == 1;
        return std::nullopt;
    }
    if (const double* d = std::get_if<double>(&*value)) {
        if (*d == 0.0 || *d == 1.0)
            return *d == 1.0;
        return std::nullopt;
    }
    // The other three alternatives have returned by now, so std::get cannot throw here.
    const std::string word = AsciiText::ToLower(AsciiText::TrimBlanks(std::get<std::string>(*value)));
    if (word == "1" || word == "true" || word == "t" || word == "yes" || word == "y" || word == "on")
        return true;
    if (word.empty() || word == "0" || word == "false" || word == "f" || word == "no" || word == "n" ||
        word == "off") {
        return false;
    }
    return std::nullopt;
}

std::optional<std::int64_t> RemoteConfigService::ConfigValue::LongValue() const {
    if (!value)
        return std::nullopt;
    // A boolean is refused, not turned into 0 or 1; DoubleValue does the same.
    if (std::holds_alternative<bool>(*value))
        return std::nullopt;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&*value))
        return *i;
    if (const double* d = std::get_if<double>(&*value))
        return ClampToLong(*d);
    const std::string_view text = AsciiText::TrimBlanks(std::get<std::string>(*value));
    std::int64_t parsed = 0;
    // The integer parse goes first because a trip through double would lose digits:
    // 9007199254740993 would become 9007199254740992. "2.9" stops at the point, so it falls to the
    // real parse and gives 2. "9223372036854775808" overflows here, then is held at the largest
    // std::int64_t.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size())
        return parsed;
    if (const std::optional<double> real = ParseFiniteDouble(text))
        return ClampToLong(*real);
    return std::nullopt;
}

std::optional<double> RemoteConfigService::ConfigValue::DoubleValue() const {
    if (!value)
        return std::nullopt;
    if (std::holds_alternative<bool>(*value))
        return std::nullopt;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&*value))
        return static_cast<double>(*i);
    if (const double* d = std::get_if<double>(&*value)) {
        if (!std::isfinite(*d))
            return std::nullopt;
        return *d;
    }
    return ParseFiniteDouble(std::get<std::string>(*value));
}

std::optional<std::string> RemoteConfigService::ConfigValue::StringValue() const {
    if (!value)
        return std::nullopt;
    if (const bool* b = std::get_if<bool>(&*value))
        return std::string(*b ? "true" : "false");
    if (const std::int64_t* i = std::get_if<std::int64_t>(&*value))
        return std::to_string(*i);
    if (const double* d = std::get_if<double>(&*value)) {
        char buffer[64];
        // Without a format or precision, to_chars writes the shortest text that reads back as the
        // same double: 0.1 gives "0.1" and 5.0 gives "5". It adds no terminator, so the string is
        // built from the two pointers.
        const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
        if (ec != std::errc())
            return std::nullopt;
        return std::string(buffer, ptr);
    }
    return std::get<std::string>(*value);
}

RemoteConfigService& RemoteConfigService::Instance() {
    static RemoteConfigService instance;
    return instance;
}

// The defaults are replaced as a whole before this returns, whatever outcome onDone later gets. A
// refusal throws before the old set is cleared, and then nothing is logged or posted.
void RemoteConfigService::SetDefaultsAsync(const std::vector<std::pair<std::string, Value>>& defaults,
                                           std::function<void(Outcome)> onDone) {
    nlohmann::json received = nlohmann::json::array();
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.failDefaults)
            throw std::runtime_error("The remote-configuration service refused the defaults.");
        state.defaults.clear();
        for (const auto& [key, value] : defaults) {
            // For a repeated key the last value wins here, while the log line keeps each pair.
            state.defaults[key] = value;
            received.push_back({{"key", key}, {"value", ToJson(value)}});
        }
    }
    AnalyticsApp::AppendJsonLine(
        FileName(),
        Dump({{"kind", "defaults"}, {"utc_ms", DeviceClock::NowUtcMs()}, {"defaults", received}}));
    const Outcome outcome = ConfiguredOutcome("simRemoteConfigDefaults");
    AnalyticsApp::Post([outcome, onDone = std::move(onDone)] {
        if (onDone)
            onDone(outcome);
    });
}

// The file is read on the calling thread; the posted work just stores the result. The interval is
// recorded and logged but does not hold back the read.
void RemoteConfigService::FetchAsync(std::int64_t minimumFetchIntervalMs,
                                     std::function<void(Outcome)> onDone) {
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.fetchIntervals.push_back(minimumFetchIntervalMs);
    }
    AnalyticsApp::AppendJsonLine(FileName(), Dump({{"kind", "fetch"},
                                                   {"utc_ms", DeviceClock::NowUtcMs()},
                                                   {"minimum_fetch_interval_ms", minimumFetchIntervalMs}}));
    Outcome outcome = ConfiguredOutcome("simRemoteConfigFetch");
    std::optional<std::map<std::string, Value>> served;
    // A faulted or cancelled fetch leaves an earlier fetched set waiting.
    if (outcome == Outcome::Completed) {
        {
            State& state = Shared();
            std::lock_guard<std::mutex> lock(state.mutex);
            // Copied, not moved, so the test's values serve later fetches too.
            served = state.servedForTest;
        }
        if (!served)
            served = ReadServedFile();
        if (!served)
            outcome = Outcome::Faulted;
    }
    // The lambda is mutable so that served can be moved out of it.
    AnalyticsApp::Post([outcome, served = std::move(served), onDone = std::move(onDone)]() mutable {
        if (outcome == Outcome::Completed) {
            State& state = Shared();
            std::lock_guard<std::mutex> lock(state.mutex);
            // Replaces a set not yet activated. The lock ends with this block, before onDone, so
            // the callback can call back into the service without locking the mutex twice.
            state.fetched = std::move(served);
        }
        if (onDone)
            onDone(outcome);
    });
}

void RemoteConfigService::ActivateAsync(std::function<void(Outcome, bool changed)> onDone) {
    const Outcome outcome = ConfiguredOutcome("simRemoteConfigActivate");
    AnalyticsApp::Post([outcome, onDone = std::move(onDone)] {
        bool changed = false;
        if (outcome == Outcome::Completed) {
            State& state = Shared();
            std::lock_guard<std::mutex> lock(state.mutex);
            // Counts completed activations, including those that find nothing fetched.
            ++state.activations;
            if (state.fetched) {
                // Must be compared before the move below. Variants of different types are unequal,
                // so an integer 1 replaced by a real 1.0 counts as changed.
                changed = *state.fetched != state.active;
                state.active = std::move(*state.fetched);
                // Moving the map out leaves the optional set; without this reset the next
                // activation would install the moved-from map.
                state.fetched.reset();
            }
        }
        AnalyticsApp::AppendJsonLine(FileName(), Dump({{"kind", "activate"},
                                                       {"utc_ms", DeviceClock::NowUtcMs()},
                                                       {"completed", outcome == Outcome::Completed},
                                                       {"changed", changed}}));
        if (onDone)
            onDone(outcome, changed);
    });
}

// The value is copied out under the lock, so a later activation does not alter a result already
// handed back.
RemoteConfigService::ConfigValue RemoteConfigService::GetValue(const std::string& key) const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.failReads)
        throw std::runtime_error("The remote-configuration service failed to read a value.");
    ConfigValue out;
    if (auto it = state.active.find(key); it != state.active.end()) {
        out.source = ConfigValue::Source::Remote;
        out.value = it->second;
    } else if (auto d = state.defaults.find(key); d != state.defaults.end()) {
        out.source = ConfigValue::Source::Default;
        out.value = d->second;
    }
    return out;
}

std::map<std::string, Value> RemoteConfigService::Defaults() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.defaults;
}

std::vector<std::int64_t> RemoteConfigService::FetchIntervals() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.fetchIntervals;
}

int RemoteConfigService::ActivationCount() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.activations;
}

// An empty map still replaces the file; ResetForTest returns to it.
void RemoteConfigService::SetServedValuesForTest(std::map<std::string, Value> values) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.servedForTest = std::move(values);
}

void RemoteConfigService::SetFailReadsForTest(bool fail) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.failReads = fail;
}

void RemoteConfigService::SetFailDefaultsForTest(bool fail) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.failDefaults = fail;
}

// Work already posted is not recalled: a fetch answered after this still fills fetched.
void RemoteConfigService::ResetForTest() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.defaults.clear();
    state.fetched.reset();
    state.active.clear();
    state.fetchIntervals.clear();
    state.activations = 0;
    state.servedForTest.reset();
    state.failReads = false;
    state.failDefaults = false;
}

}  // namespace platform
