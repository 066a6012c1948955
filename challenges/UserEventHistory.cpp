// Event history: the two stored copies, their merge, the server's list, the counters and the migrations.
#include "challenges/UserEventHistory.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "challenges/EventMgr.h"
#include "challenges/UserEventData.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "core/UserData.h"
#include "online/EventHistory.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Format.h"
#include "progress/AchievementMgr.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"

namespace {

using Medal = EventMgr::EventMedalType;
using StatIndex = UserEventHistory::StatIndex;
constexpr const char* kMigrationTag = "LegacyMigration";

// Every reader and writer of a history copy gets its row here, so both sides agree on the place. A
// type other than LOCAL selects the cloud row.
UserData::RowData RowOf(UserEventHistory::HistoryType type) {
    return type == UserEventHistory::HistoryType::LOCAL ? UserData::RowData::EVENT_HISTORY_LOCAL
                                                        : UserData::RowData::EVENT_HISTORY_CLOUD;
}

// Both bounds are included. Server rows, the stats rebuild and the legacy parser test an id here
// before asking EventMgr for its levels or medal.
bool IsKnownEvent(int eventId) {
    return eventId >= EventMgr::FIRST_EVENT_ID && eventId <= EventMgr::LAST_EVENT_ID;
}

// NONE falls through to default and changes no counter, so callers may pass the medal of an entry
// that earned none.
void AddMedal(UserEventHistory::Stats& stats, Medal medal) {
    switch (medal) {
        case Medal::GOLD:
            ++stats[static_cast<std::size_t>(StatIndex::GOLD_MEDAL)];
            break;
        case Medal::SILVER:
            ++stats[static_cast<std::size_t>(StatIndex::SILVER_MEDAL)];
            break;
        case Medal::BRONZE:
            ++stats[static_cast<std::size_t>(StatIndex::BRONZE_MEDAL)];
            break;
        default:
            break;
    }
}

// Returns a reference so callers can add to a counter or assign it. The index is not checked here,
// unlike in GetStats(StatIndex).
int& Stat(UserEventHistory::Stats& stats, StatIndex index) {
    return stats[static_cast<std::size_t>(index)];
}

// A JSON integer, a JSON number rounded half to even, or a text that parses as an integer.
std::optional<int> ReadInt(const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) {
        // Reads 64 bits first, so that a value beyond int, such as 3000000000, gives no result
        // instead of being cut down to a wrong number.
        const auto wide = value.get<std::int64_t>();
        if (wide < INT32_MIN || wide > INT32_MAX)
            return std::nullopt;
        return static_cast<int>(wide);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // NaN compares false with both bounds, so the range test alone would let it through to the
        // cast.
        if (!std::isfinite(number) || number < INT32_MIN || number > INT32_MAX)
            return std::nullopt;
        // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
        return static_cast<int>(std::nearbyint(number));
    }
    if (value.is_string())
        return platform::Culture::Invariant().ParseInt(value.get<std::string>());
    return std::nullopt;
}

// Gives a pair only when both numbers can be read. The first name wins by being present: in
// {"year":null,"Year":2024,"stars":5} the null is read, the alternative is not tried, and there is
// no pair.
std::optional<std::pair<int, int>> ReadPair(const nlohmann::ordered_json& entry, const char* first,
                                            const char* firstAlt, const char* second, const char* secondAlt) {
    auto member = [&entry](const char* name, const char* alt) -> std::optional<int> {
        if (entry.contains(name))
            return ReadInt(entry.at(name));
        if (alt != nullptr && entry.contains(alt))
            return ReadInt(entry.at(alt));
        return std::nullopt;
    };
    const std::optional<int> a = member(first, firstAlt);
    const std::optional<int> b = member(second, secondAlt);
    if (a && b)
        return std::make_pair(*a, *b);
    return std::nullopt;
}

// Reason or id to count, in the order first met (reasons) or ascending (ids).
struct Tally {
    // A vector with a linear search keeps the order of first meeting, which a map would lose; the
    // parser uses only a handful of fixed reasons, so the list stays short.
    std::vector<std::pair<std::string, int>> items;
    void Add(const std::string& key) {
        for (auto& [name, count] : items) {
            if (name == key) {
                ++count;
                return;
            }
        }
        items.emplace_back(key, 1);
    }
    // Two bad years and one bad star count read "invalid_year:2,invalid_stars:1".
    std::string Text() const {
        if (items.empty())
            return "none";
        std::string text;
        for (const auto& [name, count] : items) {
            if (!text.empty())
                text += ",";
            text += name + ":" + std::to_string(count);
        }
        return text;
    }
};

