// The simulated analytics service: named events with up to sixteen parameters, user properties and a
// collection switch. Keeps what it was sent for tests and appends it as JSON lines to
// "analytics_events.jsonl" in the data folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class AnalyticsService {
  public:
    static constexpr std::size_t kMaxParameters = 16;

    struct Parameter {
        std::string name;
        std::variant<std::string, std::int64_t, double> value;
    };
    struct Event {
        std::string name;
        std::vector<Parameter> parameters;
    };

    static AnalyticsService& Instance();

    // Throws std::invalid_argument for an empty name or more than sixteen parameters, and when a test
    // asked it to fail. Events are kept whatever the collection switch says, with the switch noted.
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {});
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetAnalyticsCollectionEnabled(bool enabled);

    // What tests read.
    std::vector<Event> Events() const;
    std::map<std::string, std::string> UserProperties() const;
    bool IsCollectionEnabled() const;
    static std::string FileName() { return "analytics_events.jsonl"; }

    void SetFailForTest(bool fail);
    static void ResetForTest();

  private:
    AnalyticsService() = default;
};

}  // namespace platform
