// The number of map levels and their pages and sections.
#include "core/PageMgr.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "challenges/DailyChallengeMgr.h"
#include "core/LevelMgr.h"
#include "core/RunState.h"
#include "core/SudokuTokenizer.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "platform/CivilTime.h"
#include "progress/UserMgr.h"

int PageMgr::GetTotalLevels() {
    if (totalLevels != 0)
        return totalLevels;
    try {
        // Kept for the rest of the run, also across a change of month.
        totalLevels = std::min(SudokuTokenizer::MAX_LEVELS,
                               std::max(LevelMgr::TOTAL_LEVELS, std::max(0, GetTotalLevelsByDate())));
        return totalLevels;
    } catch (...) {
        // Never fewer than the least number of map levels, so no level a player reached disappears.
        Tavrin::HandleException(std::current_exception(), "GetTotalLevels");
        return LevelMgr::TOTAL_LEVELS;
    }
}

int PageMgr::GetTotalLevelsByDate() {
    // The clock itself decides whether it was ever set: a stored zone offset alone is no server time.
    const std::int64_t serverZoneMs =
        Tavrin::GetServerTime() > 0 ? Tavrin::GetServerTimeByTZ() : TavrinTools::GetNowMillis();
    const platform::CivilTime date = platform::CivilTime::FromUnixMs(serverZoneMs);
    // A month before the first daily challenge gives 0, which the minimum absorbs; any other failure
    // (a year past the calendar) reaches GetTotalLevels' fallback, which reports it.
    if (date.year < DailyChallengeMgr::YEAR_ZERO ||
        (date.year == DailyChallengeMgr::YEAR_ZERO && date.month < DailyChallengeMgr::MONTH_ZERO))
        return 0;
    const std::int64_t levels =
        static_cast<std::int64_t>(DailyChallengeMgr::GetMonthPosition(date.year, date.month)) * 100 + 2100;
    return static_cast<int>(std::min<std::int64_t>(levels, INT_MAX));
}

int PageMgr::GetTotalMaps() {
    return (GetTotalLevels() + MAX_LEVELS_IN_MAP - 1) / MAX_LEVELS_IN_MAP;
}

int PageMgr::GetLastPage() {
    return (GetTotalLevels() + MAX_LEVELS_IN_PAGE - 1) / MAX_LEVELS_IN_PAGE;
}

void PageMgr::SetCurrentPage(int currentPage) {
    if (currentPage < 1 || currentPage > GetLastPage())
        return;
    TavrinPrefs::SetInt(SP_CURRENT_PAGE, currentPage, true);
}

int PageMgr::GetLegacyMapPageToSync() {
    return (UserMgr::GetMaxLevelUnlocked() - 1) / MAX_LEVELS_IN_PAGE + 1;
}

void PageMgr::RecalculateTotalLevelsForMigration() {
    totalLevels = 0;
}

void PageMgr::ResetForTest() {
    totalLevels = 0;
}

namespace {
const bool kRunStateRegistered = RunState::Register(&PageMgr::ResetForTest);
}  // namespace
