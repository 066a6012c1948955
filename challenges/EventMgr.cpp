// The seasonal-event calendar: the static tables, the date rules, the status and the shared record.
#include "challenges/EventMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

#include "challenges/UserEventHistory.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "engine/ui/Resources.h"
#include "engine/ui/RichText.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Localization.h"

namespace {

using Id = EventMgr::EventId;
using Trigger = EventMgr::EventDateTriggerType;
using Grid = EventMgr::EventGridType;

// These constants are 64-bit because a 32-bit millisecond count overflows after about 24 days, and
// event durations and dates are multiplied from them.
constexpr std::int64_t kSecondMs = 1000;
constexpr std::int64_t kHourMs = 3600 * kSecondMs;
constexpr std::int64_t kDayMs = 24 * kHourMs;
// Sizes kGrids and bounds the lookups in GetGridBaseSize and GetGridData, so a new grid type needs
// both a new table and a new count.
constexpr int kGridTypeCount = 12;

// Indexed by event id, so the order must follow EventId. A missing name would still compile and
// leave a null pointer at the end.
constexpr std::array<const char*, EventMgr::EVENT_COUNT> kEventNames = {
    "NONE",        "ZODIAC",   "MASTER",     "LUNAR_NEW_YEAR", "LOVE",    "CIRCUS",   "SPRING",    "SPORTS",
    "EARTH",       "JURASSIC", "MEDIEVAL",   "DRAGON",         "SUMMER",  "JULY_4TH", "WONDERS",   "SPACE",
    "FAIRY_TALES", "PETS",     "PREHISTORY", "FUTURE",         "AUTUMN",  "FOOD",     "HALLOWEEN", "MUSIC",
    "BIRTHDAY",    "METEOR",   "OCEAN",      "WINTER",         "NEW_YEAR"};

// Indexed by the status value in LoadData's log line; the order must follow EventStatusType.
constexpr std::array<const char*, 4> kStatusNames = {"FINISHED", "UPCOMING", "ACTIVE", "FORTHCOMING"};

// Start days by year % 12, as {day, month}; the column of 2024 is 8.
constexpr std::array<std::array<int, 2>, 12> kLunarYearDates = {{{26, 1},
                                                                 {13, 2},
                                                                 {3, 2},
                                                                 {23, 1},
                                                                 {11, 2},
                                                                 {31, 1},
                                                                 {19, 2},
                                                                 {8, 2},
                                                                 {10, 2},
                                                                 {29, 1},
                                                                 {17, 2},
                                                                 {6, 2}}};
// Same layout as the lunar table. In the 2024 column this event starts on 4 February, before the
// lunar new year on 10 February; in the 2025 column it follows, 14 February after 29 January.
constexpr std::array<std::array<int, 2>, 12> kLoveDates = {
    {{14, 2}, {8, 2}, {20, 2}, {14, 2}, {5, 2}, {16, 2}, {14, 2}, {3, 2}, {4, 2}, {14, 2}, {14, 2}, {1, 2}}};

// One grid: the level number drawn in each cell and the cell's shape, both row-major.
struct GridTable {
    int side;
    // Sized for the largest grid. A smaller one uses the first side × side entries and the rest
    // are cut off by GetGridData.
    std::array<int, 25> levels;
    std::array<int, 25> shapes;
};

constexpr std::array<int, 25> kAllSquare = {11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,
                                            11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11};

// Indexed by EventGridType, so the order must follow that enum. In the third table level 1 has
// shape 12 and covers the first two places of the top row, which is why the second place holds 0;
// level 2 has shape 21 and covers the right column's upper two places.
constexpr std::array<GridTable, kGridTypeCount> kGrids = {{
    {3, {1, 2, 3, 8, 9, 4, 7, 6, 5}, kAllSquare},
    {3, {1, 8, 7, 2, 9, 6, 3, 4, 5}, kAllSquare},
    {3, {1, 0, 2, 4, 5, 0, 0, 3, 0}, {12, 0, 21, 21, 11, 0, 0, 12, 0}},
    {4, {1, 2, 3, 4, 12, 13, 14, 5, 11, 16, 15, 6, 10, 9, 8, 7}, kAllSquare},
    {4, {4, 5, 12, 13, 3, 6, 11, 14, 2, 7, 10, 15, 1, 8, 9, 16}, kAllSquare},
    {4,
     {9, 10, 5, 6, 0, 0, 7, 8, 1, 2, 11, 12, 3, 4, 0, 0},
     {21, 21, 11, 11, 0, 0, 11, 11, 11, 11, 21, 21, 11, 11, 0, 0}},
    {5,
     {1, 2, 3, 4, 5, 16, 17, 18, 19, 6, 15, 24, 25, 20, 7, 14, 23, 22, 21, 8, 13, 12, 11, 10, 9},
     kAllSquare},
    {5,
     {1, 16, 15, 14, 13, 2, 17, 0, 20, 12, 3, 18, 21, 0, 11, 4, 0, 19, 0, 10, 5, 6, 7, 8, 9},
     {11, 11, 11, 11, 11, 11, 12, 0, 21, 11, 11, 21, 11, 0, 11, 11, 0, 12, 0, 11, 11, 11, 11, 11, 11}},
    {5,
     {1, 2, 7, 0, 5, 0, 0, 11, 0, 0, 10, 0, 13, 8, 0, 6, 12, 0, 3, 4, 0, 9, 0, 0, 0},
     {21, 21, 12, 0, 21, 0, 0, 12, 0, 0, 12, 0, 11, 12, 0, 21, 12, 0, 21, 21, 0, 12, 0, 0, 0}},
    {5,
     {1, 0, 2, 0, 3, 4, 5, 0, 6, 0, 7, 0, 8, 0, 9, 10, 11, 0, 12, 0, 13, 0, 14, 0, 15},
     {12, 0, 12, 0, 11, 11, 12, 0, 12, 0, 12, 0, 12, 0, 11, 11, 12, 0, 12, 0, 12, 0, 12, 0, 11}},
    {5,
     {1, 2, 3, 4, 5, 0, 13, 0, 14, 0, 11, 0, 15, 0, 12, 0, 7, 0, 9, 0, 6, 0, 8, 0, 10},
     {21, 11, 21, 11, 21, 0, 21, 0, 21, 0, 21, 0, 21, 0, 21, 0, 21, 0, 21, 0, 11, 0, 11, 0, 11}},
    {5,
     {1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 21, 23, 25, 24, 22, 16, 17, 18, 19, 20, 6, 7, 8, 9, 10},
     kAllSquare},
}};

EventMgr::DateTime Midnight(int year, int month, int day) {
    platform::CivilTime civil;
    civil.year = year;
    civil.month = month;
    civil.day = day;
    return civil.ToUnixMs();
}

// Guards the per-event tables against an id outside the calendar. The negative check has to come
// before the cast, which would turn -1 into a huge index.
std::size_t IndexOf(int eventId) {
    if (eventId < 0 || eventId >= EventMgr::EVENT_COUNT) {
        throw std::out_of_range(fmt::format("Invalid event id {0}", eventId));
    }
    return static_cast<std::size_t>(eventId);
}

const char* EventName(Id id) {
    return EventMgr::GetIdName(id);
}

std::string FormatShortDate(EventMgr::DateTime date) {
    return platform::Culture::Current().FormatDate(date, "d");
}

// "#RRGGBB" or "#RRGGBBAA"; anything else is reported and read as opaque white.
engine::Color ParseHtmlColor(std::string_view text) {
    std::optional<engine::Color> color;
    // The length is tested before the first character, so an empty text is not read. Short forms
    // such as "#FFF" are refused here even if the parser would take them.
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#')
        color = engine::RichText::ParseColor(text);
    if (!color) {
        Tavrin::HandleException(std::invalid_argument("Ivalid HEX color: " + std::string(text)));
        return engine::Color::White();
    }
    return *color;
}

}  // namespace

