// The board's saving under a kill and a failing disk: a won board's file ends with the win (also when its
// delete fails), a paid hint's cell is saved with the payment, a player who keeps moving is saved within
// three seconds of the first unsaved move, and failed saves and deletes reach the log and the player.
#include <filesystem>
#include <optional>
#include <string>

#include "core/ClassicLevelMgr.h"
#include "core/GameModeMgr.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "platform/Files.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/progress/ProgressTestSupport.h"

namespace {

namespace fs = std::filesystem;
using pexla_test::BoardFixture;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

bool IsBoardFile(const fs::path& path) {
    return path.filename().string().rfind("bdata", 0) == 0;
}

// The current board as the file holds it, read past any mark of a won board.
std::optional<std::vector<int>> SavedCurrentBoard(Mode mode, Difficulty difficulty) {
    const std::optional<GameData::Board_Data> board = LevelData::ReadData_Board(mode, difficulty);
    if (!board)
        return std::nullopt;
    return *board->unsolved;
}

struct BoardSaving : BoardFixture {
    void TearDown() override {
        platform::Files::SetRemoveFailureHookForTest({});
        platform::Files::SetBeforeRenameHookForTest({});
        UserMgr::ResetForTest();  // The map progress these wins cached is this test's alone.
        BoardFixture::TearDown();
    }
    int ToastsWith(const std::string& text) {
        ToastMgr* toasts = ToastMgr::Instance();
        int count = toasts->CurrentMessageKey() == "ERROR|" + text ? 1 : 0;
        for (const ToastMgr::Message& m : toasts->WaitingMessages())
            count += m.text == text;
        return count;
    }
};

TEST_F(BoardSaving, AWonBoardsFileEndsWithTheWinAndIsNeverOfferedAgainEvenWhenItsDeleteFails) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    const fs::path file = LevelData::GetFullPathName(Mode::MAP);
    grid->Solve_Sudoku();
    ASSERT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::WON);
    // At once: no autosave, pause or screen change is waited for.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 1);

    // The next level's file, whose delete fails when it is won; then the game is killed at once.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    app.Step(1);
    StartLevel(Mode::MAP, Difficulty::NORMAL, 121);
    grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    platform::Files::SetRemoveFailureHookForTest([](const fs::path& path) { return IsBoardFile(path); });
    grid->Solve_Sudoku();
    ASSERT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::WON);
    EXPECT_TRUE(fs::exists(file));  // Still on disk...
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "cannot be deleted"));
    pexla_test::ReloadPrefsFromDisk();  // ... when the process dies here.
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 2);

    // The next start never offers it: no saved game, and the level opens as a fresh board.
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), -1);
    EXPECT_FALSE(LevelData::ReadData_Board(Mode::MAP, Difficulty::NORMAL).has_value());
    platform::Files::SetRemoveFailureHookForTest({});
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    app.Step(1);
    GameData::Instance().Init();
    StartLevel(Mode::MAP, Difficulty::NORMAL, 121);
    grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(GameData::Instance().gameStatus, GameData::GameStatus::WON);
    EXPECT_EQ(*GameData::Instance().boardData.unsolved, *GameData::Instance().boardData.initial);
    // The fresh file is the level's own again, and a save of it is read as usual.
    app.SendPause(true);
    EXPECT_TRUE(LevelData::FileExists(Mode::MAP));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 121);
}

TEST_F(BoardSaving, APaidHintsCellIsSavedWithThePayment) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    app.StepSeconds(3.5);  // The fresh board's first save.
    ASSERT_FALSE(grid->HasPendingSave());
    const int gems = UserMgr::GetGems();
    ASSERT_GE(gems, 1);
    const std::optional<std::vector<int>> before = SavedCurrentBoard(Mode::MAP, Difficulty::NORMAL);
    ASSERT_TRUE(before);
    grid->GiveHint(1);
    // Killed right after the hint: the gem and the cell are both on disk.
    pexla_test::ReloadPrefsFromDisk();
    EXPECT_EQ(UserMgr::GetGems(), gems - 1);
    const std::optional<std::vector<int>> after = SavedCurrentBoard(Mode::MAP, Difficulty::NORMAL);
    ASSERT_TRUE(after);
    int filled = 0;
    for (int i = 0; i < 81; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if ((*before)[k] == 0 && (*after)[k] != 0) {
            ++filled;
            EXPECT_EQ((*after)[k], Right(i));
            EXPECT_EQ(grid->Cell(i)->Get_Cell_Number(), Right(i));
        }
    }
    EXPECT_EQ(filled, 1);
    EXPECT_FALSE(grid->HasPendingSave());
}

