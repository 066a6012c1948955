// The daily-challenge calendar: today's day on the server-zone clock and the month positions counted
// from August 2020. The singleton follows the server clock; it holds calendar state of the run only.
#pragma once

#include <cstdint>
#include <utility>

class DailyChallengeMgr {
  public:
    static constexpr int YEAR_ZERO = 2020;
    static constexpr int MONTH_ZERO = 8;  // August.
    static constexpr int YEAR_MONTH_ZERO = 202008;
    static constexpr int YEAR_LAST = 2199;  // The server clock refuses times from 2200 on.
    static constexpr const char* TAG = "kvx.asd_DCM";
    static constexpr const char* SP_DC_CUSTOM_YM = "kvx.asd_DCM_100";
    static constexpr const char* SP_MAX_UNLOCKED_LEVEL_ID = "dc002";  // Previous app; read by the migration.

    // The calendar of today, created on first use (it follows the server clock at once) and kept.
    static DailyChallengeMgr& Instance();

    // Recomputes today from the server-zone time of the last reply; nothing while there is none.
    void UpdateServerSyncTime();

    int GetYear() const { return year; }
    int GetMonth112() const { return month112; }
    int GetDay() const { return day; }
    int GetDaysInMonth() const { return daysInMonth; }
    int GetMonthPosition() const { return GetMonthPosition(year, month112); }
    // + day gives the level id. In 64 bits and saturated, for a year no clock could have set.
    int GetLevelBase() const;
    int GetYearMonth112() const { return year * 100 + month112; }
    bool IsLastDayOfMonth() const { return day == daysInMonth; }

    // (year - 2020) x 12 + month - 8; throws std::out_of_range for a month before August 2020, a month
    // outside 1 to 12 or a year past YEAR_LAST.
    static int GetMonthPosition(int year, int month112);
    static std::pair<int, int> GetYearMonthFromPosition(int position);  // (year, month112).
    // Milliseconds from the projected server-zone moment to the next server-zone midnight; 0 when the
    // clock was never set or that midnight has passed.
    static std::int64_t GetCountdownToNextDay();

    static int DaysInMonth(int year, int month112);

    // Forgets the month the month map was browsing, so that it opens at the current month.
    static void ResetCustomYM();

    // Fields of a calendar.
    int year = 0;  // 0 until ready.
    int month112 = 0;
    int day = 0;
    int daysInMonth = 0;
    bool isCustomYearMonthMode = false;
    bool Ready = false;  // The date fields hold a valid date.

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    DailyChallengeMgr();
};
