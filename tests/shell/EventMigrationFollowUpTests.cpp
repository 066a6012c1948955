// The previous app's event data after the import: the unfinished event game is looked up at the level after
// those done, and profiles imported before the event migrations existed get them, and the game, once more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenges/EventMgr.h"
#include "challenges/UserEventData.h"
#include "challenges/UserEventHistory.h"
#include "core/LevelData.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"
#include "shell/LegacySqliteInProgressMigration.h"
#include "shell/SplashScene.h"
#include "tests/fixtures/LegacyAppSupport.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/fixtures/ReportLog.h"

namespace {

using Migration = LegacySqliteInProgressMigration;
using Mode = GameModeMgr::Mode;

constexpr int kLoveBase = 2026 * 10000 + 4 * 100;

GameData::Board_Data::Cells Cells(const std::string& digits) {
    std::vector<int> cells;
    for (char c : digits)
        cells.push_back(c - '0');
    return GameData::Board_Data::MakeCells(cells);
}

struct EventMigrationFollowUp : ::testing::Test {
    pexla_test::ReportLog log;

    void SetUp() override {
        UserEventData::Reset();
        platform::CivilTime noon;
        noon.year = 2026;
        noon.month = 2;
        noon.day = 15;
        noon.hour = 12;
        Tavrin::SetServerTime(noon.ToUnixMs());  // LOVE 2026 runs.
        // The previous app's record of LOVE, two levels done, as step 248 imports it.
        TavrinPrefs::SetString(UserEventData::SP_EVENT_DATA, "4|2|6|9000|True|False", true);
    }
    void TearDown() override {
        UserEventData::Reset();
        TavrinPrefs::DeleteKey(Tavrin::SP_SERVER_TIME);
        Tavrin::serverTime = 0;
        EventMgr::_instance.reset();
    }
    static pexla_test::LegacyGameRow EventRow(int levelNumber) {
        pexla_test::LegacyGameRow row;
        row.table = "tbl4";
        row.id = kLoveBase + levelNumber;
        row.difficulty = 2;
        row.board = pexla_test::VersionOneBoard(pexla_test::kPuzzleDigits, pexla_test::kPuzzleDigits);
        row.solved = pexla_test::kSolutionDigits;
        row.state = "0";
        row.timeMs = "60000";
        row.mistakes = "0";
        return row;
    }
};

TEST_F(EventMigrationFollowUp, TheImportFindsTheEventGameAfterTheLevelsDone) {
    pexla_test::WriteLegacyDatabase({EventRow(1), EventRow(3)});
    Migration::TryMigrateIfNeeded();
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::EVENT), kLoveBase + 3);
    EXPECT_TRUE(TavrinPrefs::GetBool(Migration::SP_EVENT_RETRIED, false));  // No second try is owed.
}

TEST_F(EventMigrationFollowUp, AProfileImportedEarlierGetsTheEventMigrationsAndTheGameOnce) {
    // What an earlier build left: the import done (the event game looked up at level 1 and not found), the
    // history and the four-field counters untouched.
    pexla_test::WriteLegacyDatabase({EventRow(3)});
    TavrinPrefs::SetBool(Migration::SP_MIGRATED, true, true);
    TavrinPrefs::SetBool(SplashScene::SP_STEP_248_DONE, true, true);
    TavrinPrefs::SetString(UserEventHistory::SP_CLOUD_HISTORY_LEGACY, R"({"22":[{"year":2025,"stars":48}]})",
                           true);
    TavrinPrefs::SetString(UserEventHistory::SP_EVENT_STATS, "1|1|1|48", true);

    SplashScene::RunEventMigrationFollowUpIfNeeded();
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::EVENT), kLoveBase + 3);
    EXPECT_TRUE(UserEventHistory::IsEventCompleted(2025, 22));
    EXPECT_EQ(TavrinPrefs::GetString(UserEventHistory::SP_EVENT_STATS, ""), "1|1|0|0|48");
    EXPECT_TRUE(TavrinPrefs::GetBool(SplashScene::SP_EVENT_MIGRATION_FOLLOW_UP_DONE, false));

    // Once only: a later launch leaves everything alone.
    LevelData::DeleteFile(Mode::EVENT);
    TavrinPrefs::SetString(UserEventHistory::SP_EVENT_STATS, "1|1|1|48", true);
    SplashScene::RunEventMigrationFollowUpIfNeeded();
    EXPECT_FALSE(LevelData::FileExists(Mode::EVENT));
    EXPECT_EQ(TavrinPrefs::GetString(UserEventHistory::SP_EVENT_STATS, ""), "1|1|1|48");
}

TEST_F(EventMigrationFollowUp, ASavedEventGameOrAFreshProfileIsLeftAlone) {
    pexla_test::WriteLegacyDatabase({EventRow(3)});
    // No import ever ran: nothing to follow up.
    SplashScene::RunEventMigrationFollowUpIfNeeded();
    EXPECT_FALSE(LevelData::FileExists(Mode::EVENT));
    EXPECT_FALSE(TavrinPrefs::GetBool(SplashScene::SP_EVENT_MIGRATION_FOLLOW_UP_DONE, false));

    // An event game of this app is saved: the retry does not replace it.
    TavrinPrefs::SetBool(Migration::SP_MIGRATED, true, true);
    LevelData::SaveData(
        Mode::EVENT, kLoveBase + 5, DifficultyMgr::Difficulty::EASY, 3, "10",
        GameData::Board_Data{Cells(pexla_test::kPuzzleDigits), Cells(pexla_test::kPuzzleDigits),
                             Cells(pexla_test::kSolutionDigits)},
        std::nullopt);
    ASSERT_TRUE(LevelData::FileExists(Mode::EVENT));
    EXPECT_FALSE(Migration::RetryEventMigrationIfNeeded());
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::EVENT), kLoveBase + 5);
    EXPECT_TRUE(TavrinPrefs::GetBool(Migration::SP_EVENT_RETRIED, false));
}

}  // namespace
