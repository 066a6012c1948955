// The player's daily-challenge record: per month the stars won and the difficulty chosen on each day (in
// the month file dcd.dat), one trophy value per month (a text of 16-bit characters in the preferences),
// the trophy counters and the upload flags. Progress data; the last month read and the trophy text are
// cached for the run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/DifficultyMgr.h"

class UserDCMgr {
  public:
    UserDCMgr() = delete;

    // Month progress of the previous app version: yyyyMM, "|", the progress text. Read once, then deleted.
    static constexpr const char* SP_DC_PROGRESS = "spus_0330";
    static constexpr const char* SP_DC_PROGRESS_SYNC = "spus_0331";  // 1 while something waits for upload.
    static constexpr const char* SP_DC_TROPHIES_SYNC = "spus_0333";  // "position|character" to upload.
    // One 16-bit character per month position (August 2020 = 0), stored as UTF-8; its code is the month's
    // trophy value: 0 none, 1 to 100 the star total of a month not won, above 100 won (stars + 100).
    static constexpr const char* SP_DC_TROPHIES = "spus_0332";
    static constexpr const char* SP_DC_TROPHIES_COUNT = "spus_0332b";
    static constexpr const char* SP_DC_TROPHIES_GOLD = "spus_0332c";
    static constexpr const char* SP_DC_TROPHIES_SILVER = "spus_0332d";
    static constexpr const char* SP_DC_TROPHIES_BRONZE = "spus_0332e";

    // The counters' kinds (the trophy shown has its own, TrophyMgr::TYPE).
    enum class TrophyType { BRONZE = 1, SILVER = 2, GOLD = 3 };

    // ---- Month texts: "x" and one digit per day (index = day) --------------------------------------------
    // The month's progress; a month with trophy data but no star gets a progress generated from it, which
    // is stored. Failures are reported and read as "x" and 31 zeros.
    static std::string GetDCProgress(int year, int month112);
    static std::string GetDCDifficulty(int year, int month112);  // No generation.
    // Generates and stores the month's progress from its trophy data when it has no star; never throws.
    static void EnsureProgressFromTrophy(int year, int month112);
    static bool HasAnyProgress(std::string_view progress);
    static int GetTotalStars(std::string_view dcProgress);  // The sum of every decimal digit.
    static int CountWinsFromProgress(std::string_view progress, int year, int month112);
    static int CalculateWinsForMonth(int year, int month112);
    // input with the character at index raised to newValue (or set, when forced); an index outside the
    // text is logged and the input comes back unchanged.
    static std::string ReplaceIfHigher(std::string input, int index, char newValue, bool forceOverwirte);

    // ---- Recording play ----------------------------------------------------------------------------------
    // A won day (level id yyyyMMdd, stars 1 to 3): raises the day's digit, the player's stars and the
    // month's trophy value. Failures are reported, not thrown.
    static void UpdateDCProgress(int levelID, int stars);
    static void UpdateDCProgress(int year, int month112, int day, int stars);
    // Stores the month's new progress when its star total is higher than the stored one's.
    static void SetDCProgress(int year, int month112, const std::string& newDCProgress);
    // The wheel's choice for the day; a lower difficulty replaces a higher one.
    static void UpdateDCDifficulty(int levelID, DifficultyMgr::Difficulty difficulty);

    // ---- Trophies ----------------------------------------------------------------------------------------
    static std::u16string GetRawTrophyData();  // At least one character (code 0 when nothing is stored).
    static void SetRawTrophyData(std::u16string newData);  // Also raises the upload flag.
    // {1, stars} for a won month, {0, value} otherwise; {0, 0} beyond the text and on a failure (reported),
    // such as a month before August 2020.
    static std::array<int, 2> GetDailyChallengeTrophyData(int year, int month112);
    // Raises the month's trophy value to value (stars, + 100 for a won month) and keeps the counters.
    static void SetDailyChallengeTrophyData(int year, int month112, int value);
    static int GetOldestTrophyYearMonth();  // yyyyMM of the first month with a value, or 0.
    // The counter of a won month by its stars over the month's full length.
    static TrophyType GetTrophyType(int year, int month112, int stars);
    static int GetTotalTrophyCount();
    static void SetTotalTrophyCount(int count);
    // While no kind's counter is stored yet (records older than them), GOLD gives the total and the
    // others 0.
    static int GetTrophyCount(TrophyType type);
    static void SetTrophyCount(TrophyType type, int count);
    static void AddTrophy(TrophyType type);
    static void RemoveTrophy(TrophyType type);  // Never below 0.
    // A progress text that spreads the month's stored star total over its days; nullopt without stars.
    static std::optional<std::string> GenerateProgressFromTrophyData(int year, int month112);
    // What the test build's trophy panel shows for a month: the stored data, except that a month not won
    // up to DebugMgr::DC_TROPHY_MIN_UNLOCKED_TROPHY (yyyyMM) shows as won with 33 to 92 stars.
    static std::array<int, 2> GetTrophyPanelData(int year, int month112);

    // ---- The server's copy -------------------------------------------------------------------------------
    // Merges the user reply's "ym", "mp" and "dct" (a missing "ym" read as 0).
    static void SyncDailyChallenge(int yearMonth, const std::string& cloudDCProgress,
                                   const std::string& cloudDCTrophies);
    static void SyncDailyChallengeMapProgress(const std::string& cloudDCProgress);  // The current month.
    static void SyncDailyChallengeTrophies(const std::string& cloudDCTrophies);     // UTF-8 text.
    static bool HasDCtoSync();
    // [position, one character as UTF-8]: the queued pair, else the current month's star total.
    static std::array<std::string, 2> GetDCTrophiesToSync();
    static void ClearSyncFlags();  // After a successful upload.
    // The same for an upload that carried these values: a trophy pair queued, or the month's progress
    // changed, while it was in flight stays to upload.
    static void ClearSyncFlags(const std::array<std::string, 2>& trophiesSent, int year, int month112,
                               const std::string& progressSent);

    // ---- Start-up and reset ------------------------------------------------------------------------------
    // Moves the previous app's current-month progress into the month file; true when it moved it.
    static bool MigrateLegacyCurrentMonthProgressIfNeeded();
    static bool TryNormalizeLegacyDCProgress(std::string_view rawProgress, std::string& normalizedProgress);
    // Recounts the trophy counters from the stored trophy text; true when it recounted.
    static bool RebuildLegacyTrophyCountersAfterMigration();
    // Deletes the progress and trophy keys (no save) and the caches; leaves dcd.dat and "spus_0330".
    static void Reset();

    // The trophy text as stored (UTF-8) and back; a text that is not UTF-8 of 16-bit characters throws.
    static std::string EncodeTrophyText(std::u16string_view text);
    static std::u16string DecodeTrophyText(std::string_view utf8);
};