// clang-format off
const std::array<int, EventMgr::EVENT_COUNT> EventMgr::eventTotalLevels = {
    0, 25, 16, 25, 5, 12, 15, 21, 9, 16, 9, 16, 15, 9, 12, 16, 9, 13, 12, 13, 15, 16, 16, 25, 5, 15, 21, 15, 15};
// Whole days added after the start day, so an event touches one more calendar day than its number
// here.
const std::array<int, EventMgr::EVENT_COUNT> EventMgr::eventDurationDays = {
    0, 10, 6, 14, 2, 3, 6, 6, 3, 5, 2, 6, 6, 3, 5, 5, 3, 4, 4, 6, 6, 6, 6, 7, 1, 6, 6, 6, 7};
// The lunar new year and love events take their days from the tables above; their trigger is not read.
const std::array<EventMgr::EventDateTriggerType, EventMgr::EVENT_COUNT> EventMgr::eventDateTrigger = {
    Trigger::DAY, Trigger::DAY, Trigger::DAY, Trigger::DAY, Trigger::DAY,
    Trigger::DAY_WEEK, Trigger::DAY_WEEK, Trigger::DAY, Trigger::DAY, Trigger::DAY_WEEK,
    Trigger::DAY_WEEK, Trigger::DAY_WEEK, Trigger::DAY_WEEK, Trigger::DAY, Trigger::DAY_WEEK,
    Trigger::DAY_WEEK, Trigger::DAY_WEEK, Trigger::DAY_WEEK, Trigger::DAY, Trigger::DAY_WEEK,
    Trigger::DAY_WEEK, Trigger::DAY, Trigger::DAY, Trigger::DAY, Trigger::DAY,
    Trigger::DAY, Trigger::DAY_WEEK, Trigger::DAY, Trigger::DAY};
