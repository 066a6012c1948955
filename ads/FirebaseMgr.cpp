// The analytics, crash-report and remote-configuration front over the simulated services of platform/.
#include "ads/FirebaseMgr.h"

#include <stdexcept>
#include <typeinfo>

#include "ads/GoogleMobileAdsConsentController.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "platform/AnalyticsApp.h"
#include "platform/AsciiText.h"
#include "platform/CrashReporter.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/TypeNames.h"
#include "platform/Utf8.h"

// Holds analytics, crash reports and remote configuration behind one readiness sequence whose
// state is static. Start begins a dependency check and Update dispatches the answers; a good
// answer opens the gate, sets the analytics switch, writes the reports held so far, raises
// OnFirebaseReady and hands over the remote defaults, after which values are fetched and
// activated. Until then events, properties and breadcrumbs are dropped, while exception reports
// wait in a bounded queue. Texts for the crash reporter are cleaned, cut and checked against a
// shared duplicate window. Failures while writing to it go to the engine log only.
const FirebaseMgr::RemoteConfigKey<std::string> FirebaseMgr::RemoteConfigKeys::UrlImageRoot{"url_image_root",
                                                                                            ""};
const FirebaseMgr::RemoteConfigKey<int> FirebaseMgr::RemoteConfigKeys::AdsPreferredNetwork{
    "ads_preferred_network", 1};
const FirebaseMgr::RemoteConfigKey<int> FirebaseMgr::RemoteConfigKeys::AdsNoFillEventThreshold{
    "ads_nofill_event_threshold", 25};
const FirebaseMgr::RemoteConfigKey<int> FirebaseMgr::RemoteConfigKeys::AdsAllowInterstitialAfterTotalWon{
    "ads_allow_interstitial_after_total_won", 0};
const FirebaseMgr::RemoteConfigKey<int> FirebaseMgr::RemoteConfigKeys::AdsAllowBannerAfterTotalWon{
    "ads_allow_banner_after_total_won", 0};
const FirebaseMgr::RemoteConfigKey<double> FirebaseMgr::RemoteConfigKeys::AdsLtvEventThresholdUsd{
    "ads_ltv_event_threshold_usd", 0.1};
// The adjacent literals join into one JSON text, so each brace opened here has to be closed by the
// last piece. Nothing in this file parses it; it is handed to the service as a plain string.
const FirebaseMgr::RemoteConfigKey<std::string> FirebaseMgr::RemoteConfigKeys::AdsEcpmFallback{
    "ads_ecpm_fallback",
    "{\"version\":1,\"currency\":\"USD\",\"usd_to_eur\":0.92,\"platforms\":{"
    "\"android\":{\"countries\":{"
    "\"US\":{\"banner\":0.26,\"interstitial\":11.84,\"rewarded\":12.59},"
    "\"JP\":{\"banner\":0.08,\"interstitial\":5.93,\"rewarded\":5.77},"
    "\"KR\":{\"banner\":0.13,\"interstitial\":4.19,\"rewarded\":4.70},"
    "\"TW\":{\"banner\":0.06,\"interstitial\":4.19,\"rewarded\":4.70},"
    "\"RU\":{\"banner\":0.01,\"interstitial\":6.54,\"rewarded\":2.35},"
    "\"BR\":{\"banner\":0.07,\"interstitial\":2.46,\"rewarded\":2.45},"
    "\"ROW\":{\"banner\":0.07,\"interstitial\":2.46,\"rewarded\":2.45}}},"
    "\"ios\":{\"countries\":{"
    "\"ROW\":{\"banner\":0.07,\"interstitial\":2.46,\"rewarded\":2.45}}}}}"};
