// The current event record: LOVE 2026 levels won through AddLevelFinished and SaveEventData, the level
// store and the wheel's members in row 5, the completed copy in row 4, the merge of the server's record,
// the leaderboard snapshot and loading without a calendar.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "challenges/UserEventData.h"
#include "challenges/UserEventHistory.h"
#include "core/TavrinPrefs.h"
#include "online/Body_Event.h"
#include "progress/UserMgr.h"
#include "tests/challenges/EventTestSupport.h"

namespace {

using pexla_test::LoveLevel;
using pexla_test::Row;
using Id = EventMgr::EventId;
using RowData = UserData::RowData;

// Plays event levels through the current record and checks that the record in memory, its
// preference text and the stored rows agree. A win goes in through AddLevelFinished, which changes
// the record and its level store, and reaches storage through SaveEventData; a second record built
// from storage shows what a restart would see. Record() asks Instance() afresh at each use, since
// a record that no longer matches the calendar is replaced there. Levels() parses the stored row
// and throws on an empty one, so something must have been saved first.
struct UserEventDataTest : pexla_test::EventFixture {
    static UserEventData& Record() {
        UserEventData* record = UserEventData::Instance();
        EXPECT_NE(record, nullptr);
        return *record;
    }
    static void Win(int level, int score, int lives, int difficulty = 2) {
        Record().AddLevelFinished(LoveLevel(level), score, lives, difficulty).SaveEventData();
    }
    static nlohmann::json Levels() { return nlohmann::json::parse(Row(RowData::EVENT_LEVELS_DFFICULTY)); }
};

TEST_F(UserEventDataTest, AReplayKeepsTheBestScoreAndStarsAndTakesTheNewDifficulty) {
    UserEventData& record = Record();
    EXPECT_EQ(record.Id, Id::LOVE);
    EXPECT_EQ(record.Year, 2026);
    Win(3, 5000, 2, 2);
    Win(3, 4000, 3, 4);
    // Each value is merged by its own rule, so the entry mixes both runs: score 5000 from the
    // first, stars 3 and difficulty 4 from the second.
    const UserEventData::EventLevelProgressData& level = Record().GetLevelProgressStore().levels.at(3);
    EXPECT_EQ(level.score, 5000);
    EXPECT_EQ(level.stars, 3);
    EXPECT_EQ(level.difficulty, 4);
    EXPECT_EQ(Record().LevelsCompleted, 1);
    EXPECT_EQ(Record().Score, 5000);
    EXPECT_EQ(Record().Stars, 3);
    EXPECT_FALSE(Record().IsSynchronized);
    // The fields are event number, levels won, stars, score, ticket and completed. The year is not
    // among them; it is kept in the level row.
    EXPECT_EQ(TavrinPrefs::GetString(UserEventData::SP_EVENT_DATA, ""), "4|1|3|5000|False|False");
    const nlohmann::json row = Levels();
    EXPECT_EQ(row["eventId"], 4);
    EXPECT_EQ(row["year"], 2026);
    EXPECT_EQ(row["levels"]["3"]["score"], 5000);

    // A restart reads the record and the store back.
    UserEventData reloaded(true);
    EXPECT_EQ(reloaded.LevelsCompleted, 1);
    EXPECT_EQ(reloaded.Score, 5000);
    EXPECT_TRUE(reloaded.IsLevelCompleted(3));
    EXPECT_FALSE(reloaded.IsLevelCompleted(2));
}

TEST_F(UserEventDataTest, ARejectedScoreIsMarkedUntilAValidWinAndAnotherRejectionKeepsTheValidScore) {
    Win(2, 0, 3);
    EXPECT_TRUE(Record().IsLevelScoreRejected(2));
    // A rejected score does not undo the win: the level still counts as completed.
    EXPECT_TRUE(Record().IsLevelCompleted(2));
    Win(2, 3000, 2);
    EXPECT_FALSE(Record().IsLevelScoreRejected(2));
    Win(2, 0, 3);
    EXPECT_FALSE(Record().IsLevelScoreRejected(2));
    EXPECT_EQ(Record().GetLevelProgressStore().levels.at(2).score, 3000);
    // The valid run had only 2 lives, so the 3 comes from a run whose score was rejected: such a
    // run still gives its stars.
    EXPECT_EQ(Record().Stars, 3);
    int difficulty = 0;
    EXPECT_TRUE(Record().TryGetLevelDifficulty(2, difficulty));
    EXPECT_EQ(difficulty, 2);
    EXPECT_FALSE(Record().TryGetLevelDifficulty(4, difficulty));
    // A failed lookup overwrites the argument with -1, so the 2 from the call before cannot be
    // mistaken for the difficulty of level 4.
    EXPECT_EQ(difficulty, -1);
}

TEST_F(UserEventDataTest, TheLastLevelCompletesTheEventWritesRowFourAndTheLocalHistory) {
    for (int n = 1; n <= 4; ++n)
        Win(n, 1000 * n, 3);
    EXPECT_FALSE(Record().IsCompleted);
    EXPECT_FALSE(Record().IsFullSync());
    EXPECT_TRUE(Row(RowData::EVENT_DATA_COMPLETED).empty());
    // LOVE has five levels, so this win completes it. The totals become 1000 + 2000 + 3000 + 4000
    // + 5000 = 15000 and 4 x 3 + 2 = 14 stars.
    Win(5, 5000, 2);
    EXPECT_TRUE(Record().IsCompleted);
    EXPECT_TRUE(Record().IsFullSync());
    const nlohmann::json completed = nlohmann::json::parse(Row(RowData::EVENT_DATA_COMPLETED));
    // The key is the year followed by the event number in two digits, 2026 and 04, so the same
    // event in another year gets its own entry.
    ASSERT_TRUE(completed.contains("202604"));
    EXPECT_EQ(completed["202604"]["Stars"], 14);
    EXPECT_EQ(completed["202604"]["Score"], 15000);
    EXPECT_EQ(completed["202604"]["IsSynchronized"], false);
    EXPECT_EQ(completed["202604"]["IsCompleted"], true);
    EXPECT_TRUE(UserEventHistory::IsEventCompleted(2026, 4));
    const auto history = UserEventHistory::GetUserEventHistoryMap();
    ASSERT_EQ(history.at(4).size(), 1u);
    EXPECT_EQ(history.at(4)[0], (UserEventHistory::UserEventHistoryData{2026, 14}));
    EXPECT_EQ(TavrinPrefs::GetString(UserEventData::SP_EVENT_DATA, ""), "4|5|14|15000|False|True");
}

TEST_F(UserEventDataTest, TheNextLevelIsTheFirstGapOfTheStore) {
    EXPECT_EQ(Record().GetNextLevelNumber(), 1);
    for (int n : {1, 2, 4})
        Win(n, 1000, 3);
    // The count of wins plus one would give 4 and the highest win plus one would give 5; the
    // search stops at the hole, 3.
    EXPECT_EQ(Record().GetNextLevelNumber(), 3);
    Win(3, 1000, 3);
    Win(5, 1000, 3);
    // With no gap left the result is one past the last of the five levels, so it need not be a
    // level that exists.
    EXPECT_EQ(Record().GetNextLevelNumber(), 6);
}

TEST_F(UserEventDataTest, ALevelIdWithoutTheEventFormIsReportedAndChangesNothing) {
    // 120 is too short to hold a year and an event; 20260400 holds both but ends in level 00,
    // while levels count from 1.
    for (int levelId : {120, 20260400}) {
        // A refused level still returns the record, so the save in the chain runs; it must leave
        // the level row empty, as checked below.
        Record().AddLevelFinished(levelId, 5000, 3, 2).SaveEventData();
        EXPECT_EQ(Record().LevelsCompleted, 0) << levelId;
        EXPECT_EQ(Record().Stars, 0) << levelId;
        EXPECT_EQ(Record().Score, 0) << levelId;
    }
    EXPECT_TRUE(reports.Contains("is no event level"));
    EXPECT_TRUE(Row(RowData::EVENT_LEVELS_DFFICULTY).empty());
}

TEST_F(UserEventDataTest, AStoreSaveKeepsTheWheelsMembersOfItsEventAndYear) {
    // The wheel's members sit beside the store's own in one row. Their keys start with year and
    // event, so 202604 belongs to the current event and 202504 does not.
    UserData::SaveData(
        R"({"20250401":2,"eventId":4,"year":2026,"levels":{"1":{"score":700,"stars":1,"difficulty":1}},)"
        R"("20260402":3,"20260403":5})",
        RowData::EVENT_LEVELS_DFFICULTY, true);
    Win(2, 2000, 3, 3);
    const nlohmann::json row = Levels();
    EXPECT_EQ(row["20260402"], 3);
    EXPECT_EQ(row["20260403"], 5);
    EXPECT_FALSE(row.contains("20250401"));  // Another year's choice.
    EXPECT_EQ(row["levels"]["1"]["score"], 700);
    EXPECT_EQ(row["levels"]["2"]["score"], 2000);
    // Level 1 was only in the stored row, so a count of 2 shows that the row was loaded before the
    // win was added and written.
    EXPECT_EQ(Record().LevelsCompleted, 2);
    // Saved again and loaded again, the best scores stay.
    Win(1, 100, 1, 1);
    UserEventData reloaded(true);
    EXPECT_EQ(reloaded.GetLevelProgressStore().levels.at(1).score, 700);
    EXPECT_EQ(Levels()["20260403"], 5);
}

TEST_F(UserEventDataTest, WithoutAServerTimeTheRecordIsEmptyInMemoryAndStorageStays) {
    // The totals here, 1 level and 4000, differ from the 2 and 8000 of the preference text below,
    // so the later checks can tell which of the two was read.
    const std::string store =
        R"({"eventId":4,"year":2026,"levels":{"1":{"score":4000,"stars":3,"difficulty":2}}})";
    ForgetServerTime();
    // The old record has to go before storage is filled: the next Instance() then builds a new one
    // while no server time is known.
    UserEventData::Reset();
    TavrinPrefs::SetString(UserEventData::SP_EVENT_DATA, "4|2|5|8000|True|False", true);
    UserData::SaveData(store, RowData::EVENT_LEVELS_DFFICULTY, true);

    UserEventData* record = UserEventData::Instance();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Id, Id::NONE);
    EXPECT_EQ(record->LevelsCompleted, 0);
    record->AddLevelFinished(LoveLevel(2), 3000, 3, 2);  // No calendar: nothing changes.
    EXPECT_EQ(record->LevelsCompleted, 0);
    EXPECT_EQ(TavrinPrefs::GetString(UserEventData::SP_EVENT_DATA, ""), "4|2|5|8000|True|False");
    EXPECT_EQ(Row(RowData::EVENT_LEVELS_DFFICULTY), store);

