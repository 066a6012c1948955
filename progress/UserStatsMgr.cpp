// The player's statistics: counters, the weekly record and its history, and their merge with the server.
#include "progress/UserStatsMgr.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "ads/FirebaseMgr.h"
#include "ads/OfflineHeavySyncTracker.h"
#include "challenges/EventMgr.h"
#include "challenges/UserEventData.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "platform/AsciiText.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Random.h"
#include "progress/AchievementMgr.h"

namespace {

using Mode = GameModeMgr::Mode;
using WeekRecord = UserStatsMgr::WeekRecord;
constexpr std::int64_t kDayMs = 86400000;

constexpr std::size_t Field(UserStatsMgr::StatsDataIndex index) {
    return static_cast<std::size_t>(index);
}
constexpr std::size_t kVersion = Field(UserStatsMgr::StatsDataIndex::VERSION);
constexpr std::size_t kDate = Field(UserStatsMgr::StatsDataIndex::DATE);
constexpr std::size_t kWon = Field(UserStatsMgr::StatsDataIndex::WON_SUM);
constexpr std::size_t kMistakes = Field(UserStatsMgr::StatsDataIndex::MISTAKE_SUM);
constexpr std::size_t kDifficulty = Field(UserStatsMgr::StatsDataIndex::DIFFICULTY_SUM);
constexpr std::size_t kDays = Field(UserStatsMgr::StatsDataIndex::DAY_SUM);
constexpr std::size_t kSeconds = Field(UserStatsMgr::StatsDataIndex::SECONDS_SUM);
constexpr char kHistorySeparator = '\\';

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if (value % divisor != 0 && (value < 0) != (divisor < 0))
        --quotient;
    return quotient;
}

// Calendar days, not elapsed milliseconds: a local day is 23 or 25 hours long across a clock change.
std::int64_t LocalDayNumber() {
    const std::int64_t wall = platform::DeviceClock::ToLocalWallClockMs(platform::DeviceClock::NowUtcMs());
    return FloorDiv(wall, kDayMs);
}

std::int64_t MondayDayNumber(std::int64_t dayNumber) {
    const std::int64_t sinceMonday = ((dayNumber + 3) % 7 + 7) % 7;  // Day 0, 1 January 1970, was a Thursday.
    return dayNumber - sinceMonday;
}

int DateNumber(std::int64_t dayNumber) {
    return platform::CivilTime::FromUnixMs(dayNumber * kDayMs).DateNumber();
}

// Seven integers, else absent: a week that does not read is treated as missing, never as a failure.
std::optional<WeekRecord> ParseWeek(std::string_view text) {
    try {
        const auto values = TavrinTools::String2ArrayInt(text, '|');
        if (!values || values->size() != UserStatsMgr::statsDataIndexLength)
            return std::nullopt;
        WeekRecord week{};
        std::copy(values->begin(), values->end(), week.begin());
        return week;
    } catch (...) {
        return std::nullopt;
    }
}

std::string WeekText(const WeekRecord& week) {
    return TavrinTools::ArrayInt2String(std::vector<int>(week.begin(), week.end()), '|');
}

WeekRecord DefaultWeek() {
    return *ParseWeek(UserStatsMgr::STATS_WEEK_DEFAULT);
}

struct History {
    std::string version;
    std::array<WeekRecord, 3> weeks;  // First, previous, last.
};

// The version and three weeks, else absent.
std::optional<History> ParseHistory(std::string_view text) {
    const std::vector<std::string_view> parts = TavrinTools::SplitKeepingEmpty(text, kHistorySeparator);
    if (parts.size() != 4)
        return std::nullopt;
    History history{std::string(parts[0]), {}};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<WeekRecord> week = ParseWeek(parts[i + 1]);
        if (!week)
            return std::nullopt;
        history.weeks[i] = *week;
    }
    return history;
}

std::string HistoryText(const std::string& version, const std::array<WeekRecord, 3>& weeks) {
    std::string text = version;
    for (const WeekRecord& week : weeks)
        text += kHistorySeparator + WeekText(week);
    return text;
}

