// The import of the previous app's unfinished games from its "gamedata" database into the board files.
#include "shell/LegacySqliteInProgressMigration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "board/Lives.h"
#include "challenges/DailyChallengeMgr.h"
#include "challenges/EventMgr.h"
#include "challenges/UserEventData.h"
#include "core/CryptoMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/LevelMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/AndroidBridge.h"
#include "platform/AsciiText.h"
#include "platform/Culture.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Settings.h"
#include "platform/SqliteReader.h"
#include "progress/UserMgr.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using ParsedBoard = LegacySqliteInProgressMigration::ParsedBoard;
constexpr int kCells = LegacySqliteInProgressMigration::CELL_COUNT;

// The only tables the previous app kept games in; a name outside them never reaches the query.
constexpr std::array<std::string_view, 3> kTables = {"tbl1", "tbl3", "tbl4"};

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

std::string Snapshot(const std::vector<int>& cells) {
    return LevelData::GetBoardSnapshot(GameData::Board_Data::MakeCells(cells));
}

// Keeps empty pieces, so "a||b" gives three parts and an empty text gives one empty part; callers
// can therefore index by position. The parts are views into the given text, which must outlive
// them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

// Reads the columns, deciphers the text ones and parses them. Only a missing row or an unusable
// board yields none; the other columns fall back to defaults. Errors of the query itself are
// thrown on to the caller, where TryMigrateMode catches them.
std::optional<LegacySqliteInProgressMigration::LegacyRow> LegacySqliteInProgressMigration::ReadLegacyRow(
    platform::SqliteReader& db, const std::string& table, int id) {
    // A table name cannot be a bound parameter, so it is joined into the SQL text below. This
    // check has to stay ahead of Prepare.
    if (std::find(kTables.begin(), kTables.end(), table) == kTables.end())
        throw std::invalid_argument("Unknown legacy table: " + table);
    platform::SqliteReader::Statement query = db.Prepare(
        "SELECT _id, fld1, fld2, fld3, fld4, fld5, fld6, fld7 FROM " + table + " WHERE _id = ?1 LIMIT 1");
    query.Bind(1, static_cast<std::int64_t>(id));
    if (!query.Step())
        return std::nullopt;

    auto intColumn = [&](int column) {
        try {
            return static_cast<int>(query.GetInt64(column).value_or(0));
        } catch (...) {
            return 0;  // Unreadable counts as empty.
        }
    };
    // A column that cannot be read becomes none, which TryDecrypt passes through, so one bad
    // column does not lose the row.
    auto textColumn = [&](int column) -> std::optional<std::string> {
        try {
            return query.GetText(column);
        } catch (...) {
            return std::nullopt;
        }
    };
    LegacySqliteInProgressMigration::LegacyRow row;
    row.Id = intColumn(0);
    row.Difficulty = intColumn(1);
    row.LegacyLevelId = intColumn(2);
    const std::optional<std::string> boardText = TryDecrypt(textColumn(3));
    const std::optional<std::string> solvedText = TryDecrypt(textColumn(4));
    const std::optional<std::string> stateText = TryDecrypt(textColumn(5));
    const std::optional<std::string> timeText = TryDecrypt(textColumn(6));
    const std::optional<std::string> mistakesText = TryDecrypt(textColumn(7));

    const std::optional<ParsedBoard> board = boardText ? TryParseBoard(*boardText) : std::nullopt;
    const std::optional<ParsedBoard> solved = solvedText ? TryParseBoard(*solvedText) : std::nullopt;
    // A game cannot be rebuilt without both the player's board and the solution, so here the row
    // is given up rather than filled with defaults.
    if (!board || !solved)
        return std::nullopt;
    const platform::Culture& invariant = platform::Culture::Invariant();
    // The default of 1 matters: the map, daily and event imports refuse state 1, while the classic
    // import accepts it and refuses only 2.
    row.State = stateText ? invariant.ParseInt(*stateText).value_or(1) : 1;
    row.Mistakes = mistakesText ? invariant.ParseInt(*mistakesText).value_or(0) : 0;
    const std::optional<double> millis = timeText ? invariant.ParseDouble(*timeText) : std::nullopt;
    // Milliseconds to seconds: "90500" becomes 90.5. A missing, unreadable, infinite or
    // not-a-number time becomes 0, and so does a negative one.
    row.TimeSeconds =
        millis && std::isfinite(*millis) ? static_cast<float>(std::max(0.0, *millis / 1000.0)) : 0.0f;
    // The givens come from the player's board, whose text may mark the editable cells; of the
    // solution only the values are used.
    row.InitialData = board->givens;
    row.UnsolvedData = board->values;
    row.SolvedData = solved->values;
    Tavrin::LogD(
        LegacySqliteInProgressMigration::TAG,
        platform::Format("Row {0}.{1}: fld1={2} fld2={3} state={4} mistakes={5} seconds={6}", table, row.Id,
                         row.Difficulty, row.LegacyLevelId, row.State, row.Mistakes, row.TimeSeconds));
    Tavrin::LogD(LegacySqliteInProgressMigration::TAG, "Boards initial=" + Snapshot(row.InitialData) +
                                                           " unsolved=" + Snapshot(row.UnsolvedData) +
                                                           " solved=" + Snapshot(row.SolvedData));
    return row;
}

