// The current-game context, the final result of a finished game, the stored mode and difficulties.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "board/Lives.h"
#include "board/Timer.h"
#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/TavrinPrefs.h"
#include "engine/Object.h"
#include "platform/Files.h"
#include "platform/Localization.h"
#include "platform/PreferenceBackend.h"
#include "tests/fixtures/ReportLog.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using Status = GameData::GameStatus;

// Asks the backend whether the key exists, which a read through TavrinPrefs with a default can't
// tell apart from a stored value equal to that default.
bool HasPref(const std::string& key) {
    return platform::PreferenceBackend::Instance().HasKey(key);
}

// The board scene's lives and play clock, as the final result reads them.
struct Board {
    Board() {
        object = engine::Object::Create("Board");
        lives = object->AddComponent<Lives>();
        timer = object->AddComponent<Timer>();
    }
    // Call this before the status changes to WON or LOST: the result is taken from the two
    // components at that moment, and later changes don't reach it.
    void Set(int livesLeft, float seconds) {
        lives->lives = livesLeft;
        timer->delay_time = seconds;
    }
    engine::Object* object;
    Lives* lives;
    Timer* timer;
};

using pexla_test::ReportLog;

// Builds 81-cell boards in which every cell with an even index is given and the others are 0.
// Initial and unsolved come from separate MakeCells calls, so a test can play a move on one and
// still compare with the other.
GameData::Board_Data MakeBoards() {
    std::vector<int> initial(81, 0), solved(81);
    // Gives digits from 1 to 9, never the 0 that marks an empty cell. Index 10, for example, gives
    // (30 + 1 + 0) % 9 + 1 = 5.
    for (int i = 0; i < 81; ++i)
        solved[i] = (i * 3 + i / 9 + i / 27) % 9 + 1;
    for (int i = 0; i < 81; i += 2)
        initial[i] = solved[i];
    return {GameData::Board_Data::MakeCells(initial), GameData::Board_Data::MakeCells(initial),
            GameData::Board_Data::MakeCells(solved)};
}

TEST(GameDataContext, StartsEmptyAndSetDataStartsAGame) {
    GameData& game = GameData::Instance();
    EXPECT_EQ(game.GetLevelID(), -1);
    EXPECT_EQ(game.GetGameMode(), Mode::ALL);
    EXPECT_EQ(game.GetGameStatus(), Status::PLAYING);
    EXPECT_EQ(game.GetFinalScore(), GameData::FinalScore{});

    // These three calls leave something behind on purpose, so the checks after SetData show that a
    // new game clears the continue flag, the notes switch and the boards.
    game.Set_Continue_Previous_Game(true);
    game.SetNotesActive(true);
    game.SetBoardData(MakeBoards());
    game.SetData(Mode::MAP, Difficulty::NORMAL, 150);
    EXPECT_EQ(game.GetLevelID(), 150);
    EXPECT_EQ(game.GetGameMode(), Mode::MAP);
    EXPECT_EQ(game.GetDifficulty(), Difficulty::NORMAL);
    EXPECT_FALSE(game.Get_Continue_Previous_Game());
    EXPECT_FALSE(game.IsNotesActive());
    EXPECT_FALSE(GameData::IsValidBoardData(game.GetBoardData()));
    EXPECT_EQ(TavrinPrefs::GetInt("sp_cg007", 0), 1);  // One game played outside the classic mode.

    game.SetData(Mode::CLASSIC, Difficulty::EASY, 0);
    // Classic games are counted under a key of their own, apart from the counter checked above.
    EXPECT_EQ(TavrinPrefs::GetInt("kvx.m_usm_100", 0), 1);
}