// The same text form for event ids: {3:2, 7:1} gives "3:2,7:1". The map's own ordering makes the
// ids ascend.
std::string IdSummary(const std::map<int, int>& counts) {
    std::string text;
    for (const auto& [id, count] : counts) {
        if (!text.empty())
            text += ",";
        text += std::to_string(id) + ":" + std::to_string(count);
    }
    return text.empty() ? "none" : text;
}

// The year that bounds legacy entries from above. A plausible server date wins, and dividing by
// 10000 drops month and day: 20240615 gives 2024. Outside the range the device clock decides.
int ValidationYear() {
    const int date = Tavrin::GetServerDate();
    if (date >= 20000000 && date <= 21009999)
        return date / 10000;
    const std::int64_t now = platform::DeviceClock::NowUtcMs();
    // Shifts UTC to local time so the year changes at the player's midnight. The offset is widened
    // before the multiplication; two hours ahead is 120 x 60000 = 7200000 ms.
    const std::int64_t local =
        now + static_cast<std::int64_t>(platform::DeviceClock::LocalOffsetMinutes(now)) * 60000;
    return platform::CivilTime::FromUnixMs(local).year;
}

}  // namespace

// Reads one copy strictly. An absent or empty row is an empty history. A key that is no number or
// an entry without Year or Stars throws, and then the whole row is deleted and an empty map
// returned, not the part already read.
UserEventHistory::HistoryMap UserEventHistory::ReadHistory(HistoryType type) {
    UserData::RowData row = RowOf(type);
    std::optional<std::string> text = UserData::ReadData(row, true);
    if (!text || text->empty())
        return {};
    try {
        HistoryMap history;
        nlohmann::json root = nlohmann::json::parse(*text);
        for (const auto& [key, entries] : root.items()) {
            std::vector<UserEventHistoryData>& list = history[std::stoi(key)];
            for (const nlohmann::json& entry : entries) {
                list.push_back({entry.at("Year").get<int>(), entry.at("Stars").get<int>()});
            }
        }
        return history;
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
        // The deletion has its own try because an exception thrown inside a handler would
        // otherwise leave this function, and callers expect a map in every case.
        try {
            UserData::DeleteData(row);
        } catch (const std::exception& deleteFailure) {
            Tavrin::HandleException(deleteFailure);
        }
        return {};
    }
}

