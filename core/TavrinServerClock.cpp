// The server-clock half of Tavrin: the last reply's server time, the device time it came at and the
// server's zone offset, and the refreshes that follow a new server time.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "ads/RevenueTracker.h"
#include "challenges/DailyChallengeMgr.h"
#include "challenges/EventMgr.h"
#include "core/DebugMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Localization.h"
#include "shell/NotificationMgr.h"

namespace {

constexpr std::int64_t kMillisPerMinute = 60000;

bool IsSaneServerTime(std::int64_t utcMs) {
    return utcMs > 0 && utcMs < Tavrin::MAX_SERVER_TIME_MS;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

// The test build's override of the last synchronisation, when set and readable.
std::optional<std::int64_t> DebugServerLastSync() {
    if (!Tavrin::TEST_MODE || !DebugMgr::SERVER_LAST_SYNC)
        return std::nullopt;
    return platform::CivilTime::TryParseExactUtcMs(*DebugMgr::SERVER_LAST_SYNC, "yyyyMMdd HH:mm:ss");
}

int UtcDateNumber(std::int64_t utcMs) {
    return platform::CivilTime::FromUnixMs(utcMs).DateNumber();
}

std::int64_t LoadServerTimeCache() {
    if (Tavrin::serverTime == 0) {
        // A damaged entry outside the clock's range reads as never synchronised, as other damage does.
        const std::int64_t stored = TavrinPrefs::GetLong(Tavrin::SP_SERVER_TIME, 0);
        Tavrin::serverTime = IsSaneServerTime(stored) ? stored : 0;
    }
    return Tavrin::serverTime;
}

// One refresh after a new server time. Each runs on its own, so one failing calendar does not keep the
// others on the old time; a failure is reported and the clock goes on.
template <class F>
void RefreshGuarded(const char* what, F&& refresh) {
    try {
        if (Tavrin::serverTimeRefreshHookForTest)
            Tavrin::serverTimeRefreshHookForTest(what);
        refresh();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                std::string("SetServerTime refresh failed: ") + what);
    }
}

}  // namespace

std::int64_t Tavrin::GetServerTime() {
    if (const auto overridden = DebugServerLastSync())
        return *overridden;
    return LoadServerTimeCache();
}

int Tavrin::GetServerTimeZoneOffsetMinutes() {
    if (!serverTimeZoneOffsetLoaded) {
        serverTimeZoneOffsetMinutes = TavrinPrefs::GetInt(SP_SERVER_TZ_OFFSET, 0);
        serverTimeZoneOffsetLoaded = true;
    }
    return serverTimeZoneOffsetMinutes;
}

void Tavrin::SetServerTimeZoneOffsetMinutes(int offsetMinutes) {
    TavrinPrefs::SetInt(SP_SERVER_TZ_OFFSET, offsetMinutes, true);
    serverTimeZoneOffsetMinutes = offsetMinutes;
    serverTimeZoneOffsetLoaded = true;
}

std::int64_t Tavrin::GetServerTimeByTZ() {
    return SaturatingAdd(GetServerTime(),
                         static_cast<std::int64_t>(GetServerTimeZoneOffsetMinutes()) * kMillisPerMinute);
}

int Tavrin::GetServerDate() {
    // The stored time itself: no zone offset and no test override.
    std::int64_t utcMs = LoadServerTimeCache();
    if (utcMs == 0)
        utcMs = TavrinTools::GetNowMillis();
    return UtcDateNumber(utcMs);
}

std::string Tavrin::GetServerTimeFormatted() {
    const std::int64_t utcMs = GetServerTime();
    if (utcMs <= 0)
        return platform::Localization::Translate("Setup/Main/notSynchronized", "Not synchronized yet");
    const std::int64_t localMs =
        utcMs +
        static_cast<std::int64_t>(platform::DeviceClock::LocalOffsetMinutes(utcMs)) * kMillisPerMinute;
    return platform::Culture::Current().FormatDate(localMs, "d MMM yyyy, HH:mm");
}

void Tavrin::SetServerTime(std::int64_t serverTimeMillis) {
    if (!IsSaneServerTime(serverTimeMillis)) {
        // 0 or less would read as "never synchronised" or 1969; past 2200 the calendars overflow. The last
        // good time stays.
        HandleException(std::make_exception_ptr(std::invalid_argument(
            "SetServerTime refused " + std::to_string(serverTimeMillis) +
            ": a server time must be above 0 and before the year 2200; the last good time is kept")));
        return;
    }
    TavrinPrefs::SetLong(SP_SERVER_TIME, serverTimeMillis, true);
    TavrinPrefs::SetLong(SP_DEVICE_TIME_AT_SYNC, TavrinTools::GetNowMillis(), true);
    serverTime = serverTimeMillis;

    // Before the calendars and guarded on its own: a failure here is reported, and the refreshes and
    // ServerTimeUpdated still follow.
    RefreshGuarded("RevenueTracker",
                   [serverTimeMillis] { RevenueTracker::MarkFirstSeenServerTimeIfNeeded(serverTimeMillis); });

    RefreshGuarded("DailyChallengeMgr", [] { DailyChallengeMgr::Instance().UpdateServerSyncTime(); });
    RefreshGuarded("EventMgr", [] {
        if (EventMgr* current = EventMgr::Instance())
            current->UpdateServerSyncTime();
    });
    RefreshGuarded("NotificationMgr", [] {
        if (NotificationMgr* reminders = NotificationMgr::Instance())
            reminders->ScheduleAll();
    });

    ServerTimeUpdated.Raise();
}

std::int64_t Tavrin::GetElapsedTimeSinceLastSync() {
    std::int64_t last = 0;
    try {
        last = TavrinPrefs::GetLong(SP_DEVICE_TIME_AT_SYNC, 0);
    } catch (...) {
        HandleException(std::current_exception());
        last = 0;
    }
    // With the override set the server time reads as just synchronised.
    if (TEST_MODE && DebugMgr::SERVER_LAST_SYNC)
        last = TavrinTools::GetNowMillis();
    const std::int64_t now = TavrinTools::GetNowMillis();
    std::int64_t elapsed = 0;
    if (last >= now)
        return 0;
    // A damaged stored time far in the past must not overflow.
    if (__builtin_sub_overflow(now, last, &elapsed))
        return INT64_MAX;
    return elapsed;
}
