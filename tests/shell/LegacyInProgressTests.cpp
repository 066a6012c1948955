// The import of the previous app's unfinished games: board text forms, difficulties, the row query and
// the whole import from a "gamedata" database.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "challenges/EventMgr.h"
#include "core/LevelData.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/Settings.h"
#include "platform/SqliteReader.h"
#include "shell/LegacySqliteInProgressMigration.h"
#include "tests/fixtures/LegacyAppSupport.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/TestEnvironment.h"

using pexla_test::kPuzzleDigits;
using pexla_test::kSolutionDigits;
using pexla_test::LegacyGameRow;
using pexla_test::LegacyPrefsFile;
using pexla_test::ReportLog;
using Migration = LegacySqliteInProgressMigration;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

namespace {

// Exercises the migration from its parts up to a whole database. Board texts and difficulties are
// converted by direct calls; then rows are written to a fixture database, imported through
// TryMigrateIfNeeded and read back from LevelData, the preferences and the log. Two tests go
// around the import: one feeds TryMigrateMode a hand-made row, the other calls the row query
// alone. Server time, preferences and database must be in place before the import, because outside
// a development build the first call sets SP_MIGRATED even when it fails, and later calls then do
// nothing.
std::vector<int> Digits(const std::string& text) {
    std::vector<int> cells;
    for (char c : text)
        cells.push_back(c - '0');
    return cells;
}

// The first 81 digits of a text, as the plain form reads it.
std::string FirstDigits(const std::string& text) {
    std::string digits;
    for (char c : text) {
        // The cap keeps the first 81 digits and drops the rest, so digits in a header push the
        // last cells out.
        if (c >= '0' && c <= '9' && digits.size() < 81)
            digits += c;
    }
    return digits;
}

// The solution with its first given-free cell holding a wrong digit, as a player may leave it.
std::string CurrentWithWrongDigit() {
    // Starts from the puzzle, so apart from index 2 the current values equal the givens. That
    // single difference lets a test tell the player's board from the given one.
    std::string current = kPuzzleDigits;
    current[2] = '9';  // The solution has 4 there.
    return current;
}

TEST(LegacyBoardText, ReadsBothFormsAndFallsBackToThePlainOne) {
    const std::string current = CurrentWithWrongDigit();
    const std::string v1 = pexla_test::VersionOneBoard(current, kPuzzleDigits);
    // Cutting at the third "|" from the end leaves the last cell without its full triple, so the
    // version-one form no longer has 81 of them.
    std::string v1Short = v1.substr(0, v1.rfind("|", v1.rfind("|", v1.rfind("|") - 1) - 1));  // 80 triples.
    std::string v1BadValue = v1;
    // Only the first cell's value, right after the header line, is replaced. One unreadable value
    // is enough to send the whole text to the plain form.
    v1BadValue.replace(v1BadValue.find('\n') + 1, 1, "x");
    std::string v1Clamped = v1;
    // The first cell's 5 becomes 12, which is still a number, so the version-one form holds and
    // the value is cut to 9.
    v1Clamped.replace(v1Clamped.find('\n') + 1, 1, "12");

    struct Case {
        const char* name;
        std::string text;
        bool parses;
        std::string values;  // When it parses.
        std::string givens;
    };
    const std::string plainDigits = std::string(kSolutionDigits);
    // The prefix has no digits, so no cell is shifted; only the separators have to be skipped.
    const std::string spaced = [&] {
        std::string out = "board: ";
        for (char c : plainDigits)
            out += std::string(1, c) + ", ";
        return out;
    }();
    // 80 triples: read as plain, beginning with the 1 of "version: 1".
    const std::string fromShort = FirstDigits(v1Short);
    // The 1 is the header's, the 5 is the first cell's value and the 0 is the next digit in the
    // text. A plain reading therefore gives a board shifted by one cell.
    ASSERT_EQ(fromShort.substr(0, 3), "150");
    std::string clampedValues = current;
    clampedValues[0] = '9';
    std::string clampedGivens = kPuzzleDigits;
    // The first cell is a given, so the clamped 9 must show up in the givens as well as in the
    // values.
    clampedGivens[0] = '9';
    const Case cases[] = {
        {"version one", v1, true, current, kPuzzleDigits},
        {"version one, other case and blanks", "  VERSION: 1 \n" + v1.substr(v1.find('\n') + 1), true,
         current, kPuzzleDigits},
        {"version one, value above 9 clamped", v1Clamped, true, clampedValues, clampedGivens},
        {"version one with 80 triples", v1Short, true, fromShort, fromShort},
        {"version one with a value that is no number", v1BadValue, true, FirstDigits(v1BadValue), ""},
        {"plain with separators", spaced, true, plainDigits, plainDigits},
        {"plain too short", plainDigits.substr(0, 80), false, "", ""},
        {"empty", "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = Migration::TryParseBoard(c.text);
        ASSERT_EQ(board.has_value(), c.parses);
        // A text that does not parse has no board, and reading the empty optional below would be
        // undefined.
        if (!c.parses)
            continue;
        EXPECT_EQ(board->values, Digits(c.values));
        // Empty givens in a case stand for "same as the values". The plain form cannot mark
        // givens, so it returns the same digits for both boards.
        EXPECT_EQ(board->givens, Digits(c.givens.empty() ? c.values : c.givens));
    }
}

TEST(LegacyBoardText, DifficultiesAreNormalised) {
    // A negative number becomes EASY, not the lowest grade: -3 gives EASY while 0 gives VERY_EASY.
    // Numbers past the top, such as 9, end at MASTER.
    const std::pair<int, Difficulty> cases[] = {{-3, Difficulty::EASY},  {0, Difficulty::VERY_EASY},
                                                {2, Difficulty::NORMAL}, {4, Difficulty::VERY_HARD},
                                                {5, Difficulty::MASTER}, {9, Difficulty::MASTER}};
    for (const auto& [legacy, expected] : cases)
        EXPECT_EQ(Migration::NormalizeDifficulty(legacy), expected) << legacy;
}

class LegacyInProgressTest : public ::testing::Test {
  protected:
    ReportLog log;
    // Builds a row that differs by table, id and state only; tests overwrite single fields before
    // writing it. The defaults come back converted: 123456 ms is 123.456 s, and one mistake leaves
    // two lives.
    static LegacyGameRow Row(const std::string& table, int id, const std::string& state) {
        LegacyGameRow row;
        row.table = table;
        row.id = id;
        row.difficulty = 2;
        // The classic game is stored under id 0 and takes its level from this field. The other
        // modes use the row's id as the level, so the field stays 0 for them.
        row.levelId = id == 0 ? 55 : 0;
        row.board = pexla_test::VersionOneBoard(CurrentWithWrongDigit(), kPuzzleDigits);
        row.solved = kSolutionDigits;
        row.state = state;
        row.timeMs = "123456";
        row.mistakes = "1";
        return row;
    }
};

TEST_F(LegacyInProgressTest, ImportsTheUnfinishedGamesOnce) {
    // Must come before the import: without a server time the daily challenge and the event are
    // skipped.
    Tavrin::SetServerTime(pexla_test::kFixedNowUtcMs);
    EventMgr* event = EventMgr::Instance();
    ASSERT_NE(event, nullptr);
    // No event progress is stored here, so the import looks for the first level after the base.
    const int eventLevel = event->GetLevelBase() + 1;
    // These two values choose the ids looked up: map level 420 and the daily challenge of
    // 20261215. The rows below must carry the same ids to be found.
    TavrinPrefs::SetInt("sp8b", 420, true);
    TavrinPrefs::SetInt("dc002", 20261215, true);
    LegacyPrefsFile().Cipher("sp_dg001", "0").Cipher("kvx_g.GMD_001", "4").WriteAs(true);

    LegacyGameRow classic = Row("tbl1", 0, "1");  // State 1 counts as in progress for classic only.
    classic.levelId = 1234;
    classic.mistakes = "5";
    LegacyGameRow map = Row("tbl1", 420, "3");
    map.encipher = false;  // Plain columns are read as they are.
    map.board = kSolutionDigits;
    map.timeMs = "-50";
    pexla_test::WriteLegacyDatabase({classic, map, Row("tbl3", 20261215, "1"), Row("tbl4", eventLevel, "0")});

    EXPECT_TRUE(Migration::TryMigrateIfNeeded());

    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::CLASSIC), 1234);
    // The row says 2, but the previous app's stored choice of 4 wins and becomes VERY_HARD.
    EXPECT_EQ(LevelData::ReadData_Difficulty(Mode::CLASSIC), static_cast<int>(Difficulty::VERY_HARD));
    // Five mistakes are more than the three lives, and the count stops at 0 instead of going
    // negative.
    EXPECT_EQ(LevelData::ReadData_Lives(Mode::CLASSIC), 0);
    EXPECT_FLOAT_EQ(LevelData::ReadData_Time(Mode::CLASSIC), 123.456f);
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::CLASSIC), Difficulty::VERY_HARD);
    // Importing a classic game also makes classic the current mode and the play button's mode. The
    // map game imported in the same run does not take that back.
    EXPECT_EQ(GameModeMgr::GetGameMode(), Mode::CLASSIC);
    EXPECT_EQ(GameModeMgr::GetPlayButtonMode(), Mode::CLASSIC);
    const auto board = LevelData::ReadData_Board(Mode::CLASSIC, Difficulty::VERY_HARD);
    ASSERT_TRUE(board.has_value());
    // The givens become the initial board and the player's values the unsolved one, so the wrong
    // digit at index 2 appears only in the latter.
    EXPECT_EQ(*board->initial, Digits(kPuzzleDigits));
    EXPECT_EQ(*board->unsolved, Digits(CurrentWithWrongDigit()));
    EXPECT_EQ(*board->solved, Digits(kSolutionDigits));

    // The map at level 420 is a master level; the plain form gives both boards the same digits.
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 420);
    EXPECT_EQ(LevelData::ReadData_Difficulty(Mode::MAP), static_cast<int>(Difficulty::MASTER));
    EXPECT_EQ(LevelData::ReadData_Lives(Mode::MAP), 2);
    // The stored time of -50 ms is raised to zero.
    EXPECT_FLOAT_EQ(LevelData::ReadData_Time(Mode::MAP), 0.0f);
    // A daily challenge in state 1 is finished; the event in state 0 is not.
    EXPECT_FALSE(LevelData::FileExists(Mode::DAILY_CHALLENGE));
    EXPECT_TRUE(ReportLog::Has(log.lines, "[DAILY_CHALLENGE] row found but not in progress"));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::EVENT), eventLevel);
    EXPECT_TRUE(TavrinPrefs::GetBool(Migration::SP_MIGRATED, false));

    // Done: a second call opens nothing.
    log.lines.clear();
    EXPECT_FALSE(Migration::TryMigrateIfNeeded());
    EXPECT_FALSE(ReportLog::Has(log.lines, "Legacy DB path"));
}

