// Board-in-progress files: the tagged lines, the readers and their checks of stored values, rebuilding a
// level that does not fit, daily-challenge and event ids, and rewrites that lose nothing when they fail.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "challenges/DailyChallengeLevelGenerator.h"
#include "challenges/EventLevelGenerator.h"
#include "core/CryptoMgr.h"
#include "core/LevelData.h"
#include "core/SudokuTokenizer.h"
#include "platform/Culture.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/SaveFileSupport.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

// The shared test puzzle, under this file's shorter names.
constexpr const char* kSolution = pexla_test::kSolutionDigits;
constexpr const char* kPuzzle = pexla_test::kPuzzleDigits;

using pexla_test::OnePuzzleStore;
using pexla_test::ReportLog;

std::filesystem::path FilePath(Mode mode) {
    return LevelData::GetFullPathName(mode);
}

// Gives the stored text without deciphering it. A missing file gives "<missing>", so a comparison
// with earlier content fails if the file has vanished.
std::string RawFile(Mode mode) {
    return platform::Files::ReadAll(FilePath(mode)).value_or("<missing>");
}

// The file's lines, deciphered.
std::vector<std::string> PlainLines(Mode mode) {
    // Each line is enciphered on its own, so the result keeps the file's order and tests can
    // address a tag by its index. A line that cannot be deciphered makes this throw.
    std::vector<std::string> lines;
    for (const std::string& line : pexla_test::ReadLines(FilePath(mode)))
        lines.push_back(CryptoMgr::Instance().Decrypt(line));
    return lines;
}

// Goes past SaveData and its checks, which lets a test store lines that the saver itself would
// refuse.
void WritePlainLines(Mode mode, const std::vector<std::string>& plain) {
    pexla_test::WriteEncipheredLines(FilePath(mode), plain);
}

// Each digit is followed by a comma, the last one too: tag "#bi" with "530" gives "#bi:5,3,0,".
// The first digit is thus at position 4, which the out-of-range test uses.
std::string CellsLine(const char* tag, std::string_view digits) {
    std::string line = std::string(tag) + ":";
    for (char c : digits)
        line += std::string(1, c) + ",";
    return line;
}

// A well-formed file of level 120 at NORMAL; tests change one line of it.
std::vector<std::string> GoodFile() {
    // Tests pick lines by index: 0 level, 1 difficulty, 2 time, 3 lives, 4 starting board, 5
    // current board, 6 solution, 7 notes.
    return {"#id:120",
            "#di:2",
            "#ti:12.5",
            "#li:2",
            CellsLine("#bi", kPuzzle),
            CellsLine("#bu", kPuzzle),
            CellsLine("#bs", kSolution),
            "#cn:2:1,4,"};
}

// Builds the board anew on each call, so a test may change its own board and still compare with an
// unaltered one.
GameData::Board_Data Board() {
    return LevelData::BoardFromPuzzleTexts(kPuzzle, kSolution);
}

// Slots not named stay a blank, which the saver takes for no note. NineSlots({{1, "2"}, {6, "7"}})
// fills slots 1 and 6 and leaves seven blank.
std::vector<std::string> NineSlots(std::initializer_list<std::pair<int, const char*>> filled) {
    std::vector<std::string> slots(9, " ");
    for (auto [slot, text] : filled)
        slots[static_cast<std::size_t>(slot)] = text;
    return slots;
}

}  // namespace