TEST(GameDataContext, LevelIdZeroDrawsAPuzzleOfTheDifficulty) {
    GameData& game = GameData::Instance();
    for (int i = 0; i < 200; ++i) {
        // A level ID of zero or below asks for a random puzzle, and GetLevelID then returns the
        // one drawn. For EASY the range is 1 to 100.
        game.SetData(Mode::CLASSIC, Difficulty::EASY, 0);
        EXPECT_GE(game.GetLevelID(), 1);
        EXPECT_LE(game.GetLevelID(), 100);
    }
    int highest = 0;
    for (int i = 0; i < 200; ++i) {
        game.SetData(Mode::CLASSIC, Difficulty::MASTER, -4);
        EXPECT_GE(game.GetLevelID(), 1);
        EXPECT_LE(game.GetLevelID(), 800);
        highest = std::max(highest, game.GetLevelID());
    }
    // Shows that MASTER draws from a wider range than EASY. With an even draw from 1 to 800, all
    // 200 landing at 100 or below has a chance of one eighth to the power of 200.
    EXPECT_GT(highest, 100);
}

TEST(GameDataContext, BoardsAreSharedNotCopied) {
    GameData& game = GameData::Instance();
    const GameData::Board_Data boards = MakeBoards();
    // Paused first, so that the next check proves that handing over boards sets the status back to
    // PLAYING.
    game.SetGameStatus(Status::PAUSED);
    game.SetBoardData(boards);
    EXPECT_EQ(game.GetGameStatus(), Status::PLAYING);
    (*boards.unsolved)[0] = 9;
    // The write went through the caller's own handle, after the boards were handed over. Whoever
    // keeps a Board_Data can therefore still change the running game, and code that needs an
    // independent board must copy the cells.
    EXPECT_EQ((*game.GetBoardData().unsolved)[0], 9);

    const auto replaced = GameData::Board_Data::MakeCells(std::vector<int>(81, 1));
    // Replaces the unsolved board alone and returns the updated set; the initial board stays the
    // very same object.
    EXPECT_EQ(game.SetUnsolvedData(replaced).unsolved, replaced);
    EXPECT_EQ(game.GetBoardData().initial, boards.initial);

    // One cell too few is invalid, and so is a default Board_Data, whose handles are empty.
    GameData::Board_Data shortBoard = MakeBoards();
    shortBoard.solved->pop_back();
    EXPECT_FALSE(GameData::IsValidBoardData(shortBoard));
    EXPECT_FALSE(GameData::IsValidBoardData(GameData::Board_Data{}));
}

TEST(GameDataFinalResult, WonAndLostFillTheSixSlots) {
    Board board;
    // The slots begin with a base for the difficulty, a part for lives and a part for time; the
    // total is their sum. Three lives add the whole base and each lost life turns that into a loss
    // of a third: NORMAL with two lives gives 2400 - 800 + 3696 = 5296. In these cases the time
    // part stays at 1.54 times the base for up to 60 whole seconds.
    struct Case {
        Difficulty difficulty;
        Status status;
        int lives;
        float seconds;
        GameData::FinalScore slots;
    };
    const Case cases[] = {
        {Difficulty::NORMAL, Status::WON, 3, 45.5f, {2400, 2400, 3696, 0, 0, 0}},
        {Difficulty::NORMAL, Status::WON, 3, 60.9f, {2400, 2400, 3696, 0, 0, 0}},  // Whole seconds.
        {Difficulty::NORMAL, Status::WON, 2, 60.0f, {2400, -800, 3696, 0, 0, 0}},
        {Difficulty::MASTER, Status::WON, 3, 30.0f, {6000, 6000, 9240, 0, 0, 0}},
        {Difficulty::VERY_EASY, Status::WON, 1, 150.0f, {600, -400, 340, 0, 0, 0}},
        {Difficulty::EASY, Status::LOST, 0, 60.0f, {1200, -1200, 1848, 0, 0, 0}},
    };
    GameData& game = GameData::Instance();
    for (const Case& c : cases) {
        // Needed in every round: it puts the status back to PLAYING, and a second change to WON on
        // a game already won would leave the old result in place.
        game.SetData(Mode::MAP, c.difficulty, 20);
        board.Set(c.lives, c.seconds);
        game.SetGameStatus(c.status);
        EXPECT_EQ(game.GetFinalScore(), c.slots) << static_cast<int>(c.difficulty) << " " << c.lives;
        EXPECT_EQ(game.GetFinalTotalScore(), c.slots[0] + c.slots[1] + c.slots[2]);
        EXPECT_EQ(game.GetfinalLives(), c.lives);
        EXPECT_FLOAT_EQ(game.GetfinalTimeMillis(), c.seconds);
        EXPECT_EQ(game.GetfinalBooster(), 0.0f);
    }
    // The lost EASY game comes last: base and lives part cancel out (1200 - 1200), so the time
    // part alone remains.
    EXPECT_EQ(game.GetFinalTotalScore(), 1848);
}

