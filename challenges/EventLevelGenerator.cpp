// Seasonal-event puzzle numbers: the event table and its search rules.
#include "challenges/EventLevelGenerator.h"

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

constexpr std::string_view kTable = EventLevelGenerator::EVENT_NUMBER_SEED;
static_assert(kTable.size() == 500, "The table holds 500 digits.");
static_assert(kTable.starts_with("4528452952"));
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

EventLevelGenerator::EventLevelGenerator(int year, EventMgr::EventId eventId)
    : year(year), id(static_cast<int>(eventId)) {
    int a = 1;
    int offset = year - 2000;
    if (offset >= 0 && offset + 1 < static_cast<int>(kTable.size())) {
        a = DigitsAt(kTable.substr(offset, 2));
    } else {
        Tavrin::HandleException(std::out_of_range("Year outside the number table"),
                                fmt::format("Y:{0}", year));
    }
    // With ids up to 28, n can stay above 500 after the one subtraction; the wrap of p below covers it.
    int n = a + 35 * id;
    if (n > 500)
        n -= 500;

    for (int k = 1; k <= EventMgr::MAX_TOTAL_LEVELS; ++k) {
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
                    fmt::format("No puzzle code for level {0} of event {1} of year {2}", k, id, year));
            }
        }
        Tavrin::LogD("Event", fmt::format("Level: {0} LevelId: {1}", k, eventLevels[k]));
    }
}

bool EventLevelGenerator::InsertNewLevel(int level, int position) {
    if (position < 1 || position > static_cast<int>(kTable.size()) - 4)
        return false;
    std::string code(kTable.substr(position, 3));
    for (std::size_t i = 1; i < eventLevels.size(); ++i) {
        const std::string& entry = eventLevels[i];
        if (!entry.empty() && entry.compare(1, 2, code, 1, 2) == 0)
            return false;
    }
    eventLevels.at(level) = code;
    return true;
}

int EventLevelGenerator::GetLevelUniqueId(DifficultyMgr::Difficulty difficulty, int level) const {
    const std::string& code = eventLevels.at(level);
    int three = code.size() == 3 ? DigitsAt(code) : 0;
    int two = three % 100;
    if (three == 0) {
        std::string table;
        for (std::size_t i = 0; i < eventLevels.size(); ++i)
            table += (i > 0 ? "|" : "") + eventLevels[i];
        Tavrin::HandleException(
            std::runtime_error(fmt::format("Lvl3Digit Error!\nDiff:{0}\nday:{1}\nMonLev[]:{2}"
                                           "\nYear:{3}",
                                           DifficultyMgr::GetDifficultyName(difficulty), level, table, year)),
            "");
        three = 1;
    }
    if (two <= 1)
        two = 1;
    switch (difficulty) {
        case DifficultyMgr::Difficulty::VERY_EASY:
        case DifficultyMgr::Difficulty::MASTER:
            return three + 400;
        case DifficultyMgr::Difficulty::EASY:
            return two;
        case DifficultyMgr::Difficulty::NORMAL:
            return two + 100;
        case DifficultyMgr::Difficulty::HARD:
            return two + 200;
        case DifficultyMgr::Difficulty::VERY_HARD:
            return two + 300;
    }
    throw std::invalid_argument(fmt::format("Invalid difficulty {0}", static_cast<int>(difficulty)));
}

bool EventLevelGenerator::InsertNewEventLevel(EventMgr::EventId /*eventID*/, int levelID,
                                              DifficultyMgr::Difficulty difficulty) {
    try {
        std::string text = std::to_string(levelID);
        if (text.size() < 7)
            throw std::invalid_argument(fmt::format("Invalid event level id {0}", levelID));
        int level = std::stoi(text.substr(6));
        int number = GetLevelUniqueId(difficulty, level);
        SudokuTokenizer puzzle(GameModeMgr::Mode::EVENT, difficulty, number, 0);
        GameData::Board_Data board =
            LevelData::BoardFromPuzzleTexts(puzzle.GetLevelInitialData(), puzzle.GetLevelSolvedData());
        LevelData::SaveData(GameModeMgr::Mode::EVENT, levelID, difficulty, Lives::TOTAL_LIVES, "0", board,
                            std::nullopt);
        return true;
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, "");
        return false;
    }
}