TEST(LevelData, NewMapLevelWritesSevenTaggedLinesAndNoTemporaryFile) {
    OnePuzzleStore store;
    ASSERT_TRUE(LevelData::EnsureLevelData(Mode::MAP, Difficulty::NORMAL, 120));
    EXPECT_EQ(FilePath(Mode::MAP), pexla_test::DataDir() / "data" / "bdataM.dat");
    std::vector<std::string> lines = PlainLines(Mode::MAP);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "#id:120");
    EXPECT_EQ(lines[1], "#di:2");
    EXPECT_EQ(lines[2], "#ti:0");
    EXPECT_EQ(lines[3], "#li:3");
    // The expected digits come from a tokenizer for the same mode, difficulty and level, so the
    // test does not depend on the puzzle's actual content.
    SudokuTokenizer puzzle(Mode::MAP, Difficulty::NORMAL, 120, 2);
    EXPECT_EQ(lines[4], CellsLine("#bi", puzzle.GetLevelInitialData()));
    // A new level has no moves yet, so the current board equals the starting one.
    EXPECT_EQ(lines[5], CellsLine("#bu", puzzle.GetLevelInitialData()));
    EXPECT_EQ(lines[6], CellsLine("#bs", puzzle.GetLevelSolvedData()));
    // The file is written under a temporary name and then renamed; after a successful write
    // nothing of that may remain.
    EXPECT_TRUE(platform::Files::TempFilesFor(FilePath(Mode::MAP)).empty());
    // Each mode has a file of its own, so creating the map level must not bring the classic one
    // into being.
    EXPECT_FALSE(LevelData::FileExists(Mode::CLASSIC));
}

TEST(LevelData, BoardWithNotesRoundTrips) {
    OnePuzzleStore store;
    LevelData::BoardNotesIn notes = {
        {"#cn:40", NineSlots({{1, "2"}, {6, "7"}})},
        {"#cn:41", NineSlots({})},  // Only empty slots: no line.
        {"#cn:3", NineSlots({{0, "1"}, {8, "9"}})},
    };
    LevelData::SaveData(Mode::CLASSIC, 57, Difficulty::HARD, 2, "93.25", Board(), notes);
    std::vector<std::string> lines = PlainLines(Mode::CLASSIC);
    // Seven fixed lines and two for notes; cell 41 has only blanks and adds none.
    ASSERT_EQ(lines.size(), 9u);
    // The notes lines follow the order of the list passed in, 40 before 3, and hold just the
    // filled slots.
    EXPECT_EQ(lines[7], "#cn:40:2,7,");
    EXPECT_EQ(lines[8], "#cn:3:1,9,");

    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::CLASSIC), 57);
    EXPECT_EQ(LevelData::ReadData_Difficulty(Mode::CLASSIC), 3);
    EXPECT_FLOAT_EQ(LevelData::ReadData_Time(Mode::CLASSIC), 93.25f);
    EXPECT_EQ(LevelData::ReadData_Lives(Mode::CLASSIC), 2);
    EXPECT_EQ(LevelData::ReadData_BoardNotes(Mode::CLASSIC),
              (LevelData::BoardNotes{{3, {1, 9}}, {40, {2, 7}}}));
    std::optional<GameData::Board_Data> board = LevelData::ReadData_Board(Mode::CLASSIC, Difficulty::HARD);
    ASSERT_TRUE(board);
    EXPECT_EQ(*board->initial, *Board().initial);
    EXPECT_EQ(*board->solved, *Board().solved);
    // Nineteen characters cover two rows of nine and the slash between them.
    EXPECT_EQ(LevelData::GetBoardSnapshot(board->solved).substr(0, 19), "534678912/672195348");
}

TEST(LevelData, MissingFileReadsAsNothing) {
    OnePuzzleStore store;
    // Level, difficulty and time use -1 for "no file", which keeps a missing file apart from a
    // stored time of 0. Lives have no such mark and give 0.
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::EVENT), -1);
    EXPECT_EQ(LevelData::ReadData_Difficulty(Mode::EVENT), -1);
    EXPECT_EQ(LevelData::ReadData_Time(Mode::EVENT), -1.0f);
    EXPECT_EQ(LevelData::ReadData_Lives(Mode::EVENT), 0);
    EXPECT_TRUE(LevelData::ReadData_BoardNotes(Mode::EVENT).empty());
    EXPECT_FALSE(LevelData::ReadData_Board(Mode::EVENT, Difficulty::EASY));
    EXPECT_EQ(LevelData::ReadRawFileSnippet(FilePath(Mode::EVENT), 4096, 30), "missing");
}

