// The one current-game context: what is being played, its board, its status and the final result.
// Game state of the run only: it is never saved (the board in progress is saved by LevelData).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"

class GameData {
  public:
    enum class GameStatus { PLAYING = 0, PAUSED = 1, WON = 2, LOST = 3 };

    // Three boards of 81 cells row by row, 0 for an empty cell. The arrays are shared, not copied: the
    // board writes into the same array that GameData hands out (only RestartGame makes copies).
    struct Board_Data {
        using Cells = std::shared_ptr<std::vector<int>>;
        Cells initial;   // The starting puzzle.
        Cells unsolved;  // The board as it stands.
        Cells solved;    // The solution.

        static Cells MakeCells(std::vector<int> values) {
            return std::make_shared<std::vector<int>>(std::move(values));
        }
    };

    static constexpr int FINAL_SCORE_SLOTS = 6;
    using FinalScore = std::array<int, FINAL_SCORE_SLOTS>;

    static GameData& Instance();  // Created on first use, kept for the run.

    void Init();  // Resets the context; the final result is kept.
    // Starts a new game: reset, mode (and its free assists), difficulty, level, breadcrumb, play count.
    void SetData(GameModeMgr::Mode newMode, DifficultyMgr::Difficulty newDifficulty, int newLevelID);
    // Resumed game: mode, difficulty and level only (no reset, breadcrumb or play count).
    void SetLoadedGameContext(GameModeMgr::Mode newMode, DifficultyMgr::Difficulty newDifficulty,
                              int newLevelID);

    void SetLevelID(int newLevelID);  // 0 or less picks a random puzzle of the current difficulty.
    int GetLevelID() const { return levelID; }
    void SetGameMode(GameModeMgr::Mode newMode) { mode = newMode; }
    GameModeMgr::Mode GetGameMode() const { return mode; }
    void SetDifficulty(DifficultyMgr::Difficulty newDifficulty) { difficulty = newDifficulty; }
    DifficultyMgr::Difficulty GetDifficulty() const { return difficulty; }

    Board_Data GetBoardData() const { return boardData; }
    void SetBoardData(Board_Data data);  // Also sets the status to PLAYING.
    Board_Data SetUnsolvedData(Board_Data::Cells unsolvedData);
    static bool IsValidBoardData(const Board_Data& data);  // Three arrays of 81 entries.

    GameStatus GetGameStatus() const { return gameStatus; }
    // A change writes a breadcrumb; WON and LOST fill the final result, PLAYING and PAUSED clear it.
    void SetGameStatus(GameStatus newGameStatus);
    void SetGameStatus_Paused(bool value);

    void Set_Continue_Previous_Game(bool value) { continue_previous_game = value; }
    bool Get_Continue_Previous_Game() const { return continue_previous_game; }
    void SetExit_After_Won(bool set);  // Also clears continue_previous_game.
    bool Get_Exit_After_Won() const { return exit_after_won; }
    void SetNotesActive(bool value) { notesActive = value; }
    bool IsNotesActive() const { return notesActive; }

    // The same puzzle from the start, on copies of the initial board and the solution.
    void RestartGame();

    const FinalScore& GetFinalScore() const { return finalScore; }
    int GetFinalTotalScore() const;
    int GetfinalLives() const { return finalLives; }
    float GetfinalTimeMillis() const { return finalTimeMillis; }  // Seconds, despite the name.
    float GetfinalBooster() const { return finalBooster; }

    static int CalculateTimeScore(int difficultyScore, int elapsedSeconds);

    void LoadGameFinishedData();   // Fills the final result from the board's lives, clock and booster.
    void ClearGameFinishedData();  // Six zeros, no lives, no time, no booster.
    void LogGameplayBreadcrumb(const std::string& action);

    static std::string GetGameStatusName(GameStatus status);

    // Fields, in the order of the context's description; read directly by the screens.
    GameModeMgr::Mode mode = GameModeMgr::Mode::ALL;
    DifficultyMgr::Difficulty difficulty = DifficultyMgr::Difficulty::VERY_EASY;
    int levelID = -1;  // In the form of its mode; -1 when none.
    Board_Data boardData;
    bool continue_previous_game = false;  // Resumed from the mode's board file.
    bool exit_after_won = false;          // Won: the board file is deleted when the board closes.
    GameStatus gameStatus = GameStatus::PLAYING;
    bool notesActive = false;
    FinalScore finalScore{};
    int finalLives = 0;
    float finalTimeMillis = 0.0f;  // Seconds of the play clock.
    float finalBooster = 0.0f;

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    GameData();
    void Reset();
};
