// Look-ups into the puzzle store; the lists and tables themselves are generated from data/puzzles at
// configure time (cmake/PuzzleStore.cmake).
#include "core/Sudoku_Tokens.h"

std::span<const std::string_view> Sudoku_Tokens::ListOf(DifficultyMgr::Difficulty difficulty) {
    using Difficulty = DifficultyMgr::Difficulty;
    switch (difficulty) {
        case Difficulty::VERY_EASY:
        case Difficulty::EASY:
            return tokenListEasy;
        case Difficulty::NORMAL:
            return tokenListNormal;
        case Difficulty::HARD:
            return tokenListHard;
        case Difficulty::VERY_HARD:
            return tokenListVeryHard;
        case Difficulty::MASTER:
            return tokenListMaster;
    }
    // A value outside the enumeration: the easy list rather than a read past the table.
    return tokenListEasy;
}

std::string Sudoku_Tokens::GetToken(DifficultyMgr::Difficulty difficulty, int id) {
    const std::span<const std::string_view> list = ListOf(difficulty);
    // Negative ids are treated like ids past the end: entry 0, never a read outside the list.
    const bool inside = id >= 0 && static_cast<std::size_t>(id) < list.size();
    return std::string(list[inside ? static_cast<std::size_t>(id) : 0]);
}

int Sudoku_Tokens::getTokenCount(DifficultyMgr::Difficulty difficulty) {
    return static_cast<int>(ListOf(difficulty).size());
}