TEST(LevelData, BoardOfAnotherDifficultyIsNotGiven) {
    OnePuzzleStore store;
    WritePlainLines(Mode::MAP, GoodFile());
    // This first read proves the file itself is good, so the refusal that follows can only come
    // from the difficulty.
    EXPECT_TRUE(LevelData::ReadData_Board(Mode::MAP, Difficulty::NORMAL));
    EXPECT_FALSE(LevelData::ReadData_Board(Mode::MAP, Difficulty::HARD));
}

TEST(LevelData, FittingFileIsLeftUntouched) {
    OnePuzzleStore store;
    WritePlainLines(Mode::MAP, GoodFile());
    // The enciphered text is compared, so the file must stay as it is and not merely keep its
    // meaning.
    const std::string before = RawFile(Mode::MAP);
    EXPECT_TRUE(LevelData::EnsureLevelData(Mode::MAP, Difficulty::NORMAL, 120));
    EXPECT_EQ(RawFile(Mode::MAP), before);
}

TEST(LevelData, FilesThatDoNotFitAreReportedAndRebuilt) {
    OnePuzzleStore store;
    std::vector<std::string> shortBoard = GoodFile();
    // One value short of the 81 cells; the next case is one value over.
    shortBoard[5] = CellsLine("#bu", std::string(kPuzzle).substr(0, 80));
    std::vector<std::string> longBoard = GoodFile();
    longBoard[6] += "5,";
    // Its lines are all good at this point; the damage is added after the file is written, in the
    // loop below.
    std::vector<std::string> undecipherable = GoodFile();
    std::vector<std::string> noSeparator = GoodFile();
    noSeparator[3] = "#li";
    std::vector<std::string> badDifficulty = GoodFile();
    badDifficulty[1] = "#di:hard";
    std::vector<std::string> otherLevel = GoodFile();
    otherLevel[0] = "#id:121";

    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"80 values", shortBoard},     {"82 values", longBoard},           {"undecipherable", undecipherable},
        {"no separator", noSeparator}, {"difficulty word", badDifficulty}, {"other level", otherLevel},
    };
    for (const auto& [name, plain] : cases) {
        WritePlainLines(Mode::MAP, plain);
        if (std::string(name) == "undecipherable") {
            // The broken line has to be appended to the file directly, because WritePlainLines
            // would encipher it and so make it readable.
            std::ofstream(FilePath(Mode::MAP), std::ios::app) << "garbage]line]here\n";
        }
        // A new log for each case, so that the report found below cannot stem from the case
        // before.
        ReportLog log;
        ASSERT_TRUE(LevelData::EnsureLevelData(Mode::MAP, Difficulty::NORMAL, 120)) << name;
        EXPECT_TRUE(ReportLog::Has(log.errors, "Invalid level data | Invalid level data. Mode:MAP Level:120"))
            << name;
        std::vector<std::string> lines = PlainLines(Mode::MAP);
        // The good file had eight lines, time 12.5 and 2 lives. Seven lines, time 0 and 3 lives
        // show that the level was built from scratch, and that progress and notes are given up.
        ASSERT_EQ(lines.size(), 7u) << name;
        EXPECT_EQ(lines[0], "#id:120") << name;
        EXPECT_EQ(lines[2], "#ti:0") << name;
        EXPECT_EQ(lines[3], "#li:3") << name;
    }
}

