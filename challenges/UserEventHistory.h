// Which seasonal events the player completed in which year, with how many stars: the server's copy and
// the local completions it has not confirmed yet, kept in rows 3 and 2 of the user data file.
// For now the merged read that the event calendar needs, the statistics read the achievements measure and
// the reset; writing, synchronisation, the counters and the migrations come with the event history itself.
#pragma once

#include <map>
#include <vector>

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

    // The cloud history with the local one merged in: a local entry raises the stars of the same year's
    // entry, or is appended for a new year. A new map; changing it changes nothing stored.
    static HistoryMap GetUserEventHistoryMap();

    // Whether the merged history holds a completion of the id in that year; false for year 0 or less or id 0.
    static bool IsEventCompleted(int year, int eventId);

    static constexpr const char* SP_EVENT_STATS = "kvx.u_UEH_010";  // Event statistics, "|"-joined.
    enum class StatIndex { EVENT = 0, GOLD_MEDAL = 1, SILVER_MEDAL = 2, BRONZE_MEDAL = 3, STARS = 4 };
    // One field of the statistics ("0|0|0|0|0" when none are stored); 0 for a field the text lacks and,
    // reported, for a text that does not read.
    static int GetStats(StatIndex index);
    static void Reset();  // Deletes the event statistics (no save); the player reset.

    // Start-up migrations of the previous app's history and counters; true when something was rewritten.
    // Neither has anything to do until the history is written and counted here.
    static bool MigrateLegacyHistoryPrefsIfNeeded();
    static bool MigrateLegacyStatsFormatIfNeeded();

  private:
    // A damaged row is reported and deleted and reads as empty.
    static HistoryMap ReadHistory(HistoryType type);
};
