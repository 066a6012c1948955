// The plausibility check of an event level's score, the tracking of its cell fills across a restart, and
// the audit log of rejected scores with its pending entries and support section.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "challenges/EventCompetitiveAuditLog.h"
#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "core/TavrinPrefs.h"
#include "tests/challenges/EventTestSupport.h"

namespace {

using pexla_test::LoveLevel;
using pexla_test::Row;
using Integrity = EventCompetitiveIntegrityMgr;
using Reason = EventCompetitiveIntegrityMgr::ScoreDiscardReason;
using Snapshot = EventCompetitiveIntegrityMgr::LevelValidationSnapshot;
using Source = EventCompetitiveIntegrityMgr::CellFillSource;
using Difficulty = DifficultyMgr::Difficulty;
using RowData = UserData::RowData;

// Follows an event level from counted cell fills to a verdict on its score, and a rejected verdict
// on into the audit log. Fill stands in for play: it names a source, records correct cells and
// closes the batch, so the current snapshot grows by source. The tests call PlayEventLevel before
// BeginLevelTracking, because the game's mode and level decide whether a snapshot is resumed,
// replaced or dropped. Both the tracking and the log pair static state with stored text, so the
// tests read back the stored form as well as the live one.
struct EventScoreCheck : pexla_test::EventFixture {
    static void Fill(Source source, int cells) {
        // The source has to be set before the loop, since RecordCorrectCellFilled takes no
        // argument that says who filled the cell.
        Integrity::BeginTrackedCellFill(source);
        for (int i = 0; i < cells; ++i)
            Integrity::RecordCorrectCellFilled();
        Integrity::EndTrackedCellFill();
    }
    static EventCompetitiveAuditEntry Entry(int eventId, int year, int level, std::int64_t at) {
        EventCompetitiveAuditEntry entry;
        entry.eventId = eventId;
        entry.eventYear = year;
        // The id packs year, event and level in decimal: 2026, 4 and 3 give 20260403, the same
        // value as LoveLevel(3).
        entry.levelId = year * 10000 + eventId * 100 + level;
        // The time is a parameter because it ends up in the entry id, which tells two entries of
        // the same level apart.
        entry.timestampMillis = at;
        entry.discardReason = "TooFastForManualInput";
        return entry;
    }
};

// The breakdown is judged first: 3 hints and 2 autocompleted cells cannot fit in 4 empty ones.
// Next come the hand fills, which must cover what is left: 40 empty cells without help need 40, so
// 39 fail. Both of these rejections report a minimum of 0, even with 100 seconds played; the time
// is compared after them.
TEST_F(EventScoreCheck, TheCheckTestsTheBreakdownTheHandFilledCellsAndTheTime) {
    struct Case {
        int empty, hints, autocomplete, manual, seconds;
        bool eligible;
        Reason reason;
        float minimum;
    };
    // The minima fit 1.2 s for each cell left to the hand, 0.2 s for a hint, 1 s for an
    // autocompleted cell and 1.5 s once if anything is filled by hand. For 43, 2 and 5 that is
    // 51.6 + 0.4 + 5 + 1.5 = 58.5. Meeting the minimum exactly is enough, as the row with 10
    // seconds shows. The 45 fills in 40 cells are charged as 40: 48 + 1.5 = 49.5.
    const std::vector<Case> cases = {
        {50, 2, 5, 43, 58, false, Reason::TooFastForManualInput, 58.5f},
        {50, 2, 5, 43, 59, true, Reason::None, 58.5f},
        {10, 0, 10, 0, 10, true, Reason::None, 10.0f},  // Nothing by hand: no 1.5 s.
        {10, 0, 10, 0, 9, false, Reason::TooFastForManualInput, 10.0f},
        {4, 3, 2, 0, 100, false, Reason::InvalidCompletionBreakdown, 0.0f},
        {40, 0, 0, 39, 100, false, Reason::InsufficientManualCompletions, 0.0f},
        {40, 0, 0, 45, 100, true, Reason::None, 49.5f},  // Cells cleared and filled again count again.
        {0, 0, 0, 0, 0, true, Reason::None, 0.0f},
    };
    for (const Case& c : cases) {
        Snapshot s;
        s.emptyCellsAtStart = c.empty;
        s.hintCellsUsed = c.hints;
        s.autocompleteCellsFilled = c.autocomplete;
        s.manualCompletedCells = c.manual;
        s.activeSeconds = c.seconds;
        s.reconstructedScore = 8496;
        const auto result = Integrity::Validate(s);
        const std::string label =
            std::to_string(c.empty) + "/" + std::to_string(c.manual) + "/" + std::to_string(c.seconds);
        EXPECT_EQ(result.IsEligible, c.eligible) << label;
        EXPECT_EQ(result.DiscardReason, c.reason) << label;
        EXPECT_FLOAT_EQ(result.MinimumExpectedSeconds, c.minimum) << label;
        // An eligible score passes through unchanged, while a rejected one becomes 0 instead of
        // being lowered.
        EXPECT_EQ(result.LeaderboardScore, c.eligible ? 8496 : 0) << label;
    }
    EXPECT_FLOAT_EQ(Integrity::GetMinimumExpectedSeconds(43, 2, 5), 58.5f);
    EXPECT_FLOAT_EQ(Integrity::GetMinimumExpectedSeconds(0, 0, 0), 0.0f);
}

// The three sources get different amounts, 20, 2 and 1, so a count stored under the wrong name
// would show.
TEST_F(EventScoreCheck, AHalfPlayedLevelResumedAfterARestartKeepsItsCounts) {
    PlayEventLevel(LoveLevel(3), Difficulty::NORMAL);
    Integrity::BeginLevelTracking(50);
    Fill(Source::Manual, 20);
    Fill(Source::Hint, 2);
    Fill(Source::AutoComplete, 1);
    // The app is killed here: every right digit was stored as it came.
    const nlohmann::json stored =
        nlohmann::json::parse(TavrinPrefs::GetString(Integrity::SP_TRACKING_SNAPSHOT, "{}"));
    EXPECT_EQ(stored["manualCompletedCells"], 20);
    EXPECT_EQ(stored["hintCellsUsed"], 2);
    EXPECT_EQ(stored["autocompleteCellsFilled"], 1);
    // Event, year and level are stored beside the counts; they tie the snapshot to one level, so
    // another level cannot inherit its fills.
    EXPECT_EQ(stored["eventId"], 4);
    EXPECT_EQ(stored["eventYear"], 2026);
    EXPECT_EQ(stored["levelId"], LoveLevel(3));

    // Resumed at another difficulty with fewer cells left: the counts and the first count of empty cells
    // stay.
    PlayEventLevel(LoveLevel(3), Difficulty::HARD);
    // 27 is what remains of 50 after 20 + 2 + 1 fills. The new number is passed in but the first
    // one is kept, because the counts cover the whole level and not just the resumed part.
    Integrity::BeginLevelTracking(27);
    const Snapshot& resumed = *Integrity::GetCurrentLevelSnapshot();
    EXPECT_EQ(resumed.manualCompletedCells, 20);
    EXPECT_EQ(resumed.emptyCellsAtStart, 50);
    EXPECT_EQ(resumed.difficulty, static_cast<int>(Difficulty::HARD));
    // The last batch was AutoComplete, yet the source reads Manual again, so a digit entered after
    // the resume counts as filled by hand.
    EXPECT_EQ(Integrity::GetCurrentCellFillSource(), Source::Manual);

    // Another level starts its own count; outside an event the stored snapshot goes.
    PlayEventLevel(LoveLevel(4), Difficulty::HARD);
    Integrity::BeginLevelTracking(30);
    EXPECT_EQ(Integrity::GetCurrentLevelSnapshot()->manualCompletedCells, 0);
    EXPECT_EQ(Integrity::GetCurrentLevelSnapshot()->emptyCellsAtStart, 30);
    GameData::Instance().mode = GameModeMgr::Mode::MAP;
    // A fill reported in another mode while level 4 is still tracked must not keep that snapshot
    // alive past the next BeginLevelTracking.
    Integrity::RecordCorrectCellFilled();
    Integrity::BeginLevelTracking(30);
    EXPECT_FALSE(Integrity::HasCurrentLevelSnapshot());
    EXPECT_EQ(TavrinPrefs::GetString(Integrity::SP_TRACKING_SNAPSHOT, ""), "");
}

// The raw text goes into the report, then tracking carries on as if nothing had been stored. The
// new snapshot is written by BeginLevelTracking itself, before the first fill.
TEST_F(EventScoreCheck, ADamagedStoredSnapshotIsReportedAndReplaced) {
    TavrinPrefs::SetString(Integrity::SP_TRACKING_SNAPSHOT, "{broken", true);
    PlayEventLevel(LoveLevel(1), Difficulty::EASY);
    Integrity::BeginLevelTracking(40);
    EXPECT_TRUE(reports.Contains("LoadPersistedLevelTracking raw: {broken"));
    EXPECT_EQ(Integrity::GetCurrentLevelSnapshot()->emptyCellsAtStart, 40);
    EXPECT_EQ(nlohmann::json::parse(TavrinPrefs::GetString(Integrity::SP_TRACKING_SNAPSHOT, ""))["levelId"],
              LoveLevel(1));
}

TEST_F(EventScoreCheck, ARejectedCompletionScoresZeroAndLeavesAnAuditEntry) {
    PlayEventLevel(LoveLevel(3), Difficulty::NORMAL);
    GameData::Instance().finalLives = 2;
    Integrity::BeginLevelTracking(40);
    Fill(Source::Manual, 40);
    // No board clock runs here: no play time can be vouched for.
    const auto result = Integrity::FinalizeLevelScore(5296);
    EXPECT_FALSE(result.IsEligible);
    EXPECT_EQ(result.LeaderboardScore, 0);
    EXPECT_EQ(result.DiscardReason, Reason::TooFastForManualInput);
    EXPECT_TRUE(Integrity::HasLastValidationResult());
    EXPECT_FALSE(Integrity::GetLastValidationResult().IsEligible);
    // Finalizing ends the tracking in memory and in storage, but the verdict stays readable
    // through GetLastValidationResult.
    EXPECT_FALSE(Integrity::HasCurrentLevelSnapshot());
    EXPECT_EQ(TavrinPrefs::GetString(Integrity::SP_TRACKING_SNAPSHOT, ""), "");

    const auto pending = EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2026);
    ASSERT_EQ(pending.size(), 1u);
    const EventCompetitiveAuditEntry& entry = pending[0];
    EXPECT_EQ(entry.levelId, LoveLevel(3));
    EXPECT_EQ(entry.reportedScore, 5296);
    EXPECT_EQ(entry.reconstructedScore, 5296);  // NORMAL, 2 lives, a minute or less.
    EXPECT_EQ(entry.leaderboardScore, 0);
    EXPECT_EQ(entry.finalLives, 2);
    EXPECT_EQ(entry.mistakes, 1);
    EXPECT_EQ(entry.emptyCellsAtStart, 40);
    EXPECT_EQ(entry.manualCompletedCells, 40);
    EXPECT_EQ(entry.discardReason, "TooFastForManualInput");
    EXPECT_EQ(entry.appVersion, Tavrin::TVR_VERSION_CODE);
    // The id joins the year, the event in two digits, the level id and the time: 2026, 04,
    // 20260403, then the milliseconds.
    EXPECT_EQ(entry.entryId, "20260420260403" + std::to_string(entry.timestampMillis));