// Replaces the whole row, so callers read the map, change it and pass all of it back. Failures are
// reported and swallowed; the caller gets no sign of them. One event is stored as
// {"3":[{"Year":2024,"Stars":40}]}.
void UserEventHistory::WriteHistory(HistoryType type, const HistoryMap& history) {
    const UserData::RowData row = RowOf(type);
    try {
        // No row and an empty history mean the same to ReadHistory, so nothing is stored for an
        // empty map.
        if (history.empty()) {
            UserData::DeleteData(row);
            return;
        }
        nlohmann::json root = nlohmann::json::object();
        for (const auto& [eventId, entries] : history) {
            // Created as an array explicitly, so an event without entries is written as [] and not
            // as null.
            nlohmann::json list = nlohmann::json::array();
            for (const UserEventHistoryData& entry : entries)
                list.push_back({{"Year", entry.Year}, {"Stars", entry.Stars}});
            root[std::to_string(eventId)] = std::move(list);
        }
        UserData::SaveData(root.dump(), row, true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Invalid EventHistoryMap JSON SaveData");
    }
}

// Joins the counters with '|' in StatIndex order. GetStats reads them back by position, so
// reordering the enum would put stored numbers into the wrong counters.
std::string UserEventHistory::StatsText(const Stats& stats) {
    std::string text;
    for (std::size_t i = 0; i < stats.size(); ++i)
        text += (i == 0 ? "" : "|") + std::to_string(stats[i]);
    return text;
}

void UserEventHistory::StoreStats(const Stats& stats) {
    TavrinPrefs::SetString(SP_EVENT_STATS, StatsText(stats), true);
}

// Rebuilds the cloud copy and the counters from the server's full list. EVENT counts distinct ids,
// while stars, won levels and medals add up over the rows: event 3 with 40 stars in one year and
// 50 in the next gives EVENT 1 and STARS 90.
void UserEventHistory::SyncData(const std::vector<EventHistory>& eventHistory) {
    HistoryMap cloud;
    Stats stats{};
    int wonLevels = 0;
    std::vector<int> unknownIds;
    for (const EventHistory& row : eventHistory) {
        // Rows without a positive id are passed over silently; only positive ids outside the known
        // range are reported.
        if (row.id <= 0)
            continue;
        if (!IsKnownEvent(row.id)) {
            // An event newer than this build: the rest of the list still counts.
            if (std::find(unknownIds.begin(), unknownIds.end(), row.id) == unknownIds.end())
                unknownIds.push_back(row.id);
            continue;
        }
        auto found = cloud.find(row.id);
        if (found == cloud.end()) {
            found = cloud.emplace(row.id, std::vector<UserEventHistoryData>{}).first;
            ++Stat(stats, StatIndex::EVENT);
        }
        const UserEventHistoryData entry{row.ey, row.st};
        if (std::find(found->second.begin(), found->second.end(), entry) == found->second.end())
            found->second.push_back(entry);
        Stat(stats, StatIndex::STARS) += row.st;
        // A row stands for a finished event, so all levels of that event count as won.
        wonLevels += EventMgr::GetTotalLevels(row.id);
        const Medal medal = EventMgr::GetMedalType(row.id, row.st);
        // A row without a medal is reported but not dropped: its stars, levels and history entry
        // still count.
        if (medal == Medal::NONE) {
            Tavrin::HandleException(std::make_exception_ptr(std::runtime_error(
                "Invalid MedalType! id:" + std::to_string(row.id) + " st:" + std::to_string(row.st))));
        }
        AddMedal(stats, medal);
    }
    // One report names all unknown ids, instead of one report for each row.
    if (!unknownIds.empty()) {
        std::string ids;
        for (int id : unknownIds)
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
        Tavrin::HandleException(std::make_exception_ptr(
            std::out_of_range("Event history rows of unknown event ids skipped: " + ids)));
    }
    // With no usable row, the stored copies and counters stay as they were; an empty reply does
    // not erase the history.
    if (cloud.empty())
        return;

    // The cloud copy is written before the local one is trimmed. If the run stops in between, an
    // occurrence stands in both copies, which the merge handles; the other order could leave it in
    // neither. The achievement checks come last, after stars, wins and counters have been updated.
    WriteHistory(HistoryType::CLOUD, cloud);
    StoreStats(stats);
    UserMgr::SyncStars(GameModeMgr::Mode::EVENT, Stat(stats, StatIndex::STARS));
    UserStatsMgr::SyncWon(GameModeMgr::Mode::EVENT, wonLevels);
    CleanLocalAgainstCloud(cloud);
    AchievementMgr::CheckAll(AchievementMgr::AchievementType::MEDAL);
    AchievementMgr::CheckAll(AchievementMgr::AchievementType::GOLD_MEDAL);
}

// Drops local entries the server already holds. For the same event and year, local 60 against
// cloud 55 stays, because the merge must still show the better result; against cloud 60 it goes.
void UserEventHistory::CleanLocalAgainstCloud(const HistoryMap& cloud) {
    HistoryMap local = ReadHistory(HistoryType::LOCAL);
    if (local.empty())
        return;
    HistoryMap kept;
    for (const auto& [eventId, entries] : local) {
        auto cloudList = cloud.find(eventId);
        // The cloud has no occurrence of this event, so there is nothing to compare and the
        // entries are kept whole.
        if (cloudList == cloud.end()) {
            kept[eventId] = entries;
            continue;
        }
        for (const UserEventHistoryData& entry : entries) {
            const auto sameYear =
                std::find_if(cloudList->second.begin(), cloudList->second.end(),
                             [&entry](const UserEventHistoryData& c) { return c.Year == entry.Year; });
            if (sameYear == cloudList->second.end()) {
                kept[eventId].push_back(entry);
                continue;
            }
            if (sameYear->Stars < entry.Stars)
                kept[eventId].push_back(entry);
            // The key for event 3 in 2024 is 3 + 202400 = 202403.
            UserEventData::RemoveLocalEventDataHistory(eventId + entry.Year * 100);
        }
    }
    // An event copied over with an empty list would keep the map non-empty, and WriteHistory would
    // then store the row instead of deleting it.
    std::erase_if(kept, [](const auto& item) { return item.second.empty(); });
    WriteHistory(HistoryType::LOCAL, kept);
}

// Starts from the cloud copy and adds the local one, taking the higher stars for each shared year:
// cloud 2024:50 with local 2024:60 and 2025:10 gives 2024:60 and 2025:10. The result is built anew
// on each call and not written back.
UserEventHistory::HistoryMap UserEventHistory::GetUserEventHistoryMap() {
    HistoryMap merged = ReadHistory(HistoryType::CLOUD);
    HistoryMap local = ReadHistory(HistoryType::LOCAL);
    for (const auto& [eventId, entries] : local) {
        auto found = merged.find(eventId);
        if (found == merged.end()) {
            merged.emplace(eventId, entries);
            continue;
        }
        for (const UserEventHistoryData& entry : entries) {
            bool sameYear = false;
            for (UserEventHistoryData& kept : found->second) {
                if (kept.Year != entry.Year)
                    continue;
                if (entry.Stars > kept.Stars)
                    kept.Stars = entry.Stars;
                sameYear = true;
                break;
            }
            if (!sameYear)
                found->second.push_back(entry);
        }
    }
    return merged;
}

// Asks the merged history, so an event finished on this device counts before the server lists it.
// Each call with valid arguments reads and parses both rows, which matters in a loop.
bool UserEventHistory::IsEventCompleted(int year, int eventId) {
    if (year <= 0 || eventId == 0)
        return false;
    HistoryMap history = GetUserEventHistoryMap();
    auto found = history.find(eventId);
    if (found == history.end())
        return false;
    for (const UserEventHistoryData& entry : found->second) {
        if (entry.Year == year)
            return true;
    }
    return false;
}

// Records the occurrence in the local copy only, one entry per year with the best stars: 45 stored
// and 40 passed leaves 45. The stored counters do not change here; SyncData and the stats
// migration write them.
void UserEventHistory::SetUserEventCompleted(int eventId, int year, int stars) {
    HistoryMap local = ReadHistory(HistoryType::LOCAL);
    std::vector<UserEventHistoryData>& list = local[eventId];
    auto sameYear = std::find_if(list.begin(), list.end(),
                                 [year](const UserEventHistoryData& e) { return e.Year == year; });
    if (sameYear != list.end()) {
        sameYear->Stars = std::max(sameYear->Stars, stars);
    } else {
        list.push_back({year, stars});
    }
    WriteHistory(HistoryType::LOCAL, local);
}

// Takes one year of an event out of the local copy. When the event is not there, it returns
// without writing.
void UserEventHistory::RemoveLocalEventCompleted(int eventId, int year) {
    HistoryMap local = ReadHistory(HistoryType::LOCAL);
    auto found = local.find(eventId);
    if (found == local.end() || found->second.empty())
        return;
    std::erase_if(found->second, [year](const UserEventHistoryData& e) { return e.Year == year; });
    // An event left without years is removed, so that the last removal empties the map and
    // WriteHistory deletes the row.
    if (found->second.empty())
        local.erase(found);
    WriteHistory(HistoryType::LOCAL, local);
}

// Reads the counters by position. A text in the older four-number format would also be read this
// way, with its numbers in the wrong places, so MigrateLegacyStatsFormatIfNeeded has to run before
// the values are used.
UserEventHistory::Stats UserEventHistory::GetStats() {
    Stats stats{};
    try {
        const std::optional<std::vector<int>> stored =
            TavrinTools::String2ArrayInt(TavrinPrefs::GetString(SP_EVENT_STATS, "0|0|0|0|0"), '|');
        if (stored) {
            // Bounded by both sizes: a shorter text leaves the remaining counters at 0, and
            // surplus numbers are ignored.
            for (std::size_t i = 0; i < stats.size() && i < stored->size(); ++i)
                stats[i] = (*stored)[i];
        }
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UserEventHistory.GetStats");
        stats = Stats{};
    }
    return stats;
}

// An index outside the range gives 0. The cast to an unsigned type turns a negative index into a
// huge one, so a single comparison covers both ends.
int UserEventHistory::GetStats(StatIndex index) {
    const auto at = static_cast<std::size_t>(index);
    return at < STAT_COUNT ? GetStats()[at] : 0;
}

// Deletes only the counters, which then read as zeros; the two history rows are not touched here.
void UserEventHistory::Reset() {
    TavrinPrefs::DeleteKey(SP_EVENT_STATS);
}

// Recounts from the merged history instead of converting the old numbers. The history preferences
// must therefore be migrated first: with the rows still empty, the fallback below would be used
// and silver and bronze would start at 0.
bool UserEventHistory::MigrateLegacyStatsFormatIfNeeded() {
    const std::string old = TavrinPrefs::GetString(SP_EVENT_STATS, "");
    if (old.empty())
        return false;
    std::optional<std::vector<int>> fields;
    try {
        fields = TavrinTools::String2ArrayInt(old, '|');
    } catch (const std::exception&) {
        return false;  // Not the four-number form: nothing to migrate.
    }
    // The number of fields tells the formats apart, so a text already rewritten stops here and a
    // repeated run changes nothing.
    if (!fields || fields->size() != 4)
        return false;

    Stats stats{};
    const HistoryMap history = GetUserEventHistoryMap();
    for (const auto& [eventId, entries] : history) {
        if (entries.empty() || !IsKnownEvent(eventId))
            continue;
        ++Stat(stats, StatIndex::EVENT);
        for (const UserEventHistoryData& entry : entries) {
            // A negative stored value counts as 0, so it cannot lower the total.
            const int stars = std::max(0, entry.Stars);
            Stat(stats, StatIndex::STARS) += stars;
            AddMedal(stats, EventMgr::GetMedalType(eventId, stars));
        }
    }
    const std::vector<int>& f = *fields;
    // Without history the old numbers are all there is: "4|9|2|180" gives 4 events, 2 gold medals
    // and 180 stars. The second field is not carried over.
    if (history.empty()) {
        Stat(stats, StatIndex::EVENT) = std::max(0, f[0]);
        Stat(stats, StatIndex::GOLD_MEDAL) = std::max(0, f[2]);
        Stat(stats, StatIndex::SILVER_MEDAL) = 0;
        Stat(stats, StatIndex::BRONZE_MEDAL) = 0;
        Stat(stats, StatIndex::STARS) = std::max(0, f[3]);
        Tavrin::LogW(
            TAG, "Legacy stats fallback without history. source=" + old + " migrated=" + StatsText(stats));
    }
    StoreStats(stats);
    Tavrin::LogD(TAG, "Migrated legacy event stats format 4->5: " + old + " -> " + StatsText(stats));
    return true;
}

// Moves one old preference into its row. False means nothing usable was found or an exception was
// caught, and then the row is not written. The preference is only read here, not deleted.
bool UserEventHistory::MigrateLegacyHistoryPref(const char* key, HistoryType type) {
    try {
        const std::string text = TavrinPrefs::GetString(key, "");
        if (text.empty())
            return false;
        const std::optional<HistoryMap> history = TryParseLegacyHistory(text);
        if (!history || history->empty())
            return false;
        WriteHistory(type, *history);
        Tavrin::LogD(kMigrationTag,
                     platform::Format("Migrated {0} -> UserData.{1} (events={2})", key,
                                      std::string(UserData::GetRowName(RowOf(type))), history->size()));
        return true;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                std::string("Legacy event history migration failed for key: ") + key);
        return false;
    }
}

