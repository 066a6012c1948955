// The daily-challenge calendar: today from the server clock, month positions from August 2020.
#include "challenges/DailyChallengeMgr.h"

#include <memory>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#include "challenges/UserDCMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"
#include "platform/Culture.h"

namespace {

// Keeps a calendar date and derives month positions, level ids, trophies and the countdown to the
// next day. The singleton takes its date from the last server reply through UpdateServerSyncTime,
// while a custom calendar gets day 1 of a chosen month; both set Ready once the fields are valid,
// and the methods that read progress and trophies test it first. SetCustomYM stores a month in the
// preferences, and GetCustomInstance later builds a calendar from it or falls back to the
// singleton.
constexpr std::int64_t kMillisPerDay = 86400000;

// A month the calendar can stand for: from August 2020 to the last year the server clock accepts.
bool IsCalendarMonth(int year, int month112) {
    if (month112 < 1 || month112 > 12 || year > DailyChallengeMgr::YEAR_LAST)
        return false;
    return year > DailyChallengeMgr::YEAR_ZERO ||
           (year == DailyChallengeMgr::YEAR_ZERO && month112 >= DailyChallengeMgr::MONTH_ZERO);
}

}  // namespace

namespace {

// The slot is a local static, so it is built on first use and does not depend on the order in
// which source files are initialised.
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

// Destroys the singleton, so a reference from Instance() must not be kept across this call; the
// next Instance() builds a new one.
void DailyChallengeMgr::ResetForTest() {
    DailyChallengeMgrSlot().reset();
}

DailyChallengeMgr::DailyChallengeMgr() {
    UpdateServerSyncTime();
}

DailyChallengeMgr::DailyChallengeMgr(int year, int month112) {
    if (!IsCalendarMonth(year, month112)) {
        Tavrin::HandleException(std::invalid_argument("Invalid DC date year"),
                                "year:" + std::to_string(year) + " month:" + std::to_string(month112));
        return;
    }
    isCustomYearMonthMode = true;
    UpdateCustomServerSyncTime(year, month112);
}

bool DailyChallengeMgr::UpdateCustomServerSyncTime(int customYear, int customMonth112) {
    Ready = false;
    if (!IsCalendarMonth(customYear, customMonth112))
        return false;
    year = customYear;
    month112 = customMonth112;
    day = 1;
    daysInMonth = DaysInMonth(year, month112);
    Ready = true;
    return true;
}

int DailyChallengeMgr::GetDaysCompleted() const {
    if (!Ready)
        return 0;
    const std::string progress = UserDCMgr::GetDCProgress(year, month112);
    int completed = 0;
    // Index 0 is skipped, so day n sits at index n, and counting stops at the first character
    // outside 1 to 9. "03310" gives 3; stars after a gap do not count.
    for (std::size_t i = 1; i < progress.size() && progress[i] > '0' && progress[i] <= '9'; ++i)
        ++completed;
    return completed;
}

TrophyMgr::TYPE DailyChallengeMgr::GetTrophyType(int year, int month112, int stars) {
    int days = DaysInMonth(year, month112);
    const DailyChallengeMgr& today = Instance();
    // Only the singleton's own month is cut to the days so far. On the 10th, 30 stars make GOLD,
    // 10 make BRONZE and 20 make SILVER; a past month of 31 days needs exactly 93 or 31.
    if (today.Ready && !today.isCustomYearMonthMode && today.year == year && today.month112 == month112)
        days = today.day;
    if (stars == 3 * days)
        return TrophyMgr::TYPE::GOLD;
    if (stars == days)
        return TrophyMgr::TYPE::BRONZE;
    return TrophyMgr::TYPE::SILVER;
}

TrophyMgr::TYPE DailyChallengeMgr::GetTrophyType() const {
    if (!Ready || year <= 0 || month112 <= 0)
        return TrophyMgr::TYPE::SILVER;
    return GetTrophyType(year, month112, UserDCMgr::GetDailyChallengeTrophyData(year, month112)[1]);
}

engine::Sprite DailyChallengeMgr::GetTrophy(bool grayscale) const {
    if (!Ready || year <= 0 || month112 <= 0)
        return TrophyMgr::GetTrophy(TrophyMgr::TYPE::SILVER, MONTH_ZERO, grayscale);
    return TrophyMgr::GetTrophy(GetTrophyType(), month112, grayscale);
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
    // Set before the test below, which needs the length of the new month.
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
    // August 2020 gives 0 and January 2021 gives 12 + 1 - 8 = 5. The checks above keep the result
    // from being negative.
    return (year - YEAR_ZERO) * 12 + month112 - MONTH_ZERO;
}

int DailyChallengeMgr::GetLevelBase() const {
    const std::int64_t base =
        static_cast<std::int64_t>(year) * 10000 + static_cast<std::int64_t>(month112) * 100;
    return static_cast<int>(std::clamp<std::int64_t>(base, INT_MIN, INT_MAX));
}

std::pair<int, int> DailyChallengeMgr::GetYearMonthFromPosition(int position) {
    // q counts months from January 2020: position 5 gives q = 12, which is January 2021. The
    // position must not be negative, because division and remainder round towards zero.
    const int q = position + MONTH_ZERO - 1;
    return {YEAR_ZERO + q / 12, q % 12 + 1};
}

std::int64_t DailyChallengeMgr::GetCountdownToNextDay() {
    // This 0 means that no time is known, not that midnight has passed; UpdateServerSyncTime tells
    // the two apart by testing the server time first.
    if (Tavrin::GetServerTime() <= 0)
        return 0;
    const std::int64_t serverZoneMs = Tavrin::GetServerTimeByTZ();

    platform::CivilTime midnight = platform::CivilTime::FromUnixMs(serverZoneMs);
    midnight.hour = midnight.minute = midnight.second = midnight.millisecond = 0;
    // With a reply at 22:00 and one hour elapsed, 3600000 ms remain. After three hours the
    // projected time is 01:00 and the result is 0, which makes UpdateServerSyncTime step to the
    // next day.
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

void DailyChallengeMgr::SetCustomYM(int year, int month112) {
    if (!IsCalendarMonth(year, month112))
        return;
    TavrinPrefs::SetString(SP_DC_CUSTOM_YM, std::to_string(year) + "|" + std::to_string(month112), false);
}

DailyChallengeMgr::CustomInstance DailyChallengeMgr::GetCustomInstance() {
    const std::string stored = TavrinPrefs::GetString(SP_DC_CUSTOM_YM, "0|0");
    const std::size_t bar = stored.find('|');
    const platform::Culture& invariant = platform::Culture::Invariant();
    const std::optional<int> year =
        bar == std::string::npos ? std::nullopt : invariant.ParseInt(std::string_view(stored).substr(0, bar));
    const std::optional<int> month = bar == std::string::npos
                                         ? std::nullopt
                                         : invariant.ParseInt(std::string_view(stored).substr(bar + 1));
    // The values are read only after both are known to be present. The default "0|0" fails the
    // month check and leads to the singleton without a warning.
    if (!year || !month || !IsCalendarMonth(*year, *month)) {
        if (stored != "0|0")
            Tavrin::LogW(TAG, "Stored custom month is not a calendar month: '" + stored + "'");
        return CustomInstance(Instance());
    }
    // The returned object owns this calendar, so it must outlive every reference taken from it.
    return CustomInstance(std::make_unique<DailyChallengeMgr>(*year, *month));
}

void DailyChallengeMgr::ResetCustomYM() {
    TavrinPrefs::DeleteKey(SP_DC_CUSTOM_YM);
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
const bool kRunStateRegistered = RunState::Register(&DailyChallengeMgr::ResetForTest);
}  // namespace
