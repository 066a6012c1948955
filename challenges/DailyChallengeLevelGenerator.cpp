// Daily-challenge puzzle numbers: the month table; the search rules are the calendar code table's.
#include "challenges/DailyChallengeLevelGenerator.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "challenges/LevelCodeTable.h"
#include "core/Tavrin.h"

namespace {

// Turns a year and month into three-digit codes, one for each day, and a day's code plus a
// difficulty into a puzzle number. The constructor fills monthLevels from the digit table,
// GetLevelUniqueId reads them, and InsertNewDCLevel passes the result on to have the starting
// board written. The object must be built for the month of the level id, because InsertNewDCLevel
// takes nothing but the day from that id.
constexpr std::string_view kTable = DailyChallengeLevelGenerator::NUMBER_SEED;
static_assert(LevelCodeTable::IsWellFormed(kTable), "500 digits, no code of 000.");
static_assert(kTable.starts_with("4670901328"));
static_assert(kTable.ends_with("47421378801835034498"));

}  // namespace

DailyChallengeLevelGenerator::DailyChallengeLevelGenerator(int year, int month112)
    : year(year), month112(month112) {
    // Years of 2000 and earlier never had daily challenges; they share the number 1 without a report.
    const int a = year > 2000 ? LevelCodeTable::YearNumber(kTable, year) : 1;
    const int missing = LevelCodeTable::Fill(kTable, monthLevels, a, month112, [this](int k) {
        Tavrin::LogD("Daily Challenge", fmt::format("Day: {0} Lvl: {1}", k, monthLevels[k]));
    });
    // Any value but 0 is a day left without a code; throwing from the constructor keeps a
    // half-filled month from becoming an object.
    if (missing != 0) {
        throw std::runtime_error(
            fmt::format("No puzzle code for day {0} of month {1} of year {2}", missing, month112, year));
    }
}

bool DailyChallengeLevelGenerator::InsertNewLevel(int day, int position) {
    return LevelCodeTable::TryInsert(kTable, monthLevels, day, position);
}

int DailyChallengeLevelGenerator::GetLevelUniqueId(DifficultyMgr::Difficulty difficulty, int day) const {
    int three = LevelCodeTable::CodeValue(monthLevels.at(day));
    // A code value of 0 is reported with the whole month's codes and then replaced by 1, so the
    // caller still gets a puzzle number.
    if (three == 0) {
        std::string table;
        for (const std::string& entry : monthLevels)
            table += entry;
        Tavrin::HandleException(
            std::runtime_error(fmt::format("Lvl3Digit Error!\nDiff:{0}\nday:{1}\nMonLev[]:{2}"
                                           "\nYear:{3}\nMonth:{4}",
                                           DifficultyMgr::GetDifficultyName(difficulty), day, table, year,
                                           month112)),
            "");
        three = 1;
    }
    // The daily challenge plays very easy on the easy numbers.
    return LevelCodeTable::PuzzleNumber(difficulty, three, DifficultyMgr::Difficulty::EASY);
}

bool DailyChallengeLevelGenerator::InsertNewDCLevel(int levelID, DifficultyMgr::Difficulty difficulty) {
    try {
        std::string text = std::to_string(levelID);
        if (text.size() < 8)
            throw std::invalid_argument(fmt::format("Invalid daily-challenge level id {0}", levelID));
        // Characters 6 and 7 hold the day, so 20240315 gives 15. Without the length check above,
        // 2024031 would be read as day 1.
        int day = std::stoi(text.substr(6, 2));
        // The puzzle number is worked out as an argument, so a day that throws does so before the
        // write starts.
        LevelCodeTable::WriteStartingBoard(GameModeMgr::Mode::DAILY_CHALLENGE, levelID, difficulty,
                                           GetLevelUniqueId(difficulty, day));
        return true;
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, "");
        return false;
    }
}