void AddToCounter(const char* key, int amount) {
    TavrinPrefs::SetInt(key, TavrinTools::SaturatingAdd(TavrinPrefs::GetInt(key, 0), amount), true);
}

// What is left to upload once the post that uploaded settledToSync is answered.
void SettleToSync(const char* key, int settledToSync) {
    const int left = std::max(0, TavrinPrefs::GetInt(key, 0) - std::max(0, settledToSync));
    if (left > 0) {
        TavrinPrefs::SetInt(key, left, true);
    } else {
        TavrinPrefs::DeleteKey(key);
        TavrinPrefs::Save();
    }
}

std::string LowerName(Mode mode) {
    return platform::AsciiText::ToLower(GameModeMgr::GetModeName(mode));
}

}  // namespace

const std::string UserStatsMgr::STATS_WEEK_DEFAULT = "1|0|0|0|0|0|0";
const std::string UserStatsMgr::STATS_HISTORY_DEFAULT =
    std::string("1") + kHistorySeparator + STATS_WEEK_DEFAULT + kHistorySeparator + STATS_WEEK_DEFAULT +
    kHistorySeparator + STATS_WEEK_DEFAULT;

UserStatsMgr& UserStatsMgr::Instance() {
    if (!instance) {
        instance.reset(new UserStatsMgr());
        // Closing a week reads the instance, so it runs once the instance is in place.
        if (ShouldStartNewWeek())
            instance->NewWeek();
    }
    return *instance;
}

UserStatsMgr::UserStatsMgr() {
    statsDataCurrentWeek =
        ParseWeek(TavrinPrefs::GetString(SP_STATS_CURRENT, STATS_WEEK_DEFAULT)).value_or(DefaultWeek());
    if (statsDataCurrentWeek[kDate] == 0)
        ResetCurrentStats();
}

// Counters.

void UserStatsMgr::SetNewPlayed(Mode gameMode) {
    AddToCounter(gameMode == Mode::CLASSIC ? SP_PLAYED_CLASSIC : SP_PLAYED_OTHER, 1);
}

int UserStatsMgr::GetPlayed(Mode gameMode) {
    return TavrinPrefs::GetInt(gameMode == Mode::CLASSIC ? SP_PLAYED_CLASSIC : SP_PLAYED_OTHER, 0);
}

int UserStatsMgr::GetPlayedToSync(Mode gameMode) {
    return gameMode == Mode::CLASSIC ? TavrinPrefs::GetInt(SP_PLAYED_CLASSIC_TO_SYNC, 0) : 0;
}

int UserStatsMgr::GetWonToSync(Mode gameMode) {
    return gameMode == Mode::CLASSIC ? TavrinPrefs::GetInt(SP_WON_CLASSIC_TO_SYNC, 0) : 0;
}

int UserStatsMgr::GetWon(Mode gameMode) {
    switch (gameMode) {
        case Mode::MAP:
            return TavrinPrefs::GetInt(SP_WON_MAP, 0);
        case Mode::CLASSIC:
            return TavrinPrefs::GetInt(SP_WON_CLASSIC, 0);
        case Mode::DAILY_CHALLENGE:
            return TavrinPrefs::GetInt(SP_WON_DAILY_CHALLENGE, 0);
        case Mode::EVENT:
            return TavrinTools::SaturatingAdd(TavrinPrefs::GetInt(SP_WON_EVENTS_COMPLETED, 0),
                                              TavrinPrefs::GetInt(SP_WON_EVENT_CURRENT, 0));
        case Mode::ALL:
            return GetWonAllCached();
    }
    return 0;
}

int UserStatsMgr::GetWonAllCached() {
    if (!wonAllCached)
        wonAllCached = ReadWonAllFromPrefs();
    return *wonAllCached;
}

void UserStatsMgr::InvalidateWonAllCache() {
    wonAllCached.reset();
}

int UserStatsMgr::ReadWonAllFromPrefs() {
    int total = 0;
    for (const char* key :
         {SP_WON_CLASSIC, SP_WON_MAP, SP_WON_DAILY_CHALLENGE, SP_WON_EVENTS_COMPLETED, SP_WON_EVENT_CURRENT})
        total = TavrinTools::SaturatingAdd(total, TavrinPrefs::GetInt(key, 0));
    return total;
}

