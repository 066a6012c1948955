// The player's statistics: the counters and their merge with the server. The weeks and the weekly report
// have files of their own.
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
#include "progress/AchievementMgr.h"
#include "progress/UserStatsMgrDetail.h"

using namespace user_stats_detail;

// Two kinds of state meet here: plain counters that live in the preference store, and week records
// that the singleton holds in memory and writes back through its save methods. A won level enters
// through UpdateStatsLevelWon, which updates the week first and then hands over to NewWon for
// counters, achievements and analytics. A server reply enters through SyncData, which raises
// counters to the larger value and merges the week texts; what the server lacks is left under a
// to-sync key. The total of all wins is cached, so code that writes a win counter must also call
// InvalidateWonAllCache.
const std::string UserStatsMgr::STATS_WEEK_DEFAULT = "1|0|0|0|0|0|0";
// Must stay below STATS_WEEK_DEFAULT: it is built from that string, and definitions in one source
// file are initialised from top to bottom.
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
    // A stored week that does not parse is replaced by the default one, whose date is 0, so it
    // takes the same reset path as a first launch.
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
    // The modes other than CLASSIC share one counter, so asking for MAP also returns the games of
    // DAILY_CHALLENGE and EVENT.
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
            // Event wins are the settled sum of completed events plus the running count of the
            // current one; UpdateEventWinsProgress moves wins from the second to the first.
            return TavrinTools::SaturatingAdd(TavrinPrefs::GetInt(SP_WON_EVENTS_COMPLETED, 0),
                                              TavrinPrefs::GetInt(SP_WON_EVENT_CURRENT, 0));
        case Mode::ALL:
            return GetWonAllCached();
    }
    return 0;
}

// The total is read from the store once and then kept until InvalidateWonAllCache empties it, so a
// counter changed without that call would leave an old total here.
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

// One try block covers both halves, so an exception while the week is updated or saved also leaves
// out NewWon; the caller sees no exception either way.
void UserStatsMgr::UpdateStatsLevelWon(Mode gameMode, DifficultyMgr::Difficulty difficulty, int mistakes,
                                       int seconds) {
    try {
        UserStatsMgr& self = Instance();
        // A week that has ended is closed before anything is added, otherwise this win would count
        // towards the finished week.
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
        // A day counts once: with a stamp of 20240603 and today 20240604 a day is added, while a
        // stamp of 20240604 adds none. The stamp is the day of the last save, so this comparison
        // has to come before SaveStats_current. A clock set back gives a stamp later than today
        // and adds nothing.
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
            // Event wins are not incremented but copied from the event's own progress, so that
            // progress must already include this level when NewWon runs.
            UpdateEventWinsFromLocalProgress();
            break;
        case Mode::ALL:
            break;
    }
    OfflineHeavySyncTracker::RegisterOfflineLevelWon();
    // The counters above were written past the cache. It is emptied before the achievement check
    // and the total below, which would otherwise work with the count from before this win.
    InvalidateWonAllCache();
    AchievementMgr::CheckAll(AchievementMgr::AchievementType::WIN);
    const int total = GetWon(Mode::ALL);
    // Milestones are matched exactly, so a total that jumps from 24 to 30 through a server merge
    // sends no event for 25.
    if ((total >= 1 && total <= 10) || total == 25 || total == 50 || total == 100)
        FirebaseMgr::Instance().LogAnalyticsEvent_tvr(FirebaseMgr::EVENT_GAMES_WON + std::to_string(total));
    FirebaseMgr::Instance().LogSkanEvent_tvr(
        FirebaseMgr::EVENT_LEVEL_COMPLETED,
        {{"game_mode", LowerName(gameMode)}, {"difficulty", std::int64_t{static_cast<int>(difficulty)}}});
}

// Takes the event's absolute win count, not an increment. Example: 12 wins are stored as current
// and the event is then completed with 20; the completed sum grows by 20 and the current 12 are
// deleted, so the total rises by 8 and no win counts twice.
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
        // Another event has begun, so its count replaces the stored one even when it is lower.
        TavrinPrefs::SetString(SP_EVENT_CURRENT_KEY, key, true);
        TavrinPrefs::SetInt(SP_WON_EVENT_CURRENT, wins, true);
    } else if (wins > TavrinPrefs::GetInt(SP_WON_EVENT_CURRENT, 0)) {
        // Within one event the count only rises; a late report with fewer wins changes nothing.
        TavrinPrefs::SetInt(SP_WON_EVENT_CURRENT, wins, true);
    }
    InvalidateWonAllCache();
}

// Failures are reported and swallowed here, so NewWon still reaches its achievement check and
// analytics when the event data cannot be read.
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

// Pads the year to four digits and the id to at least two, so event 7 of 2024 gives "2024_07"; an
// id of 123 stays whole.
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
        // A stored value that cannot be read as an integer is deleted, so later calls get the
        // default without failing again.
        TavrinPrefs::DeleteKey(SP_CLASSIC_MAX_DIFFICULTY);
        return 1;
    }
}

