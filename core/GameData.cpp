// The current-game context and the final result of a finished game.
#include "core/GameData.h"

#include <memory>

#include <algorithm>
#include <array>
#include <exception>
#include <numeric>

#include <fmt/format.h>

#include "ads/FirebaseMgr.h"
#include "board/Lives.h"
#include "board/Timer.h"
#include "board/YozAssistMgr.h"
#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "core/RunState.h"
#include "core/Sudoku_Tokens.h"
#include "core/Tavrin.h"
#include "platform/Random.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"

namespace {

constexpr std::array<const char*, 4> kStatusNames = {"PLAYING", "PAUSED", "WON", "LOST"};
// GetGameStatusName indexes by the status number, so a new status needs its name at the same
// position.
static_assert(kStatusNames.size() == static_cast<std::size_t>(GameData::GameStatus::LOST) + 1);

// The breadcrumb action of each status, in the order of GameStatus.
constexpr std::array<const char*, 4> kStatusActions = {"resume", "pause", "finish_won", "finish_lost"};
// SetGameStatus indexes the actions without a range check, so this size check is what keeps a
// newly added status from reading past the end.
static_assert(kStatusActions.size() == kStatusNames.size());

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Dereferences the pointer, so the cells must not be null; RestartGame makes sure of that with
// IsValidBoardData before it copies.
GameData::Board_Data::Cells CopyCells(const GameData::Board_Data::Cells& cells) {
    return GameData::Board_Data::MakeCells(*cells);
}

}  // namespace

namespace {

// The slot is a static inside the function, so it is built at the first call, whatever order the
// files' static objects are initialised in. Holding a pointer lets ResetForTest empty it and
// Instance fill it again.
std::unique_ptr<GameData>& GameDataSlot() {
    static std::unique_ptr<GameData> slot;
    return slot;
}

}  // namespace

GameData& GameData::Instance() {
    std::unique_ptr<GameData>& slot = GameDataSlot();
    if (!slot)
        slot.reset(new GameData());
    return *slot;
}

// Destroys the object, so a reference obtained from Instance earlier must not be used afterwards;
// call Instance again.
void GameData::ResetForTest() {
    GameDataSlot().reset();
}

GameData::GameData() {
    Reset();
}

void GameData::Reset() {
    mode = GameModeMgr::Mode::ALL;
    difficulty = DifficultyMgr::Difficulty::VERY_EASY;
    boardData = Board_Data{};
    continue_previous_game = false;
    exit_after_won = false;
    levelID = -1;
    gameStatus = GameStatus::PLAYING;  // Directly: no breadcrumb, the result is kept.
    notesActive = false;
}

void GameData::Init() {
    Reset();
}

// The order matters. Reset comes first because it would wipe the new values, the difficulty is set
// before SetLevelID because a random pick depends on it, and the breadcrumb comes after both so
// that it describes the new game.
void GameData::SetData(GameModeMgr::Mode newMode, DifficultyMgr::Difficulty newDifficulty, int newLevelID) {
    Reset();
    mode = newMode;
    YozAssistMgr::Instance().ResetMode(mode);
    difficulty = newDifficulty;
    SetLevelID(newLevelID);
    LogGameplayBreadcrumb("start");
    UserStatsMgr::SetNewPlayed(mode);
}

void GameData::SetLoadedGameContext(GameModeMgr::Mode newMode, DifficultyMgr::Difficulty newDifficulty,
                                    int newLevelID) {
    mode = newMode;
    difficulty = newDifficulty;
    SetLevelID(newLevelID);
}

// Passing -1 does not bring back the "none" state of levelID; like 0, it draws a random puzzle.
// Only Reset sets -1.
void GameData::SetLevelID(int newLevelID) {
    // A random puzzle of the current difficulty: 1 up to, not including, the list's size.
    levelID =
        newLevelID > 0 ? newLevelID : platform::Random::Range(1, Sudoku_Tokens::getTokenCount(difficulty));
    Tavrin::LogD("Gamedata", "Level Set:" + std::to_string(newLevelID));
}

// Right after SetData the status is already PLAYING, so SetGameStatus returns early: no second
// breadcrumb is written and the previous game's final result stays readable.
void GameData::SetBoardData(Board_Data data) {
    boardData = std::move(data);
    SetGameStatus(GameStatus::PLAYING);
}

// The returned struct is a copy, but its three pointers still refer to the arrays kept here. The
// status is left alone, unlike in SetBoardData.
GameData::Board_Data GameData::SetUnsolvedData(Board_Data::Cells unsolvedData) {
    boardData.unsolved = std::move(unsolvedData);
    return boardData;
}

// The null test comes before the size, so a default Board_Data is simply invalid. Only the length
// is checked, not the digits in the cells.
bool GameData::IsValidBoardData(const Board_Data& data) {
    const auto valid = [](const Board_Data::Cells& cells) { return cells && cells->size() == 81; };
    return valid(data.initial) && valid(data.unsolved) && valid(data.solved);
}

