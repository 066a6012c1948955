// What the source files of the player's statistics share: the stored week's fields, its texts and the
// calendar days it counts in.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameModeMgr.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "platform/AsciiText.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "progress/UserStatsMgr.h"

namespace user_stats_detail {

using Mode = GameModeMgr::Mode;
using WeekRecord = UserStatsMgr::WeekRecord;
constexpr std::int64_t kDayMs = 86400000;

constexpr std::size_t Field(UserStatsMgr::StatsDataIndex index) {
    return static_cast<std::size_t>(index);
}
constexpr std::size_t kVersion = Field(UserStatsMgr::StatsDataIndex::VERSION);
constexpr std::size_t kDate = Field(UserStatsMgr::StatsDataIndex::DATE);
constexpr std::size_t kWon = Field(UserStatsMgr::StatsDataIndex::WON_SUM);
constexpr std::size_t kMistakes = Field(UserStatsMgr::StatsDataIndex::MISTAKE_SUM);
constexpr std::size_t kDifficulty = Field(UserStatsMgr::StatsDataIndex::DIFFICULTY_SUM);
constexpr std::size_t kDays = Field(UserStatsMgr::StatsDataIndex::DAY_SUM);
constexpr std::size_t kSeconds = Field(UserStatsMgr::StatsDataIndex::SECONDS_SUM);
constexpr char kHistorySeparator = '\\';

inline std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if (value % divisor != 0 && (value < 0) != (divisor < 0))
        --quotient;
    return quotient;
}

// Calendar days, not elapsed milliseconds: a local day is 23 or 25 hours long across a clock change.
inline std::int64_t LocalDayNumber() {
    const std::int64_t wall = platform::DeviceClock::ToLocalWallClockMs(platform::DeviceClock::NowUtcMs());
    return FloorDiv(wall, kDayMs);
}

inline std::int64_t MondayDayNumber(std::int64_t dayNumber) {
    const std::int64_t sinceMonday = ((dayNumber + 3) % 7 + 7) % 7;  // Day 0, 1 January 1970, was a Thursday.
    return dayNumber - sinceMonday;
}

inline int DateNumber(std::int64_t dayNumber) {
    return platform::CivilTime::FromUnixMs(dayNumber * kDayMs).DateNumber();
}

// Seven integers, else absent: a week that does not read is treated as missing, never as a failure.
inline std::optional<WeekRecord> ParseWeek(std::string_view text) {
    try {
        const auto values = TavrinTools::String2ArrayInt(text, '|');
        if (!values || values->size() != UserStatsMgr::statsDataIndexLength)
            return std::nullopt;
        WeekRecord week{};
        std::copy(values->begin(), values->end(), week.begin());
        return week;
    } catch (...) {
        return std::nullopt;
    }
}

inline std::string WeekText(const WeekRecord& week) {
    return TavrinTools::ArrayInt2String(std::vector<int>(week.begin(), week.end()), '|');
}

inline WeekRecord DefaultWeek() {
    return *ParseWeek(UserStatsMgr::STATS_WEEK_DEFAULT);
}

struct History {
    std::string version;
    std::array<WeekRecord, 3> weeks;  // First, previous, last.
};

// The version and three weeks, else absent.
inline std::optional<History> ParseHistory(std::string_view text) {
    const std::vector<std::string_view> parts = TavrinTools::SplitKeepingEmpty(text, kHistorySeparator);
    if (parts.size() != 4)
        return std::nullopt;
    History history{std::string(parts[0]), {}};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<WeekRecord> week = ParseWeek(parts[i + 1]);
        if (!week)
            return std::nullopt;
        history.weeks[i] = *week;
    }
    return history;
}

inline std::string HistoryText(const std::string& version, const std::array<WeekRecord, 3>& weeks) {
    std::string text = version;
    for (const WeekRecord& week : weeks)
        text += kHistorySeparator + WeekText(week);
    return text;
}

inline void AddToCounter(const char* key, int amount) {
    TavrinPrefs::SetInt(key, TavrinTools::SaturatingAdd(TavrinPrefs::GetInt(key, 0), amount), true);
}

// What is left to upload once the post that uploaded settledToSync is answered.
inline void SettleToSync(const char* key, int settledToSync) {
    const int left = std::max(0, TavrinPrefs::GetInt(key, 0) - std::max(0, settledToSync));
    if (left > 0) {
        TavrinPrefs::SetInt(key, left, true);
    } else {
        TavrinPrefs::DeleteKey(key);
        TavrinPrefs::Save();
    }
}

inline std::string LowerName(Mode mode) {
    return platform::AsciiText::ToLower(GameModeMgr::GetModeName(mode));
}

}  // namespace user_stats_detail
