// The board controller's autosave and restore: the board in progress is written to the mode's board file
// three seconds after the last change and whenever the app is paused, loses focus or the screen is left,
// and a saved board of the current level is resumed with its notes.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "board/Grid_Layout.h"
#include "board/Lives.h"
#include "board/Timer.h"
#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "core/LevelData.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Time.h"
#include "platform/Culture.h"
#include "platform/Localization.h"

namespace {

// Gathers changes to the board into one delayed write and brings a written board back. A changed
// cell stamps the board as dirty, AutoSaveCheck compares the stamps with the clock, and
// FlushPendingSave then either writes through SaveGridData or, once the game is won, removes the
// file instead. Restoring runs the other way: level, difficulty, board and notes are read and
// checked first, then GameData, the lives, the clock and finally the cells are set. Both
// directions work on GameData's mode and board, and the cells must exist before either can do its
// work.
constexpr const char* kLogTag = "Grid_Layout";

std::string ModeName(GameModeMgr::Mode mode) {
    return GameModeMgr::GetModeName(mode);
}
std::string DifficultyName(DifficultyMgr::Difficulty difficulty) {
    return DifficultyMgr::GetDifficultyName(difficulty);
}

// Once the board is won its file must not outlive it: a crash after a save would win the level again.
bool IsGameWon() {
    const GameData& game = GameData::Instance();
    // Either sign is enough: exit_after_won counts as won even when the status says something
    // else.
    return game.gameStatus == GameData::GameStatus::WON || game.exit_after_won;
}

}  // namespace

// Writes nothing itself. It keeps two stamps for AutoSaveCheck: the first change not yet saved,
// which later changes leave alone, and the latest change, which moves each time.
void Grid_Layout::MarkSaveDirty(const std::string& reason, const std::string& details) {
    const double now = engine::Time::RealtimeSinceStartup();
    if (!hasPendingSave)
        firstDirtyRealtime = now;
    hasPendingSave = true;
    lastDirtyRealtime = now;
    LogPerf("save_dirty", "reason:" + reason + (details.empty() ? "" : " " + details));
}

void Grid_Layout::On_Cell_Changed(int cellIndex) {
    MarkSaveDirty("cell_changed", fmt::format("cell:{0}", cellIndex));
}

// The first stamp is never later than the last one, and both limits are 3 seconds, so the first
// unsaved move sets the pace. With changes at 10.0 and 12.0 the save is due at 13.0: only 1 second
// has passed since the last change, but 3 since the first.
void Grid_Layout::AutoSaveCheck() {
    if (!hasPendingSave)
        return;
    // A quiet spell saves; so does a player who never pauses, once the first unsaved move is old enough.
    const double now = engine::Time::RealtimeSinceStartup();
    if (now - lastDirtyRealtime >= AutoSaveDelaySeconds ||
        now - firstDirtyRealtime >= AutoSaveMaxDelaySeconds)
        FlushPendingSave("debounce", false);
}

void Grid_Layout::OnBoardFileFailure(const std::string& what, const std::string& why) {
    // The crash reports live in the same data folder, so the log on stderr is where the cause survives.
    Tavrin::LogE(kLogTag, what + ": " + why);
    Tavrin::HandleException(std::runtime_error(what), why);
    // Only the message to the player is limited to one; each failure has already been logged and
    // reported above.
    if (cannotSaveShown)
        return;
    cannotSaveShown = true;
    if (ToastMgr* toasts = ToastMgr::Instance())
        toasts->ShowMessage(platform::Localization::Translate("Error/cannotSave", "The game cannot be saved"),
                            ToastMgr::MessageSeverity::ERROR);
}

void Grid_Layout::EndWonBoardFile() {
    const GameModeMgr::Mode mode = GameData::Instance().mode;
    // Flushes can come again after the win, so a file that is already gone ends the work here
    // without a report.
    if (!std::filesystem::exists(LevelData::GetFullPathName(mode)))
        return;
    if (!LevelData::DeleteFile(mode)) {
        // The file stays behind: its mark must reach the disk even if nothing else is saved after the win.
        TavrinPrefs::Save();
        OnBoardFileFailure("The won board's file cannot be deleted",
                           LevelData::GetFullPathName(mode).string());
    }
}

