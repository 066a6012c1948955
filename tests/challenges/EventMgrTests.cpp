// The seasonal-event calendar: the start and end of events, which event is current or next, the status
// boundaries, medals, level bases, postcards, grids and the shared record that follows the server clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "challenges/EventMgr.h"
#include "core/Tavrin.h"
#include "core/UserData.h"
#include "engine/ui/Resources.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace {

using Id = EventMgr::EventId;
using Status = EventMgr::EventStatusType;
using Medal = EventMgr::EventMedalType;

// Fills the fields by name and goes down to seconds, since events end at 23:59:59; fields not
// named keep their defaults.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    platform::CivilTime civil;
    civil.year = year;
    civil.month = month;
    civil.day = day;
    civil.hour = hour;
    civil.minute = minute;
    civil.second = second;
    return civil.ToUnixMs();
}

}  // namespace

TEST(EventMgr, EventsOf2026StartAtTenAndEndAtTheLastSecondOfTheirLastDay) {
    Tavrin::SetServerTime(Utc(2026, 1, 1));
    struct Case {
        Id id;
        std::int64_t start;
        std::int64_t end;
    };
    // The dates cover fixed days, weekday rules and the lunar table. The lunar event also crosses
    // a month's end: from 17 February, 15 days run to 3 March because February 2026 has 28.
    const std::vector<Case> cases = {
        {Id::ZODIAC, Utc(2026, 1, 4, 10), Utc(2026, 1, 14, 23, 59, 59)},
        {Id::LOVE, Utc(2026, 2, 14, 10), Utc(2026, 2, 16, 23, 59, 59)},
        {Id::LUNAR_NEW_YEAR, Utc(2026, 2, 17, 10), Utc(2026, 3, 3, 23, 59, 59)},
        {Id::CIRCUS, Utc(2026, 3, 6, 10), Utc(2026, 3, 9, 23, 59, 59)},  // First Friday of March.
        {Id::SPRING, Utc(2026, 3, 16, 10), Utc(2026, 3, 22, 23, 59, 59)},
        {Id::BIRTHDAY, Utc(2026, 11, 11, 10), Utc(2026, 11, 12, 23, 59, 59)},
        {Id::OCEAN, Utc(2026, 12, 7, 10), Utc(2026, 12, 13, 23, 59, 59)},  // First Monday of December.
        {Id::NEW_YEAR, Utc(2026, 12, 24, 10), Utc(2026, 12, 31, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        EventMgr event(c.id, Utc(2026, 1, 1));
        EXPECT_EQ(event.calStartDate, c.start) << static_cast<int>(c.id);
        EXPECT_EQ(event.calEndDate, c.end) << static_cast<int>(c.id);
        EXPECT_EQ(event.totalLevels, EventMgr::eventTotalLevels[static_cast<std::size_t>(c.id)]);
        EXPECT_FALSE(event.durationText.empty());
    }
    // The record for no event is a finished one with the minimum date as its start, so code that
    // reads its fields needs no special case.
    EventMgr none(Id::NONE, Utc(2026, 1, 1));
    EXPECT_EQ(none.status, Status::FINISHED);
    EXPECT_EQ(none.calStartDate, EventMgr::MIN_DATE);
}

TEST(EventMgr, StatusChangesAtThePreStartAndAtTheStart) {
    Tavrin::SetServerTime(Utc(2026, 3, 1));
    const std::int64_t start = Utc(2026, 3, 16, 10);
    // The upcoming phase opens three days before the start, here on 13 March at 10:00. That
    // instant still counts as forthcoming and the phase begins one millisecond later, whereas the
    // start itself already counts as active.
    const std::int64_t preStart = start - 3 * 86400000LL;
    EXPECT_EQ(EventMgr(Id::SPRING, preStart - 1).status, Status::FORTHCOMING);
    EXPECT_EQ(EventMgr(Id::SPRING, preStart).status, Status::FORTHCOMING);
    EXPECT_EQ(EventMgr(Id::SPRING, preStart + 1).status, Status::UPCOMING);
    EXPECT_EQ(EventMgr(Id::SPRING, start - 1).status, Status::UPCOMING);
    EXPECT_EQ(EventMgr(Id::SPRING, start).status, Status::ACTIVE);
    EXPECT_EQ(EventMgr(Id::SPRING, Utc(2026, 3, 22, 23, 59, 59)).status, Status::ACTIVE);
    // Midnight is one second after the stored end, and the end itself, tested above, still belongs
    // to the event.
    EXPECT_EQ(EventMgr(Id::SPRING, Utc(2026, 3, 23)).status, Status::FINISHED);
    EXPECT_GT(EventMgr(Id::SPRING, start).GetTimeLeft(), 0);
}

TEST(EventMgr, ProjectedTimePastTheEndFinishesAnEventWithoutANewServerTime) {
    Tavrin::SetServerTime(Utc(2026, 3, 22, 23));
    EventMgr before(Id::SPRING);
    EXPECT_EQ(before.status, Status::ACTIVE);
    // From 23:00:00 to 23:59:59 is 3599 seconds.
    EXPECT_EQ(before.GetTimeLeft(), 3599000);

    // The projected time is now 01:00 on 23 March, 3601 seconds past the end. The time left is
    // held at zero and does not become negative.
    platform::DeviceClock::AdvanceMs(2 * 3600000LL);
    EventMgr after(Id::SPRING);
    EXPECT_EQ(after.status, Status::FINISHED);
    EXPECT_EQ(after.GetTimeLeft(), 0);
    EXPECT_EQ(before.GetTimeLeft(), 0);  // The remaining time moves with the device clock.
}

// The lunar new year has id 3 and LOVE id 4, but their dates swap from year to year, so a search
// in id order would pick the wrong one in 2026, when LOVE starts on 14 February and the lunar
// event on 17 February.
TEST(EventMgr, NextEventTakesTheLunarPairInCalendarOrder) {
    struct Case {
        std::int64_t now;
        Id id;
        Status status;
    };
    const std::vector<Case> cases = {
        {Utc(2026, 2, 1), Id::LOVE, Status::FORTHCOMING},  // Love before the lunar new year, ids aside.
        {Utc(2026, 2, 17, 9), Id::LUNAR_NEW_YEAR, Status::UPCOMING},
        {Utc(2026, 1, 5), Id::ZODIAC, Status::ACTIVE},
        {Utc(2025, 1, 25), Id::LUNAR_NEW_YEAR, Status::FORTHCOMING},  // 29 January comes first in 2025.
        {Utc(2025, 2, 13), Id::LOVE, Status::UPCOMING},
    };
    for (const Case& c : cases) {
        Tavrin::SetServerTime(c.now);
        // An argument of 0 means the server clock; passing the same instant explicitly, as below,
        // must choose the same event.
        std::unique_ptr<EventMgr> next = EventMgr::GetNextEvent(0);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->id, c.id) << c.now;
        EXPECT_EQ(next->status, c.status) << c.now;
        std::unique_ptr<EventMgr> atInstant = EventMgr::GetNextEvent(c.now);
        ASSERT_TRUE(atInstant);
        EXPECT_EQ(atInstant->id, c.id);
    }

    // Once the year's last event is over by the projected time, no event is left until a reply of the new
    // year.
    Tavrin::SetServerTime(Utc(2026, 12, 31, 23));
    // Projected, it is 01:00 on 1 January 2027, but the calendar keeps the year of the last reply.
    // The result is then a NONE record and not null; null is kept for the time before any reply.
    platform::DeviceClock::AdvanceMs(2 * 3600000LL);
    std::unique_ptr<EventMgr> none = EventMgr::GetNextEvent(0);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->id, Id::NONE);
    EXPECT_EQ(none->status, Status::FINISHED);
}