bool LegacySqliteInProgressMigration::IsDevelopmentBuild() {
    return platform::Settings::GetInt(SETTING_DEVELOPMENT_BUILD, 0) != 0;
}

// The import and the marking sit in separate try blocks, so an import that throws is still marked
// as done. If a throw reaches this method the result is false, even when an earlier mode had
// already saved its game.
bool LegacySqliteInProgressMigration::TryMigrateIfNeeded() {
    const bool development = IsDevelopmentBuild();
    bool migratedAny = false;
    try {
        // A development build neither reads the done mark here nor writes it below.
        if (!development && TavrinPrefs::GetBool(SP_MIGRATED, false))
            return false;
        Tavrin::LogD(TAG, platform::Format("Starting legacy SQLite in-progress migration. forceTestMode={0}",
                                           BoolText(development)));
        migratedAny = TryMigrateFromAndroidDb();
        // Left alone when nothing was imported, so the player's present play button mode stays.
        if (migratedAny)
            SyncPlayButtonModeWithActiveMode();
        Tavrin::LogD(TAG, platform::Format("Migration finished. migratedAny={0}", BoolText(migratedAny)));
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Legacy SQLite in-progress migration");
        migratedAny = false;
    }
    if (!development) {
        // Set whatever the outcome: a failed import is not retried.
        try {
            // The event game was looked up with its record loaded: no second try is owed.
            TavrinPrefs::SetBool(SP_EVENT_RETRIED, true, false);
            TavrinPrefs::SetBool(SP_MIGRATED, true, true);
        } catch (...) {
            Tavrin::HandleException(std::current_exception(), "Legacy SQLite in-progress migration");
        }
    }
    return migratedAny;
}

bool LegacySqliteInProgressMigration::TryMigrateFromAndroidDb() {
    return WithAndroidDb([](const RowReader& readRow) { return MigrateAllModes(readRow); });
}

