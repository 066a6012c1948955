// The fixed yearly calendar of the 28 seasonal events, and the shared record of the current or next one.
// Calendar state of the run only: it is recomputed from the server clock and never saved.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Sprite.h"

class EventMgr {
  public:
    enum class EventId {
        NONE = 0,
        ZODIAC = 1,
        MASTER = 2,
        LUNAR_NEW_YEAR = 3,
        LOVE = 4,
        CIRCUS = 5,
        SPRING = 6,
        SPORTS = 7,
        EARTH = 8,
        JURASSIC = 9,
        MEDIEVAL = 10,
        DRAGON = 11,
        SUMMER = 12,
        JULY_4TH = 13,
        WONDERS = 14,
        SPACE = 15,
        FAIRY_TALES = 16,
        PETS = 17,
        PREHISTORY = 18,
        FUTURE = 19,
        AUTUMN = 20,
        FOOD = 21,
        HALLOWEEN = 22,
        MUSIC = 23,
        BIRTHDAY = 24,
        METEOR = 25,
        OCEAN = 26,
        WINTER = 27,
        NEW_YEAR = 28
    };
    enum class EventStatusType { FINISHED = 0, UPCOMING = 1, ACTIVE = 2, FORTHCOMING = 3 };
    enum class EventMedalType { NONE = 0, BRONZE = 1, SILVER = 2, GOLD = 3, DISABLED = 4 };
    enum class EventDateTriggerType { DAY = 0, DAY_WEEK = 1 };
    enum class EventGridType {
        _3x3A = 0,
        _3x3B = 1,
        _3x3C = 2,
        _4x4A = 3,
        _4x4B = 4,
        _4x4C = 5,
        _5x5A = 6,
        _5x5B = 7,
        _5x5C = 8,
        _5x5D = 9,
        _5x5E = 10,
        _5x5F = 11
    };

    // File names of an event's postcard picture.
    struct PostcardFiles {
        std::string Primary;
        std::string Fallback;
    };

    // A moment on the server-zone wall clock, written as Unix milliseconds and read as UTC.
    using DateTime = std::int64_t;
    static constexpr DateTime MIN_DATE = -62135596800000;  // 1 January of the year 1, the smallest date.

    static constexpr int EVENT_COUNT = 29;  // NONE and the 28 events.
    static constexpr int MAX_TOTAL_LEVELS = 25;
    static constexpr int FIRST_EVENT_ID = 1;
    static constexpr int LAST_EVENT_ID = 28;

    // One entry per EventId, in id order.
    static const std::array<int, EVENT_COUNT> eventTotalLevels;
    static const std::array<int, EVENT_COUNT> eventDurationDays;
    static const std::array<EventDateTriggerType, EVENT_COUNT> eventDateTrigger;
    static const std::array<int, EVENT_COUNT> eventStartMonth;
    static const std::array<int, EVENT_COUNT> eventStartDay;
    static const std::array<int, EVENT_COUNT> eventStartDayWeek;  // 0 = Sunday ... 6 = Saturday.
    static const std::array<int, EVENT_COUNT> eventStartWeek;     // The n of the n-th weekday.
    static const std::array<EventGridType, EVENT_COUNT> eventGridType;
    static const std::array<std::string_view, EVENT_COUNT> eventTitleBackgroundColor;
    static const std::array<std::string_view, EVENT_COUNT> eventBackgroundColor;
    static const std::array<std::string_view, EVENT_COUNT> eventTextColor;

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.
    // The shared current-or-next event, made with GetNextEvent(0) on first use and afterwards only
    // refreshed in place; nullptr while no server time exists (the next call tries again).
    static EventMgr* Instance();
    // The shared record behind Instance(); a test that needs "no calendar yet" empties it.
    static std::unique_ptr<EventMgr> _instance;