// Month 0 marks NONE and the two events dated by year, which LoadData must handle before it reads
// this table.
const std::array<int, EventMgr::EVENT_COUNT> EventMgr::eventStartMonth = {
    0, 1, 1, 0, 0, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 10, 10, 11, 11, 11, 12, 12, 12};
// Read for events with the DAY trigger; those with DAY_WEEK hold 0 here and use the next two
// tables.
const std::array<int, EventMgr::EVENT_COUNT> EventMgr::eventStartDay = {
    0, 4, 17, 0, 0, 0, 0, 1, 19, 0, 0, 0, 0, 1, 0, 0, 0, 0, 26, 0, 0, 10, 25, 2, 11, 18, 0, 15, 24};
// Weekdays count from Sunday as 0, matching GetNthDayOfMonth. For events with the DAY trigger the
// 0 is just a filler.
const std::array<int, EventMgr::EVENT_COUNT> EventMgr::eventStartDayWeek = {
    0, 0, 0, 0, 0, 5, 1, 0, 0, 5, 6, 1, 1, 0, 2, 1, 5, 5, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0};
// Which occurrence of the weekday in the month, from 1. CIRCUS has month 3, weekday 5 and week 1:
// the first Friday of March.
const std::array<int, EventMgr::EVENT_COUNT> EventMgr::eventStartWeek = {
    0, 0, 0, 0, 0, 1, 3, 0, 0, 1, 3, 2, 3, 0, 2, 3, 1, 3, 0, 1, 3, 0, 0, 0, 0, 0, 1, 0, 0};
// Must agree with eventTotalLevels: the tiles come from this grid, while the medal thresholds
// count the levels listed there.
const std::array<EventMgr::EventGridType, EventMgr::EVENT_COUNT> EventMgr::eventGridType = {
    Grid::_3x3A, Grid::_5x5F, Grid::_4x4B, Grid::_5x5A, Grid::_3x3C, Grid::_4x4C, Grid::_5x5D, Grid::_5x5B,
    Grid::_3x3B, Grid::_4x4B, Grid::_3x3A, Grid::_4x4A, Grid::_5x5E, Grid::_3x3B, Grid::_4x4C, Grid::_4x4A,
    Grid::_3x3A, Grid::_5x5C, Grid::_4x4C, Grid::_5x5C, Grid::_5x5D, Grid::_4x4A, Grid::_4x4B, Grid::_5x5F,
    Grid::_3x3C, Grid::_5x5E, Grid::_5x5B, Grid::_5x5E, Grid::_5x5D};