// Finds and opens the database, then lends the migration a row reader. That reader refers to the
// local database object, so it must not be kept after this call returns.
bool LegacySqliteInProgressMigration::WithAndroidDb(const std::function<bool(const RowReader&)>& migrate) {
    std::filesystem::path path = platform::AndroidBridge::DatabasePath("gamedata");
    // The path from the Android bridge comes first; the copy in the data folder is looked up only
    // when the bridge gives none.
    if (path.empty())
        path = platform::DataFolder::Resolve("legacy/databases/gamedata");
    if (path.empty()) {
        Tavrin::LogW(TAG, "Legacy database path is empty, skipping.");
        return false;
    }
    Tavrin::LogD(TAG, "Legacy DB path: " + path.string());
    std::optional<platform::SqliteReader> db;
    try {
        // Only the opening is guarded here. What the migration throws later goes on to the caller.
        db.emplace(platform::SqliteReader::Open(path));
    } catch (const std::exception&) {
        Tavrin::LogW(TAG, "Could not open DB at '" + path.string() + "'.");
        return false;
    }
    // The reader closes the database when it goes, also when a mode throws.
    const RowReader readRow = [&db](const std::string& table, int id) {
        return ReadLegacyRow(*db, table, id);
    };
    return migrate(readRow);
}

// Tries classic, map, daily challenge and event in turn. Each attempt handles its own errors
// inside TryMigrateMode, so a failed one does not keep the next from running; the result is true
// when at least one game was saved.
bool LegacySqliteInProgressMigration::MigrateAllModes(const RowReader& readRow) {
    // Refuses states 1 and 2 and lets every other number pass, 0 included.
    auto notFinished = [](int state) { return state != 1 && state != 2; };
    bool any = false;

    // The classic game is the row with id 0. Its rule is wider than the others': state 1, also the
    // value of an unreadable state, is still imported.
    const bool classic = TryMigrateMode(
        readRow, Mode::CLASSIC, "tbl1", 0, [](int state) { return state != 2; }, "classic id=0");
    Tavrin::LogD(TAG, "[CLASSIC] result=" + BoolText(classic));
    any |= classic;

    // Map games share "tbl1" with the classic one but are keyed by level, so the target must be
    // above 0; id 0 would pick the classic row.
    const int mapTarget = UserMgr::GetMaxLevelUnlocked();
    if (mapTarget <= 0) {
        Tavrin::LogD(
            TAG, platform::Format("[MAP] skipped migration because targetId is invalid ({0}).", mapTarget));
    } else {
        const bool map =
            TryMigrateMode(readRow, Mode::MAP, "tbl1", mapTarget, notFinished, "map maxLevelUnlocked");
        Tavrin::LogD(TAG, "[MAP] result=" + BoolText(map));
        any |= map;
    }

    DailyChallengeMgr& calendar = DailyChallengeMgr::Instance();
    if (!calendar.Ready) {
        Tavrin::LogD(TAG, "[DAILY_CHALLENGE] skipped migration because manager is null or not ready.");
    } else {
        // With no stored value the target is the first level after the calendar's base.
        const int dcTarget =
            TavrinPrefs::GetInt(DailyChallengeMgr::SP_MAX_UNLOCKED_LEVEL_ID, calendar.GetLevelBase() + 1);
        if (dcTarget <= 0) {
            Tavrin::LogD(
                TAG, platform::Format(
                         "[DAILY_CHALLENGE] skipped migration because targetId is invalid ({0}).", dcTarget));
        } else {
            const bool dc = TryMigrateMode(readRow, Mode::DAILY_CHALLENGE, "tbl3", dcTarget, notFinished,
                                           "dc maxUnlockedLevelId");
            Tavrin::LogD(TAG, "[DAILY_CHALLENGE] result=" + BoolText(dc));
            any |= dc;
        }
    }

    // The compound assignment runs the event import even when a game was already saved; a
    // short-circuiting "or" would skip it.
    any |= MigrateEventMode(readRow);
    return any;
}

