// The current event record: loading, won levels, the level store, completed copies, the merge with the
// server's record and the leaderboard snapshot.
#include "challenges/UserEventData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "challenges/UserEventHistory.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "core/UserData.h"
#include "online/Body_Event.h"
#include "platform/AsciiText.h"
#include "platform/Culture.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"

namespace {

using EvId = EventMgr::EventId;
// JSON object of completed events, one member per event under the key year * 100 + event id.
constexpr UserData::RowData kCompletedRow = UserData::RowData::EVENT_DATA_COMPLETED;
// JSON object that holds the current event's levels and, beside them, the fortune wheel's
// difficulties by level id.
constexpr UserData::RowData kLevelsRow = UserData::RowData::EVENT_LEVELS_DFFICULTY;
// A level id is year, event and level number, two digits each for the last two: level 7 of event 5
// in 2024 is 20240507. Smaller numbers than this bound are ids of something else.
constexpr int kEventLevelIdMin = 1000000;

// The enumeration's names, as the older record format wrote its first field.
constexpr const char* kEventIdNames[EventMgr::EVENT_COUNT] = {
    "NONE",        "ZODIAC",   "MASTER",     "LUNAR_NEW_YEAR", "LOVE",    "CIRCUS",   "SPRING",    "SPORTS",
    "EARTH",       "JURASSIC", "MEDIEVAL",   "DRAGON",         "SUMMER",  "JULY_4TH", "WONDERS",   "SPACE",
    "FAIRY_TALES", "PETS",     "PREHISTORY", "FUTURE",         "AUTUMN",  "FOOD",     "HALLOWEEN", "MUSIC",
    "BIRTHDAY",    "METEOR",   "OCEAN",      "WINTER",         "NEW_YEAR"};

// The calendar's event when there is one to record: an event other than NONE with a year.
const EventMgr* CurrentEvent() {
    const EventMgr* calendar = EventMgr::Instance();
    // Null stands for all three cases, so callers need one check: AddLevelFinished and
    // SaveLevelProgressData then do nothing, and LoadLevelProgressData empties the store in
    // memory.
    if (calendar == nullptr || calendar->GetId() == EvId::NONE || calendar->GetYear() <= 0)
        return nullptr;
    return calendar;
}

// Empty fields are kept, so positions stay fixed: "5|3||7" gives "5", "3", "", "7". The text after
// the last bar is added too, so even an empty text gives one field and front() on the result is
// valid.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        fields.push_back(text.substr(start, bar - start));
    fields.push_back(text.substr(start));
    return fields;
}

int IntField(const std::vector<std::string>& fields, std::size_t index) {
    // A missing field and one that is no number both read as 0, so a short or damaged record still
    // loads.
    if (index >= fields.size())
        return 0;
    return platform::Culture::Invariant()
        .ParseInt(platform::AsciiText::TrimBlanks(fields[index]))
        .value_or(0);
}

// "True"/"False" as written; "1" from an earlier writer of this record reads as true too.
bool BoolField(const std::vector<std::string>& fields, std::size_t index) {
    if (index >= fields.size())
        return false;
    const std::string_view value = platform::AsciiText::TrimBlanks(fields[index]);
    return platform::AsciiText::EqualsIgnoringCase(value, "true") || value == "1";
}

nlohmann::json PlayerJson(const LeaderboardPlayer& player) {
    return {{"id", player.id}, {"pd", player.pd}, {"av", player.av}, {"pr", player.pr},
            {"uv", player.uv}, {"st", player.st}, {"sc", player.sc}};
}

// A row that is no JSON object reads as an empty one; it is reported unless the context is empty.
nlohmann::ordered_json ReadJsonRow(UserData::RowData row, const std::string& context, bool& damaged) {
    damaged = false;
    // A missing or empty row is an ordinary empty object; damaged is set just for a text that
    // fails to parse or is no object. The ordered type keeps the members in stored order, which
    // the level row's trimming relies on.
    const std::optional<std::string> raw = UserData::ReadData(row, true);
    if (!raw || raw->empty())
        return nlohmann::ordered_json::object();
    try {
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*raw);
        if (parsed.is_object())
            return parsed;
        // Thrown into the handler below, so that valid JSON of another kind is reported and
        // flagged like broken text.
        throw std::invalid_argument("not a JSON object");
    } catch (...) {
        if (!context.empty())
            Tavrin::HandleException(std::current_exception(), context + *raw);
        damaged = true;
        return nlohmann::ordered_json::object();
    }
}

}  // namespace

