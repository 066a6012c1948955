// The classic mode's new games.
#include "core/ClassicLevelMgr.h"

#include <exception>
#include <string>

#include "board/Lives.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/SudokuTokenizer.h"
#include "core/Sudoku_Tokens.h"
#include "core/Tavrin.h"
#include "platform/Random.h"

namespace {

// A classic board file that cannot be read (zeros, a folder in its place) is no saved game: reported,
// removed or moved aside as the board screen does with a damaged file, so the next game can be written.
int ReadOrDropDamaged(int (*reader)(GameModeMgr::Mode), const char* what) {
    try {
        return reader(GameModeMgr::Mode::CLASSIC);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::string("Unreadable classic board file (") +
                                                              what + "); a new game replaces it");
        LevelData::DeleteFile(GameModeMgr::Mode::CLASSIC);
        return -1;
    }
}

}  // namespace

int ClassicLevelMgr::GetSavedLevelID() {
    return ReadOrDropDamaged(&LevelData::ReadData_Level_ID, "level id");
}

int ClassicLevelMgr::GetSavedDifficultyIndex() {
    return ReadOrDropDamaged(&LevelData::ReadData_Difficulty, "difficulty");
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