TEST(EventMgr, WithoutServerTimeThereIsNoCalendar) {
    // A test run earlier in the same process may have left its clock and calendar.
    Tavrin::serverTime = 0;
    // The shared record has to go along with the server time, or Instance could still hand out the
    // one made by an earlier test.
    EventMgr::_instance.reset();
    EXPECT_EQ(Tavrin::GetServerTime(), 0);
    EXPECT_EQ(EventMgr::Instance(), nullptr);
    EXPECT_EQ(EventMgr::GetNextEvent(0), nullptr);
    // EXPECT_THROW cannot look at the message, so the inner handler compares it and throws again
    // to let the macro see the exception.
    EXPECT_THROW(
        {
            try {
                EventMgr event(Id::LOVE);
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "Not synchronized with server");
                throw;
            }
        },
        std::exception);
    // An explicit instant of 0 is refused as a bad argument, apart from the missing
    // synchronization reported above.
    EXPECT_THROW(EventMgr(Id::LOVE, 0), std::invalid_argument);
}

TEST(EventMgr, SharedRecordIsRefreshedInPlaceByTheServerClock) {
    Tavrin::SetServerTime(Utc(2026, 2, 1));
    // The pointer is kept to show below that a new server time changes the contents and not the
    // address, so code holding the record sees the new event.
    EventMgr* shared = EventMgr::Instance();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetId(), Id::LOVE);

    Tavrin::SetServerTime(Utc(2026, 3, 17, 12));  // Calls UpdateServerSyncTime on the shared record.
    EXPECT_EQ(EventMgr::Instance(), shared);
    EXPECT_EQ(shared->GetId(), Id::SPRING);
    EXPECT_EQ(shared->GetStatus(), Status::ACTIVE);
    // Level count and grid type must change together with the id; a value left over from LOVE
    // would give 5 levels on a 3 by 3 shape.
    EXPECT_EQ(shared->GetTotalLevels(), 15);
    EXPECT_EQ(shared->GetYear(), 2026);
    EXPECT_EQ(shared->GetGridType(), EventMgr::EventGridType::_5x5D);
}

