// The hub's logging, exception reporting and build information. The server clock lives in
// core/TavrinServerClock.cpp.
#include "core/Tavrin.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "ads/FirebaseMgr.h"
#include "core/RunState.h"
#include "engine/Guard.h"
#include "engine/StartupHooks.h"
#include "platform/AndroidBridge.h"
#include "platform/AsciiText.h"
#include "platform/Log.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "progress/UserMgr.h"

namespace {

// Case matters: the tag "TVR_Ads" begins with "TVR", "tvr_Ads" does not. An empty prefix matches
// every text.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Both sides are lowered one character at a time during the search, so neither text is copied.
// Only the letter case is forgiven; spacing and punctuation must match exactly.
bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return platform::AsciiText::ToLower(a) == platform::AsciiText::ToLower(b);
    });
    return it != text.end();
}

// Tag "Ads", message "ready" and prefix "TVR_" give "TVR_Ads: ready"; tag "TVR_Ads" gives the same
// line, as its own start replaces the prefix. Either way the result begins with "TVR" for the
// prefixes used below, which is how Write recognises a finished line.
std::string Tagged(std::string_view tag, std::string_view message, std::string_view prefix) {
    std::string line;
    // The 2 is the ": " between tag and message. The prefix is counted even when it is then left
    // out, so the buffer never grows while appending.
    line.reserve(prefix.size() + tag.size() + 2 + message.size());
    if (!StartsWith(tag, "TVR"))
        line += prefix;
    line += tag;
    line += ": ";
    line += message;
    return line;
}

// Tagged lines pass through unchanged and only bare messages get the level's prefix. A bare
// message that happens to begin with "TVR" counts as finished too.
void Write(platform::LogLevel level, std::string_view prefix, std::string_view message) noexcept {
    try {
        if (StartsWith(message, "TVR")) {
            platform::Log::Write(level, message);
        } else {
            std::string line(prefix);
            line += message;
            platform::Log::Write(level, line);
        }
    } catch (...) {
        // A log call never fails; a line that cannot even be built is lost.
    }
}

// Debug logging for the one player named by the setting. Reading the alternative id may repair a damaged
// entry, whose report may log again: a nested check answers "off" instead of reading once more.
thread_local bool checkingVerbosePlayer = false;

// The checks run from cheapest to dearest: the build switch, the nesting flag, the setting, and
// the stored id last. It may throw from the setting or id read, so the caller has to catch.
bool IsDebugLoggingOn() {
    if (Tavrin::IsVerboseLoggingEnabled())
        return true;
    if (checkingVerbosePlayer)
        return false;
    // An empty setting matches nobody, so the stored id (a deciphering per line) is not read for it.
    const std::string wanted = platform::Settings::GetString("VERBOSE_LOG_ALTERNATIVE_ID");
    if (wanted.empty())
        return false;
    // Raised before the id is read, because that read is what may log again. Reset lowers it on
    // every way out, an exception included; otherwise this thread would answer "off" for good.
    checkingVerbosePlayer = true;
    struct Reset {
        ~Reset() { checkingVerbosePlayer = false; }
    } reset;
    const std::optional<std::string> stored = UserMgr::GetAlternativeID();
    // A player without a stored id never matches, whatever the setting says.
    return stored.has_value() && *stored == wanted;
}

// An exception_ptr cannot be inspected directly, so it is rethrown and caught here to reach
// what(). The text is copied, since the pointer belongs to the exception object.
std::optional<std::string> MessageOf(const std::exception_ptr& exception) {
    if (!exception)
        return std::nullopt;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        const char* what = e.what();
        // Building a std::string from a null pointer is undefined, so a null what() counts as no
        // message.
        if (what == nullptr)
            return std::nullopt;
        return std::string(what);
    } catch (...) {
        return std::nullopt;  // Not a std::exception: it has no message.
    }
}

// First of all start-up hooks, so that every later failure reaches the crash reporter.
engine::StartupHook exceptionReporterHook(engine::StartupPhase::BeforeFirstScene, -1000,
                                          "Tavrin.ExceptionReporter", &Tavrin::InstallExceptionReporter);

// Reports made while a report is being handed on are written to the log only, so a failing reporter
// cannot report its own failure in a loop.
thread_local int reportDepth = 0;

}  // namespace

// The joined line goes to the one-argument overload, which decides whether it is written. The try
// covers the joining, which can fail for lack of memory.
void Tavrin::LogD(std::string_view tag, std::string_view message) {
    try {
        LogD(Tagged(tag, message, "TVR_"));
    } catch (...) {
    }
}

void Tavrin::LogD(std::string_view message) {
    try {
        // A failure while finding out whether debug logging is on drops the line; reporting it
        // from here could lead back into logging.
        if (!IsDebugLoggingOn())
            return;
    } catch (...) {
        return;
    }
    Write(platform::LogLevel::Debug, "TVR :", message);
}