const std::array<std::string_view, EventMgr::EVENT_COUNT> EventMgr::eventTitleBackgroundColor = {
    "#000000", "#265b71", "#714e93", "#4c0101", "#703448", "#4c0101", "#703448", "#796225",
    "#3a312f", "#8e5b12", "#3a312f", "#714e93", "#2a544e", "#714e93", "#2a544e", "#714e93",
    "#3a312f", "#351c04", "#351c04", "#265b71", "#8e5b12", "#796225", "#000000", "#8e5b12",
    "#265b71", "#714e93", "#265b71", "#717171", "#000000"};
const std::array<std::string_view, EventMgr::EVENT_COUNT> EventMgr::eventBackgroundColor = {
    "#000000", "#317190", "#563073", "#760000", "#b3627e", "#760000", "#b3627e", "#a3863b",
    "#a08883", "#a26312", "#a08883", "#563073", "#4b8e85", "#563073", "#4b8e85", "#563073",
    "#a08883", "#552d05", "#552d05", "#317190", "#a26312", "#a3863b", "#222222", "#a26312",
    "#317190", "#563073", "#317190", "#FFFFFF", "#222222"};
// White text would vanish on WINTER's white background, so that entry has its own colour, written
// in the eight-digit form.
const std::array<std::string_view, EventMgr::EVENT_COUNT> EventMgr::eventTextColor = {
    "#000000", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF",
    "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF",
    "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF",
    "#FFFFFF", "#FFFFFF", "#FFFFFF", "#62a6a8ff", "#FFFFFF"};
// clang-format on

std::unique_ptr<EventMgr> EventMgr::_instance;

// Built on first use. A failed attempt leaves the pointer null, so the next call tries again;
// callers must expect null until the server time is known.
EventMgr* EventMgr::Instance() {
    if (!_instance)
        _instance = GetNextEvent(0);
    return _instance.get();
}

// Computes each event for the given date, or for the server's date when it is 0 or less, and hands
// one of them over. An active event comes first, then the first unfinished one in id order, then
// NONE. Null means that no calendar could be computed.
std::unique_ptr<EventMgr> EventMgr::GetNextEvent(std::int64_t dateMillis) {
    try {
        auto compute = [dateMillis](EventId eventId) {
            return dateMillis > 0 ? std::make_unique<EventMgr>(eventId, dateMillis)
                                  : std::make_unique<EventMgr>(eventId);
        };
        std::vector<std::unique_ptr<EventMgr>> events;
        for (int value = FIRST_EVENT_ID; value <= LAST_EVENT_ID; ++value) {
            events.push_back(compute(static_cast<EventId>(value)));
        }
        // Needs its own pass before the one for unfinished events. On 5 February 2024 LOVE is
        // running while LUNAR_NEW_YEAR, with a lower id, has not begun and would otherwise be
        // chosen.
        for (auto& event : events) {
            if (event->status == EventStatusType::ACTIVE)
                return std::move(event);
        }
        for (auto& event : events) {
            if (event->status == EventStatusType::FINISHED)
                continue;
            // The two lunar-calendar events swap places in some years, while ids run in calendar order.
            if (event->id == EventId::LUNAR_NEW_YEAR && event->status == EventStatusType::FORTHCOMING) {
                // The list begins at FIRST_EVENT_ID, so an event's place is its id less that
                // value.
                auto& love = events[static_cast<std::size_t>(EventId::LOVE) - FIRST_EVENT_ID];
                // On 28 January 2024 the lunar new year is the first unfinished event by id, but
                // LOVE starts on 4 February against 10 February and is returned instead.
                if (love->status != EventStatusType::FINISHED &&
                    love->GetTimeToStart() < event->GetTimeToStart()) {
                    return std::move(love);
                }
            }
            return std::move(event);
        }
        // Reached when the year's events are all finished. Dates are computed within the date's
        // own year, so next January's events are not considered.
        return compute(EventId::NONE);
    } catch (const std::exception& e) {
        // An unsynchronized clock ends up here by way of the constructor. That is expected before
        // the first sync, so it is logged and not reported as an error.
        Tavrin::LogD("EventMgr", fmt::format("No event calendar: {0}", e.what()));
        return nullptr;
    }
}