// Merge with the server.

void UserStatsMgr::ClearStatsToSync() {
    TavrinPrefs::DeleteKeys({SP_STATS_CURRENT_TO_SYNC, SP_STATS_HISTORY_TO_SYNC});
    TavrinPrefs::Save();
}

// Each stored text is compared with the one sent and deleted only when they are equal. A week won
// during the upload has rewritten its text only if a merge ran, and such a newer text then waits
// for the next post.
void UserStatsMgr::ClearStatsToSync(const std::string& historySent, const std::string& currentSent) {
    std::vector<std::string> keys;
    if (GetHistoryStatsToSync() == historySent)
        keys.emplace_back(SP_STATS_HISTORY_TO_SYNC);
    if (GetCurrentStatsToSync() == currentSent)
        keys.emplace_back(SP_STATS_CURRENT_TO_SYNC);
    if (keys.empty())
        return;
    TavrinPrefs::DeleteKeys(keys);
    TavrinPrefs::Save();
}

// Clear the sent week texts before calling this: the two week merges may store new texts to
// upload, and clearing afterwards would lose them.
void UserStatsMgr::SyncData(const Body_User& bodyUser, const UserPostSent& sent) {
    SyncPlayed(Mode::CLASSIC, bodyUser.sp, sent.classicPlayedToSync);
    SyncWon(Mode::CLASSIC, bodyUser.sw, sent.classicWonToSync);
    SyncCurrentStats(bodyUser.swc);
    SyncHistoryStats(bodyUser.swh);
}

void UserStatsMgr::SyncPlayed(Mode gameMode, int cloudPlayed, int settledToSync) {
    if (gameMode != Mode::CLASSIC)
        return;
    // The uploaded part is subtracted rather than the whole count dropped: with 5 waiting and 3
    // sent, 2 remain for the next post. This happens whether or not the server's count is larger.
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
    // The larger value is kept, not the sum, so merging the same reply twice gives the same count.
    // ALL has no counter of its own and leaves key null.
    if (key != nullptr && cloudWon > TavrinPrefs::GetInt(key, 0))
        TavrinPrefs::SetInt(key, cloudWon, true);
    InvalidateWonAllCache();
}

void UserStatsMgr::SyncCurrentStats(const std::string& cloud) {
    UserStatsMgr& self = Instance();
    WeekRecord& local = self.statsDataCurrentWeek;
    // Seven one-digit integers with six separators take 13 characters, the length of the default
    // text, so a shorter text cannot be a week and is not parsed.
    const std::optional<WeekRecord> parsed =
        cloud.size() < STATS_WEEK_DEFAULT.size() ? std::nullopt : ParseWeek(cloud);
    if (!parsed) {
        TavrinPrefs::SetString(SP_STATS_CURRENT_TO_SYNC, WeekText(local), true);
        return;
    }
    WeekRecord server = *parsed;
    // Records of different versions are not compared; neither side changes and nothing is queued
    // for upload.
    if (server[kVersion] != local[kVersion])
        return;
    if (server[kDate] < local[kDate]) {
        TavrinPrefs::SetString(SP_STATS_CURRENT_TO_SYNC, WeekText(local), true);
    } else if (server[kDate] > local[kDate]) {
        // The server already has a later week, so its record replaces the local one whole;
        // counters of different weeks are never mixed.
        local = server;
        self.SaveStats_current();
    } else {
        bool serverRaised = false;
        bool localRaised = false;
        // Same week on both sides: each counter takes the larger value. With local 5 wins and 3000
        // seconds against 7 wins and 2500 seconds, both become 7 and 3000, so both flags are set:
        // the result is queued for upload and also saved locally.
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
    // The history is loaded on demand, so without this the comparison below could run on week
    // records that were not yet read.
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
    // Pointers, so that an assignment in the loop changes the members themselves; their order must
    // match History::weeks.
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
        // Slots are decided one by one: a filled week beats an empty one, then the date decides,
        // then wins, then the difficulty sum. Example: local 20240101 against server 20240108
        // keeps the local week in the first slot, but the server's in the other two. Two empty
        // weeks fall through to a tie.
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
        // The winner is copied over the loser on the other side. Different slots can go different
        // ways, so one merge may need both an upload and a local save.
        if (winner > 0) {
            theirs = mine;
            upload = true;
        } else if (winner < 0) {
            mine = theirs;
            store = true;
        }
    }
    // The namespace is spelled out because the member HistoryText, which takes no arguments, hides
    // the shared function inside this class.
    if (upload)
        TavrinPrefs::SetString(SP_STATS_HISTORY_TO_SYNC,
                               user_stats_detail::HistoryText(server.version, server.weeks), true);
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

// Drops the cached total as well as the instance, since that total is static and would outlive it.
void UserStatsMgr::ResetForTest() {
    instance.reset();
    wonAllCached.reset();
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
const bool kRunStateRegistered = RunState::Register(&UserStatsMgr::ResetForTest);
}  // namespace