TEST_F(LegacyInProgressTest, WithoutServerTimeOnlyClassicAndMapAreTried) {
    pexla_test::WriteLegacyDatabase({Row("tbl1", 0, "3")});
    // One imported game is enough for true, even though the other modes found nothing or were
    // skipped.
    EXPECT_TRUE(Migration::TryMigrateIfNeeded());
    // "No row found" shows that the map was looked up; the two modes below are skipped before any
    // query.
    EXPECT_TRUE(ReportLog::Has(log.lines, "[MAP] no row found"));
    EXPECT_TRUE(ReportLog::Has(log.lines,
                               "[DAILY_CHALLENGE] skipped migration because manager is null or not ready."));
    EXPECT_TRUE(ReportLog::Has(log.lines, "[EVENT] skipped migration because there is no active event."));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::CLASSIC), 55);
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::CLASSIC),
              Difficulty::NORMAL);  // No legacy choice: the row's.
}

TEST_F(LegacyInProgressTest, AFailedFirstAttemptIsNotRetriedOutsideDevelopmentBuilds) {
    std::filesystem::create_directories(platform::AndroidBridge::DatabasePath("gamedata").parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import opens the file.
    std::ofstream(platform::AndroidBridge::DatabasePath("gamedata")) << "not a database";
    EXPECT_FALSE(Migration::TryMigrateIfNeeded());
    EXPECT_TRUE(ReportLog::Has(log.lines, "Could not open DB at '"));
    // The failed attempt counts as the one try, which is why the good database written next is not
    // read.
    EXPECT_TRUE(TavrinPrefs::GetBool(Migration::SP_MIGRATED, false));

    std::filesystem::remove(platform::AndroidBridge::DatabasePath("gamedata"));
    pexla_test::WriteLegacyDatabase({Row("tbl1", 0, "3")});
    EXPECT_FALSE(Migration::TryMigrateIfNeeded());
    EXPECT_FALSE(LevelData::FileExists(Mode::CLASSIC));

    // A development build runs it at every call and never marks it.
    platform::Settings::SetForTest(Migration::SETTING_DEVELOPMENT_BUILD, "1");
    // The flag set by the first attempt has to go, or the last check could not show that
    // development runs leave it unset.
    TavrinPrefs::DeleteKey(Migration::SP_MIGRATED);
    EXPECT_TRUE(Migration::TryMigrateIfNeeded());
    EXPECT_TRUE(Migration::TryMigrateIfNeeded());
    EXPECT_FALSE(TavrinPrefs::GetBool(Migration::SP_MIGRATED, false));
}

TEST_F(LegacyInProgressTest, OnlyABoardFileThatHoldsTheLevelCounts) {
    Migration::LegacyRow row;
    row.Id = 0;
    row.LegacyLevelId = 77;
    row.Difficulty = 3;
    row.State = 3;
    row.InitialData = Digits(kPuzzleDigits);
    row.UnsolvedData = Digits(kPuzzleDigits);
    row.SolvedData = Digits(kSolutionDigits);
    // Stands in for the database and returns the same row for whatever table and id is asked, so
    // the outcome depends on saving alone.
    const Migration::RowReader reader = [&](const std::string&, int) { return std::optional(row); };
    auto always = [](int) { return true; };

    // Without the passphrase the board file cannot be written: nothing of the classic choice changes.
    platform::Settings::SetForTest("encryptionKey", "");
    // The mode and the play button must change only after the board is saved. Otherwise the menu
    // would offer a classic game that has no file.
    EXPECT_FALSE(Migration::TryMigrateMode(reader, Mode::CLASSIC, "tbl1", 0, always, "classic id=0"));
    EXPECT_EQ(GameModeMgr::GetGameMode(), Mode::MAP);
    EXPECT_EQ(GameModeMgr::GetPlayButtonMode(), Mode::MAP);

    platform::Settings::SetForTest("encryptionKey", pexla_test::kTestPassphrase);
    // The same row now succeeds, so the earlier false came from the write and not from the row.
    EXPECT_TRUE(Migration::TryMigrateMode(reader, Mode::CLASSIC, "tbl1", 0, always, "classic id=0"));
    EXPECT_EQ(GameModeMgr::GetGameMode(), Mode::CLASSIC);
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::CLASSIC), Difficulty::HARD);
}

TEST_F(LegacyInProgressTest, TheRowQueryTakesOnlyTheThreeTablesAndABoundId) {
    pexla_test::WriteLegacyDatabase({Row("tbl3", 5, "0")});
    platform::SqliteReader db =
        platform::SqliteReader::Open(platform::AndroidBridge::DatabasePath("gamedata"));
    EXPECT_TRUE(Migration::ReadLegacyRow(db, "tbl3", 5).has_value());
    EXPECT_FALSE(Migration::ReadLegacyRow(db, "tbl3", 6).has_value());
    // A table name cannot be bound as an SQL parameter, so it is compared with a fixed list before
    // it enters the query. The comparison is exact: SQLite would accept TBL3 for tbl3, but the
    // list does not.
    for (const char* table : {"tbl3 WHERE 1=1 --", "sqlite_master", "tbl2", "TBL3"})
        EXPECT_THROW(Migration::ReadLegacyRow(db, table, 5), std::invalid_argument) << table;
}

}  // namespace