TEST(EventMgr, TimeToStartCountsFromTheRecordsServerDate) {
    Tavrin::SetServerTime(Utc(2026, 2, 13, 10));
    EventMgr love(Id::LOVE);
    // LOVE starts at 10:00 the next day, 24 hours or 86400000 ms away.
    EXPECT_EQ(love.GetTimeToStart(), 86400000);
    EventMgr zodiac(Id::ZODIAC);
    // ZODIAC started on 4 January, so the wait is zero and not a negative number.
    EXPECT_EQ(zodiac.GetTimeToStart(), 0);
}

TEST(EventMgr, MedalsLevelBasesAndNames) {
    EXPECT_EQ(EventMgr::GetTotalLevels(static_cast<int>(Id::EARTH)), 9);
    // The limits are three, two and one star per level. With EARTH's 9 levels that makes 27, 18
    // and 9; 17 is still bronze and 8 earns nothing.
    EXPECT_EQ(EventMgr::GetMedalType(static_cast<int>(Id::EARTH), 27), Medal::GOLD);
    EXPECT_EQ(EventMgr::GetMedalType(static_cast<int>(Id::EARTH), 18), Medal::SILVER);
    EXPECT_EQ(EventMgr::GetMedalType(static_cast<int>(Id::EARTH), 17), Medal::BRONZE);
    EXPECT_EQ(EventMgr::GetMedalType(static_cast<int>(Id::EARTH), 9), Medal::BRONZE);
    EXPECT_EQ(EventMgr::GetMedalType(static_cast<int>(Id::EARTH), 8), Medal::NONE);
    // An id outside the table throws instead of reading past its end.
    EXPECT_THROW(EventMgr::GetTotalLevels(29), std::out_of_range);

    Tavrin::SetServerTime(Utc(2026, 2, 1));
    EventMgr love(Id::LOVE);
    // Year, id and two free digits for the level: 20260400 for id 4.
    EXPECT_EQ(love.GetLevelBase(), 2026 * 10000 + 4 * 100);
    EXPECT_EQ(love.GetMedalType(15), Medal::GOLD);
}

