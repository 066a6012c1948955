// The one front to the analytics service, the crash reporter and the remote-configuration service: their
// readiness, the consent-dependent analytics switch, the "tvr_" naming of events, breadcrumb clean-up and
// de-duplication, and the typed remote-configuration keys. A scene component that lives until the app
// ends; its state is static and lasts for the run (nothing is stored on the device).
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "platform/AnalyticsService.h"
#include "platform/RemoteConfigService.h"

namespace platform {
class AnalyticsApp;
}

class FirebaseMgr : public engine::Component {
  public:
    // An analytics parameter: a name with a text, a 64-bit integer or a double.
    using Parameter = platform::AnalyticsService::Parameter;
    using UntypedValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string>;

    // The untyped view of a remote-configuration key.
    class IRemoteConfigKey {
      public:
        explicit IRemoteConfigKey(std::string key) : Key(std::move(key)) {}
        virtual ~IRemoteConfigKey() = default;
        virtual UntypedValue UntypedDefaultValue() const = 0;  // The typed default, untyped.

        const std::string Key;
    };

    // A key of value type T (32-bit integer, 64-bit integer, bool, float, double or text) with its default.
    template <class T>
    class RemoteConfigKey : public IRemoteConfigKey {
      public:
        RemoteConfigKey(std::string key, T defaultValue)
            : IRemoteConfigKey(std::move(key)), DefaultValue(std::move(defaultValue)) {}
        UntypedValue UntypedDefaultValue() const override { return DefaultValue; }

        const T DefaultValue;
    };

    // Every key the system reads, with its type and default; All holds them in their fixed order.
    struct RemoteConfigKeys {
        static const RemoteConfigKey<std::string> UrlImageRoot;  // An enciphered root, cipher text form.
        static const RemoteConfigKey<int> AdsPreferredNetwork;
        static const RemoteConfigKey<int> AdsNoFillEventThreshold;
        static const RemoteConfigKey<int> AdsAllowInterstitialAfterTotalWon;
        static const RemoteConfigKey<int> AdsAllowBannerAfterTotalWon;
        static const RemoteConfigKey<double> AdsLtvEventThresholdUsd;
        static const RemoteConfigKey<std::string> AdsEcpmFallback;  // The built-in eCPM table as JSON.
        static const std::array<const IRemoteConfigKey*, 7> All;
    };

    static constexpr const char* EVENT_GAMES_WON = "tvr_games_won_";
    static constexpr const char* EVENT_LEVEL_COMPLETED = "tvr_level_completed";
    static constexpr const char* EVENT_OFFLINE_HEAVY = "tvr_offline_heavy";
    static constexpr const char* EVENT_INTERSTITIAL_SHOWN = "tvr_interstitial_shown";
    static constexpr const char* EVENT_REWARDED_SHOWN = "tvr_rewarded_shown";
    static constexpr const char* USER_PROPERTY_IS_BETA = "is_beta";
    static constexpr int MAX_CRASHLYTICS_LOG_LENGTH = 220;  // In 16-bit text units, as the reporter counts.
    static constexpr double CRASHLYTICS_DUPLICATE_WINDOW_SECONDS = 2.0;
    // Reports kept while the crash reporter is not ready; beyond this the oldest give way.
    static constexpr std::size_t MAX_PENDING_REPORTS = 50;

    // Raised once, when the services become ready; and after each successful fetch and activation.
    static inline engine::Event<> OnFirebaseReady{"FirebaseMgr.OnFirebaseReady"};
    static inline engine::Event<> OnRemoteConfigActivated{"FirebaseMgr.OnRemoteConfigActivated"};

    // The live copy; else the first active one among the loaded objects; else a new object "FirebaseMgr",
    // kept across scene loads. Once the app is quitting, a copy attached to no object answers.
    static FirebaseMgr& Instance();
    static bool IsFirebaseReady();