// Returns the one record, building it on first use and again when the calendar's event or year has
// moved on. The replaced record is destroyed, so a pointer from an earlier call must not be kept
// across calls.
UserEventData* UserEventData::Instance() {
    // A load that reaches the record again finds the one being replaced (or none), never a second load.
    static bool loading = false;
    if (loading)
        return _instance.get();
    const EventMgr* calendar = CurrentEvent();
    // Without a calendar event nothing counts as stale: the record in memory stays as it is.
    const bool stale = _instance && calendar != nullptr &&
                       (_instance->Id == EvId::NONE || _instance->Year < 1 ||
                        _instance->Id != calendar->GetId() || _instance->Year != calendar->GetYear());
    if (!_instance || stale) {
        loading = true;
        try {
            // Built completely before it replaces the old one, so a constructor that throws leaves
            // the old record in place.
            auto record = std::make_unique<UserEventData>(true);
            _instance = std::move(record);
        } catch (...) {
            // Without this, one failed load would make later calls return early with the old
            // record or null.
            loading = false;
            throw;
        }
        loading = false;
    }
    return _instance.get();
}

UserEventData::UserEventData(bool autoLoadValues) {
    // Set before the early returns, so a blank record also counts the player.
    TotalPlayers = 1;
    if (!autoLoadValues)
        return;
    const EventMgr* calendar = EventMgr::Instance();
    if (calendar == nullptr) {
        // No server time yet: nothing says the stored record is outdated, so it stays for later.
        return;
    }
    // Here the calendar is known and says that no event runs, so the stored record and its levels
    // are outdated and go, unlike in the null case above.
    if (calendar->GetId() == EvId::NONE || calendar->GetYear() <= 0) {
        TavrinPrefs::DeleteKey(SP_EVENT_DATA);
        TavrinPrefs::Save();
        UserData::DeleteData(kLevelsRow);
        return;
    }
    const EvId currentId = calendar->GetId();
    // A player without a record gets one for the current event with zeros, such as
    // "5|0|0|0|false|false|1". It then takes the same path as a stored record; the seventh field
    // is not read.
    const std::string stored = TavrinPrefs::GetString(
        SP_EVENT_DATA, std::to_string(static_cast<int>(currentId)) + "|0|0|0|false|false|1");
    const std::vector<std::string> fields = SplitFields(stored);
    const std::optional<int> first =
        platform::Culture::Invariant().ParseInt(platform::AsciiText::TrimBlanks(fields.front()));
    // A record that starts with an event name fails this test and is deleted, so
    // MigrateLegacyCurrentEventDataFormatIfNeeded has to run before the first Instance() call.
    if (!first || *first < 0 || *first >= EventMgr::EVENT_COUNT) {
        TavrinPrefs::DeleteKey(SP_EVENT_DATA);
        TavrinPrefs::Save();
        UserData::DeleteData(kLevelsRow);
        // currentId is not NONE at this point, so the comparison below fails and the record is set
        // up afresh.
        Id = EvId::NONE;
    } else {
        Id = static_cast<EventMgr::EventId>(*first);
    }
    Year = calendar->GetYear();
    if (Id == currentId) {
        LevelsCompleted = IntField(fields, 1);
        Stars = IntField(fields, 2);
        Score = IntField(fields, 3);
        HasTicket = BoolField(fields, 4);
        IsCompleted = BoolField(fields, 5);
        // The totals are not recomputed here: a record that has counts but no stored levels keeps
        // its counts.
        LoadLevelProgressData();
    } else {
        // A record of another event gives way to an empty one, which is saved at once, so the next
        // load finds the matching id.
        ResetData(currentId);
        SaveEventData();
    }
}

void UserEventData::Reset() {
    TavrinPrefs::DeleteKey(SP_EVENT_DATA);
    // The player reset has deleted the user data file already: no empty one is written back.
    if (UserData::FileExist())
        UserData::DeleteData(kLevelsRow);
    _instance.reset();
}

// ---- Level store (row 5) ----

