// The daily-challenge calendar: today from the server clock, month positions from August 2020.
#include "challenges/DailyChallengeMgr.h"

#include <stdexcept>
#include <string>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"

namespace {

constexpr std::int64_t kMillisPerDay = 86400000;

}  // namespace

DailyChallengeMgr& DailyChallengeMgr::Instance() {
    static DailyChallengeMgr instance;
    return instance;
}

DailyChallengeMgr::DailyChallengeMgr() {
    UpdateServerSyncTime();
}

void DailyChallengeMgr::UpdateServerSyncTime() {
    const std::int64_t serverZoneMs = Tavrin::GetServerTimeByTZ();
    if (serverZoneMs == 0)
        return;

    // The server zone's date at the last reply; it does not advance with the device clock, except for the
    // one step below once the next server-zone midnight has passed on the device.
    const platform::CivilTime date = platform::CivilTime::FromUnixMs(serverZoneMs);
    year = date.year;
    month112 = date.month;
    day = date.day;
    daysInMonth = DaysInMonth(year, month112);
    // Never past the month's last day: a new month needs a new server reply.
    if (GetCountdownToNextDay() <= 0 && day < daysInMonth)
        ++day;
    Ready = true;
}

int DailyChallengeMgr::GetMonthPosition(int year, int month112) {
    if (year < YEAR_ZERO || (year == YEAR_ZERO && month112 < MONTH_ZERO)) {
        throw std::out_of_range("GetMonthPosition() Y:" + std::to_string(year) +
                                " M:" + std::to_string(month112));
    }
    return (year - YEAR_ZERO) * 12 + month112 - MONTH_ZERO;
}

std::pair<int, int> DailyChallengeMgr::GetYearMonthFromPosition(int position) {
    const int q = position + MONTH_ZERO - 1;
    return {YEAR_ZERO + q / 12, q % 12 + 1};
}

std::int64_t DailyChallengeMgr::GetCountdownToNextDay() {
    const std::int64_t serverZoneMs = Tavrin::GetServerTimeByTZ();
    if (serverZoneMs == 0)
        return 0;

    platform::CivilTime midnight = platform::CivilTime::FromUnixMs(serverZoneMs);
    midnight.hour = midnight.minute = midnight.second = midnight.millisecond = 0;
    const std::int64_t nextMidnight = midnight.ToUnixMs() + kMillisPerDay;
    const std::int64_t projectedNow = serverZoneMs + Tavrin::GetElapsedTimeSinceLastSync();
    const std::int64_t left = nextMidnight - projectedNow;
    return left > 0 ? left : 0;
}

int DailyChallengeMgr::DaysInMonth(int year, int month112) {
    return platform::CivilTime::DaysInMonth(year, month112);
}

void DailyChallengeMgr::ResetCustomYM() {
    TavrinPrefs::DeleteKey(SP_DC_CUSTOM_YM);
}
