// The player's statistics, the weeks: the week in progress, the three weeks before it and their records.
#include "progress/UserStatsMgr.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "progress/UserStatsMgrDetail.h"

using namespace user_stats_detail;

// Weeks.

std::int64_t UserStatsMgr::GetStatsCurrentMonday(DateFormat outputAs) {
    const std::int64_t monday = MondayDayNumber(LocalDayNumber());
    switch (outputAs) {
        case DateFormat::YYYYMMDD:
            return DateNumber(monday);
        case DateFormat::MILLIS: {
            // Local midnight as UTC: the zone's offset is the one in force at that midnight.
            const std::int64_t wall = monday * kDayMs;
            // The first lookup passes the local time as if it were UTC, which near a clock change
            // can fall on the wrong side of it. Its result is close enough to the true instant for
            // the second lookup to give the offset that counts. At a steady offset of 120 minutes
            // both passes subtract 7,200,000 ms.
            const std::int64_t guess =
                wall - platform::DeviceClock::LocalOffsetMinutes(wall) * std::int64_t{60000};
            return wall - platform::DeviceClock::LocalOffsetMinutes(guess) * std::int64_t{60000};
        }
    }
    // Both cases return, so only a value that matches neither of them gets here.
    Tavrin::HandleException(std::make_exception_ptr(std::invalid_argument("Invalid Output currentMonday")));
    return 0;
}

int UserStatsMgr::GetStatsCurrentDate() {
    return DateNumber(LocalDayNumber());
}

int UserStatsMgr::GetStatsCurrentDays() {
    const std::int64_t today = LocalDayNumber();
    // 0 on Monday up to 6 on Sunday; anything else is reported and counted as 0.
    const std::int64_t days = today - MondayDayNumber(today);
    if (days < 0 || days > 6) {
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error(
            "InvalidCurrentDays (MondayMillis: " + std::to_string(GetStatsCurrentMonday(DateFormat::MILLIS)) +
            "\nTodayCalendar: " + std::to_string(platform::DeviceClock::NowUtcMs()) + ")")));
        return 0;
    }
    return static_cast<int>(days);
}

bool UserStatsMgr::ShouldStartNewWeek() {
    // YYYYMMDD numbers sort like dates, so 20240527 < 20240603 starts a week. A stored Monday
    // later than today's, as after the clock is set back, does not.
    return Instance().statsDataCurrentWeek[kDate] < GetStatsCurrentMonday(DateFormat::YYYYMMDD);
}

bool UserStatsMgr::IsNewReportAvailable() {
    return TavrinPrefs::GetBool(SP_NEW_REPORT, false);
}

void UserStatsMgr::SetNewReportAvailable() {
    TavrinPrefs::SetBool(SP_NEW_REPORT, true, true);
}

void UserStatsMgr::ClearNewReportAvailable() {
    // Removing the key is enough, since IsNewReportAvailable falls back to false.
    TavrinPrefs::DeleteKey(SP_NEW_REPORT);
    TavrinPrefs::Save();
}

UserStatsMgr::WeekRecord UserStatsMgr::GetWeek(StatsHistoryDataIndex week) {
    UserStatsMgr& self = Instance();
    // Only the past weeks need the history, so it is loaded on first demand. VERSION is not a week
    // and yields an empty-initialised record.
    switch (week) {
        case StatsHistoryDataIndex::CURRENT_WEEK:
            return self.statsDataCurrentWeek;
        case StatsHistoryDataIndex::FIRST_WEEK:
            self.EnsureHistoryLoaded();
            return self.statsDataFirstWeek;
        case StatsHistoryDataIndex::PREVIOUS_WEEK:
            self.EnsureHistoryLoaded();
            return self.statsDataPreviousWeek;
        case StatsHistoryDataIndex::LAST_WEEK:
            self.EnsureHistoryLoaded();
            return self.statsDataLastWeek;
        case StatsHistoryDataIndex::VERSION:
            break;
    }
    return {};
}

void UserStatsMgr::ResetUserStats() {
    TavrinPrefs::DeleteKeys(
        {SP_STATS_CURRENT, SP_STATS_CURRENT_DAY, SP_STATS_HISTORY, SP_NEW_REPORT, SP_STATS_CURRENT_TO_SYNC,
         SP_STATS_HISTORY_TO_SYNC, SP_PLAYED_CLASSIC, SP_PLAYED_CLASSIC_TO_SYNC, SP_PLAYED_OTHER,
         SP_WON_CLASSIC, SP_WON_CLASSIC_TO_SYNC, SP_WON_MAP, SP_WON_DAILY_CHALLENGE, SP_WON_EVENTS_COMPLETED,
         SP_WON_EVENT_CURRENT, SP_EVENT_CURRENT_KEY, SP_EVENT_COMPLETED_KEY});
    // The keys are already gone, so an instance rebuilt here cannot pick up the old stored values.
    if (instance) {
        instance.reset();
        Instance();
    }
    wonAllCached = 0;
}