// The single gate to the disk for both the timed save and forced ones. With force the board is
// written even if no change is pending; without it a clean board costs nothing.
void Grid_Layout::FlushPendingSave(const std::string& reason, bool force) {
    if (!force && !hasPendingSave)
        return;
    // Must come before the save: writing a won board would bring back the file that is to be
    // deleted. The pending change is dropped along with it.
    if (IsGameWon()) {
        hasPendingSave = false;
        EndWonBoardFile();
        return;
    }
    if (CellCount() > 0) {
        LogPerf("save_flush", fmt::format("reason:{0} force:{1}", reason, force));
        // Cleared first: a save that fails is reported once, not retried on every frame.
        hasPendingSave = false;
        try {
            SaveGridData();
        } catch (const std::exception& e) {
            // The exception stops here, so a full or locked disk does not break the caller; the
            // game goes on with the board in memory.
            OnBoardFileFailure("The board cannot be saved (" + reason + ")", e.what());
        }
    } else {
        // Without cells there is nothing to write. The pending flag is left as it was, so the
        // change is still due once cells exist.
        LogPerf("save_skip",
                fmt::format("reason:{0} grid_count:{1}", reason, grid_cells.empty() ? -1 : CellCount()));
    }
}

// Builds the saved board from the cells, not from GameData: digits and notes are read cell by
// cell, the digits are handed to GameData as its new unsolved board, and what GameData returns
// goes to the file. GameData's board must be valid first, as the cells supply only the current
// digits and not the initial or solved ones.
void Grid_Layout::SaveGridData() {
    const auto started = std::chrono::steady_clock::now();
    GameData& game = GameData::Instance();
    LogPerf("save_grid_start",
            fmt::format("mode:{0} level:{1} grid_count:{2}", ModeName(game.mode), game.levelID, CellCount()));
    // One attempt to reload the level's board; if that does not help, the report below carries the
    // state of all three arrays and nothing is written.
    if (!GameData::IsValidBoardData(game.boardData))
        EnsureBoardDataLoaded(game);
    if (!GameData::IsValidBoardData(game.boardData)) {
        const GameData::Board_Data& b = game.boardData;
        Tavrin::HandleException(
            std::runtime_error("SaveGridData invalid board"),
            fmt::format("SaveGridData invalid board. Mode:{0} ActiveMode:{1} Level:{2} Difficulty:{3} "
                        "gridInited:{4} levelID_cached:{5} initial:{6} unsolved:{7} solved:{8}",
                        ModeName(game.mode), ModeName(GameModeMgr::GetGameMode()), game.levelID,
                        DifficultyName(game.difficulty), gridInited, levelID, LevelData::ArrayInfo(b.initial),
                        LevelData::ArrayInfo(b.unsolved), LevelData::ArrayInfo(b.solved)));
        return;
    }
    if (CellCount() == 0) {
        Tavrin::HandleException(
            std::runtime_error("SaveGridData grid empty"),
            fmt::format(
                "SaveGridData grid empty. Mode:{0} ActiveMode:{1} Level:{2} Difficulty:{3} gridCount:{4}",
                ModeName(game.mode), ModeName(GameModeMgr::GetGameMode()), game.levelID,
                DifficultyName(game.difficulty), grid_cells.empty() ? "null" : "0"));
        return;
    }
    std::vector<int> unsolved;
    LevelData::BoardNotesIn notes;
    unsolved.reserve(grid_cells.size());
    for (int i = 0; i < CellCount(); ++i) {
        GridCell_Layout* cell = Cell(i);
        // A missing cell still adds a 0 and an empty note list, so position i in both lists stays
        // cell i. Skipping it would shift the digits of the cells after it.
        unsolved.push_back(cell != nullptr ? cell->Get_Cell_Number() : 0);
        notes.emplace_back(
            std::string(LevelData::TAG_CELL_NOTES) + LevelData::TAG_SEPARATOR + std::to_string(i),
            cell != nullptr ? cell->Get_Cell_Notes() : std::vector<std::string>{});
    }
    const GameData::Board_Data board =
        game.SetUnsolvedData(GameData::Board_Data::MakeCells(std::move(unsolved)));
    // The invariant form, so that a change of the device's language never changes the saved time.
    // Without the lives or the clock (the screen coming down) the file keeps the values it holds.
    const int lives =
        Lives::Instance() != nullptr ? Lives::GetCurrentLives() : LevelData::ReadData_Lives(game.mode);
    // A negative time in the file is raised to 0 before it is written back.
    const float seconds = Timer::Instance() != nullptr ? Timer::GetCurrentTime()
                                                       : std::max(0.0f, LevelData::ReadData_Time(game.mode));
    const std::string time = platform::Culture::Invariant().FormatFloat(seconds);
    LevelData::SaveData(game.mode, levelID, game.difficulty, lives, time, board, notes);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    LogPerf("save_grid_end", fmt::format("mode:{0} level:{1} notes:{2} elapsed_ms:{3:.2f}",
                                         ModeName(game.mode), game.levelID, notes.size(), ms));
}