// Used by the full import and by the later retry, so it checks for an active event itself and does
// not count on its caller.
bool LegacySqliteInProgressMigration::MigrateEventMode(const RowReader& readRow) {
    auto notFinished = [](int state) { return state != 1 && state != 2; };
    EventMgr* event = EventMgr::Instance();
    if (event == nullptr || event->GetId() == EventMgr::EventId::NONE) {
        Tavrin::LogD(TAG, "[EVENT] skipped migration because there is no active event.");
        return false;
    }
    // Loads the record of the event from its imported key, so the next level is the one the player left.
    const UserEventData* record = UserEventData::Instance();
    // A record that belongs to another event counts as no completed levels.
    const int completed = record != nullptr && record->Id == event->GetId() ? record->LevelsCompleted : 0;
    // The target is the level after the last completed one, and at least the first. With a base of
    // 500, three completed levels give 504, and none gives 501.
    const int eventTarget = event->GetLevelBase() + std::max(1, completed + 1);
    const bool ev =
        TryMigrateMode(readRow, Mode::EVENT, "tbl4", eventTarget, notFinished, "event next level");
    Tavrin::LogD(TAG, "[EVENT] result=" + BoolText(ev));
    return ev;
}

// The retry mark is written whenever the attempt ends without a throw, also when there was nothing
// to import or no database. A throw skips the mark, so a later call tries again.
bool LegacySqliteInProgressMigration::RetryEventMigrationIfNeeded() {
    try {
        if (TavrinPrefs::GetBool(SP_EVENT_RETRIED, false))
            return false;
        bool migrated = false;
        // Only a profile whose import ran already, and only while no event game of this app is saved.
        if (TavrinPrefs::GetBool(SP_MIGRATED, false) && !LevelData::FileExists(Mode::EVENT)) {
            Tavrin::LogD(TAG, "Retrying the legacy event game import.");
            migrated = WithAndroidDb([](const RowReader& readRow) { return MigrateEventMode(readRow); });
        }
        TavrinPrefs::SetBool(SP_EVENT_RETRIED, true, true);
        return migrated;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Legacy SQLite event import retry");
        return false;
    }
}