void UserStatsMgr::UpdateStatsLevelWon(Mode gameMode, DifficultyMgr::Difficulty difficulty, int mistakes,
                                       int seconds) {
    try {
        UserStatsMgr& self = Instance();
        if (ShouldStartNewWeek())
            self.NewWeek();
        WeekRecord& week = self.statsDataCurrentWeek;
        // The week may come from the server: its counters are summed without wrapping.
        const auto add = [&week](std::size_t field, int amount) {
            week[field] = TavrinTools::SaturatingAdd(week[field], amount);
        };
        add(kWon, 1);
        add(kMistakes, std::max(0, mistakes));
        add(kDifficulty, static_cast<int>(difficulty));
        const int stamp = self.statsCurrentTimestamp != 0 ? self.statsCurrentTimestamp
                                                          : TavrinPrefs::GetInt(SP_STATS_CURRENT_DAY, 0);
        if (stamp < GetStatsCurrentDate())
            add(kDays, 1);
        add(kSeconds, std::max(0, seconds));
        self.SaveStats_current();
        NewWon(gameMode, difficulty);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UpdateStatsLevelWon");
    }
}

void UserStatsMgr::NewWon(Mode gameMode, DifficultyMgr::Difficulty difficulty) {
    switch (gameMode) {
        case Mode::MAP:
            AddToCounter(SP_WON_MAP, 1);
            break;
        case Mode::CLASSIC:
            AddToCounter(SP_WON_CLASSIC, 1);
            AddToCounter(SP_WON_CLASSIC_TO_SYNC, 1);
            break;
        case Mode::DAILY_CHALLENGE:
            AddToCounter(SP_WON_DAILY_CHALLENGE, 1);
            break;
        case Mode::EVENT:
            UpdateEventWinsFromLocalProgress();
            break;
        case Mode::ALL:
            break;
    }
    OfflineHeavySyncTracker::RegisterOfflineLevelWon();
    InvalidateWonAllCache();
    AchievementMgr::CheckAll(AchievementMgr::AchievementType::WIN);
    const int total = GetWon(Mode::ALL);
    if ((total >= 1 && total <= 10) || total == 25 || total == 50 || total == 100)
        FirebaseMgr::Instance().LogAnalyticsEvent_tvr(FirebaseMgr::EVENT_GAMES_WON + std::to_string(total));
    FirebaseMgr::Instance().LogSkanEvent_tvr(
        FirebaseMgr::EVENT_LEVEL_COMPLETED,
        {{"game_mode", LowerName(gameMode)}, {"difficulty", std::int64_t{static_cast<int>(difficulty)}}});
}

void UserStatsMgr::UpdateEventWinsProgress(int eventId, int eventYear, int wins, bool isCompleted) {
    const std::string key = GetEventProgressKey(eventId, eventYear);
    if (key.empty())
        return;
    wins = std::clamp(wins, 0, EventMgr::GetTotalLevels(eventId));
    if (isCompleted) {
        // An event is counted once, however often its completion is reported.
        if (key != TavrinPrefs::GetString(SP_EVENT_COMPLETED_KEY, "")) {
            AddToCounter(SP_WON_EVENTS_COMPLETED, wins);
            TavrinPrefs::SetString(SP_EVENT_COMPLETED_KEY, key, true);
        }
        ClearCurrentEventWins();
    } else if (key != TavrinPrefs::GetString(SP_EVENT_CURRENT_KEY, "")) {
        TavrinPrefs::SetString(SP_EVENT_CURRENT_KEY, key, true);
        TavrinPrefs::SetInt(SP_WON_EVENT_CURRENT, wins, true);
    } else if (wins > TavrinPrefs::GetInt(SP_WON_EVENT_CURRENT, 0)) {
        TavrinPrefs::SetInt(SP_WON_EVENT_CURRENT, wins, true);
    }
    InvalidateWonAllCache();
}

void UserStatsMgr::UpdateEventWinsFromLocalProgress() {
    try {
        const UserEventData* current = UserEventData::Instance();
        if (current != nullptr && current->Id != EventMgr::EventId::NONE)
            UpdateEventWinsProgress(static_cast<int>(current->Id), current->Year, current->LevelsCompleted,
                                    current->IsCompleted);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UpdateEventWinsFromLocalProgress");
    }
}