TEST(EventMgr, LunarTablesRepeatEveryTwelveYears) {
    EXPECT_EQ(EventMgr::GetLunarYearDates(2025), (std::array<int, 2>{29, 1}));
    EXPECT_EQ(EventMgr::GetLunarYearDates(2037), (std::array<int, 2>{29, 1}));
    EXPECT_EQ(EventMgr::GetLoveDates(2027), (std::array<int, 2>{1, 2}));
    // In C++ -5 % 12 is -5, so a bare remainder could not index the table. The result matches that
    // of 2027, whose remainder is 11.
    EXPECT_EQ(EventMgr::GetLoveDates(-5), (std::array<int, 2>{1, 2}));  // A negative remainder: column 11.
    // The arguments are weekday with Sunday as 0, which one, year and month. The Fridays of
    // February 2026 are 6, 13, 20 and 27, so a fifth gives the minimum date instead of running on
    // into March.
    EXPECT_EQ(EventMgr::GetNthDayOfMonth(5, 5, 2026, 2), EventMgr::MIN_DATE);  // No fifth Friday.
    EXPECT_EQ(EventMgr::GetNthDayOfMonth(1, 3, 2026, 3), Utc(2026, 3, 16));
    // Dates before 1970 have a negative day count, and the weekday must still come out right for
    // them.
    EXPECT_EQ(EventMgr::GetNthDayOfMonth(0, 1, 1969, 6), Utc(1969, 6, 1));  // A Sunday before 1970.
}

TEST(EventMgr, PostcardNames) {
    EventMgr::PostcardFiles lunar2025 =
        EventMgr::GetPostcardFiles(static_cast<int>(Id::LUNAR_NEW_YEAR), 2025);
    // The suffix is the year modulo 12: 2025 gives 09 and 2026 gives 10. From 2026 the primary
    // picture is in a folder for the year, and the undated name or the twelve-year one serves as
    // the fallback.
    EXPECT_EQ(lunar2025.Primary, "ev_03_09.png");
    EXPECT_EQ(lunar2025.Fallback, "ev_03.png");
    EventMgr::PostcardFiles lunar2026 =
        EventMgr::GetPostcardFiles(static_cast<int>(Id::LUNAR_NEW_YEAR), 2026);
    EXPECT_EQ(lunar2026.Primary, "2026/ev_03.png");
    EXPECT_EQ(lunar2026.Fallback, "ev_03_10.png");
    EventMgr::PostcardFiles halloween = EventMgr::GetPostcardFiles(static_cast<int>(Id::HALLOWEEN), 2026);
    EXPECT_EQ(halloween.Primary, "2026/ev_22.png");
    EXPECT_EQ(halloween.Fallback, "ev_22.png");
    EXPECT_EQ(EventMgr::GetPostcardFiles(static_cast<int>(Id::HALLOWEEN), 2025).Primary, "ev_22.png");
    // Without a year the server-zone year counts, and the device's year before the first reply.
    EXPECT_EQ(EventMgr::GetPostcardFileName(static_cast<int>(Id::LOVE), 0, true), "2026/ev_04.png");
    Tavrin::SetServerTime(Utc(2027, 5, 1));
    EXPECT_EQ(EventMgr::GetPostcardFileName(static_cast<int>(Id::LOVE), 0, true), "2027/ev_04.png");
    // With false the fallback name is returned, so the year 2030 leaves no trace in it.
    EXPECT_EQ(EventMgr::GetPostcardFileName(static_cast<int>(Id::LOVE), 2030, false), "ev_04.png");
}

TEST(EventMgr, EveryGridHoldsExactlyTheLevelsOfItsEvents) {
    for (int id = EventMgr::FIRST_EVENT_ID; id <= EventMgr::LAST_EVENT_ID; ++id) {
        EventMgr::EventGridType grid = EventMgr::eventGridType[static_cast<std::size_t>(id)];
        int side = EventMgr::GetGridBaseSize(grid);
        // Two lists of side * side entries: the first holds the level that begins at a place, with
        // 0 where none begins, as under the second half of a double tile. The second must be set
        // wherever a level begins.
        std::vector<std::vector<int>> data = EventMgr::GetGridData(grid);
        ASSERT_EQ(data.size(), 2u);
        ASSERT_EQ(data[0].size(), static_cast<std::size_t>(side * side));
        std::vector<int> levels;
        for (std::size_t cell = 0; cell < data[0].size(); ++cell) {
            if (data[0][cell] == 0)
                continue;
            levels.push_back(data[0][cell]);
            EXPECT_NE(data[1][cell], 0) << "event " << id << " cell " << cell;
        }
        // Sorted and compared with 1, 2 and so on up to the event's total, the levels show a gap,
        // a duplicate or a surplus number alike.
        std::sort(levels.begin(), levels.end());
        std::vector<int> expected(static_cast<std::size_t>(EventMgr::GetTotalLevels(id)));
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(levels, expected) << "event " << id;
    }

    Tavrin::TEST_MODE = true;
    std::vector<std::string> errors;
    platform::Log::SetSinkForTest([&](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error)
            errors.emplace_back(text);
    });
    // The twelve shapes are numbered 0 to 11, so 12 is just past the end and -1 just before the
    // start. Both fall back to the first 3 by 3 shape, and each call logs one error.
    EXPECT_EQ(EventMgr::GetGridBaseSize(static_cast<EventMgr::EventGridType>(12)), 3);
    EXPECT_EQ(EventMgr::GetGridData(static_cast<EventMgr::EventGridType>(-1)),
              EventMgr::GetGridData(EventMgr::EventGridType::_3x3A));
    // The sink refers to the local errors list, so it is removed before that list goes out of
    // scope at the end of the test.
    platform::Log::SetSinkForTest({});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Invalid enum value 12"), std::string::npos);
}