// Turns one row into a saved board: filter by state, choose level and difficulty, save, then check
// the file. Every exception ends here as a logged false, which is what lets the callers go from
// mode to mode without guards of their own.
bool LegacySqliteInProgressMigration::TryMigrateMode(const RowReader& readRow, GameModeMgr::Mode mode,
                                                     const std::string& tableName, int targetId,
                                                     const std::function<bool(int state)>& shouldMigrate,
                                                     const std::string& note) {
    const std::string modeName = GameModeMgr::GetModeName(mode);
    try {
        Tavrin::LogD(TAG, platform::Format("[{0}] migration attempt start. note={1} table={2} targetId={3}",
                                           modeName, note, tableName, targetId));
        const std::optional<LegacyRow> row = readRow(tableName, targetId);
        if (!row) {
            Tavrin::LogD(TAG, platform::Format("[{0}] no row found for {1}.", modeName, note));
            return false;
        }
        if (!shouldMigrate(row->State)) {
            Tavrin::LogD(TAG, platform::Format("[{0}] row found but not in progress for {1}. state={2}",
                                               modeName, note, row->State));
            return false;
        }
        // The classic row has id 0, so its level comes from fld2: an fld2 of 37 saves level 37.
        // The other modes are keyed by level and use the id. A classic row whose fld2 is 0 falls
        // back to its id 0 and is refused just below.
        const int levelId = mode == Mode::CLASSIC && row->LegacyLevelId > 0 ? row->LegacyLevelId : row->Id;
        if (levelId <= 0) {
            Tavrin::LogW(TAG, platform::Format("[{0}] skip migrate because saveLevelId is invalid. id={1} "
                                               "legacyLevelId={2}",
                                               modeName, row->Id, row->LegacyLevelId));
            return false;
        }
        // The row's own difficulty is the starting point; the next lines may replace it.
        Difficulty difficulty = NormalizeDifficulty(row->Difficulty);
        if (mode == Mode::CLASSIC) {
            // For classic, the difficulty selected in the previous app's preferences wins over the
            // one in the row, which is used only when no valid selection is found.
            difficulty = TryGetLegacyClassicSelectedDifficulty().value_or(difficulty);
        } else if (mode == Mode::MAP && levelId >= LevelMgr::FIRST_LEVEL_MASTER) {
            // Map levels from FIRST_LEVEL_MASTER on are MASTER, whatever the row says.
            difficulty = Difficulty::MASTER;
        }
        // No mistakes leaves the full number of lives. More mistakes than lives stops at 0, and a
        // negative count cannot raise the lives above the total.
        const int lives = std::clamp(Lives::TOTAL_LIVES - row->Mistakes, 0, Lives::TOTAL_LIVES);
        // Written with the invariant culture, so the device's language does not decide the decimal
        // separator.
        const std::string time = platform::Culture::Invariant().FormatFloat(row->TimeSeconds);
        // The order matters: givens, then the player's board, then the solution. All three are
        // plain integer lists, so a swap would still compile.
        GameData::Board_Data board{GameData::Board_Data::MakeCells(row->InitialData),
                                   GameData::Board_Data::MakeCells(row->UnsolvedData),
                                   GameData::Board_Data::MakeCells(row->SolvedData)};
        LevelData::SaveData(mode, levelId, difficulty, lives, time, board, std::nullopt);
        // SaveData reports some refusals instead of throwing: only a file that now holds this level counts.
        if (!LevelData::FileExists(mode) || LevelData::ReadData_Level_ID(mode) != levelId) {
            Tavrin::LogW(TAG, platform::Format("[{0}] board file was not written for levelId={1}.", modeName,
                                               levelId));
            return false;
        }
        // Done only after the file was checked, so the mode is not switched to a game that was not
        // saved. SyncPlayButtonModeWithActiveMode reads the game mode set here and then keeps the
        // play button on classic.
        if (mode == Mode::CLASSIC) {
            DifficultyMgr::SetDifficulty(Mode::CLASSIC, difficulty);
            GameModeMgr::SetGameMode(Mode::CLASSIC);
            GameModeMgr::SetPlayButtonMode(Mode::CLASSIC);
        }
        Tavrin::LogD(TAG,
                     platform::Format("[{0}] migrated {1} -> levelId={2} difficulty={3} lives={4} state={5} "
                                      "mistakes={6} seconds={7}",
                                      modeName, note, levelId, DifficultyMgr::GetDifficultyName(difficulty),
                                      lives, row->State, row->Mistakes, time));
        return true;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                platform::Format("TryMigrateMode {0} {1}", modeName, note));
        return false;
    }
}

// The versioned form has to be tried first. The plain parser accepts any text with enough digits,
// so it would take the 1 of "version: 1" as the first cell and read the marks of the triples as
// cells too.
std::optional<ParsedBoard> LegacySqliteInProgressMigration::TryParseBoard(std::string_view text) {
    if (std::optional<ParsedBoard> board = TryParseVersionOneBoard(text))
        return board;
    return TryParsePlainBoard(text);
}

// Reads the header from the first line and all cells from the second; later lines are ignored.
std::optional<ParsedBoard> LegacySqliteInProgressMigration::TryParseVersionOneBoard(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    // Dropping carriage returns lets both kinds of line ending split alike. The views in lines and
    // tokens point into this copy, so it must live until the loop below has ended.
    for (char c : text) {
        if (c != '\r')
            clean += c;
    }
    const std::vector<std::string_view> lines = Split(clean, '\n');
    if (lines.size() < 2 ||
        !platform::AsciiText::EqualsIgnoringCase(platform::AsciiText::TrimBlanks(lines[0]), "version: 1"))
        return std::nullopt;
    const std::vector<std::string_view> tokens = Split(lines[1], '|');
    // 81 triples need 243 tokens. More are accepted, so a trailing separator does no harm.
    if (tokens.size() < static_cast<std::size_t>(3 * kCells))
        return std::nullopt;
    const platform::Culture& invariant = platform::Culture::Invariant();
    ParsedBoard board;
    board.values.reserve(kCells);
    board.givens.reserve(kCells);
    for (int cell = 0; cell < kCells; ++cell) {
        // Cell 0 reads tokens 0 and 2, cell 80 reads tokens 240 and 242. An unreadable value
        // rejects the whole form.
        const std::optional<int> value = invariant.ParseInt(tokens[3 * cell]);
        if (!value)
            return std::nullopt;
        // Values outside 0 to 9 are pulled to the nearest end: 12 becomes 9, -1 becomes 0.
        const int digit = std::clamp(*value, 0, 9);
        // An unreadable mark counts as not editable. "5|0|1" gives value 5 and given 0, a digit
        // the player wrote; "5|0|0" gives 5 for both.
        const bool editable = invariant.ParseInt(tokens[3 * cell + 2]).value_or(0) != 0;
        board.values.push_back(digit);
        board.givens.push_back(editable ? 0 : digit);
    }
    return board;
}