void GameData::SetGameStatus(GameStatus newGameStatus) {
    // Setting WON twice neither logs again nor recomputes the result, which matters because
    // LoadGameFinishedData reads the lives and the clock as they are at that moment.
    if (gameStatus == newGameStatus)
        return;
    gameStatus = newGameStatus;
    LogGameplayBreadcrumb(kStatusActions[static_cast<std::size_t>(newGameStatus)]);
    if (newGameStatus == GameStatus::WON || newGameStatus == GameStatus::LOST) {
        LoadGameFinishedData();
    } else {
        ClearGameFinishedData();
    }
}

// With false this always means PLAYING, so calling it after WON or LOST leaves the finished state
// and clears the final result.
void GameData::SetGameStatus_Paused(bool value) {
    SetGameStatus(value ? GameStatus::PAUSED : GameStatus::PLAYING);
}

void GameData::SetExit_After_Won(bool set) {
    exit_after_won = set;
    continue_previous_game = false;
}

// Leaving a finished or paused game goes through SetGameStatus, so the breadcrumb action is
// "resume" and the final result is cleared. From PLAYING that call does nothing.
void GameData::RestartGame() {
    continue_previous_game = false;
    EventCompetitiveIntegrityMgr::CancelCurrentLevelTracking();
    YozAssistMgr::Instance().ResetMode(mode);
    if (IsValidBoardData(boardData)) {
        Board_Data fresh;
        fresh.initial = CopyCells(boardData.initial);
        // The starting puzzle is copied a second time, so that moves written into unsolved cannot
        // change initial, which the next restart needs.
        fresh.unsolved = CopyCells(boardData.initial);
        fresh.solved = CopyCells(boardData.solved);
        boardData = std::move(fresh);
    } else {
        boardData = Board_Data{};
    }
    SetGameStatus(GameStatus::PLAYING);
    UserStatsMgr::SetNewPlayed(mode);
}

int GameData::GetFinalTotalScore() const {
    return std::accumulate(finalScore.begin(), finalScore.end(), 0);
}

int GameData::CalculateTimeScore(int difficultyScore, int elapsedSeconds) {
    return EventCompetitiveIntegrityMgr::CalculateTimeScoreForSeconds(difficultyScore,
                                                                      static_cast<float>(elapsedSeconds));
}

void GameData::LoadGameFinishedData() {
    // Cleared first, so a fill that fails half-way never leaves parts of an earlier game behind.
    ClearGameFinishedData();
    try {
        finalLives = Lives::GetCurrentLives();
        finalTimeMillis = Timer::GetCurrentTime();
        const int elapsedSeconds = Timer::ToWholeSeconds(finalTimeMillis);
        finalBooster = UserMgr::GetScoreBooster();

        FinalScore score{};
        score[0] = EventCompetitiveIntegrityMgr::GetDifficultyScore(difficulty);
        finalScore[0] = score[0];
        // Full lives double the base score; otherwise each life above 3 adds a third of it. The
        // division comes first and drops the remainder: base 100 with 5 lives, when that is not
        // the full count, gives 33 * 2 = 66, and 3 lives give 0.
        score[1] = finalLives == Lives::TOTAL_LIVES ? score[0] : (score[0] / 3) * (finalLives - 3);
        finalScore[1] = score[1];
        score[2] = CalculateTimeScore(score[0], elapsedSeconds);
        const int cap = EventCompetitiveIntegrityMgr::GetMaxScorePerLevelNoBooster(difficulty);
        // Only the time part is trimmed to keep the sum within the cap. With 100 + 66 + 80 = 246
        // and a cap of 220, the time score becomes 220 - 166 = 54.
        score[2] = std::min(score[0] + score[1] + score[2], cap) - score[0] - score[1];
        finalScore[2] = score[2];
        // The booster slot is an extra on top of the capped sum, cut to a whole number: a sum of
        // 220 with booster 0.5 adds 110, so the total of 330 may pass the cap.
        finalScore[3] = static_cast<int>(finalBooster * static_cast<float>(score[0] + score[1] + score[2]));
        finalScore[4] = 0;
        finalScore[5] = 0;
    } catch (...) {
        // The failure is reported and goes no further: the new status stands, and slots filled
        // before the failure keep their values.
        Tavrin::HandleException(std::current_exception(), "LoadGameFinishedData");
    }
}

void GameData::ClearGameFinishedData() {
    finalScore = FinalScore{};
    finalLives = 0;
    finalTimeMillis = 0.0f;
    finalBooster = 0.0f;
}

void GameData::LogGameplayBreadcrumb(const std::string& action) {
    try {
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(fmt::format(
            "gameplay_{0} mode:{1} difficulty:{2} level:{3} status:{4} continue:{5} exit_after_won:{6}",
            action, GameModeMgr::GetModeName(mode), DifficultyMgr::GetDifficultyName(difficulty), levelID,
            GetGameStatusName(gameStatus), BoolText(continue_previous_game), BoolText(exit_after_won)));
    } catch (...) {
        // A breadcrumb is never worth a failure of the game flow.
    }
}

std::string GameData::GetGameStatusName(GameStatus status) {
    const int value = static_cast<int>(status);
    return value >= 0 && value < static_cast<int>(kStatusNames.size()) ? kStatusNames[value]
                                                                       : std::to_string(value);
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
const bool kRunStateRegistered = RunState::Register(&GameData::ResetForTest);
}  // namespace