    // The server time arrives: the record is the stored one.
    SetServerDay(2026, 2, 15);
    // Asked for again because the empty record does not match the calendar that is now known and
    // is replaced; the earlier pointer must not be used.
    record = UserEventData::Instance();
    EXPECT_EQ(record->Id, Id::LOVE);
    EXPECT_EQ(record->LevelsCompleted, 2);
    EXPECT_EQ(record->Score, 8000);
    record->RefreshAggregatesFromLevelProgress();  // The store's totals.
    EXPECT_EQ(record->LevelsCompleted, 1);
    EXPECT_EQ(record->Score, 4000);
    // The store holds nothing about a ticket, so refreshing the totals leaves the value read from
    // the preference text.
    EXPECT_TRUE(record->HasTicket);

    // A calendar of another event starts that event from zero and clears the old store.
    SetServerDay(2026, 3, 7);
    record = UserEventData::Instance();
    EXPECT_EQ(record->Id, Id::CIRCUS);
    EXPECT_EQ(record->LevelsCompleted, 0);
    EXPECT_TRUE(Row(RowData::EVENT_LEVELS_DFFICULTY).empty());
    // Nothing carries over to event 5, not even the ticket.
    EXPECT_EQ(TavrinPrefs::GetString(UserEventData::SP_EVENT_DATA, ""), "5|0|0|0|False|False");
}

