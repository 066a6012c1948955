// The player's statistics: games played and won per game mode, and the weekly record behind the weekly
// report (the week in progress and a history of three finished weeks), merged with the server's copies by
// maximum. Progress data, kept in the preference store; the singleton holds the week records read from it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"
#include "online/Body_User.h"

class UserStatsMgr {
  public:
    // Fields of a week record, stored as its seven integers joined with "|".
    enum class StatsDataIndex {
        VERSION = 0,         // Always 1.
        DATE = 1,            // The week's Monday, yyyyMMdd (device calendar); 0 = empty week.
        WON_SUM = 2,         // Games won.
        MISTAKE_SUM = 3,     // Lives lost in those games.
        DIFFICULTY_SUM = 4,  // Sum of their difficulty values.
        DAY_SUM = 5,         // Days with at least one win.
        SECONDS_SUM = 6,     // Play seconds of those games.
    };
    enum class StatsHistoryDataIndex {
        VERSION = 0,
        FIRST_WEEK = 1,
        PREVIOUS_WEEK = 2,
        LAST_WEEK = 3,
        CURRENT_WEEK = 4
    };
    enum class DateFormat { MILLIS = 0, YYYYMMDD = 1 };

    static constexpr int statsDataIndexLength = 7;
    using WeekRecord = std::array<int, statsDataIndexLength>;
    static const std::string STATS_WEEK_DEFAULT;     // "1|0|0|0|0|0|0".
    static const std::string STATS_HISTORY_DEFAULT;  // "1" and three default weeks, each after a backslash.

    static constexpr const char* SP_STATS_CURRENT = "kvx.m_usm_001";
    static constexpr const char* SP_STATS_CURRENT_DAY = "kvx.m_usm_s02";  // Day of the last save, yyyyMMdd.
    static constexpr const char* SP_STATS_HISTORY = "kvx.m_usm_003";
    static constexpr const char* SP_NEW_REPORT = "kvx.m_usm_010";
    static constexpr const char* SP_STATS_CURRENT_TO_SYNC = "kvx.m_usm_011";
    static constexpr const char* SP_STATS_HISTORY_TO_SYNC = "kvx.m_usm_013";
    static constexpr const char* SP_PLAYED_CLASSIC = "kvx.m_usm_100";
    static constexpr const char* SP_PLAYED_CLASSIC_TO_SYNC = "kvx.m_usm_101";
    static constexpr const char* SP_PLAYED_OTHER = "sp_cg007";  // Every mode but CLASSIC.
    static constexpr const char* SP_WON_CLASSIC = "kvx.m_usm_110";
    static constexpr const char* SP_WON_CLASSIC_TO_SYNC = "kvx.m_usm_111";
    static constexpr const char* SP_WON_MAP = "kvx.m_usm_112";
    static constexpr const char* SP_WON_DAILY_CHALLENGE = "kvx.m_usm_113";
    static constexpr const char* SP_WON_EVENTS_COMPLETED = "kvx.m_usm_114";
    static constexpr const char* SP_WON_EVENT_CURRENT = "kvx.m_usm_115";
    static constexpr const char* SP_EVENT_CURRENT_KEY = "kvx.m_usm_116";      // "yyyy_id" of the event.
    static constexpr const char* SP_EVENT_COMPLETED_KEY = "kvx.m_usm_117";    // Last completed one counted.
    static constexpr const char* SP_CLASSIC_MAX_DIFFICULTY = "kvx.m_usm_20";  // Previous version; read only.

    // The live statistics; created on first use, which closes a week that ended meanwhile.
    static UserStatsMgr& Instance();

    // Counters.
    static void SetNewPlayed(GameModeMgr::Mode gameMode);  // A game starts or restarts.
    static int GetPlayed(GameModeMgr::Mode gameMode);
    static int GetPlayedToSync(GameModeMgr::Mode gameMode);  // CLASSIC only; 0 for the others.
    static int GetWonToSync(GameModeMgr::Mode gameMode);     // CLASSIC only; 0 for the others.
    static int GetWon(GameModeMgr::Mode gameMode);           // ALL is the cached total.
    static int GetWonAllCached();
    static void InvalidateWonAllCache();
    static int ReadWonAllFromPrefs();
    // A won level: the week in progress and the win counters; failures are reported.
    static void UpdateStatsLevelWon(GameModeMgr::Mode gameMode, DifficultyMgr::Difficulty difficulty,
                                    int mistakes, int seconds);
    static void NewWon(GameModeMgr::Mode gameMode, DifficultyMgr::Difficulty difficulty);
    static void UpdateEventWinsProgress(int eventId, int eventYear, int wins, bool isCompleted);
    static void UpdateEventWinsFromLocalProgress();
    static void ClearCurrentEventWins();
    static std::string GetEventProgressKey(int eventId, int year);  // "" for id 0 or year 0 or less.
    // The highest classic difficulty the previous version unlocked (default 1, EASY).
    static int GetClassicMaxDifficultyUnlocked();