void UserStatsMgr::ClearCurrentEventWins() {
    TavrinPrefs::DeleteKeys({SP_WON_EVENT_CURRENT, SP_EVENT_CURRENT_KEY});
    TavrinPrefs::Save();
    InvalidateWonAllCache();
}

std::string UserStatsMgr::GetEventProgressKey(int eventId, int year) {
    if (eventId == 0 || year <= 0)
        return "";
    const std::string id = std::to_string(eventId);
    std::string yearText = std::to_string(year);
    if (yearText.size() < 4)
        yearText.insert(0, 4 - yearText.size(), '0');
    return yearText + "_" + (id.size() < 2 ? "0" + id : id);
}

int UserStatsMgr::GetClassicMaxDifficultyUnlocked() {
    try {
        return TavrinPrefs::GetInt(SP_CLASSIC_MAX_DIFFICULTY, 1);
    } catch (...) {
        TavrinPrefs::DeleteKey(SP_CLASSIC_MAX_DIFFICULTY);
        return 1;
    }
}

// Merge with the server.

void UserStatsMgr::ClearStatsToSync() {
    TavrinPrefs::DeleteKeys({SP_STATS_CURRENT_TO_SYNC, SP_STATS_HISTORY_TO_SYNC});
    TavrinPrefs::Save();
}

void UserStatsMgr::SyncData(const Body_User& bodyUser, const UserPostSent& sent) {
    SyncPlayed(Mode::CLASSIC, bodyUser.sp, sent.classicPlayedToSync);
    SyncWon(Mode::CLASSIC, bodyUser.sw, sent.classicWonToSync);
    SyncCurrentStats(bodyUser.swc);
    SyncHistoryStats(bodyUser.swh);
}

void UserStatsMgr::SyncPlayed(Mode gameMode, int cloudPlayed, int settledToSync) {
    if (gameMode != Mode::CLASSIC)
        return;
    SettleToSync(SP_PLAYED_CLASSIC_TO_SYNC, settledToSync);
    if (cloudPlayed > TavrinPrefs::GetInt(SP_PLAYED_CLASSIC, 0))
        TavrinPrefs::SetInt(SP_PLAYED_CLASSIC, cloudPlayed, true);
}

void UserStatsMgr::SyncWon(Mode gameMode, int cloudWon, int settledToSync) {
    const char* key = nullptr;
    switch (gameMode) {
        case Mode::MAP:
            key = SP_WON_MAP;
            break;
        case Mode::CLASSIC:
            key = SP_WON_CLASSIC;
            SettleToSync(SP_WON_CLASSIC_TO_SYNC, settledToSync);
            break;
        case Mode::DAILY_CHALLENGE:
            key = SP_WON_DAILY_CHALLENGE;
            break;
        case Mode::EVENT:
            key = SP_WON_EVENTS_COMPLETED;
            break;
        case Mode::ALL:
            break;
    }
    if (key != nullptr && cloudWon > TavrinPrefs::GetInt(key, 0))
        TavrinPrefs::SetInt(key, cloudWon, true);
    InvalidateWonAllCache();
}

void UserStatsMgr::SyncCurrentStats(const std::string& cloud) {
    UserStatsMgr& self = Instance();
    WeekRecord& local = self.statsDataCurrentWeek;
    const std::optional<WeekRecord> parsed =
        cloud.size() < STATS_WEEK_DEFAULT.size() ? std::nullopt : ParseWeek(cloud);
    if (!parsed) {
        TavrinPrefs::SetString(SP_STATS_CURRENT_TO_SYNC, WeekText(local), true);
        return;
    }
    WeekRecord server = *parsed;
    if (server[kVersion] != local[kVersion])
        return;
    if (server[kDate] < local[kDate]) {
        TavrinPrefs::SetString(SP_STATS_CURRENT_TO_SYNC, WeekText(local), true);
    } else if (server[kDate] > local[kDate]) {
        local = server;
        self.SaveStats_current();
    } else {
        bool serverRaised = false;
        bool localRaised = false;
        for (std::size_t i = kWon; i <= kSeconds; ++i) {
            if (server[i] < local[i]) {
                server[i] = local[i];
                serverRaised = true;
            } else if (local[i] < server[i]) {
                local[i] = server[i];
                localRaised = true;
            }
        }
        if (serverRaised)
            TavrinPrefs::SetString(SP_STATS_CURRENT_TO_SYNC, WeekText(server), true);
        if (localRaised)
            self.SaveStats_current();
    }
}