EventMgr::EventMgr(EventId eventId) : id(eventId) {
    // Without a server time there is no date to compute from; GetNextEvent turns this exception
    // into null.
    if (Tavrin::GetServerTime() == 0)
        throw std::runtime_error("Not synchronized with server");
    std::size_t index = IndexOf(static_cast<int>(eventId));
    totalLevels = eventTotalLevels[index];
    durationDays = eventDurationDays[index];
    // Both date fields must be set before LoadData, which reads them to choose the year and the
    // status.
    serverDateMillis = Tavrin::GetServerTimeByTZ();
    calServerDate = serverDateMillis;
    LoadData();
}

// Computes the event for a given date and does not require a synchronized clock.
EventMgr::EventMgr(EventId eventId, std::int64_t dateMillis) : id(eventId) {
    if (dateMillis < 1)
        throw std::invalid_argument("Invalid date");
    std::size_t index = IndexOf(static_cast<int>(eventId));
    totalLevels = eventTotalLevels[index];
    durationDays = eventDurationDays[index];
    serverDateMillis = dateMillis;
    calServerDate = dateMillis;
    LoadData();
}

// Replaces the contents in place, so a pointer from Instance() stays valid although it may now
// describe another event. Without a new calendar the old dates are evaluated again, which can
// still turn an active event into a finished one as time passes.
void EventMgr::UpdateServerSyncTime() {
    std::unique_ptr<EventMgr> next = GetNextEvent(0);
    if (next) {
        *this = std::move(*next);
    } else {
        LoadData();
    }
}

void EventMgr::LoadData() {
    // NONE has no dates to compute, so it keeps the default values of its fields.
    if (serverDateMillis <= 0 || calServerDate <= MIN_DATE || id == EventId::NONE)
        return;
    std::size_t index = IndexOf(static_cast<int>(id));
    // The event is placed in the calendar year of the server date, so dates from the tables are
    // never carried into the next year.
    int year = platform::CivilTime::FromUnixMs(calServerDate).year;

    DateTime startDay;
    if (id == EventId::LOVE) {
        std::array<int, 2> dayMonth = GetLoveDates(year);
        // The tables store {day, month} while Midnight takes the month first, hence the swapped
        // indexes.
        startDay = Midnight(year, dayMonth[1], dayMonth[0]);
    } else if (id == EventId::LUNAR_NEW_YEAR) {
        std::array<int, 2> dayMonth = GetLunarYearDates(year);
        startDay = Midnight(year, dayMonth[1], dayMonth[0]);
    } else if (eventDateTrigger[index] == EventDateTriggerType::DAY_WEEK) {
        startDay =
            GetNthDayOfMonth(eventStartDayWeek[index], eventStartWeek[index], year, eventStartMonth[index]);
    } else {
        startDay = Midnight(year, eventStartMonth[index], eventStartDay[index]);
    }

    // Events open at 10:00 on the start day, not at midnight.
    calStartDate = startDay + 10 * kHourMs;
    // The end is 23:59:59 on the day that lies durationDays after the start. HALLOWEEN, from 25
    // October with 6 days, runs until 31 October at 23:59:59.
    calEndDate = startDay + kDayMs - kSecondMs + durationDays * kDayMs;
    // The announcement window opens three days before the start, at 10:00 as well: 22 October for
    // HALLOWEEN.
    DateTime preStart = calStartDate - 3 * kDayMs;

    // Tested from the latest moment back to the earliest. The end itself still counts as running,
    // and the exact opening of the three-day window still counts as FORTHCOMING.
    if (calServerDate > calEndDate) {
        status = EventStatusType::FINISHED;
    } else if (calServerDate >= calStartDate) {
        // The status only moves at server updates, but a record whose projected time ran past the end is
        // finished already.
        std::int64_t projected = serverDateMillis + Tavrin::GetElapsedTimeSinceLastSync();
        status = projected <= calEndDate ? EventStatusType::ACTIVE : EventStatusType::FINISHED;
    } else if (calServerDate > preStart) {
        status = EventStatusType::UPCOMING;
    } else {
        status = EventStatusType::FORTHCOMING;
    }

    // Dates and status are already set, so a formatting failure costs nothing but the text.
    try {
        durationText = FormatShortDate(calStartDate) + " - " + FormatShortDate(calEndDate);
    } catch (const std::exception& e) {
        durationText.clear();
        Tavrin::HandleException(e);
    }

    std::string preStartText;
    try {
        preStartText =
            FormatShortDate(preStart) + " " + platform::Culture::Current().FormatDate(preStart, "HH:mm:ss");
    } catch (const std::exception&) {
        // Used in the log line alone, so the raw milliseconds will do when the date cannot be
        // formatted.
        preStartText = std::to_string(preStart);
    }
    Tavrin::LogD(fmt::format("Event: {0:>15} Duration:{1:02} PreStart: {2} Dates: {3} status: {4}",
                             EventName(id), durationDays, preStartText, durationText,
                             kStatusNames[static_cast<std::size_t>(status)]));
}