TEST_F(UserEventDataTest, AServerRecordOfAnotherEventResetsTheStoreBeforeTheMerge) {
    Win(1, 3000, 3);
    Win(2, 3000, 3);
    Body_Event body;
    body.id = static_cast<int>(Id::CIRCUS);
    body.yy = 2026;
    body.lc = 1;
    body.st = 2;
    body.sc = 900;
    body.po = 7;
    body.tp = 40;
    // Held only across the merge: the next Instance() re-creates a record that differs from the calendar.
    UserEventData& record = Record();
    record.SyncEvent(&body);
    EXPECT_EQ(record.Id, Id::CIRCUS);
    // Without the reset the higher local values, 2 levels and 6000, would be kept over the
    // server's 1 and 900.
    EXPECT_EQ(record.LevelsCompleted, 1);
    EXPECT_EQ(record.Score, 900);
    // The server sent totals and no single levels, so after such a merge the record counts a level
    // for which the store has no entry.
    EXPECT_TRUE(record.GetLevelProgressStore().levels.empty());
    EXPECT_TRUE(Row(RowData::EVENT_LEVELS_DFFICULTY).empty());
    EXPECT_TRUE(record.IsSynchronized);
    EXPECT_EQ(record.Position, 7);
    EXPECT_EQ(record.TotalPlayers, 40);
    EXPECT_TRUE(reports.Has(reports.lines,
                            "SyncEvent rebasing local event state to cloud. localEventId=4 "
                            "cloudEventId=5"));
}