TEST(LevelData, UndecipherableLineMakesTheReadersThrow) {
    OnePuzzleStore store;
    WritePlainLines(Mode::CLASSIC, GoodFile());
    std::ofstream(FilePath(Mode::CLASSIC), std::ios::app) << "garbage]line]here\n";
    // Both readers need the whole file and so reach the broken last line; the exception is passed
    // on to the caller and not turned into an empty result.
    EXPECT_THROW(LevelData::ReadData_Board(Mode::CLASSIC, Difficulty::NORMAL), std::exception);
    EXPECT_THROW(LevelData::ReadData_BoardNotes(Mode::CLASSIC), std::exception);
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::CLASSIC), 120);  // Stops at its tag, before the damage.
}

TEST(LevelData, StoredValuesOutOfRangeAreRefused) {
    OnePuzzleStore store;
    // Replaces the line at an index below the size and appends otherwise: with the eight lines of
    // GoodFile, index 7 swaps the notes line and index 8 adds a second one.
    auto with = [](std::size_t index, std::string line) {
        std::vector<std::string> plain = GoodFile();
        if (index < plain.size()) {
            plain[index] = std::move(line);
        } else {
            plain.push_back(std::move(line));
        }
        return plain;
    };
    std::string cellTen = CellsLine("#bu", kPuzzle);
    // The first empty cell becomes 10. The line still has 81 values, so the refusal must come from
    // the range of the value and not from the count.
    cellTen.replace(cellTen.find("0,"), 2, "10,");
    std::string solutionZero = CellsLine("#bs", kSolution);
    // Position 4 is the first digit after "#bs:". Zero marks an empty cell on the other two boards
    // but is not allowed in a solution.
    solutionZero.replace(4, 1, "0");
    std::string negativeStart = CellsLine("#bi", kPuzzle);
    // One character is replaced by two, which again changes a value and not the number of values.
    negativeStart.replace(4, 1, "-5");

    // Cells run from 0 to 80 and notes from 1 to 9, so 81 and 10 are the first values past the
    // end. The "#cn:2:5," line repeats a cell that already has notes.
    const std::vector<std::pair<const char*, std::vector<std::string>>> refused = {
        {"cell 10", with(5, cellTen)},
        {"solution 0", with(6, solutionZero)},
        {"start -5", with(4, negativeStart)},
        {"note 10", with(7, "#cn:2:1,10,")},
        {"note cell 81", with(7, "#cn:81:3,")},
        {"second notes line", with(8, "#cn:2:5,")},
        {"notes without notes part", with(7, "#cn:2")},
    };
    for (const auto& [name, plain] : refused) {
        WritePlainLines(Mode::DAILY_CHALLENGE, plain);
        // For the board reader a bad value anywhere, even in the notes, means that no board is
        // given; it does not throw here.
        EXPECT_FALSE(LevelData::ReadData_Board(Mode::DAILY_CHALLENGE, Difficulty::NORMAL)) << name;
    }
    WritePlainLines(Mode::DAILY_CHALLENGE, with(7, "#cn:2:1,10,"));
    // The notes reader throws on the same content for which the board reader returned nothing, so
    // callers have to handle the two differently.
    EXPECT_THROW(LevelData::ReadData_BoardNotes(Mode::DAILY_CHALLENGE), std::exception);
    WritePlainLines(Mode::DAILY_CHALLENGE, with(8, "#cn:2:5,"));
    EXPECT_THROW(LevelData::ReadData_BoardNotes(Mode::DAILY_CHALLENGE), std::exception);
    WritePlainLines(Mode::DAILY_CHALLENGE, with(7, "#cn:4:0,-1,x,3,"));  // Non-notes are skipped.
    // 0, -1 and "x" are dropped and only the 3 is kept, in contrast to the 10 above, which makes
    // the reader throw.
    EXPECT_EQ(LevelData::ReadData_BoardNotes(Mode::DAILY_CHALLENGE), (LevelData::BoardNotes{{4, {3}}}));

    // Lives are held between 0 and 3: 7 becomes 3 and -2 becomes 0, and a word counts as 0.
    for (const auto& [text, lives] :
         std::vector<std::pair<const char*, int>>{{"7", 3}, {"-2", 0}, {"x", 0}}) {
        WritePlainLines(Mode::DAILY_CHALLENGE, with(3, std::string("#li:") + text));
        EXPECT_EQ(LevelData::ReadData_Lives(Mode::DAILY_CHALLENGE), lives) << text;
    }
    // A time must be finite and not negative, otherwise it reads as 0. That differs from the -1
    // given for a missing file.
    for (const auto& [text, seconds] : std::vector<std::pair<const char*, float>>{
             {"NaN", 0.0f}, {"Infinity", 0.0f}, {"-12", 0.0f}, {"x", 0.0f}, {"41.5", 41.5f}}) {
        WritePlainLines(Mode::DAILY_CHALLENGE, with(2, std::string("#ti:") + text));
        // Exact comparison is fine here, since 0 and 41.5 have exact float values; a NaN let
        // through would equal nothing and fail.
        EXPECT_EQ(LevelData::ReadData_Time(Mode::DAILY_CHALLENGE), seconds) << text;
    }
}