    // Ordinary events: sent only when ready and the analytics switch is on. The name is trimmed and gets
    // "tvr_" in front unless it begins with it (any letter case); an empty name sends nothing.
    void LogAnalyticsEvent_tvr(std::string_view eventName);
    void LogAnalyticsEvent_tvr(std::string_view eventName, const std::vector<Parameter>& parameters);
    // Always-on events: sent whenever the services are ready, whatever the analytics switch says.
    void LogSkanEvent_tvr(std::string_view eventName, const std::vector<Parameter>& parameters);
    // Only when ready and the switch is on; a blank name is ignored, an absent value sent as "".
    void SetUserProperty_tvr(std::string_view propertyName, std::optional<std::string_view> value);
    // One crash-reporter log line, cleaned, cut to 220 units and dropped when repeated within 2 seconds.
    void LogCrashlyticsBreadcrumb(std::string_view message);
    // A non-fatal report preceded by its message as a log line. Called by Tavrin::HandleException only.
    // Reports made before the crash reporter is ready are written as error lines and kept for it.
    void LogException(std::exception_ptr exception, std::optional<std::string> message);

    // The current remote value of a key: the zero value for a null key, the key's default until the
    // services are ready and whenever the value cannot be read as T.
    template <class T>
    static T GetRemoteConfigValue(const RemoteConfigKey<T>* key);
    template <class T>
    static T GetRemoteConfigValue(const RemoteConfigKey<T>& key) {
        return GetRemoteConfigValue(&key);
    }

    static void ResetForTest();  // Back to the state of a fresh run (tests running in one process).
    static std::size_t RecentMessageCountForTest();  // Texts the repeat filter holds now.

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct PendingReport {
        std::exception_ptr exception;
        std::optional<std::string> message;
    };

    static void BeginReadiness();
    static void OnDependencyAnswer(int status);
    static void SetAnalyticsSwitch();
    static void SetInitialUserProperties();
    static void HandOverRemoteConfigDefaults();
    static void FetchRemoteConfig();
    static void SendEvent(std::string_view eventName, const std::vector<Parameter>& parameters);
    static void WriteReport(const std::exception_ptr& exception, const std::optional<std::string>& message);
    static void KeepReportUntilReady(std::exception_ptr exception, std::optional<std::string> message);
    static bool PassesDuplicateWindow(const std::string& text);
    static void ReportRemoteConfigReadFailure(std::exception_ptr failure);

    template <class T>
    static std::optional<T> ReadAs(const platform::RemoteConfigService::ConfigValue& value);

    static inline engine::Handle<FirebaseMgr> s_instance;
    static inline bool s_isFireabaseReady = false;
    static inline const platform::AnalyticsApp* s_app = nullptr;
    static inline bool s_analyticsEnabled = true;
    static inline bool s_remoteConfigReady = false;
    static inline std::int64_t s_remoteConfigFetchInterval = 12LL * 60 * 60 * 1000;  // Milliseconds.
    // Text: last seconds. Only texts seen within the window are kept (pruned once per window), so a run
    // of ever new texts does not grow it without bound.
    static inline std::unordered_map<std::string, float> s_recentCrashlyticsMessages;
    static inline float s_lastRecentPrune = 0.0f;
    static inline bool s_dependencyCheckStarted = false;  // The check runs once per run, never retried.
    static inline std::deque<PendingReport> s_pendingReports;
};

template <class T>
std::optional<T> FirebaseMgr::ReadAs(const platform::RemoteConfigService::ConfigValue& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value.BooleanValue();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        const std::optional<std::int64_t> wide = value.LongValue();
        if (!wide || *wide < std::numeric_limits<std::int32_t>::min() ||
            *wide > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(*wide);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return value.LongValue();
    } else if constexpr (std::is_same_v<T, float>) {
        const std::optional<double> wide = value.DoubleValue();
        if (!wide || *wide < -FLT_MAX || *wide > FLT_MAX)
            return std::nullopt;
        return static_cast<float>(*wide);
    } else if constexpr (std::is_same_v<T, double>) {
        return value.DoubleValue();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.StringValue();
    } else {
        return std::nullopt;
    }
}

template <class T>
T FirebaseMgr::GetRemoteConfigValue(const RemoteConfigKey<T>* key) {
    if (key == nullptr)
        return T{};
    if (!IsFirebaseReady())
        return key->DefaultValue;
    try {
        const std::optional<T> value =
            ReadAs<T>(platform::RemoteConfigService::Instance().GetValue(key->Key));
        return value.has_value() ? *value : key->DefaultValue;
    } catch (...) {
        ReportRemoteConfigReadFailure(std::current_exception());
        return key->DefaultValue;
    }
}