int EventMgr::GetYear() const {
    return platform::CivilTime::FromUnixMs(calServerDate).year;
}

int EventMgr::GetTotalLevels(int eventId) {
    return eventTotalLevels[IndexOf(eventId)];
}

EventMgr::EventGridType EventMgr::GetGridType() const {
    return eventGridType[IndexOf(static_cast<int>(id))];
}

// The number to which a level is added to form its id: event 5 of 2024 gives 20240500, and level 7
// is then 20240507.
int EventMgr::GetLevelBase() const {
    // In 64 bits and saturated: the year comes from the clock, which could be far off in a damaged store.
    const std::int64_t base =
        static_cast<std::int64_t>(GetYear()) * 10000 + static_cast<std::int64_t>(static_cast<int>(id)) * 100;
    return static_cast<int>(std::clamp<std::int64_t>(base, INT_MIN, INT_MAX));
}

std::string EventMgr::GetName() const {
    return GetName(static_cast<int>(id));
}

// The id is padded to two digits, so event 5 reads the key "Events/Names/05_Title". There is no
// range check here.
std::string EventMgr::GetName(int eventId) {
    return platform::Localization::Translate(fmt::format("Events/Names/{0:02}_Title", eventId), "");
}

// Counted from the stored server date without the time passed since the sync, so the value stands
// still between syncs. GetNextEvent compares two events by it, and both then share one clock.
std::int64_t EventMgr::GetTimeToStart() const {
    try {
        std::int64_t toStart = calStartDate - serverDateMillis;
        if (toStart <= 0)
            return 0;
        Tavrin::LogD(fmt::format("SYNC SecondsLeft: {0}", toStart / kSecondMs));
        return toStart;
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
        return 0;
    }
}

std::int64_t EventMgr::GetTimeLeft() const {
    try {
        // Adds the time since the last sync, so the countdown runs on between server updates and
        // stops at 0.
        std::int64_t projected = serverDateMillis + Tavrin::GetElapsedTimeSinceLastSync();
        std::int64_t left = calEndDate - projected;
        return left > 0 ? left : 0;
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
        return 0;
    }
}

// Finds the weekday of the first of the month, steps to the first wanted weekday, then adds whole
// weeks. MIN_DATE stands for a date that does not exist.
EventMgr::DateTime EventMgr::GetNthDayOfMonth(int dayOfWeek, int nthWeek, int year, int month) {
    if (!platform::CivilTime::IsValidDate(year, month, 1))
        return MIN_DATE;
    DateTime first = Midnight(year, month, 1);
    // 1 January 1970 was a Thursday (4); floor division keeps dates before 1970 right.
    std::int64_t days = first >= 0 ? first / kDayMs : (first - kDayMs + 1) / kDayMs;
    // The second remainder keeps the weekday within 0 to 6 for dates before 1970, where the first
    // one can be negative.
    int firstWeekday = static_cast<int>(((days + 4) % 7 + 7) % 7);
    // For the third Monday of March 2024 the month begins on a Friday (5): (1 - 5) becomes 3 after
    // wrapping, and 1 + 3 + 14 gives the 18th.
    int day = 1 + ((dayOfWeek - firstWeekday) % 7 + 7) % 7 + (nthWeek - 1) * 7;
    // Catches a fifth occurrence the month does not have, and a week number of 0 or less, which
    // gives a day before the first.
    if (day < 1 || day > platform::CivilTime::DaysInMonth(year, month))
        return MIN_DATE;
    return Midnight(year, month, day);
}