TEST(LevelData, InvalidBoardsAreReportedAndNothingIsWritten) {
    OnePuzzleStore store;
    GameData::Board_Data board = Board();
    // Leaves 80 current cells, which is the number the report must name.
    board.unsolved->pop_back();
    ReportLog log;
    LevelData::SaveData(Mode::MAP, 5, Difficulty::EASY, 3, "0", board, std::nullopt);
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
    EXPECT_TRUE(ReportLog::Has(log.errors,
                               "Invalid board data | Invalid board data. Mode:MAP ActiveMode:MAP Level:5 "
                               "Difficulty:EASY Lives:3 Time:0 Board:initial:81 unsolved:80 solved:81 "
                               "Notes:null"));
    // Tells a missing board from a short one: the report says null where it otherwise gives a
    // count. In the same way, absent notes are reported as null and an empty list as 0.
    board.solved.reset();
    LevelData::SaveData(Mode::MAP, 5, Difficulty::EASY, 3, "0", board, LevelData::BoardNotesIn{});
    EXPECT_TRUE(ReportLog::Has(log.errors, "solved:null Notes:0"));
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));

    // Without the passphrase nothing can be enciphered: reported, and the previous file stays.
    LevelData::SaveData(Mode::MAP, 5, Difficulty::EASY, 3, "0", Board(), std::nullopt);
    // Taken after a valid save of level 5. The next save asks for level 6, so anything it wrote
    // would show in the comparison.
    const std::string before = RawFile(Mode::MAP);
    platform::Settings::SetForTest("encryptionKey", "");
    LevelData::SaveData(Mode::MAP, 6, Difficulty::EASY, 3, "0", Board(), std::nullopt);
    EXPECT_TRUE(ReportLog::Has(log.errors, "SaveData CryptoMgr null | SaveData CryptoMgr null. Mode:MAP"));
    EXPECT_EQ(RawFile(Mode::MAP), before);
}

