// An event level played on the board screen, headless: the board tracks its cells, a win at a human pace
// records the rebuilt score, a win too fast for hand input records 0 with an audit entry and the win
// dialog's notice, and a board left half-played keeps its counts for the next start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/WinPanel.h"
#include "challenges/EventCompetitiveAuditLog.h"
#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "challenges/EventMgr.h"
#include "challenges/UserEventData.h"
#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"
#include "tests/board/BoardTestSupport.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using Integrity = EventCompetitiveIntegrityMgr;

constexpr int kLoveLevel3 = 2026 * 10000 + 4 * 100 + 3;

struct EventWin : pexla_test::BoardFixture {
    void SetUp() override {
        BoardFixture::SetUp();
        UserEventData::Reset();
        EventCompetitiveAuditLog::ForgetCachedStore();
        Integrity::CancelCurrentLevelTracking();
        Integrity::ClearLastValidationResult();
        platform::CivilTime noon;
        noon.year = 2026;
        noon.month = 2;
        noon.day = 15;
        noon.hour = 12;
        Tavrin::SetServerTime(noon.ToUnixMs());  // LOVE 2026 runs.
        GameModeMgr::SetGameMode(Mode::EVENT);
        StartLevel(Mode::EVENT, Difficulty::NORMAL, kLoveLevel3);
    }
    void TearDown() override {
        BoardFixture::TearDown();
        UserEventData::Reset();
        EventCompetitiveAuditLog::ForgetCachedStore();
        Integrity::CancelCurrentLevelTracking();
        Integrity::ClearLastValidationResult();
        TavrinPrefs::DeleteKey(Tavrin::SP_SERVER_TIME);
        Tavrin::serverTime = 0;
        EventMgr::_instance.reset();
    }
    // Fills the empty cells right, the last one after the given play time; false when the board did not win.
    void Play(Grid_Layout* grid, int cells, float secondsBeforeLast = -1) {
        int filled = 0;
        for (int i = 0; i < 81 && filled < cells; ++i) {
            if (grid->Cell(i)->Is_Correct_Number_Set())
                continue;
            const bool last = filled + 1 == EmptyCells(grid);
            if (last && secondsBeforeLast >= 0)
                Timer::Instance()->delay_time = secondsBeforeLast;
            ASSERT_TRUE(PressCell(i));
            Game_Events::Update_Cell_Number_Method(Right(i));
            ++filled;
        }
    }
    static int EmptyCells(Grid_Layout* grid) {
        int empty = 0;
        for (int i = 0; i < 81; ++i)
            empty += grid->Cell(i)->Is_Correct_Number_Set() ? 0 : 1;
        return empty;
    }
};

TEST_F(EventWin, AWinAtAHumanPaceRecordsTheRebuiltScoreForTheLeaderboard) {
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    const int empty = EmptyCells(grid);
    ASSERT_GT(empty, 0);
    ASSERT_TRUE(Integrity::HasCurrentLevelSnapshot());
    EXPECT_EQ(Integrity::GetCurrentLevelSnapshot()->emptyCellsAtStart, empty);
    Play(grid, 81, 600.0f);
    ASSERT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::WON);

    ASSERT_TRUE(Integrity::HasLastValidationResult());
    const auto result = Integrity::GetLastValidationResult();
    EXPECT_TRUE(result.IsEligible);
    EXPECT_GT(result.LeaderboardScore, 0);
    const UserEventData* record = UserEventData::Instance();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->LevelsCompleted, 1);
    EXPECT_EQ(record->Stars, 3);
    EXPECT_EQ(record->Score, result.LeaderboardScore);
    EXPECT_EQ(UserEventData::Instance()->GetLevelProgressStore().levels.at(3).difficulty,
              static_cast<int>(Difficulty::NORMAL));
    EXPECT_FALSE(UserEventData::Instance()->IsLevelScoreRejected(3));
    EXPECT_EQ(TavrinPrefs::GetString(UserEventData::SP_EVENT_DATA, ""),
              "4|1|3|" + std::to_string(result.LeaderboardScore) + "|False|False");
    EXPECT_TRUE(EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2026).empty());
    EXPECT_FALSE(engine::FindObjectOfType<WinPanel>(true)->showScoreRejected);
}

TEST_F(EventWin, AWinTooFastForHandInputScoresZeroWithAnAuditEntryAndTheNotice) {
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    const int empty = EmptyCells(grid);
    Play(grid, 81, 1.0f);
    ASSERT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::WON);

    const auto result = Integrity::GetLastValidationResult();
    EXPECT_FALSE(result.IsEligible);
    EXPECT_EQ(result.DiscardReason, Integrity::ScoreDiscardReason::TooFastForManualInput);
    EXPECT_TRUE(UserEventData::Instance()->IsLevelScoreRejected(3));
    EXPECT_EQ(UserEventData::Instance()->LevelsCompleted, 1);
    EXPECT_EQ(UserEventData::Instance()->Score, 0);
    const auto pending = EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2026);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].emptyCellsAtStart, empty);
    EXPECT_EQ(pending[0].manualCompletedCells, empty);
    EXPECT_EQ(pending[0].activeSeconds, 1);
    EXPECT_GT(pending[0].reportedScore, 0);
    EXPECT_TRUE(engine::FindObjectOfType<WinPanel>(true)->showScoreRejected);
}

TEST_F(EventWin, ABoardLeftHalfPlayedKeepsItsCountsForTheNextStart) {
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    const int empty = EmptyCells(grid);
    ASSERT_GT(empty, 4);
    Play(grid, 4);
    // Leaving the board stores the snapshot, as the app being killed after the last digit would have.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(3);
    const nlohmann::json stored =
        nlohmann::json::parse(TavrinPrefs::GetString(Integrity::SP_TRACKING_SNAPSHOT, "{}"));
    EXPECT_EQ(stored["manualCompletedCells"], 4);
    EXPECT_EQ(stored["emptyCellsAtStart"], empty);

    // The saved board comes back with fewer empty cells; the first count of empty cells and the digits stay.
    GameData::Instance().continue_previous_game = true;
    grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(EmptyCells(grid), empty - 4);
    ASSERT_TRUE(Integrity::HasCurrentLevelSnapshot());
    EXPECT_EQ(Integrity::GetCurrentLevelSnapshot()->manualCompletedCells, 4);
    EXPECT_EQ(Integrity::GetCurrentLevelSnapshot()->emptyCellsAtStart, empty);
}

}  // namespace
