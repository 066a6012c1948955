// The daily-challenge calendar: month positions and today's day on the server-zone clock.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "challenges/DailyChallengeMgr.h"
#include "challenges/TrophyMgr.h"
#include "challenges/UserDCMgr.h"
#include "core/DCData.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/ui/Resources.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "tests/fixtures/ReportLog.h"

namespace {

// Milliseconds, the unit in which the clock advances and the countdown is compared. The 64-bit
// type carries into products, so 2 * 24 * 60 * kMinute gives 172800000 without narrowing.
constexpr std::int64_t kMinute = 60000;

// Takes the fields as UTC, whatever zone offset a test sets later; hour and minute default to
// midnight.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0) {
    return platform::CivilTime{year, month, day, hour, minute, 0, 0}.ToUnixMs();
}

// A server reply at the device's present moment, as the game-server client hands it over.
void ReplyAt(std::int64_t serverUtcMs, int offsetMinutes) {
    // The device clock is pinned to the instant of the reply, so no time has passed since it and
    // each later AdvanceMs counts from there. The offset goes in before the server time, because
    // handing over the server time is what moves the singleton to a new date, and that date
    // depends on the offset.
    platform::DeviceClock::SetFixedUtcMs(serverUtcMs);
    Tavrin::SetServerTimeZoneOffsetMinutes(offsetMinutes);
    Tavrin::SetServerTime(serverUtcMs);
}

// A position is (year - 2020) * 12 + month - 8, with August 2020 as zero. January 2026 gives 72 +
// 1 - 8 = 65.
TEST(DailyChallengeMonths, PositionsCountFromAugust2020) {
    struct Case {
        int year, month, position;
    };
    const Case cases[] = {{2020, 8, 0},  {2020, 12, 4},  {2021, 1, 5},
                          {2026, 1, 65}, {2026, 12, 76}, {2027, 3, 79}};
    for (const Case& c : cases) {
        EXPECT_EQ(DailyChallengeMgr::GetMonthPosition(c.year, c.month), c.position)
            << c.year << "-" << c.month;
        // The way back must undo the carry at the year's end: position 4 is December 2020 and
        // position 5 is January 2021, not month 13 of 2020.
        EXPECT_EQ(DailyChallengeMgr::GetYearMonthFromPosition(c.position), std::make_pair(c.year, c.month));
    }
}

// The month has to be checked by itself, not just through the resulting position. 2020-13 would
// work out as 5, the place of January 2021, and 2021-0 as 4, the place of December 2020. INT32_MAX
// needs its check before the multiplication by 12, which would overflow an int.
TEST(DailyChallengeMonths, MonthsOutsideOneToTwelveAndYearsPastTheCalendarAreRefused) {
    for (const auto& [year, month] : std::vector<std::pair<int, int>>{
             {2021, 13}, {2021, 0}, {2021, -100}, {2200, 1}, {INT32_MAX, 12}, {2020, 13}}) {
        EXPECT_THROW(DailyChallengeMgr::GetMonthPosition(year, month), std::out_of_range)
            << year << " " << month;
    }
    // The last month accepted, at position 179 * 12 + 4 = 2152; the next one, January 2200, is
    // among the refused cases above.
    EXPECT_EQ(DailyChallengeMgr::GetMonthPosition(2199, 12), (2199 - 2020) * 12 + 4);
}

