// The shared search rules of the calendar puzzle numbers.
#include "challenges/LevelCodeTable.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

#include "board/Lives.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/SudokuTokenizer.h"
#include "core/Tavrin.h"

int LevelCodeTable::DigitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

int LevelCodeTable::YearNumber(std::string_view table, int year) {
    // Wide, so that a year near the int limits cannot overflow on its way to "outside the table".
    const long long offset = static_cast<long long>(year) - 2000;
    // Both digits must lie inside the table. For 2024 they are those at offsets 24 and 25; with
    // 500 digits the last accepted year is 2498.
    if (offset >= 0 && offset + 1 < static_cast<long long>(table.size()))
        return DigitsValue(table.substr(static_cast<std::size_t>(offset), 2));
    Tavrin::HandleException(std::out_of_range("Year outside the number table"), fmt::format("Y:{0}", year));
    return 1;
}

int LevelCodeTable::Fill(std::string_view table, std::span<std::string> codes, int yearNumber, int index,
                         const std::function<void(int entry)>& filled) {
    // With event ids up to 28, n can stay above 500 after the one subtraction; the wrap of p covers it.
    int n = yearNumber + 35 * index;
    if (n > 500)
        n -= 500;

    for (int k = 1; k < static_cast<int>(codes.size()); ++k) {
        int p = k + n;
        if (p >= 498)
            p -= 497;
        if (!TryInsert(table, codes, k, p)) {
            // Low positions search forward from about a hundred further on, the others backward.
            // With n = 151, entry 5 is refused at 156 and tries 145 next; with n = 19 it is
            // refused at 24 and tries 125 next.
            int step = p <= 100 ? 1 : -1;
            int q = p <= 100 ? n + 100 + k : n - k;
            bool found = false;
            for (int tries = 0; tries < 100 && !found; ++tries) {
                q += step;
                // The wrap passes through 0 and 497, which TryInsert refuses for a table of 500
                // digits; they merely use up a try.
                if (q < 0)
                    q = 497;
                if (q >= 498)
                    q = 0;
                found = TryInsert(table, codes, k, q);
            }
            // Earlier entries keep their codes and later ones are left untouched.
            if (!found)
                return k;
        }
        filled(k);
    }
    return 0;
}

bool LevelCodeTable::TryInsert(std::string_view table, std::span<std::string> codes, int entry,
                               int position) {
    if (position < 1 || position > static_cast<int>(table.size()) - 4)
        return false;
    std::string code(table.substr(position, 3));
    for (std::size_t i = 1; i < codes.size(); ++i) {
        const std::string& taken = codes[i];
        // Only the last two digits count, so 046 blocks 146: below MASTER they alone choose the
        // puzzle within a difficulty.
        if (!taken.empty() && taken.compare(1, 2, code, 1, 2) == 0)
            return false;
    }
    // Checked after the search for a clash, so a refused position returns false even for an
    // invalid entry.
    if (entry < 0 || static_cast<std::size_t>(entry) >= codes.size())
        throw std::out_of_range(fmt::format("No code entry {0} of {1}", entry, codes.size()));
    codes[static_cast<std::size_t>(entry)] = code;
    return true;
}

int LevelCodeTable::CodeValue(const std::string& code) {
    return code.size() == 3 ? DigitsValue(code) : 0;
}

// A code of 346 gives puzzle 46 for EASY, 246 for HARD and 746 for MASTER. Endings 00 and 01 both
// count as 1, except for MASTER, which uses the whole code.
int LevelCodeTable::PuzzleNumber(DifficultyMgr::Difficulty difficulty, int code,
                                 DifficultyMgr::Difficulty veryEasyAs) {
    using Difficulty = DifficultyMgr::Difficulty;
    int two = code % 100;
    if (two <= 1)
        two = 1;
    switch (difficulty == Difficulty::VERY_EASY ? veryEasyAs : difficulty) {
        case Difficulty::VERY_EASY:
        case Difficulty::EASY:
            return two;
        case Difficulty::NORMAL:
            return two + 100;
        case Difficulty::HARD:
            return two + 200;
        case Difficulty::VERY_HARD:
            return two + 300;
        case Difficulty::MASTER:
            return code + 400;
    }
    throw std::invalid_argument(fmt::format("Invalid difficulty {0}", static_cast<int>(difficulty)));
}

// Saving comes last, so a puzzle that cannot be built leaves no file written.
void LevelCodeTable::WriteStartingBoard(GameModeMgr::Mode mode, int levelID,
                                        DifficultyMgr::Difficulty difficulty, int number) {
    SudokuTokenizer puzzle(mode, difficulty, number, 0);
    GameData::Board_Data board =
        LevelData::BoardFromPuzzleTexts(puzzle.GetLevelInitialData(), puzzle.GetLevelSolvedData());
    LevelData::SaveData(mode, levelID, difficulty, Lives::TOTAL_LIVES, "0", board, std::nullopt);
}
