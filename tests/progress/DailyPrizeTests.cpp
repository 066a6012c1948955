// The daily prize's claim state: the week's card and streak, the extra spin and its end with the day,
// the claim saved when it is made, dates compared rather than times, the server clock's day, the draw
// with an injected random source, the menu icon's day and the reset that leaves the prize alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"
#include "progress/DailyPrizeMgr.h"
#include "progress/DailyPrizePanel.h"
#include "progress/GemsHelper.h"
#include "progress/ProgressTestSupport.h"
#include "progress/UserMgr.h"

namespace {

using pexla_test::SetNowUtc;

std::int64_t UtcMs(int year, int month, int day, int hour = 12) {
    return platform::CivilTime{year, month, day, hour, 0}.ToUnixMs();
}

TEST(DailyPrizeMgr, AWeekOfClaimsFillsTheCardAndTheSeventhEarnsAnExtraSpin) {
    int raised = 0;
    const engine::EventToken token = DailyPrizeMgr::PrizeCollectedEvent.Add([&] { ++raised; });
    EXPECT_FALSE(DailyPrizeMgr::HasClaimedToday());
    for (int day = 1; day <= 8; ++day) {
        SCOPED_TRACE(day);
        SetNowUtc(2027, 3, day, 9);
        EXPECT_FALSE(DailyPrizeMgr::HasClaimedToday());
        EXPECT_FALSE(DailyPrizeMgr::HasExtraSpinAvailable());
        DailyPrizeMgr::PrizeCollected();
        DailyPrizeMgr::PrizeCollected();  // Once a day.
        EXPECT_TRUE(DailyPrizeMgr::HasClaimedToday());
        EXPECT_EQ(raised, day);
        EXPECT_EQ(DailyPrizeMgr::GetCurrentStreak(), day == 8 ? 1 : day);
        EXPECT_EQ(DailyPrizeMgr::GetPrizeCounter(), day % 7);
        EXPECT_EQ(DailyPrizeMgr::HasExtraSpinAvailable(), day == 7);
        EXPECT_EQ(TavrinPrefs::GetLong(DailyPrizeMgr::SP_LAST_COLLECTED, 0), UtcMs(2027, 3, day, 9));
    }
    DailyPrizeMgr::PrizeCollectedEvent.Remove(token);
}

TEST(DailyPrizeMgr, AnUnusedExtraSpinEndsWithItsDayAndAUsedOneIsGone) {
    TavrinPrefs::SetInt(DailyPrizeMgr::SP_PRIZE_COUNTER, 6, true);
    SetNowUtc(2027, 3, 1, 23);
    DailyPrizeMgr::PrizeCollected();
    ASSERT_TRUE(DailyPrizeMgr::HasExtraSpinAvailable());
    SetNowUtc(2027, 3, 2, 0);
    EXPECT_FALSE(DailyPrizeMgr::HasExtraSpinAvailable());
    EXPECT_FALSE(TavrinPrefs::GetBool(DailyPrizeMgr::SP_EXTRA_SPIN_AVAILABLE, false));
    SetNowUtc(2027, 3, 1, 23);  // Even the same day again finds it deleted.
    EXPECT_FALSE(DailyPrizeMgr::HasExtraSpinAvailable());

    TavrinPrefs::SetBool(DailyPrizeMgr::SP_EXTRA_SPIN_AVAILABLE, true, true);
    DailyPrizeMgr::ConsumeExtraSpin();
    EXPECT_FALSE(DailyPrizeMgr::HasExtraSpinAvailable());
}

// The claim is made when the spin starts; an app killed before the wheel stops keeps it.
TEST(DailyPrizeMgr, TheClaimAndTheUsedExtraSpinAreOnDiskAtOnce) {
    TavrinPrefs::SetInt(DailyPrizeMgr::SP_PRIZE_COUNTER, 6, true);
    TavrinPrefs::SetInt(DailyPrizeMgr::SP_CURRENT_STREAK, 6, true);
    SetNowUtc(2027, 3, 1);
    DailyPrizeMgr::PrizeCollected();
    pexla_test::ReloadPrefsFromDisk();
    EXPECT_TRUE(DailyPrizeMgr::HasClaimedToday());
    EXPECT_EQ(DailyPrizeMgr::GetCurrentStreak(), 7);
    EXPECT_EQ(DailyPrizeMgr::GetPrizeCounter(), 0);
    EXPECT_TRUE(DailyPrizeMgr::HasExtraSpinAvailable());

    DailyPrizeMgr::ConsumeExtraSpin();
    pexla_test::ReloadPrefsFromDisk();
    EXPECT_FALSE(TavrinPrefs::GetBool(DailyPrizeMgr::SP_EXTRA_SPIN_AVAILABLE, false));
}

TEST(DailyPrizeMgr, DatesAreComparedAndTheStreakGrowsWhateverTheGap) {
    SetNowUtc(2027, 3, 1);
    DailyPrizeMgr::PrizeCollected();
    SetNowUtc(2027, 3, 8);  // A week later the streak still grows by one.
    DailyPrizeMgr::PrizeCollected();
    EXPECT_EQ(DailyPrizeMgr::GetCurrentStreak(), 2);

    // A claim stamped on a later date is not today's: another claim is allowed.
    TavrinPrefs::SetLong(DailyPrizeMgr::SP_LAST_COLLECTED, UtcMs(2027, 3, 20), true);
    EXPECT_FALSE(DailyPrizeMgr::HasClaimedToday());
    DailyPrizeMgr::PrizeCollected();
    EXPECT_EQ(DailyPrizeMgr::GetCurrentStreak(), 3);
    EXPECT_EQ(TavrinPrefs::GetLong(DailyPrizeMgr::SP_LAST_COLLECTED, 0), UtcMs(2027, 3, 8));
}

TEST(DailyPrizeMgr, OnceTheServerClockIsSetANewDayWaitsForAServerReply) {
    Tavrin::SetServerTime(UtcMs(2027, 3, 1, 22));
    DailyPrizeMgr::PrizeCollected();
    EXPECT_EQ(TavrinPrefs::GetLong(DailyPrizeMgr::SP_LAST_COLLECTED, 0), UtcMs(2027, 3, 1, 22));
    SetNowUtc(2027, 3, 3);  // The device has moved on; the server clock does not by itself.
    EXPECT_TRUE(DailyPrizeMgr::HasClaimedToday());
    Tavrin::SetServerTime(UtcMs(2027, 3, 2, 1));
    EXPECT_FALSE(DailyPrizeMgr::HasClaimedToday());
}

TEST(DailyPrizeMgr, TheMenuIconsDay) {
    const std::vector<std::pair<int, std::pair<int, int>>> cases = {
        // counter -> (day while claimed, day while not)
        {0, {7, 1}}, {1, {1, 2}}, {3, {3, 4}}, {6, {6, 7}}, {9, {7, 1}}, {-2, {1, 1}},
    };
    for (const auto& [counter, days] : cases) {
        SCOPED_TRACE(counter);
        TavrinPrefs::SetInt(DailyPrizeMgr::SP_PRIZE_COUNTER, counter, false);
        EXPECT_EQ(DailyPrizeMgr::GetPrizeIndexForDisplay(true), days.first);
        EXPECT_EQ(DailyPrizeMgr::GetPrizeIndexForDisplay(false), days.second);
    }
}

TEST(DailyPrizeMgr, APlayerResetLeavesThePrizeKeys) {
    TavrinPrefs::SetInt(DailyPrizeMgr::SP_PRIZE_COUNTER, 6, true);
    DailyPrizeMgr::PrizeCollected();
    UserMgr::ResetPlayer();
    pexla_test::ReloadPrefsFromDisk();
    EXPECT_TRUE(DailyPrizeMgr::HasClaimedToday());
    EXPECT_EQ(DailyPrizeMgr::GetCurrentStreak(), 1);
    EXPECT_EQ(DailyPrizeMgr::GetPrizeCounter(), 0);
    EXPECT_TRUE(DailyPrizeMgr::HasExtraSpinAvailable());
}

TEST(DailyPrizeDraw, OddsAndSlicesFromAnInjectedSource) {
    struct Case {
        int roll;
        double fraction;
        DailyPrizePanel::Reward reward;
    };
    const std::vector<Case> cases = {
        {1, 0.0, {0, 1}},   {55, 0.49, {0, 1}}, {55, 0.5, {3, 1}},   {56, 0.2, {1, 2}},
        {85, 0.99, {4, 2}}, {86, 0.0, {2, 3}},  {100, 0.99, {2, 3}},
    };
    DailyPrizePanel panel;  // The draw needs no scene.
    std::vector<std::pair<int, int>> asked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        panel.randomRoll = [&](int min, int max) {
            asked.emplace_back(min, max);
            return c.roll;
        };
        panel.randomFraction = [&] { return c.fraction; };
        EXPECT_EQ(panel.GetNextReward(), c.reward);
    }
    for (const auto& range : asked)
        EXPECT_EQ(range, std::make_pair(1, 101));  // 1 to 100, each equally likely.
}

}  // namespace