// Characters other than digits are skipped without taking up a cell, so separators and line breaks
// may appear anywhere, but an empty cell must be written as 0. Reading stops at the 81st digit;
// fewer digits yield none.
std::optional<ParsedBoard> LegacySqliteInProgressMigration::TryParsePlainBoard(std::string_view text) {
    ParsedBoard board;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            board.values.push_back(c - '0');
        if (board.values.size() == static_cast<std::size_t>(kCells))
            break;
    }
    if (board.values.size() < static_cast<std::size_t>(kCells))
        return std::nullopt;
    // The plain form carries no editable marks: every digit, a wrong one the player entered included,
    // becomes a given.
    board.givens = board.values;
    return board;
}

// The range checks come before the cast, so a number outside the known range is not turned into an
// enumerator: -1 gives EASY, 7 gives MASTER, and 3 keeps its number.
DifficultyMgr::Difficulty LegacySqliteInProgressMigration::NormalizeDifficulty(int legacyDifficulty) {
    if (legacyDifficulty < 0)
        return Difficulty::EASY;
    if (legacyDifficulty >= 5)
        return Difficulty::MASTER;
    return static_cast<Difficulty>(legacyDifficulty);
}

// Looks at two old keys. The second is consulted only when the first holds exactly 0: a first
// value of 4 gives 4, while 0 followed by 3 gives 3. A missing first key ends in none without a
// look at the second.
std::optional<DifficultyMgr::Difficulty>
LegacySqliteInProgressMigration::TryGetLegacyClassicSelectedDifficulty() {
    int value = -1;
    // A failed read is set back to -1, outside the accepted range, so nothing left in the variable
    // can pass as a selection.
    if (!TavrinPrefs::TryGetLegacyInt(DifficultyMgr::SP_DIFFICULTY_CLASSIC, value))
        value = -1;
    if (value == 0 && !TavrinPrefs::TryGetLegacyInt(LEGACY_SP_CLASSIC_SELECTED_DIFFICULTY, value))
        value = -1;
    // 0 is not accepted as a selection either; TryMigrateMode then keeps the difficulty of the
    // row.
    if (value >= 1 && value <= 5)
        return static_cast<Difficulty>(value);
    return std::nullopt;
}

// The play button gets only classic or map: an active daily challenge or event also leads to map.
void LegacySqliteInProgressMigration::SyncPlayButtonModeWithActiveMode() {
    GameModeMgr::SetPlayButtonMode(GameModeMgr::GetGameMode() == Mode::CLASSIC ? Mode::CLASSIC : Mode::MAP);
}

// Each column is tried on its own, so one row may mix enciphered and plain columns.
std::optional<std::string> LegacySqliteInProgressMigration::TryDecrypt(
    const std::optional<std::string>& text) {
    if (!text || text->empty())
        return std::nullopt;
    try {
        return CryptoMgr::Instance().Decrypt(*text);
    } catch (...) {
        return text;  // Not every column was enciphered: the raw text is used.
    }
}