// The clock resumes from the board file: a time that is no number or beyond an int must not reach an
// undefined conversion. Beyond an int is a very long game (no time score); no number counts as no time.
TEST(GameDataFinalResult, AClockBeyondAnIntIsCutSafely) {
    Board board;
    // Checks the cut to whole seconds and the score made from it side by side. At 61 seconds
    // NORMAL gets 3686, ten less than the full 3696; the huge values give no time part, and the
    // value that is no number counts as 0 seconds and gets the full one.
    struct Case {
        float seconds;
        int wholeSeconds;
        int timePart;
    };
    const Case cases[] = {
        {61.9f, 61, 3686},    {std::numeric_limits<float>::infinity(), INT_MAX, 0}, {1.0e30f, INT_MAX, 0},
        {3.0e9f, INT_MAX, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 3696},
    };
    GameData& game = GameData::Instance();
    for (const Case& c : cases) {
        game.SetData(Mode::MAP, Difficulty::NORMAL, 120);
        board.Set(3, c.seconds);
        EXPECT_EQ(Timer::GetTotalSeconds(), c.wholeSeconds) << c.seconds;
        game.SetGameStatus(Status::WON);
        EXPECT_EQ(game.GetFinalScore()[2], c.timePart) << c.seconds;
    }
    // Below the range the cut goes to the other limit. This calls the conversion directly, without
    // a clock.
    EXPECT_EQ(Timer::ToWholeSeconds(-std::numeric_limits<float>::infinity()), INT_MIN);
}

TEST(GameDataFinalResult, StatusChangesClearOrKeepTheResult) {
    Board board;
    GameData& game = GameData::Instance();
    game.SetData(Mode::MAP, Difficulty::NORMAL, 20);
    board.Set(3, 10.0f);
    game.SetGameStatus(Status::WON);
    EXPECT_EQ(game.GetFinalTotalScore(), 8496);

    // Different lives and time, so a second fill would show up as another total than 2400 + 2400 +
    // 3696 = 8496.
    board.Set(1, 500.0f);
    game.SetGameStatus(Status::WON);  // Already won: nothing happens.
    EXPECT_EQ(game.GetFinalTotalScore(), 8496);
    game.SetData(Mode::MAP, Difficulty::HARD, 21);  // A new game keeps the last result readable.
    EXPECT_EQ(game.GetFinalTotalScore(), 8496);

    // Any reader of the last result must come before this point: pausing clears the slots and the
    // lives, although starting a new game did not.
    game.SetGameStatus_Paused(true);
    EXPECT_EQ(game.GetGameStatus(), Status::PAUSED);
    EXPECT_EQ(game.GetFinalScore(), GameData::FinalScore{});
    EXPECT_EQ(game.GetfinalLives(), 0);
    game.SetGameStatus_Paused(false);
    EXPECT_EQ(game.GetGameStatus(), Status::PLAYING);
}