// Returns {day, month}. The table repeats every twelve years, so 2024 and 2036 both give 10
// February.
std::array<int, 2> EventMgr::GetLunarYearDates(int year) {
    int column = year % 12;
    // The remainder of a negative year can be negative in C++; such years take the last column,
    // which keeps the index in range.
    return kLunarYearDates[static_cast<std::size_t>(column < 0 ? 11 : column)];
}

std::array<int, 2> EventMgr::GetLoveDates(int year) {
    int column = year % 12;
    return kLoveDates[static_cast<std::size_t>(column < 0 ? 11 : column)];
}

// One star per level on average earns bronze, two silver and three gold. With 9 levels the limits
// are 9, 18 and 27 stars. The highest is tested first, as a gold total also passes the lower
// tests.
EventMgr::EventMedalType EventMgr::GetMedalType(int eventId, int stars) {
    int levels = GetTotalLevels(eventId);
    if (stars >= 3 * levels)
        return EventMedalType::GOLD;
    if (stars >= 2 * levels)
        return EventMedalType::SILVER;
    if (stars >= levels)
        return EventMedalType::BRONZE;
    return EventMedalType::NONE;
}

EventMgr::EventMedalType EventMgr::GetMedalType(int stars) const {
    return GetMedalType(static_cast<int>(id), stars);
}

engine::Sprite EventMgr::GetMedal(int eventId, EventMedalType medalType) {
    const char* suffix = nullptr;
    switch (medalType) {
        // DISABLED shares the bronze picture; any greying out is left to the caller.
        case EventMedalType::BRONZE:
        case EventMedalType::DISABLED:
            suffix = "_bronze";
            break;
        case EventMedalType::SILVER:
            suffix = "_silver";
            break;
        case EventMedalType::GOLD:
            suffix = "_gold";
            break;
        case EventMedalType::NONE:
            break;
    }
    // No medal gives an empty sprite, which callers can test for, as EventMedalItemMgr does before
    // it falls back to bronze.
    if (suffix == nullptr)
        return {};
    return engine::Resources::LoadSprite(fmt::format("Sprites/medals/medal_{0:02}{1}", eventId, suffix));
}

engine::Sprite EventMgr::GetMedal(EventMedalType medalType) const {
    return GetMedal(static_cast<int>(id), medalType);
}

engine::Color EventMgr::GetBackroundColor() const {
    return ParseHtmlColor(eventBackgroundColor[IndexOf(static_cast<int>(id))]);
}

engine::Color EventMgr::GetTitleBackroundColor() const {
    return ParseHtmlColor(eventTitleBackgroundColor[IndexOf(static_cast<int>(id))]);
}

engine::Color EventMgr::GetTextColor() const {
    return ParseHtmlColor(eventTextColor[IndexOf(static_cast<int>(id))]);
}

// A positive year is kept as given. Anything else means the current year, by the server's date
// when synchronized and by the device clock in UTC otherwise.
int EventMgr::ResolveYear(int year) {
    if (year > 0)
        return year;
    try {
        if (Tavrin::GetServerTime() > 0)
            return platform::CivilTime::FromUnixMs(Tavrin::GetServerTimeByTZ()).year;
    } catch (const std::exception&) {
        // Falls back to the device clock below.
    }
    return platform::CivilTime::FromUnixMs(platform::DeviceClock::NowUtcMs()).year;
}

// Event 5 in 2026 gives "2026/ev_05.png" with the year folder and "ev_05.png" without it.
std::string EventMgr::GetPostcardFileName(int eventId, int year, bool includeYearFolder) {
    int resolved = ResolveYear(year);
    std::string plain = fmt::format("ev_{0:02}.png", eventId);
    if (includeYearFolder && resolved > 0)
        return fmt::format("{0:04}/{1}", resolved, plain);
    return plain;
}