    // Outside an event the reported score stands and no entry is added.
    GameData::Instance().mode = GameModeMgr::Mode::MAP;
    const auto map = Integrity::FinalizeLevelScore(4213);
    EXPECT_TRUE(map.IsEligible);
    EXPECT_EQ(map.LeaderboardScore, 4213);
    EXPECT_EQ(EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2026).size(), 1u);
}

// The limit covers the whole log and not one event, so entries of other events push out older ones
// of this event too.
TEST_F(EventScoreCheck, TheAuditLogKeepsTwentyFiveEntriesAndSendsEachOnce) {
    EXPECT_EQ(EventCompetitiveAuditLog::BuildSupportSection(), std::nullopt);
    for (int i = 1; i <= 26; ++i)
        EventCompetitiveAuditLog::AddEntry(Entry(4, 2026, 1 + i % 5, 1000 + i));
    const nlohmann::json row = nlohmann::json::parse(Row(RowData::EVENT_COMPETITIVE_AUDIT));
    ASSERT_EQ(row["entries"].size(), 25u);
    EXPECT_EQ(row["entries"][0]["timestampMillis"], 1002);  // The oldest went.

    EventCompetitiveAuditLog::AddEntry(Entry(4, 2025, 1, 5000));
    EventCompetitiveAuditLog::AddEntry(Entry(22, 2026, 1, 5001));
    auto pending = EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2026);
    // Two more entries push out the times 1002 and 1003, which leaves 25 - 2 = 23 for event 4 of
    // 2026. The other year and the other event are filtered out.
    ASSERT_EQ(pending.size(), 23u);
    // These are copies, because pending is assigned anew below and firstId is still needed after
    // that.
    const std::string firstId = pending[0].entryId;
    const std::string secondId = pending[1].entryId;
    EventCompetitiveAuditLog::MarkEntriesAsSent({firstId, secondId});
    pending = EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2026);
    ASSERT_EQ(pending.size(), 21u);
    EXPECT_NE(pending[0].entryId, firstId);
    EXPECT_EQ(EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2025).size(), 1u);

    // Ids that match nothing do not rewrite the row.
    const std::string before = UserData::ReadData(RowData::EVENT_COMPETITIVE_AUDIT, false).value_or("");
    // firstId is still in the log but already marked as sent, so marking it again changes nothing
    // either.
    EventCompetitiveAuditLog::MarkEntriesAsSent({"nothing", firstId});
    EventCompetitiveAuditLog::MarkEntriesAsSent({});
    EXPECT_EQ(UserData::ReadData(RowData::EVENT_COMPETITIVE_AUDIT, false).value_or(""), before);

    // The support section is the row as stored, still enciphered; sent marks survive a restart.
    EXPECT_EQ(EventCompetitiveAuditLog::BuildSupportSection(), "CompetitiveAudit: " + before);
    EXPECT_EQ(before.find("TooFastForManualInput"), std::string::npos);
    // Dropping the cached store makes the next call read the row again, which proves the sent
    // marks were saved.
    EventCompetitiveAuditLog::ForgetCachedStore();
    EXPECT_EQ(EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2026).size(), 21u);
}

// The stored entry has neither an id nor a version. Loading builds the id from the fields that are
// there, 2026, 04, 20260403 and 77, and takes the running version.
TEST_F(EventScoreCheck, AnOlderRowGetsEntryIdsAndVersionsAndADamagedOneReadsEmpty) {
    UserData::SaveData(
        R"({"entries":[{"eventId":4,"eventYear":2026,"levelId":20260403,"timestampMillis":77}]})",
        RowData::EVENT_COMPETITIVE_AUDIT, true);
    const auto pending = EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2026);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].entryId, "2026042026040377");
    EXPECT_EQ(pending[0].appVersion, Tavrin::TVR_VERSION_CODE);

    // The log still holds the store it has just read; without this call the damaged row would not
    // be loaded.
    EventCompetitiveAuditLog::ForgetCachedStore();
    UserData::SaveData("{broken", RowData::EVENT_COMPETITIVE_AUDIT, true);
    EXPECT_TRUE(EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2026).empty());
    EXPECT_TRUE(reports.Contains("LoadStore EVENT_COMPETITIVE_AUDIT rawData: {broken"));
    EXPECT_EQ(Row(RowData::EVENT_COMPETITIVE_AUDIT), "{broken");  // Until the next save.
}

}  // namespace
