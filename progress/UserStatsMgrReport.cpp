// The player's statistics, the weekly report: five scores of a week slot, the tip and the dates text.
#include "progress/UserStatsMgr.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "core/Tavrin.h"
#include "platform/CivilTime.h"
#include "platform/Culture.h"
#include "platform/Random.h"
#include "progress/UserStatsMgrDetail.h"

using namespace user_stats_detail;

// The weekly report: five scores of a week slot, the tip and the dates text.

namespace {

// Turns a stored week into five scores from 0 to 100, and those into a total, chart values, a tip
// and a date range. Each score fetches the week through GetWeek and writes nothing back. A past
// week is measured against seven full days, the week in progress against the days begun so far, so
// its concentration and dedication can drop overnight without a game being played. This helper
// makes that choice.
bool IsPastWeek(UserStatsMgr::StatsHistoryDataIndex week) {
    using W = UserStatsMgr::StatsHistoryDataIndex;
    return week == W::FIRST_WEEK || week == W::PREVIOUS_WEEK || week == W::LAST_WEEK;
}

// Whole part toward zero of a single-precision value, clamped to 0..100.
int WholeClamped(float value) {
    return std::clamp(static_cast<int>(value), 0, 100);
}

}  // namespace

// Three mistakes per won game use up the whole score. With 4 wins and 3 mistakes the share is 300
// / 12 = 25 and the score 75; 12 mistakes give 0. The share is cut to a whole number before the
// subtraction, so a share of 33.3 gives 67. The first test also keeps the divisor from being zero.
int UserStatsMgr::GetPrecision(StatsHistoryDataIndex week) {
    const WeekRecord data = GetWeek(week);
    const int won = data[kWon];
    const int mistakes = data[kMistakes];
    if (won < 1 || 3 * won < mistakes)
        return 0;
    const float share = static_cast<float>(mistakes) * 100.0f / (3.0f * static_cast<float>(won));
    return std::min(100 - static_cast<int>(share), 100);
}

int UserStatsMgr::GetSpeed(StatsHistoryDataIndex week) {
    const WeekRecord data = GetWeek(week);
    const int won = data[kWon];
    if (won == 0)
        return 0;
    // Average seconds per won game, with strict limits: 2600 seconds over 4 wins is 650 and scores
    // 80, and exactly 600 also scores 80. A week with wins gets at least 20.
    const float average = static_cast<float>(data[kSeconds]) / static_cast<float>(won);
    if (average < 600.0f)
        return 100;
    if (average < 1200.0f)
        return 80;
    if (average < 1800.0f)
        return 60;
    if (average < 2400.0f)
        return 40;
    return 20;
}

int UserStatsMgr::GetConcentration(StatsHistoryDataIndex week) {
    const WeekRecord data = GetWeek(week);
    // The target is three wins a day, today included. On a Wednesday, two days after Monday, it is
    // 9, so 6 wins score 66. The ratio is capped at 1 before scaling, so a large count cannot
    // exceed 100.
    const float quota = IsPastWeek(week) ? 21.0f : 3.0f * static_cast<float>(GetStatsCurrentDays()) + 3.0f;
    return WholeClamped(std::min(static_cast<float>(data[kWon]) / quota, 1.0f) * 100.0f);
}

int UserStatsMgr::GetIntensity(StatsHistoryDataIndex week) {
    const WeekRecord data = GetWeek(week);
    const int won = data[kWon];
    if (won == 0)
        return 0;
    const float average = static_cast<float>(data[kDifficulty]) / static_cast<float>(won);
    // An average difficulty of 5 fills the score: 4 wins with a sum of 10 average 2.5 and give 50.
    return std::min(static_cast<int>(average * 20.0f), 100);
}

int UserStatsMgr::GetDedication(StatsHistoryDataIndex week) {
    const WeekRecord data = GetWeek(week);
    // The added 1 counts today, which also keeps the divisor above zero on a Monday. Three days
    // played by Thursday score 75; five days of a past week score 71.
    const float quota = IsPastWeek(week) ? 7.0f : static_cast<float>(GetStatsCurrentDays()) + 1.0f;
    return WholeClamped(static_cast<float>(data[kDays]) / quota * 100.0f);
}