// Returns the picture to try first and the one to use when that is missing. Year folders are used
// from 2026 on.
EventMgr::PostcardFiles EventMgr::GetPostcardFiles(int eventId, int year) {
    int resolved = ResolveYear(year);
    std::string plain = fmt::format("ev_{0:02}.png", eventId);
    std::string yearFolder = fmt::format("{0:04}/{1}", resolved, plain);
    if (eventId == static_cast<int>(EventId::LUNAR_NEW_YEAR)) {
        // The lunar new year has one picture per animal of the twelve-year cycle.
        std::string perAnimal = fmt::format("ev_{0:02}_{1:02}.png", 3, resolved % 12);
        // 2025 % 12 is 9, so 2025 asks for "ev_03_09.png" and falls back to "ev_03.png". 2026 asks
        // for "2026/ev_03.png" and falls back to "ev_03_10.png".
        if (resolved < 2026)
            return {perAnimal, plain};
        return {yearFolder, perAnimal};
    }
    // Before 2026 both names are the same plain file, so there is no second picture to fall back
    // on.
    if (resolved < 2026)
        return {plain, plain};
    return {yearFolder, plain};
}

int EventMgr::GetGridBaseSize(EventGridType gridType) {
    int value = static_cast<int>(gridType);
    if (value < 0 || value >= kGridTypeCount) {
        Tavrin::HandleException(std::invalid_argument(fmt::format("Invalid enum value {0}", value)));
        // Must equal the side of the first grid, which GetGridData falls back to, or the places
        // and the tables would not match.
        return 3;
    }
    return kGrids[static_cast<std::size_t>(value)].side;
}

// Returns two rows of side × side entries, level numbers and then shapes, as EventGrid_Layout
// reads them. They are copies, so callers may change them.
std::vector<std::vector<int>> EventMgr::GetGridData(EventGridType gridType) {
    int value = static_cast<int>(gridType);
    if (value < 0 || value >= kGridTypeCount) {
        Tavrin::HandleException(std::invalid_argument(fmt::format("Invalid enum value {0}", value)));
        value = 0;
    }
    const GridTable& grid = kGrids[static_cast<std::size_t>(value)];
    // Cuts off the unused tail: a 3x3 grid returns 9 of the 25 stored entries.
    std::size_t cells = static_cast<std::size_t>(grid.side * grid.side);
    return {std::vector<int>(grid.levels.begin(), grid.levels.begin() + static_cast<std::ptrdiff_t>(cells)),
            std::vector<int>(grid.shapes.begin(), grid.shapes.begin() + static_cast<std::ptrdiff_t>(cells))};
}

bool EventMgr::IsEventCompleted(int eventId) {
    if (eventId == static_cast<int>(EventId::NONE))
        return false;
    auto history = UserEventHistory::GetUserEventHistoryMap();
    auto found = history.find(eventId);
    // An id present with an empty list of years does not count as completed.
    return found != history.end() && !found->second.empty();
}

// True while the history holds a single entry and it belongs to the current event's year. Entries
// for 2024 and 2025 make it false, and so does a lone 2024 entry during 2025.
bool EventMgr::IsEventCompletedForFirstTime() const {
    auto history = UserEventHistory::GetUserEventHistoryMap();
    auto found = history.find(static_cast<int>(id));
    return found != history.end() && found->second.size() == 1 && found->second.front().Year == GetYear();
}

const char* EventMgr::GetIdName(EventId id) {
    const int value = static_cast<int>(id);
    // Answers "UNKNOWN" for an id outside the table where IndexOf would throw, so it can be used
    // in log lines.
    return value >= 0 && value < EVENT_COUNT ? kEventNames[static_cast<std::size_t>(value)] : "UNKNOWN";
}

// The next Instance() call computes the event afresh. Pointers taken before this call are no
// longer valid.
void EventMgr::ResetForTest() {
    _instance.reset();
}

namespace {
// The constant exists for its initializer, which registers the reset during static initialization
// without any call from elsewhere.
const bool kRunStateRegistered = RunState::Register(&EventMgr::ResetForTest);
}  // namespace