// A fill that fails half-way (here the play clock is gone) leaves a cleared result, not the slots of the
// game before mixed with this one's.
TEST(GameDataFinalResult, AFailedFillNeverMixesTwoGames) {
    Board board;
    ReportLog errors;
    GameData& game = GameData::Instance();
    game.SetData(Mode::MAP, Difficulty::MASTER, 500);
    board.Set(3, 20.0f);
    game.SetGameStatus(Status::WON);
    // Makes sure there is an old result to mix in: 6000 + 6000 + 9240.
    ASSERT_EQ(game.GetFinalTotalScore(), 21240);

    // Takes away the clock but leaves the lives, so part of what the fill needs is still there.
    // The pointer in board.timer must not be used after this, which is why the lives are set
    // directly and not through Set.
    engine::Destroy(board.timer);
    game.SetData(Mode::MAP, Difficulty::EASY, 30);
    board.lives->lives = 1;
    game.SetGameStatus(Status::LOST);
    EXPECT_EQ(game.GetFinalScore(), GameData::FinalScore{});
    EXPECT_EQ(game.GetfinalTimeMillis(), 0.0f);
    // The failure doesn't reach the caller of SetGameStatus as an exception; it appears in the log
    // under this name.
    EXPECT_TRUE(errors.Contains("LoadGameFinishedData"));
}

TEST(GameDataRestart, RestartsOnFreshCopiesOfTheSamePuzzle) {
    Board board;
    GameData& game = GameData::Instance();
    game.SetData(Mode::EVENT, Difficulty::HARD, 20271203);
    // The next line plays one right move: index 1 is odd and so empty at the start, which makes
    // the unsolved board differ from the initial one. A restart that kept the played board would
    // be caught.
    const GameData::Board_Data before = MakeBoards();
    (*before.unsolved)[1] = (*before.solved)[1];
    game.SetBoardData(before);
    game.Set_Continue_Previous_Game(true);
    board.Set(3, 100.0f);
    game.SetGameStatus(Status::WON);
    game.SetExit_After_Won(true);
    // The flag set above is already gone once the game is won and left, before any restart.
    EXPECT_FALSE(game.Get_Continue_Previous_Game());
    // Stands for tracking data left from the finished round; the restart has to remove the key,
    // not just empty its value.
    TavrinPrefs::SetString(EventCompetitiveIntegrityMgr::SP_TRACKING_SNAPSHOT, "{}", true);
    // Read after SetData has counted the first round, so the later check sees the restart alone
    // and expects exactly one more.
    const int played = TavrinPrefs::GetInt("sp_cg007", 0);

    game.RestartGame();
    const GameData::Board_Data after = game.GetBoardData();
    ASSERT_TRUE(GameData::IsValidBoardData(after));
    // These two compare the cells; the next two compare the handles. Together they show equal
    // contents in new, separate boards.
    EXPECT_EQ(*after.unsolved, *before.initial);
    EXPECT_EQ(*after.solved, *before.solved);
    EXPECT_NE(after.initial, before.initial);
    EXPECT_NE(after.unsolved, after.initial);
    (*after.unsolved)[0] = 7;
    // The first cell is 1 in every board, so a 7 in either initial board would mean that it shares
    // its cells with the new unsolved one.
    EXPECT_NE((*before.initial)[0], 7);
    EXPECT_NE((*after.initial)[0], 7);
    EXPECT_EQ(game.GetGameStatus(), Status::PLAYING);
    EXPECT_EQ(game.GetFinalScore(), GameData::FinalScore{});
    EXPECT_FALSE(HasPref(EventCompetitiveIntegrityMgr::SP_TRACKING_SNAPSHOT));
    EXPECT_EQ(TavrinPrefs::GetInt("sp_cg007", 0), played + 1);

    GameData::Board_Data broken = MakeBoards();
    // With 80 cells the boards are no longer valid, and the restart then leaves the game without
    // boards instead of copying a short one.
    broken.initial->resize(80);
    game.SetBoardData(broken);
    game.RestartGame();
    EXPECT_FALSE(game.GetBoardData().initial);
    EXPECT_FALSE(game.GetBoardData().solved);
}