TEST_F(BoardSaving, APlayerWhoKeepsMovingIsSavedNoLaterThanThreeSecondsAfterTheFirstUnsavedMove) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    app.StepSeconds(3.5);
    ASSERT_FALSE(grid->HasPendingSave());
    auto saves = [&] {
        const auto lines = log.Lines(platform::LogLevel::Debug);
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Level 120 Successfully Saved") != std::string::npos;
        });
    };
    const auto first = saves();
    // Twelve digits, one every second: each is on disk by the time it is three seconds (and a frame) old.
    std::vector<int> cells;
    for (int i = 0; i < 81 && cells.size() < 12; ++i) {
        if (Initial()[static_cast<std::size_t>(i)] != 0)
            continue;
        ASSERT_TRUE(PressCell(i));
        Game_Events::Update_Cell_Number_Method(Right(i));
        cells.push_back(i);
        app.StepSeconds(1.0);
        if (cells.size() >= 4) {
            const std::size_t old = cells.size() - 4;  // Entered more than three seconds ago.
            const std::optional<std::vector<int>> saved = SavedCurrentBoard(Mode::MAP, Difficulty::NORMAL);
            ASSERT_TRUE(saved);
            for (std::size_t k = 0; k <= old; ++k)
                EXPECT_EQ((*saved)[static_cast<std::size_t>(cells[k])], Right(cells[k])) << "digit " << k;
        }
    }
    // Still a debounce: far fewer saves than moves.
    EXPECT_GE(saves() - first, 2);
    EXPECT_LE(saves() - first, 4);
    app.StepSeconds(3.1);
    const auto settled = saves();
    EXPECT_FALSE(grid->HasPendingSave());
    app.StepSeconds(5.0);
    EXPECT_EQ(saves(), settled);
    // Changes in quick succession still make one save.
    for (int k = 0, i = cells.back() + 1; k < 5 && i < 81; ++i) {
        if (Initial()[static_cast<std::size_t>(i)] != 0)
            continue;
        ASSERT_TRUE(PressCell(i));
        Game_Events::Update_Cell_Number_Method(Right(i));
        app.StepSeconds(0.3);
        ++k;
    }
    app.StepSeconds(3.0);
    EXPECT_EQ(saves(), settled + 1);
}

TEST_F(BoardSaving, SavesAndDeletesThatFailReachTheLogAndThePlayerHearsItOnce) {
    Tavrin::TEST_MODE = false;  // Reports go to the crash reporter only, as in a player's build.
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    platform::Files::SetBeforeRenameHookForTest([](const fs::path& temp) { return !IsBoardFile(temp); });
    const int empty = EmptyCell();
    ASSERT_TRUE(PressCell(empty));
    Game_Events::Update_Cell_Number_Method(Right(empty));
    app.StepSeconds(3.5);
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "The board cannot be saved (debounce)"));
    EXPECT_EQ(ToastsWith("The game cannot be saved"), 1);
    EXPECT_EQ(ToastsWith("Invalid data"), 0);
    // The toast is seen and goes.
    for (int i = 0; i < 3; ++i) {
        if (engine::Object* panel = ToastMgr::Instance()->toastPanel.Get())
            panel->SetActive(false);
        app.Step(1);
    }
    ASSERT_EQ(ToastsWith("The game cannot be saved"), 0);
    const std::size_t errors = log.Lines(platform::LogLevel::Error).size();
    app.SendPause(true);
    EXPECT_GT(log.Lines(platform::LogLevel::Error).size(), errors);  // Each failure is logged...
    EXPECT_EQ(ToastsWith("The game cannot be saved"), 0);            // ...the player told once.

    platform::Files::SetBeforeRenameHookForTest({});
    platform::Files::SetRemoveFailureHookForTest([](const fs::path& path) { return IsBoardFile(path); });
    app.SendPause(false);
    grid->Solve_Sudoku();
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "The won board's file cannot be deleted"));
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "Cannot delete"));
    Tavrin::TEST_MODE = true;
}

}  // namespace