void UserEventData::LoadLevelProgressData() {
    // Reads the stored levels again and replaces the store in memory. Without a current event the
    // store is emptied but the row is left alone.
    const EventMgr* calendar = CurrentEvent();
    if (calendar == nullptr) {
        levelProgressStore = EventLevelProgressStore{};
        return;
    }
    const int eventId = static_cast<int>(calendar->GetId());
    const int year = calendar->GetYear();
    const std::optional<std::string> raw = UserData::ReadData(kLevelsRow, true);
    if (!raw || raw->empty()) {
        // The store is tagged with the event but not written: a row appears with the first save.
        levelProgressStore = EventLevelProgressStore{eventId, year, {}};
        return;
    }
    try {
        const nlohmann::ordered_json root = nlohmann::ordered_json::parse(*raw);
        // Event ids return each year, so both id and year must match: levels of event 5 in 2023 do
        // not count for event 5 in 2024.
        if (root.is_object() && root.contains("eventId") && root.contains("year") &&
            root.contains("levels") && root.at("eventId").get<int>() == eventId &&
            root.at("year").get<int>() == year) {
            // Filled aside and moved in at the end, so a bad member that throws halfway cannot
            // leave a half-read store.
            EventLevelProgressStore store{eventId, year, {}};
            for (const auto& [name, value] : root.at("levels").items()) {
                EventLevelProgressData level;
                level.score = value.value("score", 0);
                level.stars = value.value("stars", 0);
                // -1 means that no difficulty is known; TryGetLevelDifficulty answers false for
                // it.
                level.difficulty = value.value("difficulty", -1);
                // A member name that is not a number throws here and discards the whole store, not
                // just that level.
                store.levels[std::stoi(name)] = level;
            }
            levelProgressStore = std::move(store);
            return;
        }
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "LoadLevelProgressData rawData: " + *raw);
    }
    // Reached when the row is damaged, belongs to another event or year, or holds just the wheel's
    // members. The empty store is written back so that later loads match; the save carries over
    // the wheel's members it can still read.
    levelProgressStore = EventLevelProgressStore{eventId, year, {}};
    SaveLevelProgressData();
}

void UserEventData::SaveLevelProgressData() {
    const EventMgr* calendar = CurrentEvent();
    if (calendar == nullptr)
        return;
    // The store is stamped with the calendar's event, whatever it carried before, because the load
    // compares these two values.
    levelProgressStore.eventId = static_cast<int>(calendar->GetId());
    levelProgressStore.year = calendar->GetYear();

    // The fortune wheel keeps its chosen difficulties in the same row, one member per level id: those of
    // this event and year stay, so its choices outlive the store's saves. Theirs come first, so the wheel's
    // trimming of the oldest member removes one of its own.
    bool damaged = false;
    const nlohmann::ordered_json existing =
        ReadJsonRow(kLevelsRow, "", damaged);  // A damaged row was reported by the load.
    // Year 2024 and event 5 give 202405. The member "20240507" divided by 100 matches and stays,
    // while "20230507" gives 202305 and is dropped.
    const long long levelIdPrefix =
        static_cast<long long>(levelProgressStore.year) * 100 + levelProgressStore.eventId;
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (const auto& [name, value] : existing.items()) {
        if (name == "eventId" || name == "year" || name == "levels")
            continue;
        const std::optional<std::int64_t> levelId = platform::Culture::Invariant().ParseLong(name);
        if (levelId && *levelId / 100 == levelIdPrefix)
            row[name] = value;
    }
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    for (const auto& [number, level] : levelProgressStore.levels)
        levels[std::to_string(number)] = {
            {"score", level.score}, {"stars", level.stars}, {"difficulty", level.difficulty}};
    row["eventId"] = levelProgressStore.eventId;
    row["year"] = levelProgressStore.year;
    row["levels"] = std::move(levels);
    UserData::SaveData(row.dump(), kLevelsRow, true);
}

// Deletes the whole row, so the wheel's difficulties go with the levels, whereas
// SaveLevelProgressData keeps those of the event.
void UserEventData::ClearLevelProgressData() {
    levelProgressStore = EventLevelProgressStore{};
    UserData::DeleteData(kLevelsRow);
}