TEST(GameModes, StoredModeAndPlayButtonMode) {
    EXPECT_EQ(GameModeMgr::GetGameMode(), Mode::MAP);
    GameModeMgr::SetGameMode(Mode::DAILY_CHALLENGE);
    EXPECT_EQ(GameModeMgr::GetGameMode(), Mode::DAILY_CHALLENGE);

    EXPECT_EQ(GameModeMgr::GetPlayButtonMode(), Mode::MAP);
    GameModeMgr::SetPlayButtonMode(Mode::CLASSIC);
    GameModeMgr::SetPlayButtonMode(Mode::EVENT);  // Ignored.
    // Reads the stored number itself: 2 stands for CLASSIC, so the call with EVENT wrote nothing.
    EXPECT_EQ(TavrinPrefs::GetInt("spgm_100", -1), 2);
    EXPECT_EQ(GameModeMgr::GetPlayButtonMode(), Mode::CLASSIC);
    EXPECT_EQ(GameModeMgr::GetModeName(Mode::DAILY_CHALLENGE), "DAILY_CHALLENGE");
}

// A stored number that is no mode used to fail every launch; it is reported once and read as MAP.
TEST(GameModes, AStoredNumberThatIsNoModeIsReportedAndForgotten) {
    // The first key holds the current mode and the second the mode of the play button. Each has
    // its own getter, so both must handle a bad number.
    for (const char* key : {"spgm_001", "spgm_100"}) {
        ReportLog errors;
        TavrinPrefs::SetInt(key, 7, true);
        const Mode mode =
            std::string(key) == "spgm_001" ? GameModeMgr::GetGameMode() : GameModeMgr::GetPlayButtonMode();
        EXPECT_EQ(mode, Mode::MAP) << key;
        // Removing the key is what limits the report to one: the next read finds nothing stored
        // and takes the default.
        EXPECT_FALSE(HasPref(key)) << key;
        EXPECT_TRUE(errors.Contains("7")) << key;
    }
    // A negative number is no mode either; the check has to hold at both ends of the range.
    TavrinPrefs::SetInt("spgm_001", -1, true);
    EXPECT_EQ(GameModeMgr::GetGameMode(), Mode::MAP);
}

TEST(Difficulties, ClassicReadsItsStoredValueAndOtherModesHaveNone) {
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::CLASSIC), Difficulty::EASY);
    DifficultyMgr::SetDifficulty(Mode::CLASSIC, Difficulty::HARD);
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::CLASSIC), Difficulty::HARD);
    // A number beyond the last difficulty reads as the default EASY and not as the HARD stored
    // before.
    TavrinPrefs::SetInt("sp_dg001", 9, true);
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::CLASSIC), Difficulty::EASY);

    // These modes have no preference key, so setting a difficulty stores nothing and reading gives
    // VERY_EASY whatever was set.
    for (Mode mode : {Mode::ALL, Mode::DAILY_CHALLENGE, Mode::EVENT}) {
        DifficultyMgr::SetDifficulty(mode, Difficulty::MASTER);
        EXPECT_EQ(DifficultyMgr::GetDifficulty(mode), Difficulty::VERY_EASY);
        EXPECT_FALSE(DifficultyMgr::GetPrefName(mode));
    }
    EXPECT_EQ(DifficultyMgr::GetPrefName(Mode::MAP), "sp_dg002");
    DifficultyMgr::ResetAllDifficulties();
    // The reset removes the key altogether, so the next read starts again from the default.
    EXPECT_FALSE(HasPref("sp_dg001"));
}

