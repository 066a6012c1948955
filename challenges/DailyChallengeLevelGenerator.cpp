// Daily-challenge puzzle numbers: the month table and its search rules.
#include "challenges/DailyChallengeLevelGenerator.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "board/Lives.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/SudokuTokenizer.h"
#include "core/Tavrin.h"

namespace {

constexpr std::string_view kTable = DailyChallengeLevelGenerator::NUMBER_SEED;
static_assert(kTable.size() == 500, "The table holds 500 digits.");
static_assert(kTable.starts_with("4670901328"));
static_assert(kTable.ends_with("47421378801835034498"));
static_assert(kTable.find("000") == std::string_view::npos, "A code of 000 would select no puzzle.");
static_assert(kTable.find_first_not_of("0123456789") == std::string_view::npos);

int DigitsAt(std::string_view digits) {
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

}  // namespace

DailyChallengeLevelGenerator::DailyChallengeLevelGenerator(int year, int month112)
    : year(year), month112(month112) {
    // Years of 2000 and earlier never had daily challenges; they share the number 1 without a report.
    int a = 1;
    if (year > 2000) {
        int offset = year - 2000;
        if (offset + 1 < static_cast<int>(kTable.size())) {
            a = DigitsAt(kTable.substr(offset, 2));
        } else {
            Tavrin::HandleException(std::out_of_range("Year outside the number table"),
                                    fmt::format("Y:{0}", year));
        }
    }
    int n = a + 35 * month112;
    if (n > 500)
        n -= 500;

    for (int k = 1; k <= DAYS; ++k) {
        int p = k + n;
        if (p >= 498)
            p -= 497;
        if (!InsertNewLevel(k, p)) {
            int step = p <= 100 ? 1 : -1;
            int q = p <= 100 ? n + 100 + k : n - k;
            bool found = false;
            for (int tries = 0; tries < 100 && !found; ++tries) {
                q += step;
                if (q < 0)
                    q = 497;
                if (q >= 498)
                    q = 0;
                found = InsertNewLevel(k, q);
            }
            if (!found) {
                throw std::runtime_error(
                    fmt::format("No puzzle code for day {0} of month {1} of year {2}", k, month112, year));
            }
        }
        Tavrin::LogD("Daily Challenge", fmt::format("Day: {0} Lvl: {1}", k, monthLevels[k]));
    }
}

bool DailyChallengeLevelGenerator::InsertNewLevel(int day, int position) {
    if (position < 1 || position > static_cast<int>(kTable.size()) - 4)
        return false;
    std::string code(kTable.substr(position, 3));
    for (std::size_t i = 1; i < monthLevels.size(); ++i) {
        const std::string& entry = monthLevels[i];
        if (!entry.empty() && entry.compare(1, 2, code, 1, 2) == 0)
            return false;
    }
    monthLevels.at(day) = code;
    return true;
}

int DailyChallengeLevelGenerator::GetLevelUniqueId(DifficultyMgr::Difficulty difficulty, int day) const {
    const std::string& code = monthLevels.at(day);
    int three = code.size() == 3 ? DigitsAt(code) : 0;
    int two = three % 100;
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
    if (two <= 1)
        two = 1;
    switch (difficulty) {
        case DifficultyMgr::Difficulty::VERY_EASY:
        case DifficultyMgr::Difficulty::EASY:
            return two;
        case DifficultyMgr::Difficulty::NORMAL:
            return two + 100;
        case DifficultyMgr::Difficulty::HARD:
            return two + 200;
        case DifficultyMgr::Difficulty::VERY_HARD:
            return two + 300;
        case DifficultyMgr::Difficulty::MASTER:
            return three + 400;
    }
    throw std::invalid_argument(fmt::format("Invalid difficulty {0}", static_cast<int>(difficulty)));
}

bool DailyChallengeLevelGenerator::InsertNewDCLevel(int levelID, DifficultyMgr::Difficulty difficulty) {
    try {
        std::string text = std::to_string(levelID);
        if (text.size() < 8)
            throw std::invalid_argument(fmt::format("Invalid daily-challenge level id {0}", levelID));
        int day = std::stoi(text.substr(6, 2));
        int number = GetLevelUniqueId(difficulty, day);
        SudokuTokenizer puzzle(GameModeMgr::Mode::DAILY_CHALLENGE, difficulty, number, 0);
        GameData::Board_Data board =
            LevelData::BoardFromPuzzleTexts(puzzle.GetLevelInitialData(), puzzle.GetLevelSolvedData());
        LevelData::SaveData(GameModeMgr::Mode::DAILY_CHALLENGE, levelID, difficulty, Lives::TOTAL_LIVES, "0",
                            board, std::nullopt);
        return true;
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, "");
        return false;
    }
}