    // A new record of the current or next event at the instant (server-zone Unix ms; 0 or less: now on
    // the server-zone clock); nullptr on any error, for example no server time.
    static std::unique_ptr<EventMgr> GetNextEvent(std::int64_t dateMillis);

    // The event at the present server-zone time; throws "Not synchronized with server" without one.
    explicit EventMgr(EventId eventId);
    // The event at the given server-zone instant; throws "Invalid date" for an instant below 1.
    EventMgr(EventId eventId, std::int64_t dateMillis);

    // Called on the shared record by Tavrin::SetServerTime after every server-time update: copies the
    // current or next event into this record, or recomputes this record's own dates when there is none.
    void UpdateServerSyncTime();

    EventId GetId() const { return id; }
    int GetYear() const;  // The year of calServerDate.
    int GetTotalLevels() const { return totalLevels; }
    static int GetTotalLevels(int eventId);  // Throws std::out_of_range for an id outside the table.
    const std::string& GetDurationText() const { return durationText; }
    EventStatusType GetStatus() const { return status; }
    EventGridType GetGridType() const;
    int GetLevelBase() const;  // GetYear() x 10000 + id x 100; + the level number gives the level id.

    std::string GetName() const;
    static std::string GetName(int eventId);  // Localised "Events/Names/NN_Title", no fallback.
    // The id as the enumeration spells it ("HALLOWEEN"); "UNKNOWN" for a value outside it.
    static const char* GetIdName(EventId id);

    std::int64_t GetTimeToStart() const;  // Ms from serverDateMillis to the start; 0 when not positive.
    std::int64_t GetTimeLeft() const;     // Ms from the projected server time to the end; never negative.

    // The date (midnight) of the nthWeek-th dayOfWeek (0 = Sunday) of the month; MIN_DATE outside it.
    static DateTime GetNthDayOfMonth(int dayOfWeek, int nthWeek, int year, int month);
    // Start day and month of the two events that follow the lunar calendar: {day, month}.
    static std::array<int, 2> GetLunarYearDates(int year);
    static std::array<int, 2> GetLoveDates(int year);

    static EventMedalType GetMedalType(int eventId, int stars);
    EventMedalType GetMedalType(int stars) const;
    // "Sprites/medals/medal_NN" + "_bronze", "_silver" or "_gold" (DISABLED shows bronze); empty for NONE.
    static engine::Sprite GetMedal(int eventId, EventMedalType medalType);
    engine::Sprite GetMedal(EventMedalType medalType) const;

    // The event's colours; a text that is no HTML colour is reported and gives opaque white.
    engine::Color GetBackroundColor() const;
    engine::Color GetTitleBackroundColor() const;
    engine::Color GetTextColor() const;

    static PostcardFiles GetPostcardFiles(int eventId, int year);
    static std::string GetPostcardFileName(int eventId, int year, bool includeYearFolder);

    static int GetGridBaseSize(EventGridType gridType);
    // Row 0: the level number drawn in each cell (row-major); row 1: the cell's shape (11, 12, 21 or 0).
    static std::vector<std::vector<int>> GetGridData(EventGridType gridType);

    // Whether the merged event history holds a completion of the id (any year); false for NONE.
    static bool IsEventCompleted(int eventId);
    // The id's history holds exactly one completion, of this record's year.
    bool IsEventCompletedForFirstTime() const;

    // Record fields.
    EventId id = EventId::NONE;
    int totalLevels = 0;
    int durationDays = 0;
    std::string durationText;  // Start and end as short dates, joined by " - ".
    EventStatusType status = EventStatusType::FINISHED;
    std::int64_t serverDateMillis = 0;  // The server-zone time the record was computed for.
    DateTime calServerDate = MIN_DATE;
    DateTime calStartDate = MIN_DATE;  // MIN_DATE: no dates (NONE, or never computed).
    DateTime calEndDate = MIN_DATE;

  private:
    void LoadData();  // Dates, status and duration text from id and serverDateMillis.
    static int ResolveYear(int year);
};