// Derives the totals from the level store. An empty store changes nothing, so counts that came
// from the record text or the server survive.
void UserEventData::ApplyTotalsFromLevelProgress() {
    if (levelProgressStore.levels.empty())
        return;
    int stars = 0;
    int score = 0;
    // Values outside the range are limited before adding: levels with 3 stars and 500 points, 2
    // stars and 700, and 5 stars and -10 give 3 + 2 + 3 = 8 stars and 500 + 700 + 0 = 1200 points.
    for (const auto& [number, level] : levelProgressStore.levels) {
        stars += std::clamp(level.stars, 0, 3);
        score += std::max(0, level.score);
    }
    Stars = stars;
    Score = score;
    // Counts the stored levels, gaps included: levels 1, 2 and 4 make 3.
    LevelsCompleted = static_cast<int>(levelProgressStore.levels.size());
    const EventMgr* calendar = EventMgr::Instance();
    // This assigns both ways and can take completion back, which is why SyncEvent sets the
    // server's completion again afterwards.
    IsCompleted = calendar != nullptr && LevelsCompleted >= calendar->GetTotalLevels();
}

void UserEventData::RefreshAggregatesFromLevelProgress() {
    // The row is read first, so the totals follow what is stored rather than what was in memory.
    LoadLevelProgressData();
    ApplyTotalsFromLevelProgress();
}

// ---- Won levels and saving ----

UserEventData& UserEventData::AddLevelFinished(int levelId, int scoreToAdd, int starsToAdd, int difficulty) {
    // Merges a won level into the store, then updates totals, statistics and leaderboard from it.
    // The level row is saved here, but the record text is not: that takes SaveEventData, which can
    // be chained on the returned record.
    const EventMgr* calendar = CurrentEvent();
    if (calendar == nullptr)
        return *this;
    // Loaded before the merge, so the save at the end does not overwrite stored levels with an
    // outdated store.
    LoadLevelProgressData();
    if (levelId < kEventLevelIdMin || levelId % 100 == 0) {
        // No event level: counting it would add a level and stars at every replay and could complete the
        // event.
        Tavrin::HandleException(std::make_exception_ptr(
            std::invalid_argument("AddLevelFinished: level id " + std::to_string(levelId) +
                                  " is no event level; nothing recorded")));
        return *this;
    }
    // The last two digits are the level number: 20240507 gives 7.
    const int number = levelId % 100;
    EventLevelProgressData won;
    won.score = std::max(0, scoreToAdd);
    won.stars = std::clamp(starsToAdd, 0, 3);
    won.difficulty = difficulty;
    auto found = levelProgressStore.levels.find(number);
    if (found != levelProgressStore.levels.end()) {
        // Score and stars keep their best values separately: 3 stars with 700 points, replayed for
        // 2 stars with 900, becomes 3 stars with 900. The difficulty is that of the latest win,
        // unless it is negative, meaning unknown.
        found->second.score = std::max(found->second.score, won.score);
        found->second.stars = std::max(found->second.stars, won.stars);
        if (difficulty >= 0)
            found->second.difficulty = difficulty;
    } else {
        levelProgressStore.levels.emplace(number, won);
    }
    // Has to come before the steps below, which read LevelsCompleted, IsCompleted, Stars and
    // Score.
    ApplyTotalsFromLevelProgress();

    if (LevelsCompleted >= calendar->GetTotalLevels()) {
        IsCompleted = true;
        // The request is stored in the preferences and stays until SyncEvent clears it, so it
        // survives a restart.
        SetFullSync(true);
    }
    UserStatsMgr::UpdateEventWinsProgress(static_cast<int>(Id), Year, LevelsCompleted, IsCompleted);
    UpdatePlayerInLeaderboard();
    SaveLevelProgressData();
    return *this;
}

// The six fields stand in the order in which the constructor reads them by position, for example
// "5|12|30|45000|True|False". Moving one would misread records already stored.
std::string UserEventData::RecordText() const {
    return std::to_string(static_cast<int>(Id)) + "|" + std::to_string(LevelsCompleted) + "|" +
           std::to_string(Stars) + "|" + std::to_string(Score) + "|" + (HasTicket ? "True" : "False") + "|" +
           (IsCompleted ? "True" : "False");
}