void UserStatsMgr::SyncHistoryStats(const std::string& cloud) {
    UserStatsMgr& self = Instance();
    self.EnsureHistoryLoaded();
    const std::optional<History> parsed =
        cloud.size() < STATS_HISTORY_DEFAULT.size() ? std::nullopt : ParseHistory(cloud);
    if (!parsed) {
        TavrinPrefs::SetString(SP_STATS_HISTORY_TO_SYNC, self.HistoryText(), true);
        return;
    }
    History server = *parsed;
    if (server.version != "1")
        return;
    std::array<WeekRecord*, 3> local = {&self.statsDataFirstWeek, &self.statsDataPreviousWeek,
                                        &self.statsDataLastWeek};
    const WeekRecord empty = DefaultWeek();
    bool upload = false;
    bool store = false;
    for (std::size_t i = 0; i < 3; ++i) {
        WeekRecord& mine = *local[i];
        WeekRecord& theirs = server.weeks[i];
        // 1 when the local week wins, -1 when the server's does, 0 on a full tie.
        int winner = 0;
        const bool mineEmpty = mine == empty;
        const bool theirsEmpty = theirs == empty;
        if (mineEmpty != theirsEmpty) {
            winner = mineEmpty ? -1 : 1;
        } else if (!mineEmpty && mine[kDate] != theirs[kDate]) {
            const bool mineOlder = mine[kDate] < theirs[kDate];
            winner =
                (i == 0) == mineOlder ? 1 : -1;  // The first week keeps the older date, the others newer.
        } else if (mine[kWon] != theirs[kWon]) {
            winner = mine[kWon] > theirs[kWon] ? 1 : -1;
        } else if (mine[kDifficulty] != theirs[kDifficulty]) {
            winner = mine[kDifficulty] > theirs[kDifficulty] ? 1 : -1;
        }
        if (winner > 0) {
            theirs = mine;
            upload = true;
        } else if (winner < 0) {
            mine = theirs;
            store = true;
        }
    }
    if (upload)
        TavrinPrefs::SetString(SP_STATS_HISTORY_TO_SYNC, ::HistoryText(server.version, server.weeks), true);
    if (store)
        self.SaveStats_history();
    self.LoadStats_history();
}

std::string UserStatsMgr::GetCurrentStatsToSync() {
    return TavrinPrefs::GetString(SP_STATS_CURRENT_TO_SYNC, "");
}

std::string UserStatsMgr::GetHistoryStatsToSync() {
    return TavrinPrefs::GetString(SP_STATS_HISTORY_TO_SYNC, "");
}

// Weeks.

std::int64_t UserStatsMgr::GetStatsCurrentMonday(DateFormat outputAs) {
    const std::int64_t monday = MondayDayNumber(LocalDayNumber());
    switch (outputAs) {
        case DateFormat::YYYYMMDD:
            return DateNumber(monday);
        case DateFormat::MILLIS: {
            // Local midnight as UTC: the zone's offset is the one in force at that midnight.
            const std::int64_t wall = monday * kDayMs;
            const std::int64_t guess =
                wall - platform::DeviceClock::LocalOffsetMinutes(wall) * std::int64_t{60000};
            return wall - platform::DeviceClock::LocalOffsetMinutes(guess) * std::int64_t{60000};
        }
    }
    Tavrin::HandleException(std::make_exception_ptr(std::invalid_argument("Invalid Output currentMonday")));
    return 0;
}

int UserStatsMgr::GetStatsCurrentDate() {
    return DateNumber(LocalDayNumber());
}

