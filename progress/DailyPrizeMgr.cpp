// The daily prize's claim, streak, card and extra spin.
#include "progress/DailyPrizeMgr.h"

#include <algorithm>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "platform/CivilTime.h"
#include "progress/AchievementMgr.h"

// Decides whether today's prize is taken by comparing the date of the stored claim with the
// current one. A claim moves the streak and the seven-claim card forward, stores its time, saves,
// and only then tells achievements and listeners. The clock, the card counter and the extra spin
// flag are shared by the queries that the button and the dialog use.
std::int64_t DailyPrizeMgr::GetTodayMillis() {
    const std::int64_t server = Tavrin::GetServerTimeByTZ();
    return server > 0 ? server : TavrinTools::GetNowMillis();
}

int DailyPrizeMgr::ToDate(std::int64_t millis) {
    return platform::CivilTime::FromUnixMs(millis).DateNumber();
}

bool DailyPrizeMgr::HasClaimedToday() {
    const std::int64_t last = TavrinPrefs::GetLong(SP_LAST_COLLECTED, 0);
    if (last <= 0)
        return false;
    return ToDate(last) == ToDate(GetTodayMillis());
}

void DailyPrizeMgr::PrizeCollected() {
    if (HasClaimedToday())
        return;
    const std::int64_t claimTime = GetTodayMillis();
    AdvanceStreakDay();
    TavrinPrefs::SetLong(SP_LAST_COLLECTED, claimTime, false);
    // An older flag must go before the counter step, which may set a new one for this claim.
    TavrinPrefs::DeleteKey(SP_EXTRA_SPIN_AVAILABLE);
    UpdatePrizeCounterOnClaim();
    TavrinPrefs::Save();  // The claim is made when the spin starts: it must not wait for the wheel.
    AchievementMgr::CheckAll(AchievementMgr::AchievementType::DAILY_PRIZE);
    // Raised last, so listeners read the finished claim.
    PrizeCollectedEvent.Raise();
}

bool DailyPrizeMgr::HasExtraSpinAvailable() {
    if (HasClaimedToday())
        return TavrinPrefs::GetBool(SP_EXTRA_SPIN_AVAILABLE, false);
    // This query also writes: asking on an unclaimed day removes a leftover flag.
    TavrinPrefs::DeleteKey(SP_EXTRA_SPIN_AVAILABLE);
    return false;
}

void DailyPrizeMgr::ConsumeExtraSpin() {
    TavrinPrefs::DeleteKey(SP_EXTRA_SPIN_AVAILABLE);
    TavrinPrefs::Save();  // Used when the spin starts, like the claim.
}

int DailyPrizeMgr::GetPrizeCounter() {
    return TavrinPrefs::GetInt(SP_PRIZE_COUNTER, 0);
}

int DailyPrizeMgr::GetCurrentStreak() {
    return TavrinPrefs::GetInt(SP_CURRENT_STREAK, 0);
}

void DailyPrizeMgr::AdvanceStreakDay() {
    const int streak = GetCurrentStreak();
    // A streak of 6 becomes 7, and the claim after 7 starts again at 1.
    if (streak >= 1 && streak < MAX_STREAK)
        ExtendStreak();
    else
        InitStreak();
}

void DailyPrizeMgr::ExtendStreak() {
    TavrinPrefs::SetInt(SP_CURRENT_STREAK, GetCurrentStreak() + 1, false);
}

void DailyPrizeMgr::InitStreak() {
    TavrinPrefs::SetInt(SP_CURRENT_STREAK, 1, false);
}

void DailyPrizeMgr::UpdatePrizeCounterOnClaim() {
    // A negative stored value counts as 0. A counter of 5 becomes 6; at 6 the claim resets it to 0
    // and sets the flag.
    const int counter = std::max(0, GetPrizeCounter());
    if (counter < MAX_STREAK - 1) {
        TavrinPrefs::SetInt(SP_PRIZE_COUNTER, counter + 1, false);
    } else {
        TavrinPrefs::SetInt(SP_PRIZE_COUNTER, 0, false);
        TavrinPrefs::SetBool(SP_EXTRA_SPIN_AVAILABLE, true, false);
    }
}

int DailyPrizeMgr::GetPrizeIndexForDisplay(bool hasClaimedToday) {
    const int counter = GetPrizeCounter();
    // After a claim, 0 means the card was just completed, so day 7 is shown. Before a claim the
    // next day is shown: a counter of 3 gives 4.
    if (hasClaimedToday)
        return counter == 0 ? MAX_STREAK : std::clamp(counter, 1, MAX_STREAK);
    return counter >= 1 && counter <= MAX_STREAK - 1 ? counter + 1 : 1;
}