void UserEventData::SaveEventData() {
    TavrinPrefs::SetString(SP_EVENT_DATA, RecordText(), true);
    // Each save marks the record as changed since the last sync, so a caller that has just
    // synchronised must set the flag after saving.
    IsSynchronized = false;
    if (!IsCompleted)
        return;
    bool damaged = false;
    // The other completed events are read back first, because the row is written as a whole.
    nlohmann::ordered_json completed = ReadJsonRow(kCompletedRow, "localUserEventData: ", damaged);
    nlohmann::json players = nlohmann::json::array();
    for (const LeaderboardPlayer& player : LeaderboardPlayers)
        players.push_back(PlayerJson(player));
    // Event 5 of 2024 gets the key "202405". Saving the same event again replaces its copy instead
    // of adding one.
    completed[std::to_string(static_cast<int>(Id) + Year * 100)] = {
        {"Id", static_cast<int>(Id)},
        {"Year", Year},
        {"LevelsCompleted", LevelsCompleted},
        {"Stars", Stars},
        {"Score", Score},
        {"HasTicket", HasTicket},
        {"IsCompleted", IsCompleted},
        {"IsSynchronized", false},
        {"Position", Position},
        {"TotalPlayers", TotalPlayers},
        {"LeaderboardPlayerTimestamp", LeaderboardPlayerTimestamp},
        {"LeaderboardPlayers", players}};
    UserData::SaveData(completed.dump(), kCompletedRow, true);
    UserEventHistory::SetUserEventCompleted(static_cast<int>(Id), Year, Stars);
}

// Empties the progress for the given event, including the stored level row and the event wins in
// the statistics. Year, position and leaderboard stay, and the record text is not written: both
// callers save it afterwards.
void UserEventData::ResetData(EventMgr::EventId id) {
    LevelsCompleted = 0;
    Stars = 0;
    Score = 0;
    HasTicket = false;
    IsCompleted = false;
    IsSynchronized = false;
    Id = id;
    UserStatsMgr::ClearCurrentEventWins();
    ClearLevelProgressData();
}

// Removes what is stored and empties the level store, but the totals in memory stay until the
// record is reset or rebuilt.
void UserEventData::ClearEventData() {
    TavrinPrefs::DeleteKey(SP_EVENT_DATA);
    TavrinPrefs::Save();
    ClearLevelProgressData();
}

std::unique_ptr<UserEventData> UserEventData::Clone() const {
    // Passing false keeps the constructor from reading or resetting the stored record. The level
    // store is not copied, so the copy answers IsLevelCompleted from its count.
    auto copy = std::make_unique<UserEventData>(false);
    copy->Id = Id;
    copy->Year = Year;
    copy->LevelsCompleted = LevelsCompleted;
    copy->Stars = Stars;
    copy->Score = Score;
    copy->HasTicket = HasTicket;
    copy->IsCompleted = IsCompleted;
    copy->IsSynchronized = IsSynchronized;
    copy->Position = Position;
    copy->TotalPlayers = TotalPlayers;
    copy->LeaderboardPlayerTimestamp = LeaderboardPlayerTimestamp;
    copy->LeaderboardPlayers = LeaderboardPlayers;
    return copy;
}

// ---- Level queries ----

bool UserEventData::IsLevelCompleted(int levelNumber) {
    if (levelNumber <= 0)
        return false;
    // With stored levels just the listed ones count, gaps respected. Without them the levels are
    // taken as won in order: a count of 4 means levels 1 to 4.
    if (!levelProgressStore.levels.empty())
        return levelProgressStore.levels.contains(levelNumber);
    return LevelsCompleted >= levelNumber;
}

// Gives the first level not yet won: with 1, 2 and 4 stored it is 3. When all of 10 levels are won
// it is 11, one past the end, so callers must allow for a number that is no level.
int UserEventData::GetNextLevelNumber() {
    const EventMgr* calendar = EventMgr::Instance();
    if (calendar == nullptr || calendar->GetTotalLevels() <= 0)
        return 1;
    if (levelProgressStore.levels.empty())
        return LevelsCompleted + 1;
    const int total = calendar->GetTotalLevels();
    for (int n = 1; n <= total; ++n) {
        if (!levelProgressStore.levels.contains(n))
            return n;
    }
    return total + 1;
}

bool UserEventData::IsLevelScoreRejected(int levelNumber) {
    if (levelNumber <= 0)
        return false;
    LoadLevelProgressData();
    auto found = levelProgressStore.levels.find(levelNumber);
    // A level that is stored as won but has a score of 0. AddLevelFinished also stores negative
    // scores as 0, and a level not won gives false.
    return found != levelProgressStore.levels.end() && found->second.score == 0;
}

