// The player's daily-challenge progress and trophies. For now the player reset's part (deleting the stored
// progress and trophy keys) and the trophy reads the badges, avatars and achievements need; the progress,
// writing trophies and their merge come with the daily challenges.
#pragma once

#include <array>
#include <vector>

class UserDCMgr {
  public:
    UserDCMgr() = delete;

    static constexpr const char* SP_DC_PROGRESS_TO_SYNC = "spus_0331";
    static constexpr const char* SP_DC_TROPHIES_TO_SYNC = "spus_0333";
    // One 16-bit character per month position (August 2020 = 0), stored as UTF-8; its code is the month's
    // trophy value: 0 none, 1 to 100 the star total of a month not won, above 100 won (stars + 100).
    static constexpr const char* SP_DC_TROPHIES = "spus_0332";
    static constexpr const char* SP_DC_TROPHY_COUNT = "spus_0332b";
    static constexpr const char* SP_DC_TROPHY_GOLD = "spus_0332c";
    static constexpr const char* SP_DC_TROPHY_SILVER = "spus_0332d";
    static constexpr const char* SP_DC_TROPHY_BRONZE = "spus_0332e";

    enum class TrophyType { BRONZE = 1, SILVER = 2, GOLD = 3 };

    // {1, stars} for a won month, {0, stars} otherwise; {0, 0} beyond the stored text and on a failure
    // (reported), such as a month before August 2020.
    static std::array<int, 2> GetDailyChallengeTrophyData(int year, int month112);
    static int GetTotalTrophyCount();  // "spus_0332b"; 0 when none is stored.
    // The stored count of one colour. While no colour counter is stored yet (records older than them),
    // GOLD gives the total and the others 0; any other type 0.
    static int GetTrophyCount(TrophyType type);

    // A won day (level id yyyyMMdd): raises the day's star digit in its month's progress when stars is
    // higher, and counts a trophy when the day is its month's last. Failures are reported, not thrown.
    static void UpdateDCProgress(int levelID, int stars);

    // Deletes the progress and trophy keys (no save); leaves the month file and "spus_0330" alone.
    static void Reset();

    // Start-up migration: moves the previous app's current-month progress into the month file; true when it
    // moved something. Nothing to do until the month record is kept here.
    static bool MigrateLegacyCurrentMonthProgressIfNeeded();
    // Start-up migration: recounts the trophy counters from the stored trophy text; true when it recounted.
    static bool RebuildLegacyTrophyCountersAfterMigration();

  private:
    static std::vector<int> GetTrophyValues();  // The character codes of the trophy text.
};
