// The classic mode's new games.
#include "core/ClassicLevelMgr.h"

#include <exception>

#include "board/Lives.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/SudokuTokenizer.h"
#include "core/Sudoku_Tokens.h"
#include "core/Tavrin.h"
#include "platform/Random.h"

int ClassicLevelMgr::GetSavedLevelID() {
    return LevelData::ReadData_Level_ID(GameModeMgr::Mode::CLASSIC);
}

int ClassicLevelMgr::GetSavedDifficultyIndex() {
    return LevelData::ReadData_Difficulty(GameModeMgr::Mode::CLASSIC);
}

int ClassicLevelMgr::CreateNewClassicLevel(DifficultyMgr::Difficulty difficulty) {
    try {
        const int id = platform::Random::Range(1, Sudoku_Tokens::getTokenCount(difficulty));
        const SudokuTokenizer puzzle(GameModeMgr::Mode::CLASSIC, difficulty, id, 0);
        const GameData::Board_Data boards =
            LevelData::BoardFromPuzzleTexts(puzzle.GetLevelInitialData(), puzzle.GetLevelSolvedData());
        LevelData::SaveData(GameModeMgr::Mode::CLASSIC, id, difficulty, Lives::TOTAL_LIVES, "0", boards,
                            std::nullopt);
        return id;
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
        try {
            LevelData::DeleteFile(GameModeMgr::Mode::CLASSIC);
        } catch (...) {
            Tavrin::HandleException(std::current_exception());
        }
        return -1;
    }
}