int UserStatsMgr::GetStatsCurrentDays() {
    const std::int64_t today = LocalDayNumber();
    const std::int64_t days = today - MondayDayNumber(today);
    if (days < 0 || days > 6) {
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error(
            "InvalidCurrentDays (MondayMillis: " + std::to_string(GetStatsCurrentMonday(DateFormat::MILLIS)) +
            "\nTodayCalendar: " + std::to_string(platform::DeviceClock::NowUtcMs()) + ")")));
        return 0;
    }
    return static_cast<int>(days);
}

bool UserStatsMgr::ShouldStartNewWeek() {
    return Instance().statsDataCurrentWeek[kDate] < GetStatsCurrentMonday(DateFormat::YYYYMMDD);
}

bool UserStatsMgr::IsNewReportAvailable() {
    return TavrinPrefs::GetBool(SP_NEW_REPORT, false);
}

void UserStatsMgr::SetNewReportAvailable() {
    TavrinPrefs::SetBool(SP_NEW_REPORT, true, true);
}

void UserStatsMgr::ClearNewReportAvailable() {
    TavrinPrefs::DeleteKey(SP_NEW_REPORT);
    TavrinPrefs::Save();
}

UserStatsMgr::WeekRecord UserStatsMgr::GetWeek(StatsHistoryDataIndex week) {
    UserStatsMgr& self = Instance();
    switch (week) {
        case StatsHistoryDataIndex::CURRENT_WEEK:
            return self.statsDataCurrentWeek;
        case StatsHistoryDataIndex::FIRST_WEEK:
            self.EnsureHistoryLoaded();
            return self.statsDataFirstWeek;
        case StatsHistoryDataIndex::PREVIOUS_WEEK:
            self.EnsureHistoryLoaded();
            return self.statsDataPreviousWeek;
        case StatsHistoryDataIndex::LAST_WEEK:
            self.EnsureHistoryLoaded();
            return self.statsDataLastWeek;
        case StatsHistoryDataIndex::VERSION:
            break;
    }
    return {};
}

void UserStatsMgr::ResetUserStats() {
    TavrinPrefs::DeleteKeys(
        {SP_STATS_CURRENT, SP_STATS_CURRENT_DAY, SP_STATS_HISTORY, SP_NEW_REPORT, SP_STATS_CURRENT_TO_SYNC,
         SP_STATS_HISTORY_TO_SYNC, SP_PLAYED_CLASSIC, SP_PLAYED_CLASSIC_TO_SYNC, SP_PLAYED_OTHER,
         SP_WON_CLASSIC, SP_WON_CLASSIC_TO_SYNC, SP_WON_MAP, SP_WON_DAILY_CHALLENGE, SP_WON_EVENTS_COMPLETED,
         SP_WON_EVENT_CURRENT, SP_EVENT_CURRENT_KEY, SP_EVENT_COMPLETED_KEY});
    if (instance) {
        instance.reset();
        Instance();
    }
    wonAllCached = 0;
}

// Week records.

void UserStatsMgr::ResetCurrentStats() {
    statsDataCurrentWeek = DefaultWeek();
    statsDataCurrentWeek[kDate] = static_cast<int>(GetStatsCurrentMonday(DateFormat::YYYYMMDD));
    statsCurrentTimestamp = 0;
    TavrinPrefs::DeleteKey(SP_STATS_CURRENT_DAY);
    TavrinPrefs::SetString(SP_STATS_CURRENT, WeekText(statsDataCurrentWeek), true);
}

void UserStatsMgr::NewWeek() {
    EnsureHistoryLoaded();
    if (statsDataFirstWeek[kDate] == 0) {
        statsDataFirstWeek = statsDataCurrentWeek;
    } else {
        // The history only moves forward: a week never replaces a later one.
        if (statsDataLastWeek[kDate] > statsDataPreviousWeek[kDate])
            statsDataPreviousWeek = statsDataLastWeek;
        if (statsDataCurrentWeek[kDate] > statsDataLastWeek[kDate])
            statsDataLastWeek = statsDataCurrentWeek;
    }
    SaveStats_history();
    ResetCurrentStats();
    SetNewReportAvailable();
}

void UserStatsMgr::EnsureHistoryLoaded() {
    if (statsDataFirstWeek[kVersion] == 0)
        LoadStats_history();
}