// Returns true only when the saved board has been laid on the cells. False means the caller has to
// use GameData's board, whether there was no file, the file belongs to another level or it was
// rejected.
bool Grid_Layout::Set_Grid_From_File() {
    GameData& game = GameData::Instance();
    const GameModeMgr::Mode mode = game.mode;
    const bool fileExists = LevelData::FileExists(mode);
    DifficultyMgr::Difficulty loadDifficulty = game.difficulty;
    int savedLevel = -1;
    int savedDifficulty = -1;

    // A file that cannot be read is as unusable as one that reads wrong: reported, deleted, and the game
    // goes on from GameData's board instead of failing on every frame.
    auto rejectFile = [&](const std::string& why) {
        Tavrin::LogD(kLogTag, fmt::format("Set_Grid_From_File invalid saved file. Mode:{0} Level:{1} "
                                          "RequestedDifficulty:{2} LoadDifficulty:{3} SavedDifficulty:{4}",
                                          ModeName(mode), savedLevel, DifficultyName(game.difficulty),
                                          DifficultyName(loadDifficulty), savedDifficulty));
        Tavrin::HandleException(std::runtime_error("Invalid level file"),
                                fmt::format("Mode:{0} Level:{1} Difficulty:{2} LoadDifficulty:{3} "
                                            "SavedDifficulty:{4}{5}",
                                            ModeName(mode), savedLevel, DifficultyName(game.difficulty),
                                            DifficultyName(loadDifficulty), savedDifficulty, why));
        if (!LevelData::DeleteFile(mode))
            OnBoardFileFailure("A damaged board file cannot be deleted",
                               LevelData::GetFullPathName(mode).string());
        // The board that follows is not a resumed one, so the flag must not stay set from before.
        game.continue_previous_game = false;
        return false;
    };

    try {
        // The level is read before the difficulty; whichever read throws, the values not yet read
        // are still -1 in the report.
        savedLevel = LevelData::ReadData_Level_ID(mode);
        levelID = savedLevel;
        savedDifficulty = LevelData::ReadData_Difficulty(mode);
    } catch (const std::exception& e) {
        return rejectFile(std::string(" Error:") + e.what());
    }
    // In MAP mode the file's own difficulty wins over the requested one, provided the level
    // matches and the number is a valid difficulty. The board is then read with that difficulty
    // and GameData is switched to it below. Other modes keep the requested difficulty.
    if (mode == GameModeMgr::Mode::MAP && savedLevel == game.levelID &&
        DifficultyMgr::IsValidDifficulty(savedDifficulty)) {
        loadDifficulty = static_cast<DifficultyMgr::Difficulty>(savedDifficulty);
        if (loadDifficulty != game.difficulty) {
            Tavrin::LogD(kLogTag, fmt::format("Set_Grid_From_File using saved map difficulty. Level:{0} "
                                              "Requested:{1} Saved:{2}",
                                              savedLevel, DifficultyName(game.difficulty),
                                              DifficultyName(loadDifficulty)));
        }
    }
    Tavrin::LogD(kLogTag,
                 fmt::format("Set_Grid_From_File start. Mode:{0} RequestedLevel:{1} SavedLevel:{2} "
                             "RequestedDifficulty:{3} LoadDifficulty:{4} FileExists:{5}",
                             ModeName(mode), game.levelID, savedLevel, DifficultyName(game.difficulty),
                             DifficultyName(loadDifficulty), fileExists));
    // A file of another level is not damaged: it is neither reported nor deleted, just not used
    // for this level.
    if (savedLevel != game.levelID) {
        Tavrin::LogD(kLogTag, fmt::format("Set_Grid_From_File level mismatch. Mode:{0} RequestedLevel:{1} "
                                          "SavedLevel:{2}",
                                          ModeName(mode), game.levelID, savedLevel));
        return false;
    }

    std::optional<GameData::Board_Data> board;
    LevelData::BoardNotes notes;
    try {
        // Board and notes are both read before GameData or the cells are touched, so a file that
        // breaks halfway is rejected without leaving half of it on the screen.
        board = LevelData::ReadData_Board(mode, loadDifficulty);
        if (board)
            notes = LevelData::ReadData_BoardNotes(mode);
    } catch (const std::exception& e) {
        return rejectFile(std::string(" Error:") + e.what());
    }
    if (mode != GameModeMgr::Mode::ALL && savedLevel >= 1 && board && GameData::IsValidBoardData(*board)) {
        // GameData takes over mode, difficulty, level and board before the cells are filled, so
        // the cells and the game describe the same level from then on.
        game.SetGameMode(mode);
        game.SetDifficulty(loadDifficulty);
        game.SetLevelID(savedLevel);
        game.SetBoardData(*board);
        game.continue_previous_game = true;
        // Handed over whichever of the lives and the clock started first.
        Lives::RestoreFromBoard(LevelData::ReadData_Lives(mode));
        Timer::RestoreFromBoard(std::max(0.0f, LevelData::ReadData_Time(mode)));
        Set_Grid_Cells_Data(*board);
        Set_Grid_Notes(notes, mode);
        Tavrin::LogD(kLogTag, fmt::format("Set_Grid_From_File success. Mode:{0} Level:{1} Difficulty:{2}",
                                          ModeName(mode), savedLevel, DifficultyName(loadDifficulty)));
        return true;
    }
    // Reaching this point with a file means its level matched but its board did not hold up, so it
    // is rejected. With no file there is nothing to report or delete.
    if (fileExists)
        return rejectFile("");
    return false;
}

