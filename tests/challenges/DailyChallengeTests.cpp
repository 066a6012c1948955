// The daily-challenge calendar: month positions and today's day on the server-zone clock.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <utility>
#include <vector>

#include <stdexcept>

#include "challenges/DailyChallengeMgr.h"
#include "core/Tavrin.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"

namespace {

constexpr std::int64_t kMinute = 60000;

std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0) {
    return platform::CivilTime{year, month, day, hour, minute, 0, 0}.ToUnixMs();
}

// A server reply at the device's present moment, as the game-server client hands it over.
void ReplyAt(std::int64_t serverUtcMs, int offsetMinutes) {
    platform::DeviceClock::SetFixedUtcMs(serverUtcMs);
    Tavrin::SetServerTimeZoneOffsetMinutes(offsetMinutes);
    Tavrin::SetServerTime(serverUtcMs);
}

TEST(DailyChallengeMonths, PositionsCountFromAugust2020) {
    struct Case {
        int year, month, position;
    };
    const Case cases[] = {{2020, 8, 0},  {2020, 12, 4},  {2021, 1, 5},
                          {2026, 1, 65}, {2026, 12, 76}, {2027, 3, 79}};
    for (const Case& c : cases) {
        EXPECT_EQ(DailyChallengeMgr::GetMonthPosition(c.year, c.month), c.position)
            << c.year << "-" << c.month;
        EXPECT_EQ(DailyChallengeMgr::GetYearMonthFromPosition(c.position), std::make_pair(c.year, c.month));
    }
}

TEST(DailyChallengeMonths, MonthsOutsideOneToTwelveAndYearsPastTheCalendarAreRefused) {
    for (const auto& [year, month] : std::vector<std::pair<int, int>>{
             {2021, 13}, {2021, 0}, {2021, -100}, {2200, 1}, {INT32_MAX, 12}, {2020, 13}}) {
        EXPECT_THROW(DailyChallengeMgr::GetMonthPosition(year, month), std::out_of_range)
            << year << " " << month;
    }
    EXPECT_EQ(DailyChallengeMgr::GetMonthPosition(2199, 12), (2199 - 2020) * 12 + 4);
}

TEST(DailyChallengeMonths, MonthBeforeTheFirstThrowsWithItsDate) {
    for (const auto& [year, month] : {std::pair{2020, 7}, std::pair{2019, 12}}) {
        try {
            DailyChallengeMgr::GetMonthPosition(year, month);
            FAIL() << "no failure for " << year << "-" << month;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()),
                      "GetMonthPosition() Y:" + std::to_string(year) + " M:" + std::to_string(month));
        }
    }
}

TEST(DailyChallengeToday, WithoutAServerReplyNothingIsKnown) {
    const DailyChallengeMgr& today = DailyChallengeMgr::Instance();
    EXPECT_FALSE(today.Ready);
    EXPECT_EQ(today.GetYear(), 0);
    EXPECT_EQ(DailyChallengeMgr::GetCountdownToNextDay(), 0);
}

TEST(DailyChallengeToday, FollowsTheServerZoneDateAndLevelIds) {
    ReplyAt(Utc(2026, 3, 14, 22, 50), 60);  // 23:50 on 14 March in the server's zone.
    const DailyChallengeMgr& today = DailyChallengeMgr::Instance();
    ASSERT_TRUE(today.Ready);
    EXPECT_EQ(today.GetYear(), 2026);
    EXPECT_EQ(today.GetMonth112(), 3);
    EXPECT_EQ(today.GetDay(), 14);
    EXPECT_EQ(today.GetDaysInMonth(), 31);
    EXPECT_EQ(today.GetLevelBase() + today.GetDay(), 20260314);
    EXPECT_EQ(today.GetYearMonth112(), 202603);
    EXPECT_EQ(today.GetMonthPosition(), 67);
    EXPECT_EQ(DailyChallengeMgr::GetCountdownToNextDay(), 10 * kMinute);
}

TEST(DailyChallengeToday, MovesOnOneDayAtMostWithoutANewReply) {
    ReplyAt(Utc(2026, 3, 14, 22, 50), 60);
    DailyChallengeMgr& today = DailyChallengeMgr::Instance();

    platform::DeviceClock::AdvanceMs(5 * kMinute);
    today.UpdateServerSyncTime();
    EXPECT_EQ(today.GetDay(), 14);
    EXPECT_EQ(DailyChallengeMgr::GetCountdownToNextDay(), 5 * kMinute);

    platform::DeviceClock::AdvanceMs(25 * kMinute);  // Reopened 30 minutes after the reply.
    today.UpdateServerSyncTime();
    EXPECT_EQ(today.GetDay(), 15);
    EXPECT_EQ(DailyChallengeMgr::GetCountdownToNextDay(), 0);

    platform::DeviceClock::AdvanceMs(2 * 24 * 60 * kMinute);  // Two days later.
    today.UpdateServerSyncTime();
    EXPECT_EQ(today.GetDay(), 15);
}

TEST(DailyChallengeToday, StaysOnTheMonthsLastDayUntilANewReply) {
    ReplyAt(Utc(2026, 3, 31, 12, 0), 0);
    DailyChallengeMgr& today = DailyChallengeMgr::Instance();
    platform::DeviceClock::AdvanceMs(24 * 60 * kMinute);
    today.UpdateServerSyncTime();
    EXPECT_EQ(today.GetMonth112(), 3);
    EXPECT_EQ(today.GetDay(), 31);
    EXPECT_TRUE(today.IsLastDayOfMonth());

    ReplyAt(Utc(2026, 4, 1, 12, 0), 0);
    EXPECT_EQ(today.GetMonth112(), 4);
    EXPECT_EQ(today.GetDay(), 1);
    EXPECT_EQ(today.GetDaysInMonth(), 30);
}

TEST(DailyChallengeToday, LeapYearFebruaryHas29Days) {
    ReplyAt(Utc(2028, 2, 10, 12, 0), 0);
    EXPECT_EQ(DailyChallengeMgr::Instance().GetDaysInMonth(), 29);
}

}  // namespace
