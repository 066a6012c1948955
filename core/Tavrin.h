// The static hub every component writes through: the three log levels, the one exception reporter, the
// build switches and build information; and, in its own section, the server clock.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Event.h"

class Tavrin {
  public:
    Tavrin() = delete;

    // The store the app was installed from; stored nowhere, compared by value.
    enum class InstallStore {
        Unknown = 0,
        GooglePlay = 1,
        HuaweiAppGallery = 2,
        RuStore = 3,
        AmazonAppstore = 4,
        SamsungGalaxyStore = 5,
        Sideload = 6,
    };

    // What HandleException reports when it titles a report by its context: the context as the message and
    // the reported failure, when there was one, as the inner exception.
    class ContextException : public std::runtime_error {
      public:
        explicit ContextException(const std::string& message, std::exception_ptr inner = nullptr)
            : std::runtime_error(message), inner_(std::move(inner)) {}
        const std::exception_ptr& InnerException() const { return inner_; }

      private:
        std::exception_ptr inner_;
    };

    static constexpr int TVR_VERSION_CODE = 284;  // The app's own version code.
#ifdef PEXLA_TEST_MODE
    static inline bool TEST_MODE = true;  // Build switch (PEXLA_TEST_MODE); tests of either path may set it.
#else
    static inline bool TEST_MODE = false;  // Build switch (PEXLA_TEST_MODE); tests of either path may set it.
#endif

    // Logging. Never fails. Tagged lines read "TVR_" + tag + ": " + text (debug, warning) or
    // "TVR: " + tag + ": " + text (error); a tag that already begins with "TVR" gets no prefix.
    static void LogD(std::string_view tag, std::string_view message);
    static void LogD(std::string_view message);  // Only while debug logging is on; "TVR :" prefix.
    static void LogW(std::string_view tag, std::string_view message);
    static void LogW(std::string_view message);  // "TVR: " prefix.
    static void LogE(std::string_view tag, std::string_view message);
    static void LogE(std::string_view message);  // "TVR : " prefix.
    static bool IsVerboseLoggingEnabled();       // TEST_MODE.

    // The one way failures are reported; never throws. message is the context text (absent or empty when
    // there is none). Inside a catch block pass the caught exception or std::current_exception(); pass
    // nullptr when there is no exception at all.
    static void HandleException(std::exception_ptr exception,
                                std::optional<std::string> message = std::nullopt);
    static void HandleException(const std::exception& exception,
                                std::optional<std::string> message = std::nullopt);
    // True for an absent or empty text, the default text of a plain std::exception, or one containing
    // "Error making request" or "timed out" in any letter case.
    static bool IsGenericExceptionMessage(std::optional<std::string_view> exceptionMessage);

    // Installs HandleException as the engine's reporting hook. Runs from a start-up hook; harmless twice.
    static void InstallExceptionReporter();

    // Build information.
    static std::string GetAppPlatform();   // "A".
    static std::string GetAppBuildCode();  // The installed package's version code in decimal; "0" unreadable.
    static int GetAppBuildCodeInt();       // That code when above 0, else TVR_VERSION_CODE.
    static bool IsAlphaBuild();
    static bool IsBetaBuild();
    static bool IsPrereleaseBuild();
    static std::string GetReleaseChannelSuffix();  // "" in the shipped build; "alpha" or "beta" otherwise.
    static InstallStore GetInstallStore();         // Determined once per process.
    static InstallStore MapInstallStore(std::optional<std::string_view> installer);
    static void EnsureInstallSourceLoaded();

    // A fresh launch in the same process: the build switch, the install source and the server clock's
    // caches as the build starts them.
    static void ResetForTest();

  private:
    static std::string_view InstallStoreName(InstallStore store);

    static inline bool installSourceLoaded = false;
    static inline std::optional<std::string> installerPackageName;  // Absent when unknown.
    static inline InstallStore installStore = InstallStore::Unknown;

    // Server clock.
    // The server-clock half is declared here and implemented in core/TavrinServerClock.cpp.
  public:
    // The game server's clock: the time of the last reply, the device time it arrived and the server's zone
    // offset. It does not advance by itself; callers add GetElapsedTimeSinceLastSync. Kept in preferences.
    static constexpr const char* SP_SERVER_TIME = "sp4";                  // Unix ms (UTC) of the last reply.
    static constexpr const char* SP_DEVICE_TIME_AT_SYNC = "sp_dlst001";   // Device Unix ms when it came.
    static constexpr const char* SP_SERVER_TZ_OFFSET = "sp_tzoffset001";  // Minutes.
    // 2200-01-01 00:00 UTC: server times from here on are refused, so calendar arithmetic stays in range.
    static constexpr std::int64_t MAX_SERVER_TIME_MS = 7258118400000;

    static std::int64_t GetServerTime();  // 0 when never synchronised (test build: debug override first).
    static int GetServerTimeZoneOffsetMinutes();
    static void SetServerTimeZoneOffsetMinutes(int offsetMinutes);  // Raises nothing.
    // GetServerTime() + offset: the server zone's wall clock written as Unix ms (read it as UTC).
    static std::int64_t GetServerTimeByTZ();
    static int GetServerDate();  // UTC yyyyMMdd of the server time, else of the device's present moment.
    static std::string GetServerTimeFormatted();  // Local "d MMM yyyy, HH:mm" or "Not synchronized yet".
    // Called by the game-server client with each reply's time (above 0) and once by the migration: stores
    // it, refreshes the calendars and the reminders (each on its own) and raises ServerTimeUpdated.
    // A time of 0 or less, or from MAX_SERVER_TIME_MS on, is refused with a report; the last good one stays.
    static void SetServerTime(std::int64_t serverTimeMillis);
    static std::int64_t GetElapsedTimeSinceLastSync();  // Device ms since the last reply; never negative.

    static inline engine::Event<> ServerTimeUpdated{"Tavrin.ServerTimeUpdated"};  // Raised by SetServerTime.

    static inline std::int64_t serverTime = 0;          // Cache of "sp4"; 0 = never synchronised.
    static inline int serverTimeZoneOffsetMinutes = 0;  // Cache of "sp_tzoffset001".
    static inline bool serverTimeZoneOffsetLoaded = false;

    // Test seam: called with each refresh's name ("DailyChallengeMgr", "EventMgr", "NotificationMgr") just
    // before SetServerTime runs it; what it throws counts as a failure of that refresh.
    static inline std::function<void(std::string_view)> serverTimeRefreshHookForTest;
};