TEST(Difficulties, MapDifficultyIsRepairedFromProgressAndMasterFrom401) {
    TavrinPrefs::SetInt("sp8b", 150, true);  // Highest unlocked map level: a normal one.
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::MAP), Difficulty::NORMAL);
    EXPECT_EQ(TavrinPrefs::GetInt("sp_dg002", -1), 2);  // Repaired and stored.

    // A stored value within range is respected even when progress has earned a harder one; the
    // repair is for a missing value.
    DifficultyMgr::SetDifficulty(Mode::MAP, Difficulty::VERY_EASY);
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::MAP), Difficulty::VERY_EASY);
    TavrinPrefs::SetInt("sp_dg002", 8, true);  // Out of range: the earned difficulty for this call.
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::MAP), Difficulty::NORMAL);
    // Unlike a missing value, an out-of-range one isn't overwritten, so each later read falls back
    // again until something valid is stored.
    EXPECT_EQ(TavrinPrefs::GetInt("sp_dg002", -1), 8);

    // From level 401 the choice no longer counts: the EASY set on the next line reads as MASTER,
    // and the 5 checked after it shows that MASTER replaced it in the store.
    TavrinPrefs::SetInt("sp8b", 401, true);
    DifficultyMgr::SetDifficulty(Mode::MAP, Difficulty::EASY);
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::MAP), Difficulty::MASTER);
    EXPECT_EQ(TavrinPrefs::GetInt("sp_dg002", -1), 5);

    // Clears the stored MASTER, since the repair from progress runs only when no value is there.
    DifficultyMgr::ResetAllDifficulties();
    TavrinPrefs::SetInt("sp8b", 1, true);
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::MAP), Difficulty::EASY);  // Never very easy by repair.
}

TEST(Difficulties, TokensAndTranslationFallbacks) {
    const std::pair<Difficulty, const char*> tokens[] = {
        {Difficulty::VERY_EASY, "veryEasy"}, {Difficulty::EASY, "easy"},
        {Difficulty::NORMAL, "normal"},      {Difficulty::HARD, "hard"},
        {Difficulty::VERY_HARD, "veryHard"}, {Difficulty::MASTER, "master"}};
    for (const auto& [difficulty, token] : tokens)
        EXPECT_EQ(DifficultyMgr::GetDifficultyToken(difficulty), token);

    // The shipped tables name every difficulty (the game mode dialog, the board's title, the win dialog
    // showed "very_easy" while they did not).
    const std::pair<Difficulty, const char*> names[] = {
        {Difficulty::VERY_EASY, "Very easy"}, {Difficulty::EASY, "Easy"},
        {Difficulty::NORMAL, "Normal"},       {Difficulty::HARD, "Hard"},
        {Difficulty::VERY_HARD, "Very hard"}, {Difficulty::MASTER, "Master"}};
    // Drops the loaded tables, so that the names below come from the shipped files and not from
    // what an earlier test loaded.
    platform::Localization::ResetForTest();
    ASSERT_TRUE(platform::Localization::SetLanguage("EN"));
    for (const auto& [difficulty, name] : names)
        EXPECT_EQ(DifficultyMgr::GetDifficultyTranslation(difficulty), name);
    ASSERT_TRUE(platform::Localization::SetLanguage("ES"));
    EXPECT_EQ(DifficultyMgr::GetDifficultyTranslation(Difficulty::VERY_EASY), "Muy fácil");

    // A table without them falls back to the value name in lower case.
    const std::filesystem::path shipped = platform::ResourceFolder::Root();
    const std::filesystem::path bare = platform::DataFolder::Resolve("bare-resources");
    std::filesystem::create_directories(bare / "localization");
    // The stream is a temporary and closes at the end of this statement, so the empty table is
    // completely written before the language is loaded.
    std::ofstream(bare / "localization" / "en.json") << "{}";
    platform::ResourceFolder::SetRoot(bare);
    // Has to come between the change of root and SetLanguage; tables already in memory would
    // otherwise hide the empty one.
    platform::Localization::ResetForTest();
    platform::Localization::SetLanguage("EN");
    EXPECT_EQ(DifficultyMgr::GetDifficultyTranslation(Difficulty::VERY_HARD), "very_hard");
    EXPECT_EQ(DifficultyMgr::GetDifficultyTranslation(Difficulty::VERY_EASY), "very_easy");
    EXPECT_EQ(DifficultyMgr::GetDifficultyTranslation(Difficulty::MASTER), "master");
    // The root and the tables outlive this test, so both are put back for the tests that follow.
    platform::ResourceFolder::SetRoot(shipped);
    platform::Localization::ResetForTest();
}

}  // namespace