TEST(LevelData, CrashBetweenWriteAndRenameLosesNothing) {
    OnePuzzleStore store;
    LevelData::SaveData(Mode::MAP, 120, Difficulty::NORMAL, 2, "40", Board(), std::nullopt);
    const std::string before = RawFile(Mode::MAP);
    GameData::Board_Data changed = Board();
    (*changed.unsolved)[2] = 4;

    // Returning false breaks off the write after the temporary file is complete and before it
    // takes the real name, as a crash at that moment would.
    platform::Files::SetBeforeRenameHookForTest([](const std::filesystem::path&) { return false; });
    // The caller learns of the failed save through an exception, whereas invalid boards are only
    // reported.
    EXPECT_THROW(LevelData::SaveData(Mode::MAP, 120, Difficulty::NORMAL, 2, "45", changed, std::nullopt),
                 std::runtime_error);
    // The hook is global, so it must be cleared before the next save or that one would fail as
    // well.
    platform::Files::SetBeforeRenameHookForTest({});
    EXPECT_EQ(RawFile(Mode::MAP), before);
    // The old file must be readable too and still hold the board without the move in cell 2.
    EXPECT_EQ(*LevelData::ReadData_Board(Mode::MAP, Difficulty::NORMAL)->unsolved, *Board().unsolved);

    // The leftover of the failed attempt must not stand in the way of a new save.
    LevelData::SaveData(Mode::MAP, 120, Difficulty::NORMAL, 2, "45", changed, std::nullopt);
    EXPECT_EQ((*LevelData::ReadData_Board(Mode::MAP, Difficulty::NORMAL)->unsolved)[2], 4);
    // Only the crashed write's temp file is left, until the next start removes it.
    EXPECT_EQ(platform::Files::TempFilesFor(FilePath(Mode::MAP)).size(), 1u);
}

TEST(LevelData, CalendarLevelsAreBuiltFromTheirPuzzleNumbers) {
    OnePuzzleStore store;
    // The id is the date written as one number: 20261227 is year 2026, month 12, day 27. The
    // generator turns these parts and the difficulty into the number of the puzzle.
    ASSERT_TRUE(LevelData::TryCreateLevelData(Mode::DAILY_CHALLENGE, Difficulty::HARD, 20261227));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::DAILY_CHALLENGE), 20261227);  // The date, not the puzzle id.
    int number = DailyChallengeLevelGenerator(2026, 12).GetLevelUniqueId(Difficulty::HARD, 27);
    SudokuTokenizer daily(Mode::DAILY_CHALLENGE, Difficulty::HARD, number, 0);
    EXPECT_EQ(PlainLines(Mode::DAILY_CHALLENGE)[6], CellsLine("#bs", daily.GetLevelSolvedData()));

    ASSERT_TRUE(LevelData::TryCreateLevelData(Mode::EVENT, Difficulty::EASY, 20260403));
    // In 20260403 the middle pair 04 selects EventId::LOVE and the last pair 03 is the day, which
    // is passed on as 3.
    number = EventLevelGenerator(2026, EventMgr::EventId::LOVE).GetLevelUniqueId(Difficulty::EASY, 3);
    SudokuTokenizer event(Mode::EVENT, Difficulty::EASY, number, 0);
    EXPECT_EQ(PlainLines(Mode::EVENT)[4], CellsLine("#bi", event.GetLevelInitialData()));
}

TEST(LevelData, DailyChallengeIdOfSevenDigitsFailsWithoutWriting) {
    OnePuzzleStore store;
    // With seven digits the id cannot be split into four for the year and two each for the rest,
    // so creation fails before a file appears. Level 0 fails in the same way on the map.
    EXPECT_FALSE(LevelData::TryCreateLevelData(Mode::DAILY_CHALLENGE, Difficulty::EASY, 2026122));
    EXPECT_FALSE(LevelData::TryCreateLevelData(Mode::EVENT, Difficulty::EASY, 2026041));
    EXPECT_FALSE(LevelData::TryCreateLevelData(Mode::MAP, Difficulty::EASY, 0));
    EXPECT_FALSE(LevelData::FileExists(Mode::DAILY_CHALLENGE));
    EXPECT_FALSE(LevelData::FileExists(Mode::EVENT));

    ReportLog log;
    // This id gets as far as the puzzle lookup, so the failure leaves a report; the result is
    // still false and no file.
    EXPECT_FALSE(LevelData::TryCreateLevelData(Mode::CLASSIC, Difficulty::EASY, 10001));  // Builder refuses.
    EXPECT_TRUE(ReportLog::Has(log.errors, "Level out of scope (10001)"));
    EXPECT_FALSE(LevelData::FileExists(Mode::CLASSIC));
}