// Week records.

void UserStatsMgr::ResetCurrentStats() {
    statsDataCurrentWeek = DefaultWeek();
    // Stamping this week's Monday keeps ShouldStartNewWeek false until the next one.
    statsDataCurrentWeek[kDate] = static_cast<int>(GetStatsCurrentMonday(DateFormat::YYYYMMDD));
    statsCurrentTimestamp = 0;
    TavrinPrefs::DeleteKey(SP_STATS_CURRENT_DAY);
    TavrinPrefs::SetString(SP_STATS_CURRENT, WeekText(statsDataCurrentWeek), true);
}

void UserStatsMgr::NewWeek() {
    // All three past weeks are written back below, so they must be in memory first.
    EnsureHistoryLoaded();
    // A date of 0 marks an unused slot. The first week is filled once and then kept, while later
    // weeks shift through the other two: with previous 0513, last 0520 and current 0527, previous
    // becomes 0520 and last 0527. Previous must take its value before last is overwritten.
    if (statsDataFirstWeek[kDate] == 0) {
        statsDataFirstWeek = statsDataCurrentWeek;
    } else {
        // The history only moves forward: a week never replaces a later one.
        if (statsDataLastWeek[kDate] > statsDataPreviousWeek[kDate])
            statsDataPreviousWeek = statsDataLastWeek;
        if (statsDataCurrentWeek[kDate] > statsDataLastWeek[kDate])
            statsDataLastWeek = statsDataCurrentWeek;
    }
    // The history is written before the current week is cleared, so an interruption between the
    // two finds the closed week already recorded.
    SaveStats_history();
    ResetCurrentStats();
    SetNewReportAvailable();
}

void UserStatsMgr::EnsureHistoryLoaded() {
    // Version 0 in the first week means not loaded yet.
    if (statsDataFirstWeek[kVersion] == 0)
        LoadStats_history();
}

void UserStatsMgr::LoadStats_history() {
    const std::string text = TavrinPrefs::GetString(SP_STATS_HISTORY, STATS_HISTORY_DEFAULT);
    // The parts are views into text, which must outlive them.
    const std::vector<std::string_view> parts = TavrinTools::SplitKeepingEmpty(text, kHistorySeparator);
    if (parts.empty() || parts[0] != "1") {
        // The weeks in memory stay untouched; with the key gone, the next load reads the default
        // text.
        TavrinPrefs::DeleteKey(SP_STATS_HISTORY);
        TavrinPrefs::Save();
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error(
            "Users Stats invalid version (" + std::string(parts.empty() ? "" : parts[0]) + ")")));
        return;
    }
    const std::optional<History> history = ParseHistory(text);
    // A damaged week reads as an empty one; the next closed week or merge writes the history anew.
    const auto week = [&](std::size_t i) {
        if (history)
            return history->weeks[i];
        // Part 0 is the version, so week i sits in part i + 1. If only part 2 is damaged, the
        // previous week becomes the default and the other two survive.
        const std::optional<WeekRecord> parsed =
            i + 1 < parts.size() ? ParseWeek(parts[i + 1]) : std::nullopt;
        return parsed.value_or(DefaultWeek());
    };
    statsDataFirstWeek = week(0);
    statsDataPreviousWeek = week(1);
    statsDataLastWeek = week(2);
}

void UserStatsMgr::SaveStats_current() {
    statsCurrentTimestamp = GetStatsCurrentDate();
    TavrinPrefs::SetString(SP_STATS_CURRENT, WeekText(statsDataCurrentWeek), false);
    TavrinPrefs::SetInt(SP_STATS_CURRENT_DAY, statsCurrentTimestamp, false);
    TavrinPrefs::Save();
}

void UserStatsMgr::SaveStats_history() {
    TavrinPrefs::SetString(SP_STATS_HISTORY, HistoryText(), true);
}

std::string UserStatsMgr::HistoryText() const {
    // The qualifier is needed because the plain name would find this member. Version and week
    // order must match what LoadStats_history expects.
    return user_stats_detail::HistoryText("1",
                                          {statsDataFirstWeek, statsDataPreviousWeek, statsDataLastWeek});
}