    // Merge with the server; sent is what the user post uploaded.
    static void ClearStatsToSync();  // Before a user reply is merged.
    // The same for a post that sent these two texts: a text that changed while it was in flight stays.
    static void ClearStatsToSync(const std::string& historySent, const std::string& currentSent);
    static void SyncData(const Body_User& bodyUser, const UserPostSent& sent);
    // The larger count wins; settledToSync (what the post uploaded) leaves the count to upload.
    static void SyncPlayed(GameModeMgr::Mode gameMode, int cloudPlayed, int settledToSync = 0);
    static void SyncWon(GameModeMgr::Mode gameMode, int cloudWon, int settledToSync = 0);
    // Week texts that do not read count as missing: the local copy is then uploaded.
    static void SyncCurrentStats(const std::string& cloud);
    static void SyncHistoryStats(const std::string& cloud);
    static std::string GetCurrentStatsToSync();  // "" when nothing waits.
    static std::string GetHistoryStatsToSync();

    // Weeks, by the device's local calendar.
    static std::int64_t GetStatsCurrentMonday(DateFormat outputAs);
    static int GetStatsCurrentDate();  // Today, yyyyMMdd.
    static int GetStatsCurrentDays();  // Calendar days since this Monday, 0 to 6.
    static bool ShouldStartNewWeek();
    static bool IsNewReportAvailable();
    static void SetNewReportAvailable();
    static void ClearNewReportAvailable();

    // A week record: CURRENT_WEEK is the week in progress; the others come from the history.
    static WeekRecord GetWeek(StatsHistoryDataIndex week);

    // The weekly report's scores of a week slot, 0 to 100 each (FIRST_WEEK to LAST_WEEK are past weeks,
    // any other slot is the week in progress); single-precision divisions, whole parts toward zero.
    static int GetPrecision(StatsHistoryDataIndex week);
    static int GetSpeed(StatsHistoryDataIndex week);
    static int GetConcentration(StatsHistoryDataIndex week);
    static int GetIntensity(StatsHistoryDataIndex week);
    static int GetDedication(StatsHistoryDataIndex week);
    static int GetTotalScore(StatsHistoryDataIndex week);  // The five summed, 0 to 500.
    // The five scores / 100, in the order above: the radar chart's values.
    static std::array<float, 5> GetRadarTargetValues(StatsHistoryDataIndex week);
    // The current week's tip for its weakest score: {localisation key, fallback}. draw01 (0..1) picks the
    // first tip below 0.5, else the second; the form without it draws from the app's random numbers.
    static std::array<std::string, 2> GetWeeklyImprovementTip();
    static std::array<std::string, 2> GetWeeklyImprovementTip(float draw01);
    // "Monday - Sunday" in the current culture's short dates; "-" for an empty week or a date that does
    // not read (reported).
    static std::string GetWeekDescription(StatsHistoryDataIndex week);

    // Forgets every statistic; the player reset.
    static void ResetUserStats();
    // Tests: drops the loaded week records, so the next use reads the store again.
    static void ReloadForTest() { instance.reset(); }

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    UserStatsMgr();

    void ResetCurrentStats();
    void NewWeek();
    void LoadStats_history();
    void EnsureHistoryLoaded();
    void SaveStats_current();
    void SaveStats_history();
    std::string HistoryText() const;

    static inline std::unique_ptr<UserStatsMgr> instance;
    static inline std::optional<int> wonAllCached;

    int statsCurrentTimestamp = 0;  // Day of the last save of the week in progress; 0 = not read.
    WeekRecord statsDataFirstWeek{};
    WeekRecord statsDataPreviousWeek{};
    WeekRecord statsDataLastWeek{};
    WeekRecord statsDataCurrentWeek{};
};