// Both months lie within 1 to 12, so they are refused for their position: July 2020 works out as
// -1 and December 2019 as -8.
TEST(DailyChallengeMonths, MonthBeforeTheFirstThrowsWithItsDate) {
    for (const auto& [year, month] : {std::pair{2020, 7}, std::pair{2019, 12}}) {
        // EXPECT_THROW would check the type alone; the handler is there to compare the text, which
        // must name the year and month asked for.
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
    // The singleton outlives a single test, so a date left by an earlier one has to be cleared
    // before the unsynchronized state can be seen.
    DailyChallengeMgr::ResetForTest();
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
    // The base holds year and month with two digits left free for the day: 20260300 + 14 =
    // 20260314.
    EXPECT_EQ(today.GetLevelBase() + today.GetDay(), 20260314);
    EXPECT_EQ(today.GetYearMonth112(), 202603);
    EXPECT_EQ(today.GetMonthPosition(), 67);
    // The countdown runs to midnight in the server's zone, so 23:50 leaves ten minutes; counted to
    // UTC midnight it would be seventy.
    EXPECT_EQ(DailyChallengeMgr::GetCountdownToNextDay(), 10 * kMinute);
}

// Between replies the date is projected from the device clock, which the player can change. The
// projection may therefore pass one midnight and then has to wait for a reply.
TEST(DailyChallengeToday, MovesOnOneDayAtMostWithoutANewReply) {
    ReplyAt(Utc(2026, 3, 14, 22, 50), 60);
    DailyChallengeMgr& today = DailyChallengeMgr::Instance();

    platform::DeviceClock::AdvanceMs(5 * kMinute);
    // The day is recomputed by this call; advancing the device clock does not by itself tell the
    // singleton. It is now 23:55 in the server's zone, still the 14th.
    today.UpdateServerSyncTime();
    EXPECT_EQ(today.GetDay(), 14);
    EXPECT_EQ(DailyChallengeMgr::GetCountdownToNextDay(), 5 * kMinute);

    platform::DeviceClock::AdvanceMs(25 * kMinute);  // Reopened 30 minutes after the reply.
    today.UpdateServerSyncTime();
    EXPECT_EQ(today.GetDay(), 15);
    // At 00:20 on the 15th the countdown stays at zero instead of starting again at 23 hours 40
    // minutes.
    EXPECT_EQ(DailyChallengeMgr::GetCountdownToNextDay(), 0);

    platform::DeviceClock::AdvanceMs(2 * 24 * 60 * kMinute);  // Two days later.
    today.UpdateServerSyncTime();
    EXPECT_EQ(today.GetDay(), 15);
}

// The one-day step may not leave the month. Noon on 31 March plus 24 hours is 1 April, yet month,
// day and month length stay those of March, so the three keep matching each other.
TEST(DailyChallengeToday, StaysOnTheMonthsLastDayUntilANewReply) {
    ReplyAt(Utc(2026, 3, 31, 12, 0), 0);
    DailyChallengeMgr& today = DailyChallengeMgr::Instance();
    platform::DeviceClock::AdvanceMs(24 * 60 * kMinute);
    today.UpdateServerSyncTime();
    EXPECT_EQ(today.GetMonth112(), 3);
    EXPECT_EQ(today.GetDay(), 31);
    EXPECT_TRUE(today.IsLastDayOfMonth());

    // The same reference shows April without a call to UpdateServerSyncTime: the reply refreshes
    // the singleton in place, so references to it stay usable.
    ReplyAt(Utc(2026, 4, 1, 12, 0), 0);
    EXPECT_EQ(today.GetMonth112(), 4);
    EXPECT_EQ(today.GetDay(), 1);
    EXPECT_EQ(today.GetDaysInMonth(), 30);
}

TEST(DailyChallengeToday, LeapYearFebruaryHas29Days) {
    ReplyAt(Utc(2028, 2, 10, 12, 0), 0);
    EXPECT_EQ(DailyChallengeMgr::Instance().GetDaysInMonth(), 29);
}

TEST(DailyChallengeTrophies, TrophyShownForAMonthsStars) {
    ReplyAt(Utc(2026, 12, 10, 12, 0), 0);  // Today: 10 December 2026.
    using Type = TrophyMgr::TYPE;
    struct Case {
        int year, month, stars;
        Type expected;
    };
    // Gold needs exactly three stars for each day and bronze exactly one; the other totals here
    // show silver, even 0 and 94. March 2021 has 31 days, giving 93 and 31. The current month
    // counts its days up to today, the 10th, giving 30 and 10, so 93 is silver there.
    const Case cases[] = {{2021, 3, 93, Type::GOLD},    {2021, 3, 31, Type::BRONZE},
                          {2021, 3, 50, Type::SILVER},  {2021, 3, 0, Type::SILVER},
                          {2021, 3, 94, Type::SILVER},  {2026, 12, 30, Type::GOLD},
                          {2026, 12, 10, Type::BRONZE}, {2026, 12, 93, Type::SILVER}};
    for (const Case& c : cases) {
        EXPECT_EQ(DailyChallengeMgr::GetTrophyType(c.year, c.month, c.stars), c.expected)
            << c.year << "-" << c.month << " " << c.stars;
    }
    // A custom calendar of the current month does not shorten it: only today's calendar does.
    UserDCMgr::Reset();
    // Thirty stars are three for each of the ten days so far, and both calendars below read them
    // from this stored record.
    UserDCMgr::SetDailyChallengeTrophyData(2026, 12, 30);
    EXPECT_EQ(DailyChallengeMgr::Instance().GetTrophyType(), Type::GOLD);
    EXPECT_EQ(DailyChallengeMgr(2026, 12).GetTrophyType(), Type::GOLD);
}

// An invalid calendar must still answer its getters, with zeros and a silver trophy, so that a
// caller can draw it. The log is created before the calendar because the constructor reports the
// refused month instead of throwing.
TEST(DailyChallengeTrophies, NotReadyShowsSilver) {
    pexla_test::ReportLog log;
    const DailyChallengeMgr invalid(2020, 7);
    EXPECT_FALSE(invalid.Ready);
    EXPECT_EQ(invalid.GetYear(), 0);
    EXPECT_TRUE(log.Contains("year:2020 month:7"));
    EXPECT_EQ(invalid.GetTrophyType(), TrophyMgr::TYPE::SILVER);
    EXPECT_EQ(invalid.GetDaysCompleted(), 0);

    // Silver and gold are both registered, so the name found below shows which type was chosen and
    // not merely which picture exists.
    engine::Resources::RegisterSprite("Sprites/trophies/trophy_08s", 64, 64);
    engine::Resources::RegisterSprite("Sprites/trophies/trophy_08g", 64, 64);
    EXPECT_EQ(invalid.GetTrophy(false).Name(), "trophy_08s");  // August's silver.
    EXPECT_FALSE(invalid.GetTrophy(true).IsEmpty());
}

TEST(DailyChallengeTrophies, PicturesFallBackToTheMonthsSilverThenJanuarys) {
    // Sprites stay registered for the whole run (templates share the registry): these are the first.
    EXPECT_TRUE(TrophyMgr::GetTrophy(TrophyMgr::TYPE::GOLD, 3, false).IsEmpty());
    for (const char* path : {"Sprites/trophies/trophy_01s", "Sprites/trophies/trophy_03g",
                             "Sprites/trophies/trophy_03s", "Sprites/trophies/trophy_12b"})
        engine::Resources::RegisterSprite(path, 64, 64);
    struct Case {
        TrophyMgr::TYPE type;
        int month;
        const char* expected;
    };
    // March has no bronze picture and falls to its own silver; April has none at all and falls to
    // January's silver. Month 13 is taken as December, whose bronze is registered, and -2 ends at
    // January.
    const Case cases[] = {{TrophyMgr::TYPE::GOLD, 3, "trophy_03g"},
                          {TrophyMgr::TYPE::BRONZE, 3, "trophy_03s"},
                          {TrophyMgr::TYPE::GOLD, 4, "trophy_01s"},
                          {TrophyMgr::TYPE::BRONZE, 13, "trophy_12b"},
                          {TrophyMgr::TYPE::SILVER, -2, "trophy_01s"}};
    for (const Case& c : cases)
        EXPECT_EQ(TrophyMgr::GetTrophy(c.type, c.month, false).Name(), c.expected) << c.month;
    EXPECT_FALSE(TrophyMgr::GetTrophy(TrophyMgr::TYPE::GOLD, 3, true).IsEmpty());
}

TEST(DailyChallengeCalendar, DaysCompletedCountsTheLeadingWonDays) {
    struct Case {
        std::string progress;
        int days;
    };
    const std::string none = DCData::DEFAULT_MONTH_TEXT;
    // The leading x fills index 0, so the character at index d belongs to day d, and 31 days make
    // 32 characters. Counting stops at the first 0: "x12030" gives 2, although day 4 is won, and
    // "x0111" gives 0.
    const Case cases[] = {{none, 0},
                          {"x333" + std::string(28, '0'), 3},
                          {"x12030" + std::string(26, '0'), 2},
                          {"x0111" + std::string(27, '0'), 0},
                          {"x" + std::string(31, '2'), 31}};
    for (const Case& c : cases) {
        // Clears what the previous case left in UserDCMgr before new progress is saved, so that
        // each calendar counts its own text.
        UserDCMgr::Reset();
        DCData::SaveData(c.progress, none, 2021, 3);
        const DailyChallengeMgr march(2021, 3);
        ASSERT_TRUE(march.Ready);
        EXPECT_EQ(march.GetDay(), 1);
        EXPECT_EQ(march.GetDaysCompleted(), c.days) << c.progress;
        EXPECT_EQ(march.IsMonthCompleted(), c.days == 31) << c.progress;
    }
}

TEST(DailyChallengeCalendar, CustomInstanceOwnsAPastMonthAndOnlyRefersToToday) {
    ReplyAt(Utc(2026, 12, 10, 12, 0), 0);
    struct Case {
        const char* stored;  // nullptr: nothing stored.
        int year;            // 0: the singleton.
    };
    // A stored value that names no usable month leads back to the singleton: zeros, a month before
    // August 2020, a month 13 or text without numbers. The current month, "2026|12", still yields
    // a separate calendar standing on day 1.
    const Case cases[] = {{nullptr, 0}, {"0|0", 0},       {"2020|7", 0},    {"2021|13", 0},
                          {"junk", 0},  {"2021|3", 2021}, {"2026|12", 2026}};
    for (const Case& c : cases) {
        if (c.stored)
            TavrinPrefs::SetString(DailyChallengeMgr::SP_DC_CUSTOM_YM, c.stored, false);
        else
            DailyChallengeMgr::ResetCustomYM();
        const DailyChallengeMgr::CustomInstance calendar = DailyChallengeMgr::GetCustomInstance();
        EXPECT_EQ(calendar.IsCustom(), c.year != 0) << (c.stored ? c.stored : "none");
        if (c.year == 0) {
            // Addresses are compared because equal contents would not tell a copy from the
            // singleton; a copy would miss later replies.
            EXPECT_EQ(&calendar.Get(), &DailyChallengeMgr::Instance());
        } else {
            EXPECT_EQ(calendar->GetYear(), c.year);
            EXPECT_EQ(calendar->GetDay(), 1);
            EXPECT_TRUE(calendar->isCustomYearMonthMode);
            EXPECT_TRUE(calendar->Ready);
        }
    }

    DailyChallengeMgr::SetCustomYM(2022, 5);
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengeMgr::SP_DC_CUSTOM_YM, ""), "2022|5");
    DailyChallengeMgr::SetCustomYM(2020, 7);  // Before the first month: ignored.
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengeMgr::SP_DC_CUSTOM_YM, ""), "2022|5");
    EXPECT_EQ(DailyChallengeMgr::GetCustomInstance()->GetYearMonth112(), 202205);
    DailyChallengeMgr::ResetCustomYM();
    EXPECT_FALSE(DailyChallengeMgr::GetCustomInstance().IsCustom());
    // Today's calendar still follows the server clock; a custom one never moves.
    DailyChallengeMgr past(2021, 2);
    // A reply for the next day moves the singleton from 10 to 11, while the calendar built for
    // February 2021 keeps day 1.
    ReplyAt(Utc(2026, 12, 11, 12, 0), 0);
    EXPECT_EQ(DailyChallengeMgr::Instance().GetDay(), 11);
    EXPECT_EQ(past.GetDay(), 1);
    EXPECT_EQ(past.GetDaysInMonth(), 28);
    // A refused month also takes Ready away from a calendar that had it, so the object may not be
    // used as its former month after a false result.
    EXPECT_FALSE(past.UpdateCustomServerSyncTime(2020, 7));
    EXPECT_FALSE(past.Ready);
}

}  // namespace
