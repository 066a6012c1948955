// The daily-challenge calendar: today from the server clock, month positions from August 2020.
#include "challenges/DailyChallengeMgr.h"

#include <memory>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"

namespace {

constexpr std::int64_t kMillisPerDay = 86400000;

}  // namespace

namespace {

std::unique_ptr<DailyChallengeMgr>& DailyChallengeMgrSlot() {
    static std::unique_ptr<DailyChallengeMgr> slot;
    return slot;
}

}  // namespace

DailyChallengeMgr& DailyChallengeMgr::Instance() {
    std::unique_ptr<DailyChallengeMgr>& slot = DailyChallengeMgrSlot();
    if (!slot)
        slot.reset(new DailyChallengeMgr());
    return *slot;
}

void DailyChallengeMgr::ResetForTest() {
    DailyChallengeMgrSlot().reset();
}

DailyChallengeMgr::DailyChallengeMgr() {
    UpdateServerSyncTime();
}

void DailyChallengeMgr::UpdateServerSyncTime() {
    // The clock itself, not the zone time: a stored offset alone would read as 1 January 1970.
    if (Tavrin::GetServerTime() <= 0)
        return;
    const std::int64_t serverZoneMs = Tavrin::GetServerTimeByTZ();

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
    const std::string where =
        "GetMonthPosition() Y:" + std::to_string(year) + " M:" + std::to_string(month112);
    if (month112 < 1 || month112 > 12)
        throw std::out_of_range(where + " (the month is not from 1 to 12)");
    if (year > YEAR_LAST)
        throw std::out_of_range(where + " (the year is past the calendar's last, " +
                                std::to_string(YEAR_LAST) + ")");
    if (year < YEAR_ZERO || (year == YEAR_ZERO && month112 < MONTH_ZERO))
        throw std::out_of_range(where);
    return (year - YEAR_ZERO) * 12 + month112 - MONTH_ZERO;
}

int DailyChallengeMgr::GetLevelBase() const {
    const std::int64_t base =
        static_cast<std::int64_t>(year) * 10000 + static_cast<std::int64_t>(month112) * 100;
    return static_cast<int>(std::clamp<std::int64_t>(base, INT_MIN, INT_MAX));
}

std::pair<int, int> DailyChallengeMgr::GetYearMonthFromPosition(int position) {
    const int q = position + MONTH_ZERO - 1;
    return {YEAR_ZERO + q / 12, q % 12 + 1};
}

std::int64_t DailyChallengeMgr::GetCountdownToNextDay() {
    if (Tavrin::GetServerTime() <= 0)
        return 0;
    const std::int64_t serverZoneMs = Tavrin::GetServerTimeByTZ();

    platform::CivilTime midnight = platform::CivilTime::FromUnixMs(serverZoneMs);
    midnight.hour = midnight.minute = midnight.second = midnight.millisecond = 0;
    const std::int64_t nextMidnight = midnight.ToUnixMs() + kMillisPerDay;
    // The elapsed time may be the whole device time since 1970 (a damaged sync time): saturate, never wrap.
    std::int64_t projectedNow = 0;
    if (__builtin_add_overflow(serverZoneMs, Tavrin::GetElapsedTimeSinceLastSync(), &projectedNow))
        return 0;
    return nextMidnight > projectedNow ? nextMidnight - projectedNow : 0;
}

int DailyChallengeMgr::DaysInMonth(int year, int month112) {
    return platform::CivilTime::DaysInMonth(year, month112);
}

void DailyChallengeMgr::ResetCustomYM() {
    TavrinPrefs::DeleteKey(SP_DC_CUSTOM_YM);
}

namespace {
const bool kRunStateRegistered = RunState::Register(&DailyChallengeMgr::ResetForTest);
}  // namespace
