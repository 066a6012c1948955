// The simulated analytics service: records and appends what it is sent.
#include "platform/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <stdexcept>

#include "platform/AnalyticsApp.h"
#include "platform/Clock.h"

namespace platform {
namespace {

struct State {
    mutable std::mutex mutex;
    std::vector<AnalyticsService::Event> events;
    std::map<std::string, std::string> properties;
    bool collectionEnabled = true;  // As the SDK starts.
    bool fail = false;
};

State& Shared() {
    static State state;
    return state;
}

nlohmann::json ToJson(const AnalyticsService::Parameter& parameter) {
    nlohmann::json value;
    std::visit([&](const auto& v) { value = v; }, parameter.value);
    return nlohmann::json{{"name", parameter.name}, {"value", value}};
}

}  // namespace

AnalyticsService& AnalyticsService::Instance() {
    static AnalyticsService instance;
    return instance;
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (name.empty())
        throw std::invalid_argument("name");
    if (parameters.size() > kMaxParameters)
        throw std::invalid_argument("parameters: more than sixteen");
    bool collecting;
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fail)
            throw std::runtime_error("The analytics service failed to log the event.");
        state.events.push_back(Event{name, parameters});
        collecting = state.collectionEnabled;
    }
    nlohmann::json line{{"kind", "event"},
                        {"utc_ms", DeviceClock::NowUtcMs()},
                        {"name", name},
                        {"collecting", collecting},
                        {"parameters", nlohmann::json::array()}};
    for (const Parameter& parameter : parameters)
        line["parameters"].push_back(ToJson(parameter));
    AnalyticsApp::AppendJsonLine(FileName(),
                                 line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    if (name.empty())
        throw std::invalid_argument("name");
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fail)
            throw std::runtime_error("The analytics service failed to set the property.");
        state.properties[name] = value;
    }
    nlohmann::json line{
        {"kind", "user_property"}, {"utc_ms", DeviceClock::NowUtcMs()}, {"name", name}, {"value", value}};
    AnalyticsApp::AppendJsonLine(FileName(),
                                 line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fail)
            throw std::runtime_error("The analytics service failed to switch collection.");
        state.collectionEnabled = enabled;
    }
    nlohmann::json line{{"kind", "collection"}, {"utc_ms", DeviceClock::NowUtcMs()}, {"enabled", enabled}};
    AnalyticsApp::AppendJsonLine(FileName(), line.dump());
}

std::vector<AnalyticsService::Event> AnalyticsService::Events() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.events;
}

std::map<std::string, std::string> AnalyticsService::UserProperties() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.properties;
}

bool AnalyticsService::IsCollectionEnabled() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.collectionEnabled;
}

void AnalyticsService::SetFailForTest(bool fail) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.fail = fail;
}

void AnalyticsService::ResetForTest() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.events.clear();
    state.properties.clear();
    state.collectionEnabled = true;
    state.fail = false;
}

}  // namespace platform