int UserStatsMgr::GetTotalScore(StatsHistoryDataIndex week) {
    return GetPrecision(week) + GetSpeed(week) + GetConcentration(week) + GetIntensity(week) +
           GetDedication(week);
}

std::array<float, 5> UserStatsMgr::GetRadarTargetValues(StatsHistoryDataIndex week) {
    return {static_cast<float>(GetPrecision(week)) / 100.0f, static_cast<float>(GetSpeed(week)) / 100.0f,
            static_cast<float>(GetConcentration(week)) / 100.0f,
            static_cast<float>(GetIntensity(week)) / 100.0f,
            static_cast<float>(GetDedication(week)) / 100.0f};
}

std::array<std::string, 2> UserStatsMgr::GetWeeklyImprovementTip() {
    return GetWeeklyImprovementTip(static_cast<float>(platform::Random::Value01()));
}

std::array<std::string, 2> UserStatsMgr::GetWeeklyImprovementTip(float draw01) {
    constexpr auto kWeek = StatsHistoryDataIndex::CURRENT_WEEK;
    // One win already gives a speed of at least 20, so a total of 0 means that nothing was won
    // this week.
    if (GetTotalScore(kWeek) == 0)
        return {"Dialog/WeeklyReport/tipStartPlaying", "Start playing this week to build your stats"};

    // Per score, in scanning order: its two tips as key and fallback.
    static constexpr std::array<std::array<const char*, 4>, 5> kTips{{
        {"Dialog/WeeklyReport/tipPrecision1", "Slow down and double-check moves",
         "Dialog/WeeklyReport/tipPrecision2", "Recover stars after mistakes to stay accurate"},
        {"Dialog/WeeklyReport/tipSpeed1", "Use hints wisely to avoid getting stuck",
         "Dialog/WeeklyReport/tipSpeed2", "Switch input modes to place numbers faster"},
        {"Dialog/WeeklyReport/tipConcentration1", "Play a few games in a row to stay focused",
         "Dialog/WeeklyReport/tipConcentration2", "Try shorter sessions with fewer breaks"},
        {"Dialog/WeeklyReport/tipIntensity1", "Increase the difficulty in some games",
         "Dialog/WeeklyReport/tipIntensity2", "Challenge yourself with harder puzzles"},
        {"Dialog/WeeklyReport/tipDedication1", "Play on more days this week",
         "Dialog/WeeklyReport/tipDedication2", "Try to play a little every day"},
    }};
    // The order must match kTips, because the index of the weakest score selects the tips. Scores
    // of 75, 80, 66, 66 and 100 select index 2, concentration.
    const std::array<int, 5> scores{GetPrecision(kWeek), GetSpeed(kWeek), GetConcentration(kWeek),
                                    GetIntensity(kWeek), GetDedication(kWeek)};
    std::size_t weakest = 0;
    for (std::size_t i = 1; i < scores.size(); ++i) {
        if (scores[i] < scores[weakest])  // Only strictly lower: a tie stays with the earlier score.
            weakest = i;
    }
    const auto& tips = kTips[weakest];
    if (draw01 < 0.5f)
        return {tips[0], tips[1]};
    return {tips[2], tips[3]};
}

std::string UserStatsMgr::GetWeekDescription(StatsHistoryDataIndex week) {
    const int date = GetWeek(week)[kDate];
    // An empty week is normal and not reported, unlike a positive number that is no date, such as
    // 20240631.
    if (date <= 0)
        return "-";
    const std::optional<std::int64_t> monday =
        platform::CivilTime::TryParseExactUtcMs(std::to_string(date), "yyyyMMdd");
    if (!monday) {
        Tavrin::HandleException(std::make_exception_ptr(
            std::runtime_error("GetWeekDescription: bad date " + std::to_string(date))));
        return "-";
    }
    const platform::Culture& culture = platform::Culture::Current();
    // Sunday is six fixed days after Monday; the date was parsed as UTC, where no clock change can
    // shift it. 20240603 runs to 9 June.
    return culture.FormatDate(*monday, "d") + " - " + culture.FormatDate(*monday + 6 * kDayMs, "d");
}