bool UserEventData::TryGetLevelDifficulty(int levelNumber, int& difficulty) {
    // Set first, so the early returns leave -1 rather than the caller's old value.
    difficulty = -1;
    if (levelNumber <= 0)
        return false;
    LoadLevelProgressData();
    auto found = levelProgressStore.levels.find(levelNumber);
    if (found == levelProgressStore.levels.end())
        return false;
    difficulty = found->second.difficulty;
    // A level can be won without a known difficulty: it is found, but the answer is still false.
    return difficulty >= 0;
}

// ---- Synchronisation ----

bool UserEventData::IsFullSync() const {
    return TavrinPrefs::GetBool(SP_FULL_SYNC, false);
}

void UserEventData::SetFullSync(bool fullSync) {
    if (fullSync) {
        TavrinPrefs::SetBool(SP_FULL_SYNC, true, true);
    } else {
        // Removing the key equals storing false, since IsFullSync reads a missing key as false.
        TavrinPrefs::DeleteKey(SP_FULL_SYNC);
        TavrinPrefs::Save();
    }
}

// Merges the server's record into this one: larger totals win, and ticket and completion can be
// switched on but not off by the reply. The order of the steps matters, as some of them overwrite
// what earlier ones set.
void UserEventData::SyncEvent(const Body_Event* bodyEvent) {
    if (bodyEvent == nullptr) {
        Tavrin::LogW(TAG, "SyncEvent skipped: bodyEvent is null.");
        return;
    }
    const Body_Event& body = *bodyEvent;
    if (body.id != static_cast<int>(Id)) {
        Tavrin::LogW(TAG, "SyncEvent rebasing local event state to cloud. localEventId=" +
                              std::to_string(static_cast<int>(Id)) +
                              " cloudEventId=" + std::to_string(body.id));
        // Local progress of a different event cannot be merged, so it is dropped and the server's
        // values then fill the zeros.
        ResetData(static_cast<EventMgr::EventId>(body.id));
    }
    if (body.yy >= 1)
        Year = body.yy;
    auto takeLarger = [this, &body] {
        LevelsCompleted = std::max(LevelsCompleted, body.lc);
        Stars = std::max(Stars, body.st);
        Score = std::max(Score, body.sc);
    };
    takeLarger();
    if (body.ht == 1)
        HasTicket = true;
    if (body.ic == 1)
        IsCompleted = true;
    LoadLevelProgressData();
    if (!levelProgressStore.levels.empty()) {
        ApplyTotalsFromLevelProgress();
        // The totals have just been overwritten with the level sums, so the comparison is
        // repeated: if the server has 30 stars and the levels add up to 24, Stars goes to 24 and
        // back to 30.
        takeLarger();
    }
    // Repeated because ApplyTotalsFromLevelProgress may have cleared it when fewer levels are
    // stored here than the event has.
    if (body.ic == 1)
        IsCompleted = true;
    UserStatsMgr::UpdateEventWinsProgress(static_cast<int>(Id), Year, LevelsCompleted, IsCompleted);
    SaveEventData();
    // Must follow SaveEventData, which sets the flag to false.
    IsSynchronized = true;
    Position = body.po;
    TotalPlayers = body.tp;
    SetLeaderboardPlayers(body.lp);
    if (body.hi)
        UserEventHistory::SyncData(*body.hi);
    // Cleared last: if a step above throws, the full sync stays requested.
    SetFullSync(false);
}

// The key has the form SaveEventData writes, year * 100 + event id, such as 202405. An unknown key
// removes nothing.
void UserEventData::RemoveLocalEventDataHistory(int key) {
    bool damaged = false;
    nlohmann::ordered_json completed = ReadJsonRow(kCompletedRow, "localUserEventData: ", damaged);
    if (completed.empty())
        return;
    completed.erase(std::to_string(key));
    if (completed.empty()) {
        // The row is deleted with its last event instead of being kept as an empty object.
        UserData::DeleteData(kCompletedRow);
    } else {
        UserData::SaveData(completed.dump(), kCompletedRow, true);
    }
}

// ---- Leaderboard ----