// Handles each copy by itself and only when its row is empty, so old data cannot overwrite entries
// already stored in the rows. A damaged row counts as empty too, because ReadHistory deletes it
// and returns an empty map.
bool UserEventHistory::MigrateLegacyHistoryPrefsIfNeeded() {
    bool moved = false;
    if (ReadHistory(HistoryType::CLOUD).empty())
        moved |= MigrateLegacyHistoryPref(SP_CLOUD_HISTORY_LEGACY, HistoryType::CLOUD);
    if (ReadHistory(HistoryType::LOCAL).empty())
        moved |= MigrateLegacyHistoryPref(SP_LOCAL_HISTORY_LEGACY, HistoryType::LOCAL);
    return moved;
}

// Reads the old text leniently: a bad event or entry is skipped and tallied, and the rest
// survives. Gives no result when nothing survives, so a returned map holds at least one event and
// each event at least one entry.
std::optional<UserEventHistory::HistoryMap> UserEventHistory::TryParseLegacyHistory(const std::string& text) {
    try {
        if (text.empty())
            return std::nullopt;
        // In the text's own member order: the fallback reads the first two numbers of an entry.
        const nlohmann::ordered_json root = nlohmann::ordered_json::parse(text, nullptr, false);
        // Parsing runs with exceptions switched off, so broken text comes back as a discarded
        // value. A valid text that is not an object, such as an array, is refused as well.
        if (root.is_discarded() || !root.is_object())
            return std::nullopt;

        // With a device clock set to 1970 the accepted years would run from 2023 to 1970 and
        // nothing would pass; the floor keeps 2023 itself valid.
        const int validationYear = std::max(2023, ValidationYear());
        int eventsSeen = 0;
        int entriesSeen = 0;
        int accepted = 0;
        Tally reasons;
        std::map<int, int> acceptedByEvent;
        std::map<int, int> rejectedByEvent;
        HistoryMap history;

        for (const auto& [name, value] : root.items()) {
            ++eventsSeen;
            const std::optional<int> eventId = platform::Culture::Invariant().ParseInt(name);
            if (!eventId) {
                reasons.Add("invalid_event_key");
                continue;
            }
            if (!IsKnownEvent(*eventId)) {
                reasons.Add("unknown_event_id");
                continue;
            }
            if (!value.is_array() || value.empty()) {
                reasons.Add("empty_event_entries");
                continue;
            }
            std::vector<UserEventHistoryData> list;
            for (const nlohmann::ordered_json& element : value) {
                ++entriesSeen;
                // Counts a refused entry twice over, by reason and by event, for the log line at
                // the end.
                auto reject = [&](const char* reason) {
                    reasons.Add(reason);
                    ++rejectedByEvent[*eventId];
                };
                if (!element.is_object()) {
                    reject("entry_not_object");
                    continue;
                }
                // Tries the named forms before the positional one. Order matters: read by
                // position, {"stars":40,"year":2024} would give the year 40 and be refused.
                std::optional<std::pair<int, int>> pair = ReadPair(element, "year", "Year", "stars", "Stars");
                if (!pair)
                    pair = ReadPair(element, "a", nullptr, "b", nullptr);
                if (!pair) {
                    std::vector<int> ints;
                    // Takes the first two values readable as integers, as year and then stars, and
                    // passes over others: {"p":true,"q":2024,"r":40} gives 2024 and 40.
                    for (const auto& [memberName, memberValue] : element.items()) {
                        if (const std::optional<int> number = ReadInt(memberValue))
                            ints.push_back(*number);
                        if (ints.size() == 2)
                            break;
                    }
                    if (ints.size() == 2)
                        pair = std::make_pair(ints[0], ints[1]);
                }
                if (!pair) {
                    reject("entry_without_two_ints");
                    continue;
                }
                const auto [year, stars] = *pair;
                const int levels = EventMgr::GetTotalLevels(*eventId);
                if (year < 2023 || year > validationYear) {
                    reject("invalid_year");
                    continue;
                }
                // Without this test, a level count of 0 would set the star limit to 0 and still
                // accept an entry with no stars.
                if (levels <= 0) {
                    reject("invalid_event_total_levels");
                    continue;
                }
                // Three stars per level is the limit, so an event of 25 levels accepts 0 to 75.
                if (stars < 0 || stars > 3 * levels) {
                    reject("invalid_stars");
                    continue;
                }
                // Counted before repeated years are joined, so the logged number can be higher
                // than the number of entries kept.
                ++accepted;
                ++acceptedByEvent[*eventId];
                auto sameYear = std::find_if(list.begin(), list.end(), [year](const UserEventHistoryData& e) {
                    return e.Year == year;
                });
                // Keeps one entry per year, as the other methods expect: 40 and then 55 stars for
                // the same year leaves 55.
                if (sameYear != list.end()) {
                    sameYear->Stars = std::max(sameYear->Stars, stars);
                } else {
                    list.push_back({year, stars});
                }
            }
            // An event whose entries were all refused gets no key, so the map's size counts only
            // events with data.
            if (!list.empty())
                history[*eventId] = std::move(list);
        }

        if (!history.empty()) {
            Tavrin::LogD(kMigrationTag,
                         platform::Format("Legacy event history parse ok. eventsSeen={0} eventsAccepted={1} "
                                          "entriesSeen={2} accepted={3} ",
                                          eventsSeen, history.size(), entriesSeen, accepted) +
                             platform::Format("rejected={0} reasons={1} ",
                                              std::max(0, entriesSeen - accepted), reasons.Text()) +
                             "acceptedByEvent=" + IdSummary(acceptedByEvent) +
                             " rejectedByEvent=" + IdSummary(rejectedByEvent));
            return history;
        }
        // Logs the reasons even though nothing was kept, so the log shows why a text gave no
        // history. An empty object {} ends here with "reasons=none".
        Tavrin::LogW(
            kMigrationTag,
            platform::Format("Legacy event history parse result EMPTY. eventsSeen={0} entriesSeen={1} "
                             "accepted={2} ",
                             eventsSeen, entriesSeen, accepted) +
                "reasons=" + reasons.Text());
        return std::nullopt;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Legacy event history parse failed.");
        return std::nullopt;
    }
}
