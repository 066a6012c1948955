// Which seasonal events the player completed in which year, with how many stars: the server's copy (row 3
// of the user data file, replaced whole by every usable server list) and the local completions it has not
// confirmed yet (row 2), read as their merge; and the medal and star counters taken from the server's
// list (one preference). Progress data, saved at each change; all static, main thread only.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct EventHistory;

class UserEventHistory {
  public:
    // One completed occurrence of an event.
    struct UserEventHistoryData {
        int Year = 0;
        int Stars = 0;
        friend bool operator==(const UserEventHistoryData&, const UserEventHistoryData&) = default;
    };
    using HistoryMap = std::map<int, std::vector<UserEventHistoryData>>;  // Event id to its completions.

    enum class HistoryType { LOCAL = 0, CLOUD = 1 };

    static constexpr const char* TAG = "kvx.u_UEH";
    static constexpr const char* SP_CLOUD_HISTORY_LEGACY = "kvx.u_UEH_001";  // Older form, read once.
    static constexpr const char* SP_LOCAL_HISTORY_LEGACY = "kvx.u_UEH_002";  // Older form, read once.
    static constexpr const char* SP_EVENT_STATS = "kvx.u_UEH_010";           // Counters, "|"-joined.
    enum class StatIndex { EVENT = 0, GOLD_MEDAL = 1, SILVER_MEDAL = 2, BRONZE_MEDAL = 3, STARS = 4 };
    static constexpr int STAT_COUNT = 5;
    using Stats = std::array<int, STAT_COUNT>;

    // Rebuilds the cloud history and the counters from the server's rows (user and event replies). Rows of
    // an id this build does not know are skipped (reported once); a list with no usable row changes nothing.
    static void SyncData(const std::vector<EventHistory>& eventHistory);

    // The cloud history with the local one merged in: a local entry raises the stars of the same year's
    // entry, or is appended for a new year. A new map; changing it changes nothing stored.
    static HistoryMap GetUserEventHistoryMap();

    // Whether the merged history holds a completion of the id in that year; false for year 0 or less or id 0.
    static bool IsEventCompleted(int year, int eventId);

    // Adds the occurrence to the local history, or raises its stars; saved at once.
    static void SetUserEventCompleted(int eventId, int year, int stars);
    // Removes that year's occurrence of the event from the local history (the server refused it).
    static void RemoveLocalEventCompleted(int eventId, int year);

    // The five counters ("0|0|0|0|0" when none are stored); a field the text lacks reads 0, and a text that
    // does not read is reported and reads as zeros.
    static Stats GetStats();
    static int GetStats(StatIndex index);
    static void Reset();  // Deletes the counters (no save); the player reset.

    // Start-up migrations of the previous app's history and counters; true when something was rewritten.
    static bool MigrateLegacyHistoryPrefsIfNeeded();
    static bool MigrateLegacyStatsFormatIfNeeded();

    // The older, freer history text read leniently: only plausible occurrences are kept, merged by year.
    // None when nothing usable is in it.
    static std::optional<HistoryMap> TryParseLegacyHistory(const std::string& text);

  private:
    // A damaged row is reported and deleted and reads as empty.
    static HistoryMap ReadHistory(HistoryType type);
    // An empty map deletes the row.
    static void WriteHistory(HistoryType type, const HistoryMap& history);
    static void StoreStats(const Stats& stats);
    static std::string StatsText(const Stats& stats);
    static void CleanLocalAgainstCloud(const HistoryMap& cloud);
    static bool MigrateLegacyHistoryPref(const char* key, HistoryType type);
};
