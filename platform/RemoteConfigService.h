// The simulated remote-configuration service: defaults handed over by the app, a fetch of the served values
// and their activation, and typed readings. The served values come from a JSON object file: the setting
// "remoteConfigFile" when set, else "remote_config.json" in the data folder when there is one, else the
// file the app carries (data/remote_config.json). What it is asked is kept for tests and appended as JSON
// lines to "remote_config.jsonl" in the data folder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class RemoteConfigService {
  public:
    using Value = std::variant<bool, std::int64_t, double, std::string>;

    // How an asynchronous request ended. Each is answered through AnalyticsApp's queue; the settings
    // "simRemoteConfigDefaults", "simRemoteConfigFetch" and "simRemoteConfigActivate" ("ok", "faulted" or
    // "cancelled"; default "ok") say how.
    enum class Outcome { Completed, Faulted, Cancelled };

    // One key's value as the service holds it, with its readings. A reading that does not fit gives
    // nullopt; a key the service has no value for (neither remote nor default) reads as nullopt too.
    struct ConfigValue {
        enum class Source { Static, Default, Remote };
        Source source = Source::Static;
        std::optional<Value> value;

        std::optional<bool> BooleanValue() const;
        // A real value is cut towards zero and held at the ends of the 64-bit range; infinities and NaN
        // do not read.
        std::optional<std::int64_t> LongValue() const;
        std::optional<double> DoubleValue() const;  // Finite values only.
        std::optional<std::string> StringValue() const;
    };

    static RemoteConfigService& Instance();

    // Throws when a test asked it to.
    void SetDefaultsAsync(const std::vector<std::pair<std::string, Value>>& defaults,
                          std::function<void(Outcome)> onDone);
    // A fetch reads the served file; an unreadable or malformed file faults the fetch.
    void FetchAsync(std::int64_t minimumFetchIntervalMs, std::function<void(Outcome)> onDone);
    // Makes the fetched values current. onDone also gets whether anything changed.
    void ActivateAsync(std::function<void(Outcome, bool changed)> onDone);
    ConfigValue GetValue(const std::string& key) const;  // Throws when a test asked it to.

    // What tests read.
    std::map<std::string, Value> Defaults() const;
    std::vector<std::int64_t> FetchIntervals() const;
    int ActivationCount() const;
    static std::string FileName() { return "remote_config.jsonl"; }

    // Tests: the values the next fetch serves, in place of the file; a failure of GetValue or of the
    // defaults hand-over.
    void SetServedValuesForTest(std::map<std::string, Value> values);
    void SetFailReadsForTest(bool fail);
    void SetFailDefaultsForTest(bool fail);
    static void ResetForTest();

  private:
    RemoteConfigService() = default;
};

}  // namespace platform