void Tavrin::LogW(std::string_view tag, std::string_view message) {
    try {
        LogW(Tagged(tag, message, "TVR_"));
    } catch (...) {
    }
}

// Unlike LogD, no switch is asked: warnings and errors are written in every build.
void Tavrin::LogW(std::string_view message) {
    Write(platform::LogLevel::Warning, "TVR: ", message);
}

void Tavrin::LogE(std::string_view tag, std::string_view message) {
    try {
        LogE(Tagged(tag, message, "TVR: "));
    } catch (...) {
    }
}

void Tavrin::LogE(std::string_view message) {
    Write(platform::LogLevel::Error, "TVR : ", message);
}

bool Tavrin::IsVerboseLoggingEnabled() {
    return TEST_MODE;
}

// For an exception saying "Request timed out" and the message "LoadScores", the log text is
// "Request timed out | LoadScores". The first half is generic, so the report becomes a
// ContextException titled "LoadScores" with the original inside it. With a specific text the
// original exception is reported as it is.
void Tavrin::HandleException(std::exception_ptr exception, std::optional<std::string> message) {
    try {
        const std::optional<std::string> ownMessage = MessageOf(exception);
        // "NULL" stands in for a missing exception, a non-standard one or a null what(). It is not
        // a generic text, so those keep the report chosen below instead of being retitled.
        const std::string exceptionText = ownMessage.value_or("NULL");
        const bool hasContext = message.has_value() && !message->empty();
        const std::string logText = hasContext ? exceptionText + " | " + *message : exceptionText;

        std::exception_ptr report = exception;
        if (!report) {
            report = std::make_exception_ptr(
                ContextException(message.has_value() ? *message : std::string("Unhandled null exception")));
        }
        // A report whose own message says nothing is titled by where it happened.
        if (IsGenericExceptionMessage(exceptionText) && hasContext) {
            // The original travels along as the inner exception, so its type and text are not lost
            // behind the new title.
            report = std::make_exception_ptr(ContextException(*message, exception));
        }

        // In test mode a failure ends in the log, and FirebaseMgr is not touched.
        if (TEST_MODE) {
            LogE(logText);
            return;
        }
        if (reportDepth > 0) {
            LogE("Report raised while reporting: " + logText);
            return;
        }
        // Raised only around the hand-over and lowered by Leave even if LogException throws. A
        // count left above zero would keep all later reports of this thread in the log.
        ++reportDepth;
        struct Leave {
            ~Leave() { --reportDepth; }
        } leave;
        FirebaseMgr::Instance().LogException(report, message);
    } catch (...) {
        // The fixed text goes straight to the platform log, so this last resort neither builds a
        // string nor depends on the steps that have just failed.
        try {
            platform::Log::Write(platform::LogLevel::Error, "TVR : HandleException failed to report.");
        } catch (...) {
        }
    }
}

// A reference alone cannot be kept beyond the call, so this overload finds or makes an
// exception_ptr and passes it to the other one.
void Tavrin::HandleException(const std::exception& exception, std::optional<std::string> message) {
    std::exception_ptr caught;
    try {
        // Inside a catch block the exception in flight is the one passed in; taking it keeps its type.
        if (std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& inFlight) {
                // Addresses are compared, not texts: a caller may pass a different exception from
                // the one being handled, and reporting the one in flight would then name the wrong
                // failure.
                if (&inFlight == &exception)
                    caught = current;
            } catch (...) {
            }
        }
        // With no match only the text survives, in a new ContextException; the original type is
        // gone.
        if (!caught)
            caught = std::make_exception_ptr(ContextException(exception.what()));
    } catch (...) {
    }
    HandleException(caught, std::move(message));
}

bool Tavrin::IsGenericExceptionMessage(std::optional<std::string_view> exceptionMessage) {
    if (!exceptionMessage.has_value() || exceptionMessage->empty())
        return true;
    // The default text depends on the standard library, so it is asked for rather than written
    // out, once per process.
    static const std::string defaultMessage = std::exception().what();
    if (*exceptionMessage == defaultMessage)
        return true;
    // A match anywhere is enough: "Connection TIMED OUT after 30 s" is generic.
    return ContainsIgnoringCase(*exceptionMessage, "Error making request") ||
           ContainsIgnoringCase(*exceptionMessage, "timed out");
}

void Tavrin::InstallExceptionReporter() {
    // The backend hands over only a text, so it is wrapped in a runtime_error to take the same
    // path as every other failure.
    platform::PreferenceBackend::SetDamageReportHook([](const std::string& message) {
        HandleException(std::make_exception_ptr(std::runtime_error(message)));
    });
    engine::SetExceptionReporter([](const std::exception* e, std::string_view context) {
        std::optional<std::string> message;
        if (!context.empty())
            message = std::string(context);
        if (e != nullptr) {
            HandleException(*e, std::move(message));
        } else {
            // A null pointer means there is no std::exception to show. Inside a catch block
            // current_exception still yields the object of another type; outside one it is null,
            // which HandleException accepts.
            HandleException(std::current_exception(), std::move(message));
        }
    });
}