void UserStatsMgr::LoadStats_history() {
    const std::string text = TavrinPrefs::GetString(SP_STATS_HISTORY, STATS_HISTORY_DEFAULT);
    const std::vector<std::string_view> parts = TavrinTools::SplitKeepingEmpty(text, kHistorySeparator);
    if (parts.empty() || parts[0] != "1") {
        TavrinPrefs::DeleteKey(SP_STATS_HISTORY);
        TavrinPrefs::Save();
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error(
            "Users Stats invalid version (" + std::string(parts.empty() ? "" : parts[0]) + ")")));
        return;
    }
    const std::optional<History> history = ParseHistory(text);
    // A damaged week reads as an empty one; the next closed week or merge writes the history anew.
    const auto week = [&](std::size_t i) {
        if (history)
            return history->weeks[i];
        const std::optional<WeekRecord> parsed =
            i + 1 < parts.size() ? ParseWeek(parts[i + 1]) : std::nullopt;
        return parsed.value_or(DefaultWeek());
    };
    statsDataFirstWeek = week(0);
    statsDataPreviousWeek = week(1);
    statsDataLastWeek = week(2);
}

void UserStatsMgr::SaveStats_current() {
    statsCurrentTimestamp = GetStatsCurrentDate();
    TavrinPrefs::SetString(SP_STATS_CURRENT, WeekText(statsDataCurrentWeek), false);
    TavrinPrefs::SetInt(SP_STATS_CURRENT_DAY, statsCurrentTimestamp, false);
    TavrinPrefs::Save();
}

void UserStatsMgr::SaveStats_history() {
    TavrinPrefs::SetString(SP_STATS_HISTORY, HistoryText(), true);
}

std::string UserStatsMgr::HistoryText() const {
    return ::HistoryText("1", {statsDataFirstWeek, statsDataPreviousWeek, statsDataLastWeek});
}

// The weekly report: five scores of a week slot, the tip and the dates text.

namespace {

bool IsPastWeek(UserStatsMgr::StatsHistoryDataIndex week) {
    using W = UserStatsMgr::StatsHistoryDataIndex;
    return week == W::FIRST_WEEK || week == W::PREVIOUS_WEEK || week == W::LAST_WEEK;
}

// Whole part toward zero of a single-precision value, clamped to 0..100.
int WholeClamped(float value) {
    return std::clamp(static_cast<int>(value), 0, 100);
}

}  // namespace

int UserStatsMgr::GetPrecision(StatsHistoryDataIndex week) {
    const WeekRecord data = GetWeek(week);
    const int won = data[kWon];
    const int mistakes = data[kMistakes];
    if (won < 1 || 3 * won < mistakes)
        return 0;
    const float share = static_cast<float>(mistakes) * 100.0f / (3.0f * static_cast<float>(won));
    return std::min(100 - static_cast<int>(share), 100);
}

int UserStatsMgr::GetSpeed(StatsHistoryDataIndex week) {
    const WeekRecord data = GetWeek(week);
    const int won = data[kWon];
    if (won == 0)
        return 0;
    const float average = static_cast<float>(data[kSeconds]) / static_cast<float>(won);
    if (average < 600.0f)
        return 100;
    if (average < 1200.0f)
        return 80;
    if (average < 1800.0f)
        return 60;
    if (average < 2400.0f)
        return 40;
    return 20;
}

int UserStatsMgr::GetConcentration(StatsHistoryDataIndex week) {
    const WeekRecord data = GetWeek(week);
    const float quota = IsPastWeek(week) ? 21.0f : 3.0f * static_cast<float>(GetStatsCurrentDays()) + 3.0f;
    return WholeClamped(std::min(static_cast<float>(data[kWon]) / quota, 1.0f) * 100.0f);
}

int UserStatsMgr::GetIntensity(StatsHistoryDataIndex week) {
    const WeekRecord data = GetWeek(week);
    const int won = data[kWon];
    if (won == 0)
        return 0;
    const float average = static_cast<float>(data[kDifficulty]) / static_cast<float>(won);
    return std::min(static_cast<int>(average * 20.0f), 100);
}