TEST(LevelData, DeleteFileAndRawSnippet) {
    OnePuzzleStore store;
    ReportLog log;
    // Nothing has been saved yet, so the folder itself is absent. Once the classic file is written
    // below, the folder exists and the same call reports only the missing file.
    LevelData::DeleteFile(Mode::MAP);
    EXPECT_TRUE(ReportLog::Has(log.lines, "LevelData: Carpeta no encontrada al borrar "));
    WritePlainLines(Mode::CLASSIC, GoodFile());
    LevelData::DeleteFile(Mode::MAP);
    EXPECT_TRUE(
        ReportLog::Has(log.lines, "LevelData: Archivo no encontrado: " + FilePath(Mode::MAP).string()));

    std::string raw = platform::Files::ReadAll(FilePath(Mode::CLASSIC)).value();
    std::string firstLine = raw.substr(0, raw.find('\n'));
    // The second argument limits the characters and the third the lines. One line gives the first
    // line without its line break, and a limit of 10 cuts it after ten characters.
    EXPECT_EQ(LevelData::ReadRawFileSnippet(FilePath(Mode::CLASSIC), 4096, 1), firstLine);
    EXPECT_EQ(LevelData::ReadRawFileSnippet(FilePath(Mode::CLASSIC), 10, 30), firstLine.substr(0, 10));
    std::string two = LevelData::ReadRawFileSnippet(FilePath(Mode::CLASSIC), 4096, 2);
    // Two lines are joined by a single bar, which keeps the snippet on one line of a report.
    EXPECT_EQ(std::count(two.begin(), two.end(), '|'), 1);

    LevelData::DeleteFile(Mode::CLASSIC);
    EXPECT_FALSE(LevelData::FileExists(Mode::CLASSIC));
}

TEST(LevelData, PlayTimeReadsInvariantFirstThenInTheDeviceCulture) {
    OnePuzzleStore store;
    // German writes the decimal sign as a comma and groups thousands with a dot. Read in that
    // culture first, "61.125" could turn into 61125, so the invariant reading must come first;
    // "61,125" has to fail there and is then read as German.
    platform::Culture::SetCurrent("de-DE");
    for (const auto& [text, seconds] : std::vector<std::pair<const char*, float>>{
             {"61.125", 61.125f}, {"61,125", 61.125f}, {"45", 45.0f}}) {
        std::vector<std::string> plain = GoodFile();
        plain[2] = std::string("#ti:") + text;
        WritePlainLines(Mode::MAP, plain);
        EXPECT_FLOAT_EQ(LevelData::ReadData_Time(Mode::MAP), seconds) << text;
    }
    // The culture is global state; left at German it would change how later tests in this process
    // read and write numbers.
    platform::Culture::SetCurrent("en-US");
}

TEST(LevelData, AFileThatCannotBeReadIsReportedAndNeverRebuilt) {
    OnePuzzleStore store;
    WritePlainLines(Mode::MAP, GoodFile());
    const std::string before = RawFile(Mode::MAP);
    const std::filesystem::path file = FilePath(Mode::MAP);
    // Only this one file fails to read. The puzzle store stays usable, so a rebuild would be
    // possible and the test shows that it is not attempted.
    platform::Files::SetReadFailureHookForTest([file](const std::filesystem::path& p) { return p == file; });
    ReportLog log;
    // A file that cannot be read may still hold a good game, so the answer is false and not a new
    // level, unlike a file whose content does not fit.
    EXPECT_FALSE(LevelData::EnsureLevelData(Mode::MAP, Difficulty::NORMAL, 120));
    // RawFile reads through the same platform::Files, so the hook must be gone before the
    // comparison, or it would see "<missing>".
    platform::Files::SetReadFailureHookForTest({});
    EXPECT_TRUE(ReportLog::Has(log.errors, "EnsureLevelData unreadable file left as it is. Mode:MAP"));
    EXPECT_EQ(RawFile(Mode::MAP), before);
}
