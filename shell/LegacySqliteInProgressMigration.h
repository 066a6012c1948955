// The one-time import of the previous app's unfinished games (its read-only "gamedata" database, one row
// per way of play) into this app's board-in-progress files. Static; runs once, on the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"

namespace platform {
class SqliteReader;
}

class LegacySqliteInProgressMigration {
  public:
    static constexpr const char* TAG = "LegacySqliteMigration";
    static constexpr const char* SP_MIGRATED = "kvx.legacy_sqlite_inprogress_migrated_001";
    static constexpr const char* LEGACY_SP_CLASSIC_SELECTED_DIFFICULTY = "kvx_g.GMD_001";
    // The development-build switch (a setting, off by default): the import then runs at every call and is
    // never marked done.
    static constexpr const char* SETTING_DEVELOPMENT_BUILD = "developmentBuild";
    static constexpr int CELL_COUNT = 81;

    // One game read from the database.
    struct LegacyRow {
        int Id = 0;
        int LegacyLevelId = 0;  // fld2
        int Difficulty = 0;     // fld1
        int State = 1;          // fld5; 1 when it does not parse.
        int Mistakes = 0;       // fld7; 0 when it does not parse.
        float TimeSeconds = 0;  // fld6 held milliseconds; never negative.
        std::vector<int> InitialData;
        std::vector<int> UnsolvedData;
        std::vector<int> SolvedData;
    };
    // A parsed board text: every value, and the given digits (0 where the player may write).
    struct ParsedBoard {
        std::vector<int> values;
        std::vector<int> givens;
    };
    // (table name, id) to the row, none when there is no such row or its boards do not parse.
    using RowReader = std::function<std::optional<LegacyRow>(const std::string& table, int id)>;

    // The row with that _id from one of the tables "tbl1", "tbl3" and "tbl4" (any other name throws
    // std::invalid_argument); none when there is none or its boards do not parse.
    static std::optional<LegacyRow> ReadLegacyRow(platform::SqliteReader& db, const std::string& table,
                                                  int id);

    // Runs the import unless it already ran; whether any game was saved. Never throws.
    static bool TryMigrateIfNeeded();
    // Set once the event game's second try has run.
    static constexpr const char* SP_EVENT_RETRIED = "kvx.legacy_sqlite_inprogress_event_retry_001";
    // Once per profile: a second try at the unfinished event game, for profiles whose import ran while the
    // event record was not loaded yet and so looked for its first level. Only when the import ran and no
    // event game is saved; whether a game was saved. Never throws.
    static bool RetryEventMigrationIfNeeded();

    // One way of play: reads its row, checks that it was still in progress and saves it as the mode's
    // board in progress; true only when the board file then holds that level.
    static bool TryMigrateMode(const RowReader& readRow, GameModeMgr::Mode mode, const std::string& tableName,
                               int targetId, const std::function<bool(int state)>& shouldMigrate,
                               const std::string& note);

    // The two board text forms: "version: 1" with value|unused|editable triples, else the first 81 digits.
    static std::optional<ParsedBoard> TryParseBoard(std::string_view text);
    static std::optional<ParsedBoard> TryParseVersionOneBoard(std::string_view text);
    static std::optional<ParsedBoard> TryParsePlainBoard(std::string_view text);

    // Below 0 EASY, 0 to 4 unchanged, 5 or more MASTER.
    static DifficultyMgr::Difficulty NormalizeDifficulty(int legacyDifficulty);
    // The previous app's selected classic difficulty (1 to 5), none otherwise.
    static std::optional<DifficultyMgr::Difficulty> TryGetLegacyClassicSelectedDifficulty();
    static bool IsDevelopmentBuild();
    // A column's text deciphered; the raw text when it is no cipher text; none for an empty one.
    static std::optional<std::string> TryDecrypt(const std::optional<std::string>& text);

  private:
    static bool TryMigrateFromAndroidDb();
    // Opens the previous app's database and runs the migration on its rows; false when it cannot be opened.
    static bool WithAndroidDb(const std::function<bool(const RowReader&)>& migrate);
    static bool MigrateAllModes(const RowReader& readRow);
    static bool MigrateEventMode(const RowReader& readRow);
    static void SyncPlayButtonModeWithActiveMode();
};
