// The daily-challenge calendar: today's day on the server-zone clock and the month positions counted
// from August 2020. The singleton follows the server clock; a custom calendar stands for one past month
// the player reopened, from its day 1. Both hold calendar state of the run only.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "challenges/TrophyMgr.h"
#include "engine/ui/Sprite.h"

class DailyChallengeMgr {
  public:
    static constexpr int YEAR_ZERO = 2020;
    static constexpr int MONTH_ZERO = 8;  // August.
    static constexpr int YEAR_MONTH_ZERO = 202008;
    static constexpr int YEAR_LAST = 2199;  // The server clock refuses times from 2200 on.
    static constexpr const char* TAG = "kvx.asd_DCM";
    static constexpr const char* SP_DC_CUSTOM_YM = "kvx.asd_DCM_100";
    static constexpr const char* SP_MAX_UNLOCKED_LEVEL_ID = "dc002";  // Previous app; read by the migration.

    class CustomInstance;

    // The calendar of today, created on first use (it follows the server clock at once) and kept.
    static DailyChallengeMgr& Instance();

    // A calendar of one month from August 2020 on, ready at once on its day 1; for an earlier month
    // "Invalid DC date year" is reported and it stays not ready with zero fields.
    DailyChallengeMgr(int year, int month112);
    DailyChallengeMgr(const DailyChallengeMgr&) = delete;
    DailyChallengeMgr& operator=(const DailyChallengeMgr&) = delete;

    // Recomputes today from the server-zone time of the last reply; nothing while there is none.
    void UpdateServerSyncTime();
    // Points the calendar at day 1 of the month; false (nothing changed but Ready, which is cleared) for a
    // month before August 2020, outside 1 to 12 or past the calendar's last year.
    bool UpdateCustomServerSyncTime(int customYear, int customMonth112);

    int GetYear() const { return year; }
    int GetMonth112() const { return month112; }
    int GetDay() const { return day; }
    int GetDaysInMonth() const { return daysInMonth; }
    int GetMonthPosition() const { return GetMonthPosition(year, month112); }
    // + day gives the level id. In 64 bits and saturated, for a year no clock could have set.
    int GetLevelBase() const;
    int GetYearMonth112() const { return year * 100 + month112; }
    bool IsLastDayOfMonth() const { return day == daysInMonth; }

    // The leading days of the month with a star digit in its progress; 0 while not ready.
    int GetDaysCompleted() const;
    bool IsMonthCompleted() const { return GetDaysCompleted() == daysInMonth; }

    // The trophy a month shows for its star total: GOLD for exactly 3 stars a day, BRONZE for exactly one,
    // SILVER otherwise. The current month (the singleton's, when ready) counts only the days offered so far.
    static TrophyMgr::TYPE GetTrophyType(int year, int month112, int stars);
    // The trophy of this calendar's month from its stored star total; SILVER while not ready.
    TrophyMgr::TYPE GetTrophyType() const;
    // The picture of GetTrophyType() for the month; while not ready, August's silver.
    engine::Sprite GetTrophy(bool grayscale) const;

    // (year - 2020) x 12 + month - 8; throws std::out_of_range for a month before August 2020, a month
    // outside 1 to 12 or a year past YEAR_LAST.
    static int GetMonthPosition(int year, int month112);
    static std::pair<int, int> GetYearMonthFromPosition(int position);  // (year, month112).
    // Milliseconds from the projected server-zone moment to the next server-zone midnight; 0 when the
    // clock was never set or that midnight has passed.
    static std::int64_t GetCountdownToNextDay();

    static int DaysInMonth(int year, int month112);

    // Remembers the past month the player reopened ("year|month"); a month before August 2020 is ignored.
    static void SetCustomYM(int year, int month112);
    // The calendar of the remembered month, or the singleton when none (or none valid) is remembered.
    static CustomInstance GetCustomInstance();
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

// What GetCustomInstance answers: a custom calendar it owns, or a reference to the singleton, which it
// never owns. Read it as a pointer to the calendar.
class DailyChallengeMgr::CustomInstance {
  public:
    explicit CustomInstance(DailyChallengeMgr& singleton) : calendar_(&singleton) {}
    explicit CustomInstance(std::unique_ptr<DailyChallengeMgr> custom)
        : owned_(std::move(custom)), calendar_(owned_.get()) {}

    DailyChallengeMgr& operator*() const { return *calendar_; }
    DailyChallengeMgr* operator->() const { return calendar_; }
    DailyChallengeMgr& Get() const { return *calendar_; }
    bool IsCustom() const { return owned_ != nullptr; }

  private:
    std::unique_ptr<DailyChallengeMgr> owned_;  // Null for the singleton.
    DailyChallengeMgr* calendar_;
};