TEST_F(UserEventDataTest, ALowerServerScoreKeepsTheLocalOneAndTheServerHistoryIsMerged) {
    Win(1, 3000, 3);
    Win(2, 2500, 2);
    UserEventData::SetFullSync(true);
    Body_Event body;
    body.id = static_cast<int>(Id::LOVE);
    body.yy = 2026;
    body.lc = 1;
    body.st = 3;
    body.sc = 3000;
    body.ht = 1;
    body.lp = {{11, "ana", 3, 0, 1, 6, 9000}, {12, "bo", 4, 0, 0, 3, 5000}};
    body.hi = std::vector<EventHistory>{{4, 2025, 15}};
    Record().SyncEvent(&body);
    // The local totals, 3000 + 2500 = 5500 and 3 + 2 = 5 stars, are above the server's 3000 and 3
    // and stay.
    EXPECT_EQ(Record().Score, 5500);
    EXPECT_EQ(Record().Stars, 5);
    EXPECT_EQ(Record().LevelsCompleted, 2);
    // The local record had no ticket, so this one came from the server.
    EXPECT_TRUE(Record().HasTicket);
    // The merge lowers the flag that was raised before it.
    EXPECT_FALSE(Record().IsFullSync());
    ASSERT_EQ(Record().LeaderboardPlayers.size(), 2u);
    EXPECT_GT(Record().LeaderboardPlayerTimestamp, 0);
    // The history row is for 2025, not for the year of the record, and is still taken over.
    EXPECT_TRUE(UserEventHistory::IsEventCompleted(2025, 4));
    EXPECT_EQ(TavrinPrefs::GetString(UserEventData::SP_EVENT_DATA, ""), "4|2|5|5500|True|False");

    Record().SyncEvent(nullptr);
    EXPECT_TRUE(reports.Has(reports.lines, "SyncEvent skipped: bodyEvent is null."));
}