// Only keys listed here have their default handed to the service. A new key needs its address
// added and the array size raised with it.
const std::array<const FirebaseMgr::IRemoteConfigKey*, 7> FirebaseMgr::RemoteConfigKeys::All = {
    &UrlImageRoot,
    &AdsPreferredNetwork,
    &AdsNoFillEventThreshold,
    &AdsAllowInterstitialAfterTotalWon,
    &AdsAllowBannerAfterTotalWon,
    &AdsLtvEventThresholdUsd,
    &AdsEcpmFallback,
};

namespace {

// The white space the reporter's text trimming removes (the Unicode White_Space characters).
bool IsWhiteSpace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

std::vector<char32_t> Decode(std::string_view text) {
    return platform::Utf8::Decode(text);
}

// A breadcrumb or report text as the crash reporter gets it: NUL, carriage return, line feed and tab
// become blanks, white space is trimmed, and a text of more than 220 units (UTF-16, as the reporter counts)
// is cut to its first 220 followed by "...". A cut never splits a character: one that would straddle the
// limit goes as a whole to the cut part. Ill-formed UTF-8 reads as U+FFFD.
bool IsAscii(std::string_view text) {
    // Without a byte of 0x80 or above, one byte is one code point and one UTF-16 unit, which is
    // what lets the callers skip decoding. The cast matters because plain char may be signed, and
    // such bytes would then compare as negative.
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool IsAsciiWhiteSpace(char c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

// PrepareText for a text of ASCII alone (nearly every breadcrumb): one unit per byte, so it needs no
// decoding.
std::string PrepareAsciiText(std::string_view message) {
    // NUL counts as blank because the copy below turns it into a space; trimming it here gives the
    // same result as replacing first and trimming afterwards.
    const auto blank = [](char c) { return c == '\0' || IsAsciiWhiteSpace(c); };
    std::size_t begin = 0, end = message.size();
    while (begin < end && blank(message[begin]))
        ++begin;
    while (end > begin && blank(message[end - 1]))
        --end;
    const auto limit = static_cast<std::size_t>(FirebaseMgr::MAX_CRASHLYTICS_LOG_LENGTH);
    const bool cut = end - begin > limit;
    // The limit counts from the first character kept, not from the start of the message. With two
    // leading spaces and 300 characters after them, begin is 2, end is 302 and keep is 222, so 220
    // characters and the three dots go out.
    const std::size_t keep = cut ? begin + limit : end;
    std::string out;
    out.reserve(keep - begin + 3);
    for (std::size_t i = begin; i < keep; ++i) {
        const char c = message[i];
        out.push_back(c == '\0' || c == '\r' || c == '\n' || c == '\t' ? ' ' : c);
    }
    if (cut)
        out += "...";
    return out;
}

// PrepareText for printable ASCII (no control to blank out, no decoding): only spaces are trimmed.
void PreparePlainText(std::string_view message, std::string& out) {
    std::size_t begin = 0, end = message.size();
    while (begin < end && message[begin] == ' ')
        ++begin;
    while (end > begin && message[end - 1] == ' ')
        --end;
    const auto limit = static_cast<std::size_t>(FirebaseMgr::MAX_CRASHLYTICS_LOG_LENGTH);
    const bool cut = end - begin > limit;
    // Assigning into the caller's string reuses the room it already has, so repeated breadcrumbs
    // seldom need a new allocation.
    out.assign(message.data() + begin, cut ? limit : end - begin);
    if (cut)
        out += "...";
}

std::string PrepareText(std::string_view message) {
    if (IsAscii(message))
        return PrepareAsciiText(message);
    std::vector<char32_t> points = Decode(message);
    for (char32_t& cp : points) {
        if (cp == U'\0' || cp == U'\r' || cp == U'\n' || cp == U'\t')
            cp = U' ';
    }
    std::size_t begin = 0, end = points.size();
    while (begin < end && IsWhiteSpace(points[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(points[end - 1]))
        --end;
    std::size_t units = 0;
    std::size_t keep = begin;
    bool cut = false;
    for (std::size_t i = begin; i < end; ++i) {
        // A code point from U+10000 up takes two UTF-16 units. With 219 units used, such a
        // character would reach 221, so the loop stops, keep stays behind the previous character
        // and 219 units go out before the dots.
        const std::size_t width = points[i] >= 0x10000 ? 2 : 1;
        if (units + width > static_cast<std::size_t>(FirebaseMgr::MAX_CRASHLYTICS_LOG_LENGTH)) {
            cut = true;
            break;
        }
        units += width;
        keep = i + 1;
    }
    std::string out;
    out.reserve(message.size() + 3);
    for (std::size_t i = begin; i < keep; ++i)
        platform::Utf8::Append(out, points[i]);
    if (cut)
        out += "...";
    return out;
}

bool IsBlank(std::string_view text) {
    // Most texts answer at their first byte.
    bool ascii = true;
    // An empty text passes the loop and counts as blank. Decoding is reached only when everything
    // before the first non-ASCII byte was white space, as in a text that starts with a no-break
    // space.
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (!IsAsciiWhiteSpace(c))
            return false;
    }
    if (ascii)
        return true;
    for (char32_t cp : Decode(text)) {
        if (!IsWhiteSpace(cp))
            return false;
    }
    return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           platform::AsciiText::EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string TrimmedUtf8(std::string_view text) {
    if (IsAscii(text)) {
        // Decoding would give the bytes back; of the white space only the ASCII kind can occur.
        std::size_t begin = 0, end = text.size();
        while (begin < end && IsAsciiWhiteSpace(text[begin]))
            ++begin;
        while (end > begin && IsAsciiWhiteSpace(text[end - 1]))
            --end;
        return std::string(text.substr(begin, end - begin));
    }
    const std::vector<char32_t> points = Decode(text);
    std::size_t begin = 0, end = points.size();
    while (begin < end && IsWhiteSpace(points[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(points[end - 1]))
        --end;
    std::string out;
    for (std::size_t i = begin; i < end; ++i)
        platform::Utf8::Append(out, points[i]);
    return out;
}

// A blank name is no name; otherwise trimmed and given the owner prefix unless it has it already.
std::string NormaliseEventName(std::string_view eventName) {
    if (IsBlank(eventName))
        return "";
    std::string name = TrimmedUtf8(eventName);
    // The comparison ignores case and leaves the spelling alone: " level " becomes "tvr_level",
    // while "TVR_level" stays as it is.
    if (!StartsWithIgnoringCase(name, "tvr_"))
        name.insert(0, "tvr_");
    return name;
}

// The report's chain: the exception, then its inner ones (context exceptions and nested exceptions).
void AppendChain(const std::exception_ptr& exception, platform::CrashReporter::Report& report, int depth) {
    // A null pointer is the normal end of the chain. The depth bound stops a very long or circular
    // one: depths 0 to 16 are recorded, so a report has at most 17 entries.
    if (!exception || depth > 16)
        return;
    try {
        // An exception_ptr gives no direct access to its object, so it is thrown again to learn
        // its type. The first matching handler wins, which is why the ContextException one stands
        // before the general one.
        std::rethrow_exception(exception);
    } catch (const Tavrin::ContextException& e) {
        report.chain.push_back({platform::TypeNames::Demangled(typeid(e)), e.what()});
        AppendChain(e.InnerException(), report, depth + 1);
    } catch (const std::exception& e) {
        report.chain.push_back(
            {platform::TypeNames::Demangled(typeid(e)), e.what() != nullptr ? e.what() : ""});
        // std::throw_with_nested adds std::nested_exception as a second base of the thrown type,
        // so only a dynamic_cast finds it from here. Its pointer may be null, which the check at
        // the top of the next call handles.
        if (const auto* nested = dynamic_cast<const std::nested_exception*>(&e)) {
            AppendChain(nested->nested_ptr(), report, depth + 1);
        }
    } catch (...) {
        report.chain.push_back({"unknown", ""});
    }
}

platform::CrashReporter::Report Describe(const std::exception_ptr& exception) {
    platform::CrashReporter::Report report;
    AppendChain(exception, report, 0);
    // A null exception leaves the chain empty. The placeholder guarantees at least one entry, and
    // KeepReportUntilReady relies on that when it reads the front one.
    if (report.chain.empty())
        report.chain.push_back({"Tavrin::ContextException", "Unhandled null exception"});
    return report;
}

// Called from catch blocks as the last resort. Building the text or writing it may throw, and an
// exception leaving a noexcept function ends the program, so failures are swallowed here.
void WriteToEngineLog(std::string_view what) noexcept {
    try {
        platform::Log::Write(platform::LogLevel::Error, std::string("FirebaseMgr: ") + std::string(what));
    } catch (...) {
    }
}

}  // namespace

FirebaseMgr& FirebaseMgr::Instance() {
    if (FirebaseMgr* live = s_instance.Get())
        return *live;
    if (engine::Application::IsQuitting()) {
        // Nothing may be created while everything is being destroyed; the state is static, so a copy
        // attached to no object answers as well.
        static FirebaseMgr* detached = new FirebaseMgr();
        return *detached;
    }
    // Active copies only: an inactive one never starts, so the services would never become ready.
    if (FirebaseMgr* found = engine::FindObjectOfType<FirebaseMgr>()) {
        if (!found->IsDestroyed()) {
            // Registered at once, so further calls find this copy without searching again. Awake
            // accepts it afterwards because the registered copy is then itself.
            s_instance = found;
            return *found;
        }
    }
    engine::Object* object = engine::Object::Create("FirebaseMgr");
    FirebaseMgr* created = object->AddComponent<FirebaseMgr>();
    s_instance = created;  // Also when the object waits for a build to wake it.
    engine::DontDestroyOnLoad(object);
    return *created;
}

bool FirebaseMgr::IsFirebaseReady() {
    return s_isFireabaseReady;
}

void FirebaseMgr::Awake() {
    FirebaseMgr* live = s_instance.Get();
    // The first registered copy stays. A later one destroys its whole object, so other components
    // on that object go with it.
    if (live != nullptr && live != this) {
        engine::Destroy(GetObject());
        return;
    }
    s_instance = this;
    engine::DontDestroyOnLoad(GetObject());
}

void FirebaseMgr::Start() {
    if (s_instance.Get() != this)
        return;
    BeginReadiness();
}

void FirebaseMgr::Update() {
    // The services' answers are continued here, on the main thread, before they touch any state.
    if (s_instance.Get() == this)
        platform::AnalyticsApp::DispatchPending();
}

void FirebaseMgr::OnDestroy() {
    // A surplus copy that is being destroyed must not clear the registration of the one that
    // stays.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void FirebaseMgr::BeginReadiness() {
    if (s_isFireabaseReady || s_dependencyCheckStarted)
        return;
    // Set before the call, so a second Start, or an answer that arrives during the call, cannot
    // begin another check. It stays set after a failure too; ResetForTest is what clears it here.
    s_dependencyCheckStarted = true;
    try {
        platform::AnalyticsApp::CheckAndFixDependenciesAsync(
            [](platform::AnalyticsApp::DependencyStatus status) {
                OnDependencyAnswer(static_cast<int>(status));
            });
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

void FirebaseMgr::OnDependencyAnswer(int statusValue) {
    const auto status = static_cast<platform::AnalyticsApp::DependencyStatus>(statusValue);
    if (status != platform::AnalyticsApp::DependencyStatus::Available) {
        Tavrin::LogE("TVR", "Could not resolve all service dependencies: " +
                                std::string(platform::AnalyticsApp::StatusName(status)));
        return;
    }
    s_app = platform::AnalyticsApp::DefaultInstance();
    // The flag has to be set before the steps below, because SetUserProperty_tvr returns at once
    // without it. The analytics switch comes next for the same reason: the property is sent only
    // if that switch ended up on.
    s_isFireabaseReady = true;
    SetAnalyticsSwitch();
    SetInitialUserProperties();
    // Reports made before readiness have waited for this moment.
    while (!s_pendingReports.empty()) {
        // Oldest first. Each report leaves the queue before it is written, so it cannot be handled
        // twice. Reports made from now on find the ready flag set and are written directly.
        PendingReport pending = std::move(s_pendingReports.front());
        s_pendingReports.pop_front();
        WriteReport(pending.exception, pending.message);
    }
    // Listeners run with analytics and crash reports ready, but before the remote defaults are
    // handed over. Those that need fetched values have to wait for OnRemoteConfigActivated.
    OnFirebaseReady.Raise();
    HandOverRemoteConfigDefaults();
}

void FirebaseMgr::SetAnalyticsSwitch() {
    bool enabled = true;
    if (!GoogleMobileAdsConsentController::GetPersonalizedAds()) {
        Tavrin::LogD("TVR",
                     "Ordinary analytics events are off by the non-personalised consent choice; "
                     "always-on events stay on.");
        enabled = false;
    }
    try {
        // Collection is switched on in the service whatever the consent choice was, because
        // LogSkanEvent_tvr still sends then. The choice takes effect in s_analyticsEnabled, which
        // LogAnalyticsEvent_tvr and SetUserProperty_tvr check before sending. A throw here turns
        // that switch off as well.
        platform::AnalyticsService::Instance().SetAnalyticsCollectionEnabled(true);
        platform::CrashReporter::Instance().SetCrashlyticsCollectionEnabled(true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
        enabled = false;
    }
    s_analyticsEnabled = enabled;
}

void FirebaseMgr::SetInitialUserProperties() {
    try {
        Instance().SetUserProperty_tvr(USER_PROPERTY_IS_BETA, Tavrin::IsBetaBuild() ? "1" : "0");
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

void FirebaseMgr::HandOverRemoteConfigDefaults() {
    try {
        std::vector<std::pair<std::string, platform::RemoteConfigService::Value>> defaults;
        for (const IRemoteConfigKey* key : RemoteConfigKeys::All) {
            platform::RemoteConfigService::Value value;
            // The lambda is instantiated once for each type a default can have. Narrow numbers are
            // widened to the types used for the service's value: the int default 25 goes over as a
            // 64-bit 25, while the double 0.1 and the strings pass unchanged.
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::int32_t>) {
                        value = static_cast<std::int64_t>(v);
                    } else if constexpr (std::is_same_v<V, float>) {
                        value = static_cast<double>(v);
                    } else {
                        value = v;
                    }
                },
                key->UntypedDefaultValue());
            defaults.emplace_back(key->Key, std::move(value));
        }
        platform::RemoteConfigService::Instance().SetDefaultsAsync(
            defaults, [](platform::RemoteConfigService::Outcome outcome) {
                if (outcome != platform::RemoteConfigService::Outcome::Completed) {
                    Tavrin::LogW("TVR", "Remote Config defaults failed.");
                    return;
                }
                // Set only once the defaults are in place, since FetchRemoteConfig refuses to run
                // without it. If the defaults fail, nothing is fetched.
                s_remoteConfigReady = true;
                FetchRemoteConfig();
            });
    } catch (...) {
        s_remoteConfigReady = false;
        Tavrin::HandleException(std::current_exception());
    }
}

void FirebaseMgr::FetchRemoteConfig() {
    if (!s_isFireabaseReady || !s_remoteConfigReady)
        return;
    try {
        platform::RemoteConfigService::Instance().FetchAsync(
            s_remoteConfigFetchInterval, [](platform::RemoteConfigService::Outcome fetched) {
                if (fetched != platform::RemoteConfigService::Outcome::Completed) {
                    Tavrin::LogW("TVR", "Remote Config fetch failed.");
                    return;
                }
                // Fetching and activating are separate steps, and each starts only after the one
                // before completed. A failure at either ends the sequence with a warning and
                // without raising the event.
                platform::RemoteConfigService::Instance().ActivateAsync(
                    [](platform::RemoteConfigService::Outcome activated, bool /*changed*/) {
                        if (activated != platform::RemoteConfigService::Outcome::Completed) {
                            Tavrin::LogW("TVR", "Remote Config activate failed.");
                            return;
                        }
                        Tavrin::LogD("TVR", "Remote Config activated.");
                        // Raised after each completed activation, even one that changed no value,
                        // so listeners should be ready to read the same values again.
                        OnRemoteConfigActivated.Raise();
                    });
            });
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

void FirebaseMgr::LogAnalyticsEvent_tvr(std::string_view eventName) {
    LogAnalyticsEvent_tvr(eventName, {});
}

void FirebaseMgr::LogAnalyticsEvent_tvr(std::string_view eventName,
                                        const std::vector<Parameter>& parameters) {
    // Events that arrive too early or while the switch is off are dropped, not kept for later,
    // unlike exception reports.
    if (!s_isFireabaseReady || !s_analyticsEnabled)
        return;
    SendEvent(eventName, parameters);
}

void FirebaseMgr::LogSkanEvent_tvr(std::string_view eventName, const std::vector<Parameter>& parameters) {
    // Only readiness is checked, so these events go out with ordinary analytics switched off.
    if (!s_isFireabaseReady)
        return;
    SendEvent(eventName, parameters);
}

void FirebaseMgr::SendEvent(std::string_view eventName, const std::vector<Parameter>& parameters) {
    try {
        const std::string name = NormaliseEventName(eventName);
        if (name.empty())
            return;
        platform::AnalyticsService::Instance().LogEvent(name, parameters);
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

void FirebaseMgr::SetUserProperty_tvr(std::string_view propertyName, std::optional<std::string_view> value) {
    if (!s_isFireabaseReady || !s_analyticsEnabled)
        return;
    try {
        if (IsBlank(propertyName))
            return;
        platform::AnalyticsService::Instance().SetUserProperty(TrimmedUtf8(propertyName),
                                                               std::string(value.value_or("")));
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

bool FirebaseMgr::PassesDuplicateWindow(const std::string& text) {
    const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    // Old entries are swept at most once per window, so a burst of texts does not scan the map
    // each time. The second condition covers a clock that reads less than at the last sweep, which
    // would otherwise hold sweeping back until it caught up.
    if (now - s_lastRecentPrune >= CRASHLYTICS_DUPLICATE_WINDOW_SECONDS || now < s_lastRecentPrune) {
        std::erase_if(s_recentCrashlyticsMessages, [now](const auto& entry) {
            return now - entry.second >= CRASHLYTICS_DUPLICATE_WINDOW_SECONDS;
        });
        s_lastRecentPrune = now;
    }
    // One look-up for both the question and the record.
    const auto [it, added] = s_recentCrashlyticsMessages.try_emplace(text, now);
    if (!added && now - it->second < CRASHLYTICS_DUPLICATE_WINDOW_SECONDS)
        return false;  // The recorded time stays, so a text repeated every second goes out every 2 s.
    // Reached by a new text and by an old one that no sweep has removed yet. With the 2-second
    // window, a sweep at 12.0 keeps a text recorded at 10.5; when it returns at 12.6 it is 2.1
    // seconds old, so it passes and its time becomes 12.6.
    it->second = now;
    return true;
}

std::size_t FirebaseMgr::RecentMessageCountForTest() {
    return s_recentCrashlyticsMessages.size();
}

void FirebaseMgr::LogCrashlyticsBreadcrumb(std::string_view message) {
    if (!s_isFireabaseReady)
        return;
    try {
        thread_local std::string text;  // Keeps its room from breadcrumb to breadcrumb.
        // This path needs no blank check: a message of spaces alone is trimmed to nothing and
        // stops at the empty test below.
        if (platform::JsonText::IsPlainAscii(message)) {
            PreparePlainText(message, text);
        } else {
            if (IsBlank(message))
                return;
            text = PrepareText(message);
        }
        // The empty test comes first, so an empty text is never recorded in the duplicate window.
        // The window compares prepared texts, so two messages that differ only in outer spaces, or
        // only after the cut, count as the same.
        if (text.empty() || !PassesDuplicateWindow(text))
            return;
        platform::CrashReporter::Instance().Log(text);
    } catch (const std::exception& e) {
        // Not reported again: a failing crash reporter must not report its own failure in a loop.
        WriteToEngineLog(std::string("breadcrumb failed: ") + e.what());
    } catch (...) {
        WriteToEngineLog("breadcrumb failed");
    }
}

void FirebaseMgr::LogException(std::exception_ptr exception, std::optional<std::string> message) {
    if (!s_isFireabaseReady) {
        KeepReportUntilReady(std::move(exception), std::move(message));
        return;
    }
    WriteReport(exception, message);
}

void FirebaseMgr::WriteReport(const std::exception_ptr& exception,
                              const std::optional<std::string>& message) {
    try {
        if (message.has_value() && !IsBlank(*message)) {
            const std::string text = PrepareText(*message);
            // The duplicate window holds back only the message. The exception below is recorded
            // each time, and it comes second so that the message is already in the log when the
            // record is made.
            if (!text.empty() && PassesDuplicateWindow(text))
                platform::CrashReporter::Instance().Log(text);
        }
        platform::CrashReporter::Instance().RecordException(Describe(exception));
    } catch (const std::exception& e) {
        WriteToEngineLog(std::string("exception report failed: ") + e.what());
    } catch (...) {
        WriteToEngineLog("exception report failed");
    }
}

void FirebaseMgr::KeepReportUntilReady(std::exception_ptr exception, std::optional<std::string> message) {
    try {
        // Described now only for the log line, which shows the failure even if readiness never
        // comes. The queue keeps the exception itself, and its pointer keeps the object alive
        // until WriteReport describes it again.
        const platform::CrashReporter::Report report = Describe(exception);
        std::string line = "Crash reporter not ready; report kept: " + report.chain.front().message;
        if (message.has_value() && !message->empty())
            line += " | " + *message;
        Tavrin::LogE("TVR", line);
        // When the queue is full the oldest report makes room for the new one, so the latest
        // failures are those that survive a long wait.
        if (s_pendingReports.size() >= MAX_PENDING_REPORTS)
            s_pendingReports.pop_front();
        s_pendingReports.push_back(PendingReport{std::move(exception), std::move(message)});
    } catch (...) {
        WriteToEngineLog("a report made before readiness was lost");
    }
}

void FirebaseMgr::ReportRemoteConfigReadFailure(std::exception_ptr failure) {
    Tavrin::HandleException(failure);
}

void FirebaseMgr::ResetForTest() {
    // Forgets the registered copy without destroying it, so the next Instance call may find the
    // same component in the scene and register it again.
    s_instance.Reset();
    s_isFireabaseReady = false;
    s_app = nullptr;
    s_analyticsEnabled = true;
    s_remoteConfigReady = false;
    s_recentCrashlyticsMessages.clear();
    s_lastRecentPrune = 0.0f;
    s_dependencyCheckStarted = false;
    s_pendingReports.clear();
    // Subscriptions are dropped along with the state, so listeners have to subscribe again after a
    // reset.
    OnFirebaseReady.Clear();
    OnRemoteConfigActivated.Clear();
}

namespace {
// This constant exists for its initialiser: the reset is registered during static initialisation,
// so no start-up code has to name it.
const bool kRunStateRegistered = RunState::Register(&FirebaseMgr::ResetForTest);
}  // namespace