TEST(EventMgr, CompletionComesFromTheMergedHistory) {
    EXPECT_FALSE(EventMgr::IsEventCompleted(static_cast<int>(Id::LOVE)));
    // The history is keyed by event id. LOVE, id 4, is stored in the cloud part and HALLOWEEN, id
    // 22, in the local part, so finding both shows that the two are merged.
    UserData::SaveData(R"({"4":[{"Year":2025,"Stars":15}]})", UserData::RowData::EVENT_HISTORY_CLOUD, true);
    UserData::SaveData(R"({"22":[{"Year":2026,"Stars":30}]})", UserData::RowData::EVENT_HISTORY_LOCAL, true);
    EXPECT_TRUE(EventMgr::IsEventCompleted(static_cast<int>(Id::LOVE)));
    EXPECT_TRUE(EventMgr::IsEventCompleted(static_cast<int>(Id::HALLOWEEN)));
    EXPECT_FALSE(EventMgr::IsEventCompleted(static_cast<int>(Id::NONE)));

    Tavrin::SetServerTime(Utc(2026, 10, 26));
    // The one HALLOWEEN entry is from 2026, the server's year, which makes this the first
    // completion; LOVE's entry is from 2025.
    EXPECT_TRUE(EventMgr(Id::HALLOWEEN).IsEventCompletedForFirstTime());
    EXPECT_FALSE(EventMgr(Id::LOVE).IsEventCompletedForFirstTime());  // Completed in another year.
}

TEST(EventMgr, MedalPicturesAndColours) {
    engine::Sprite gold = engine::Resources::RegisterSprite("Sprites/medals/medal_04_gold", 64, 64);
    engine::Sprite bronze = engine::Resources::RegisterSprite("Sprites/medals/medal_04_bronze", 64, 64);
    EXPECT_EQ(EventMgr::GetMedal(4, Medal::GOLD), gold);
    // A disabled medal uses the bronze picture, while NONE has no picture at all.
    EXPECT_EQ(EventMgr::GetMedal(4, Medal::DISABLED), bronze);
    EXPECT_TRUE(EventMgr::GetMedal(4, Medal::NONE).IsEmpty());
    EXPECT_TRUE(EventMgr::GetMedal(4, Medal::SILVER).IsEmpty());  // Nothing registered under that path.

    Tavrin::SetServerTime(Utc(2026, 12, 1));
    EventMgr winter(Id::WINTER);
    // The record's own call supplies its id, 27 for WINTER, to the static lookup.
    EXPECT_EQ(winter.GetMedal(Medal::GOLD), EventMgr::GetMedal(27, Medal::GOLD));
    // Colour channels are bytes scaled to the range 0 to 1: 0x62 is 98, and 98 / 255 is about
    // 0.384.
    EXPECT_EQ(winter.GetTextColor(), engine::Color(0x62 / 255.0f, 0xa6 / 255.0f, 0xa8 / 255.0f, 1.0f));
    EXPECT_EQ(winter.GetBackroundColor(), engine::Color::White());
    EXPECT_EQ(winter.GetTitleBackroundColor(),
              engine::Color(0x71 / 255.0f, 0x71 / 255.0f, 0x71 / 255.0f, 1.0f));
}