TEST_F(UserEventDataTest, ALeaderboardWithoutThePlayerPlacesThePlayersRowWhenTheScoreBeatsTheLast) {
    // The rows below use the ids 100 to 109, so a row with 77 can only be the player's.
    UserMgr::SetUserGameID(77, std::string("me"));
    std::vector<LeaderboardPlayer> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back({100 + i, "p" + std::to_string(i), 9, 2, 0, 10, 12000 - 1000 * i});  // Last: 3000.
    // Matching the last row's 3000 is not enough. 3500 takes that row's place instead of being
    // appended, so the position is 10 and not 11.
    for (const auto& [score, placed] : std::vector<std::pair<int, bool>>{{3000, false}, {3500, true}}) {
        UserEventData& record = Record();
        // A position of 0 means not placed; it is cleared so that neither round starts from an
        // earlier value.
        record.Position = 0;
        record.Score = score;
        record.SetLeaderboardPlayers(rows);
        record.UpdatePlayerInLeaderboard();
        const LeaderboardPlayer& last = record.LeaderboardPlayers.back();
        if (!placed) {
            EXPECT_EQ(last.id, 109);
            EXPECT_EQ(record.Position, 0);
            continue;
        }
        EXPECT_EQ(last.id, 77);
        EXPECT_EQ(last.pd, "me");
        EXPECT_EQ(last.sc, 3500);
        EXPECT_EQ(last.st, 0);  // Stars show once the event is completed.
        EXPECT_EQ(last.av, static_cast<int>(UserMgr::GetAvatarID()));
        EXPECT_EQ(last.uv, 1);
        EXPECT_EQ(record.Position, 10);
    }
    // A higher score moves the player's row up and keeps equal scores in their order.
    Record().Score = 10500;
    Record().UpdatePlayerInLeaderboard();
    // 10500 falls between 11000 and 10000, so the row lands at index 2 and player 102 slides to
    // index 3. The position counts from 1 and becomes 3.
    EXPECT_EQ(Record().LeaderboardPlayers[2].id, 77);
    EXPECT_EQ(Record().LeaderboardPlayers[3].id, 102);
    EXPECT_EQ(Record().Position, 3);
}

TEST_F(UserEventDataTest, DamagedRowsAreReportedOnceAndReplaced) {
    UserData::SaveData("{broken", RowData::EVENT_LEVELS_DFFICULTY, true);
    UserData::SaveData("[1,", RowData::EVENT_DATA_COMPLETED, true);
    Record().RefreshAggregatesFromLevelProgress();
    // The refresh reports the level row only; the damaged completed row is not reported until the
    // wins below complete the event.
    EXPECT_EQ(reports.errors.size(), 1u);
    EXPECT_TRUE(reports.Contains("LoadLevelProgressData rawData: {broken"));
    EXPECT_EQ(Levels()["eventId"], 4);  // A new store, saved at once.
    for (int n = 1; n <= 5; ++n)
        Win(n, 1000, 3);
    EXPECT_TRUE(reports.Contains("localUserEventData: [1,"));
    // The unreadable row did not block the save: it gave way to a new object that holds this
    // event's entry.
    EXPECT_TRUE(nlohmann::json::parse(Row(RowData::EVENT_DATA_COMPLETED)).contains("202604"));
}

TEST_F(UserEventDataTest, CloneCopiesTheRecordWithoutItsStore) {
    Win(1, 3000, 3);
    const std::unique_ptr<UserEventData> copy = Record().Clone();
    EXPECT_EQ(copy->Id, Id::LOVE);
    EXPECT_EQ(copy->Score, 3000);
    // The totals are fields of the record and are copied, while the results of the single levels
    // stay with the original.
    EXPECT_TRUE(copy->GetLevelProgressStore().levels.empty());
}

}  // namespace