void UserEventData::SetLeaderboardPlayers(const std::vector<LeaderboardPlayer>& players) {
    // An empty list keeps the previous snapshot and its time. The list passed in must not be
    // LeaderboardPlayers itself, which is cleared before copying.
    if (players.empty())
        return;
    LeaderboardPlayers.clear();
    for (const LeaderboardPlayer& player : players)
        LeaderboardPlayers.push_back(player.Clone());
    LeaderboardPlayerTimestamp = TavrinTools::GetNowMillis();
}

// Puts the player's new score into the stored snapshot without asking the server, so rows and rank
// are right just within the rows held here.
void UserEventData::UpdatePlayerInLeaderboard() {
    if (LeaderboardPlayers.empty())
        return;
    const int me = UserMgr::GetUserGameID();
    // The row shows 0 stars until the event is completed.
    const int shownStars = IsCompleted ? Stars : 0;
    bool placed = false;
    for (LeaderboardPlayer& row : LeaderboardPlayers) {
        if (row.id != me)
            continue;
        row.sc = Score;
        row.st = shownStars;
        placed = true;
    }
    // The last row counts as the lowest, which relies on the list being in descending score order.
    // With 800 in it, a player with 950 takes it over; an equal score does not.
    if (!placed && LeaderboardPlayers.back().sc < Score) {
        // The displaced row becomes wholly the player's: the shown avatar and profile link are the player's.
        LeaderboardPlayer& row = LeaderboardPlayers.back();
        row.id = me;
        row.pd = UserMgr::GetProfileDescriptor(std::string());
        row.av = static_cast<int>(UserMgr::GetAvatarID());
        row.uv = 1;
        row.sc = Score;
        row.st = shownStars;
        placed = true;
    }
    // Sorted before the rank is read from the index. The stable sort keeps rows with equal scores
    // in their previous order.
    std::stable_sort(LeaderboardPlayers.begin(), LeaderboardPlayers.end(),
                     [](const LeaderboardPlayer& a, const LeaderboardPlayer& b) { return a.sc > b.sc; });
    // A player who is not in the snapshot keeps the position known so far.
    if (!placed)
        return;
    for (std::size_t i = 0; i < LeaderboardPlayers.size(); ++i) {
        if (LeaderboardPlayers[i].id == me) {
            Position = static_cast<int>(i) + 1;
            break;
        }
    }
}

// ---- Start-up migration ----

bool UserEventData::MigrateLegacyCurrentEventDataFormatIfNeeded() {
    // Rewrites a record that starts with an event name to the numeric form, for example
    // "SUMMER|3|7|1200|True|False" to "12|3|7|1200|True|False". Returns true when it rewrote the
    // text, so a second run finds a number and does nothing.
    const std::string stored = TavrinPrefs::GetString(SP_EVENT_DATA, "");
    if (stored.empty())
        return false;
    const std::size_t bar = stored.find('|');
    // Without a bar the whole text is the token, since substr accepts npos as the length.
    const std::string token = stored.substr(0, bar);
    if (token.empty() || platform::Culture::Invariant().ParseInt(token))
        return false;
    // The index in the name table is the event id, so the table must keep the order of the
    // enumeration.
    for (int id = 0; id < EventMgr::EVENT_COUNT; ++id) {
        if (!platform::AsciiText::EqualsIgnoringCase(token, kEventIdNames[id]))
            continue;
        std::string rewritten = std::to_string(id);
        // Copied from the bar onwards, so the other fields stay exactly as they were.
        if (bar != std::string::npos)
            rewritten.append(stored, bar, std::string::npos);
        TavrinPrefs::SetString(SP_EVENT_DATA, rewritten, true);
        Tavrin::LogD(TAG, "Migrated legacy current event data format: " + stored + " -> " + rewritten);
        // A record already in memory may have been built before the rewrite; the next Instance()
        // call loads the new text.
        _instance.reset();
        return true;
    }
    // The text is left as stored here; the constructor deletes it when it loads during a running
    // event.
    Tavrin::LogW(TAG, "Legacy current event data has unknown EventId token: '" + token + "'");
    return false;
}

void UserEventData::ResetForTest() {
    _instance.reset();  // Only the record in memory: the store stays.
}

namespace {
// The constant exists for its initialiser, which registers the reset function while the program's
// static objects are set up.
const bool kRunStateRegistered = RunState::Register(&UserEventData::ResetForTest);
}  // namespace