std::string Tavrin::GetAppPlatform() {
    return "A";
}

std::string Tavrin::GetAppBuildCode() {
    try {
        // The bridge answers with the package's long version code (the older integer one is its low half).
        return std::to_string(platform::AndroidBridge::VersionCode());
    } catch (const std::exception& e) {
        LogE("GetAppBuildCode", std::string("Error reading versionCode: ") + e.what());
    } catch (...) {
        LogE("GetAppBuildCode", "Error reading versionCode: unknown failure");
    }
    // "0" is below the range GetAppBuildCodeInt accepts, so a failed read ends there in
    // TVR_VERSION_CODE.
    return "0";
}

int Tavrin::GetAppBuildCodeInt() {
    const std::string text = GetAppBuildCode();
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one positive number that fits an int. A long version code of
    // 4294967580 is out of range and gives TVR_VERSION_CODE, while GetAppBuildCode still returns
    // it in full.
    if (ec == std::errc() && ptr == end && value > 0)
        return value;
    return TVR_VERSION_CODE;
}

bool Tavrin::IsAlphaBuild() {
    return false;
}
bool Tavrin::IsBetaBuild() {
    return false;
}
bool Tavrin::IsPrereleaseBuild() {
    return IsAlphaBuild() || IsBetaBuild();
}

std::string Tavrin::GetReleaseChannelSuffix() {
    if (IsAlphaBuild())
        return "alpha";
    if (IsBetaBuild())
        return "beta";
    return "";
}

Tavrin::InstallStore Tavrin::GetInstallStore() {
    EnsureInstallSourceLoaded();
    return installStore;
}

// Names are compared exactly, case included. No installer means Sideload, whereas a name not
// listed here means Unknown.
Tavrin::InstallStore Tavrin::MapInstallStore(std::optional<std::string_view> installer) {
    if (!installer.has_value() || installer->empty())
        return InstallStore::Sideload;
    if (*installer == "com.android.vending")
        return InstallStore::GooglePlay;
    if (*installer == "com.huawei.appmarket")
        return InstallStore::HuaweiAppGallery;
    if (*installer == "ru.vk.store" || *installer == "ru.rustore")
        return InstallStore::RuStore;
    if (*installer == "com.amazon.venezia")
        return InstallStore::AmazonAppstore;
    if (*installer == "com.sec.android.app.samsungapps")
        return InstallStore::SamsungGalaxyStore;
    return InstallStore::Unknown;
}

void Tavrin::EnsureInstallSourceLoaded() {
    if (installSourceLoaded)
        return;
    try {
        // From API level 30 the install-source information names the installing package; the bridge
        // answers both questions with the one installer it knows.
        const std::optional<std::string> installer = platform::AndroidBridge::InstallerPackageName();
        installerPackageName = installer;
        installStore = MapInstallStore(installer);
    } catch (const std::exception& e) {
        // A failed read is kept apart from an absent installer: it gives Unknown, not Sideload.
        LogW("INSTALL", std::string("Failed to read installer package: ") + e.what());
        installerPackageName.reset();
        installStore = InstallStore::Unknown;
    }
    // Set after a caught failure too, so the bridge is not asked again and the answer stays the
    // same until ResetForTest.
    installSourceLoaded = true;
    LogD("INSTALL", "Store=" + std::string(InstallStoreName(installStore)) +
                        ", Installer=" + installerPackageName.value_or("null"));
}

std::string_view Tavrin::InstallStoreName(InstallStore store) {
    switch (store) {
        case InstallStore::Unknown:
            return "Unknown";
        case InstallStore::GooglePlay:
            return "GooglePlay";
        case InstallStore::HuaweiAppGallery:
            return "HuaweiAppGallery";
        case InstallStore::RuStore:
            return "RuStore";
        case InstallStore::AmazonAppstore:
            return "AmazonAppstore";
        case InstallStore::SamsungGalaxyStore:
            return "SamsungGalaxyStore";
        case InstallStore::Sideload:
            return "Sideload";
    }
    return "Unknown";
}

// These values must match the initialisers in the header; a new cached member needs its line here,
// or its value leaks into the next simulated launch.
void Tavrin::ResetForTest() {
#ifdef PEXLA_TEST_MODE
    TEST_MODE = true;
#else
    TEST_MODE = false;
#endif
    installSourceLoaded = false;
    installerPackageName.reset();
    installStore = InstallStore::Unknown;
    serverTime = 0;
    serverTimeZoneOffsetMinutes = 0;
    serverTimeZoneOffsetLoaded = false;
    serverTimeRefreshHookForTest = nullptr;
}

namespace {
// Initialising this constant is what performs the registration, before any code here has to ask
// for it.
const bool kRunStateRegistered = RunState::Register(&Tavrin::ResetForTest);
}  // namespace