// Leaves a valid board untouched. Otherwise it asks LevelData to provide the level, reads the
// board and stores it only if it is valid, so on false GameData's board has not been replaced. A
// board loaded here counts as a fresh start, not a continued game.
bool Grid_Layout::EnsureBoardDataLoaded(GameData& gameData) {
    if (GameData::IsValidBoardData(gameData.boardData))
        return true;
    if (!LevelData::EnsureLevelData(gameData.mode, gameData.difficulty, gameData.levelID))
        return false;
    std::optional<GameData::Board_Data> board;
    try {
        board = LevelData::ReadData_Board(gameData.mode, gameData.difficulty);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, "EnsureBoardDataLoaded");
        return false;
    }
    if (!board || !GameData::IsValidBoardData(*board))
        return false;
    gameData.SetBoardData(*board);
    gameData.continue_previous_game = false;
    return true;
}

// Copies out the current digits, loading the board if necessary. The result may be used only when
// this returns true: a list of a size other than 81 is still copied but answered with false.
bool Grid_Layout::TryGetUnsolvedBoardData(std::vector<int>& unsolvedData) {
    GameData& game = GameData::Instance();
    if (!GameData::IsValidBoardData(game.boardData) && !EnsureBoardDataLoaded(game))
        return false;
    unsolvedData = *game.boardData.unsolved;
    return unsolvedData.size() == static_cast<std::size_t>(CELL_COUNT);
}

bool Grid_Layout::IsValidBoardData(const GameData::Board_Data& data) {
    return GameData::IsValidBoardData(data);
}

void Grid_Layout::Set_Grid_Cells_Data(const GameData::Board_Data& data) {
    // Checked before the first cell changes, because the loop reads all three arrays through their
    // pointers by cell index.
    if (!GameData::IsValidBoardData(data))
        throw std::invalid_argument("Invalid board data at Set_Grid_Cells_Data");
    numberUsage.fill(0);
    for (int i = 0; i < CellCount(); ++i) {
        GridCell_Layout* cell = Cell(i);
        if (cell == nullptr)
            continue;
        const std::size_t k = static_cast<std::size_t>(i);
        const int initial = (*data.initial)[k];
        const int current = (*data.unsolved)[k];
        const int solution = (*data.solved)[k];
        // A cell is marked as given only if the puzzle supplied a digit and the current digit is
        // the solution. Initial 5, current 5, solution 5 is a given; initial 0, current 5,
        // solution 5 is the player's own entry and is not marked.
        cell->Set_Has_Default_Value(initial != 0 && current == solution);
        cell->Set_Number(current);
        cell->Set_Correct_Number(solution);
    }
    // The cells still to fill, as laid out: a resumed board counts only those left.
    const int emptyCells = static_cast<int>(std::count(data.unsolved->begin(), data.unsolved->end(), 0));
    EventCompetitiveIntegrityMgr::BeginLevelTracking(emptyCells);
}

void Grid_Layout::Set_Grid_Notes(const std::map<int, std::vector<int>>& notes,
                                 GameModeMgr::Mode /*gameMode*/) {
    for (const auto& [index, digits] : notes) {
        // The index comes from the saved notes, so one that leads to no cell is skipped.
        if (GridCell_Layout* cell = Cell(index))
            cell->Set_Grid_Notes(digits);
    }
}