int UserStatsMgr::GetDedication(StatsHistoryDataIndex week) {
    const WeekRecord data = GetWeek(week);
    const float quota = IsPastWeek(week) ? 7.0f : static_cast<float>(GetStatsCurrentDays()) + 1.0f;
    return WholeClamped(static_cast<float>(data[kDays]) / quota * 100.0f);
}

int UserStatsMgr::GetTotalScore(StatsHistoryDataIndex week) {
    return GetPrecision(week) + GetSpeed(week) + GetConcentration(week) + GetIntensity(week) +
           GetDedication(week);
}

std::array<float, 5> UserStatsMgr::GetRadarTargetValues(StatsHistoryDataIndex week) {
    return {static_cast<float>(GetPrecision(week)) / 100.0f, static_cast<float>(GetSpeed(week)) / 100.0f,
            static_cast<float>(GetConcentration(week)) / 100.0f,
            static_cast<float>(GetIntensity(week)) / 100.0f,
            static_cast<float>(GetDedication(week)) / 100.0f};
}

std::array<std::string, 2> UserStatsMgr::GetWeeklyImprovementTip() {
    return GetWeeklyImprovementTip(static_cast<float>(platform::Random::Value01()));
}

std::array<std::string, 2> UserStatsMgr::GetWeeklyImprovementTip(float draw01) {
    constexpr auto kWeek = StatsHistoryDataIndex::CURRENT_WEEK;
    if (GetTotalScore(kWeek) == 0)
        return {"Dialog/WeeklyReport/tipStartPlaying", "Start playing this week to build your stats"};

    // Per score, in scanning order: its two tips as key and fallback.
    static constexpr std::array<std::array<const char*, 4>, 5> kTips{{
        {"Dialog/WeeklyReport/tipPrecision1", "Slow down and double-check moves",
         "Dialog/WeeklyReport/tipPrecision2", "Recover stars after mistakes to stay accurate"},
        {"Dialog/WeeklyReport/tipSpeed1", "Use hints wisely to avoid getting stuck",
         "Dialog/WeeklyReport/tipSpeed2", "Switch input modes to place numbers faster"},
        {"Dialog/WeeklyReport/tipConcentration1", "Play a few games in a row to stay focused",
         "Dialog/WeeklyReport/tipConcentration2", "Try shorter sessions with fewer breaks"},
        {"Dialog/WeeklyReport/tipIntensity1", "Increase the difficulty in some games",
         "Dialog/WeeklyReport/tipIntensity2", "Challenge yourself with harder puzzles"},
        {"Dialog/WeeklyReport/tipDedication1", "Play on more days this week",
         "Dialog/WeeklyReport/tipDedication2", "Try to play a little every day"},
    }};
    const std::array<int, 5> scores{GetPrecision(kWeek), GetSpeed(kWeek), GetConcentration(kWeek),
                                    GetIntensity(kWeek), GetDedication(kWeek)};
    std::size_t weakest = 0;
    for (std::size_t i = 1; i < scores.size(); ++i) {
        if (scores[i] < scores[weakest])  // Only strictly lower: a tie stays with the earlier score.
            weakest = i;
    }
    const auto& tips = kTips[weakest];
    if (draw01 < 0.5f)
        return {tips[0], tips[1]};
    return {tips[2], tips[3]};
}

std::string UserStatsMgr::GetWeekDescription(StatsHistoryDataIndex week) {
    const int date = GetWeek(week)[kDate];
    if (date <= 0)
        return "-";
    const std::optional<std::int64_t> monday =
        platform::CivilTime::TryParseExactUtcMs(std::to_string(date), "yyyyMMdd");
    if (!monday) {
        Tavrin::HandleException(std::make_exception_ptr(
            std::runtime_error("GetWeekDescription: bad date " + std::to_string(date))));
        return "-";
    }
    const platform::Culture& culture = platform::Culture::Current();
    return culture.FormatDate(*monday, "d") + " - " + culture.FormatDate(*monday + 6 * kDayMs, "d");
}

void UserStatsMgr::ResetForTest() {
    instance.reset();
    wonAllCached.reset();
}

namespace {
const bool kRunStateRegistered = RunState::Register(&UserStatsMgr::ResetForTest);
}  // namespace
