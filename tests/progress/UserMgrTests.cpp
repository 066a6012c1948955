// The player record: a fresh install, the highest level and its reminder, high scores and their merge,
// profile fields, classic stars settled by the reply of the post that uploaded them, and the player reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "challenges/UserDCMgr.h"
#include "core/LevelData.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "progress/Avatar.h"
#include "progress/BadgeMgr.h"
#include "progress/RankMonitor.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/progress/ProgressTestSupport.h"

namespace {

using Difficulty = DifficultyMgr::Difficulty;
using Mode = GameModeMgr::Mode;
using pexla_test::ReportLog;

// Asks the backend itself, so a deleted key can be told from one that holds the default value. The
// getters would read the same in both cases.
bool Stored(const char* key) {
    return platform::PreferenceBackend::Instance().HasKey(key);
}

}  // namespace

// Nothing is stored first, so these values are what the getters give when their keys are absent.
TEST(UserRecord, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(UserMgr::GetUserGameID(), 0);
    EXPECT_FALSE(UserMgr::NeedsSync());
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 1);
    EXPECT_EQ(UserMgr::GetMaxLevelCompleted(), 0);
    EXPECT_EQ(UserMgr::GetRank(), Rank::Name::Unranked);
    EXPECT_EQ(UserMgr::GetAllUserHighScore(), (std::vector<int>{0, 0, 0, 0, 0}));
    for (const Mode mode : {Mode::ALL, Mode::MAP, Mode::CLASSIC, Mode::DAILY_CHALLENGE, Mode::EVENT})
        EXPECT_EQ(UserMgr::GetStars(mode), 0);
    EXPECT_EQ(UserMgr::GetAvatarID(), Avatar::ID::Default);
    EXPECT_EQ(UserMgr::GetCreationDate(), 20261227);
    // One character for each of three connections, with x for a missing one. ProfileFields shows
    // the first and third turned into check marks by an account id and an alternative id.
    EXPECT_EQ(UserMgr::GetAccountsConnectedData(), "xxx");
    EXPECT_EQ(UserMgr::GetGameProgress(), UserMgr::DEFAULT_GAME_PROGRESS());
}

// The reminder belongs to certain levels and not to each rise: reaching 12 or 17 sets it, while
// reaching 13 does not.
TEST(UserRecord, RaisingTheHighestLevelSetsTheDifficultyReminderAtItsSteps) {
    struct Case {
        int level;
        bool due;
    };
    for (const Case c : {Case{12, true}, Case{13, false}, Case{17, true}, Case{25, true}, Case{35, true},
                         Case{60, true}, Case{85, true}}) {
        // Storing the level just below makes the call a rise of exactly one, such as 11 to 12. The
        // last change is put back to 10 and the flag cleared on each round, so no case inherits
        // the state of the one before.
        TavrinPrefs::SetInt(UserMgr::SP_MAX_LEVEL_UNLOCKED, c.level - 1, true);
        TavrinPrefs::SetInt(UserMgr::SP_LEVEL_LAST_DIFFICULTY_CHANGE, 10, true);
        UserMgr::ClearShowDifficultyDialog();
        UserMgr::SetMaxLevelUnlocked(c.level);
        EXPECT_EQ(UserMgr::GetShowDifficultyDialog(), c.due) << c.level;
    }
    // The loop's last case, 85, left the flag set, so it has to be cleared before the next check
    // can mean anything.
    UserMgr::ClearShowDifficultyDialog();
    // Level 12 was a reminder step in the loop. Here it is no rise, so neither the stored level
    // nor the flag may change.
    UserMgr::SetMaxLevelUnlocked(12);  // Not above the stored 85.
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 85);
    EXPECT_FALSE(UserMgr::GetShowDifficultyDialog());
}

// VERY_EASY and EASY both write slot 0 and MASTER writes slot 4. The return value tells whether
// the score was a new best: 500 after 500 is refused even though it comes from the other
// difficulty, and 600 then replaces it.
TEST(UserRecord, HighScoresShareTheEasySlotAndOnlyRise) {
    EXPECT_TRUE(UserMgr::SetHighScore(Difficulty::EASY, 500));
    EXPECT_FALSE(UserMgr::SetHighScore(Difficulty::VERY_EASY, 500));
    EXPECT_TRUE(UserMgr::SetHighScore(Difficulty::VERY_EASY, 600));
    EXPECT_TRUE(UserMgr::SetHighScore(Difficulty::MASTER, 900));
    EXPECT_EQ(UserMgr::GetAllUserHighScore(), (std::vector<int>{600, 0, 0, 0, 900}));
    EXPECT_EQ(UserMgr::GetHighestUserHighScore(), 900);
    // No difficulty was unlocked by a call of its own here. The score stored for MASTER is enough
    // to make it the highest one unlocked.
    EXPECT_EQ(UserMgr::GetMaxDifficultyUnlocked(), Difficulty::MASTER);
}

// The merge goes slot by slot: 100 against 50 keeps the local score, 0 against 200 takes the
// cloud's, and 300 is equal. The list to upload is the whole merged one, not just the slots that
// differ.
TEST(UserRecord, HighScoreMergeTakesTheHigherSlotOnBothSides) {
    ReportLog log;
    TavrinPrefs::SetString(UserMgr::SP_USER_MAX_SCORE, "100|0|300|0|0", true);
    UserMgr::SyncHighScores("50|200|300|0|0");
    EXPECT_EQ(UserMgr::GetAllUserHighScore(), (std::vector<int>{100, 200, 300, 0, 0}));
    EXPECT_EQ(UserMgr::GetHighScoresToSync(), "100|200|300|0|0");
    // The cloud now holds the merged list, so the pending upload has to disappear. That state is
    // nullopt, not a list of zeros.
    UserMgr::SyncHighScores("100|200|300|0|0");
    EXPECT_EQ(UserMgr::GetHighScoresToSync(), std::nullopt);
    EXPECT_TRUE(log.errors.empty());

    // A list of three is reported and merged against five zeros: every local score goes up.
    UserMgr::SyncHighScores("1|2|3");
    EXPECT_TRUE(log.Contains("Invalid cloud highscores: 1|2|3"));
    EXPECT_EQ(UserMgr::GetHighScoresToSync(), "100|200|300|0|0");
}

TEST(UserRecord, ProfileFields) {
    // 99 is no known avatar. The getter falls back to the default when it reads the value, so a
    // bad stored id does no harm to callers.
    TavrinPrefs::SetInt(UserMgr::SP_AVATAR_ID, 99, true);
    EXPECT_EQ(UserMgr::GetAvatarID(), Avatar::ID::Default);
    std::vector<Avatar::ID> changed;
    Avatar::AvatarChanged.Add([&](Avatar::ID id) { changed.push_back(id); });
    UserMgr::SetAvatarID(Avatar::ID::Koi);
    EXPECT_EQ(UserMgr::GetAvatarID(), Avatar::ID::Koi);
    // The list holds Koi once: the setter raised the event a single time, with the new id, and the
    // fallback read above raised none.
    EXPECT_EQ(changed, (std::vector<Avatar::ID>{Avatar::ID::Koi}));

    // The accepted range starts between these two dates. 20170607 is dropped without writing the
    // key, while 20170608 is stored, and its year and month are the date without its last two
    // digits, 201706.
    UserMgr::SetCreationYearMonth(20170607);
    EXPECT_FALSE(Stored(UserMgr::SP_CREATION_DATE));
    UserMgr::SetCreationYearMonth(20170608);
    EXPECT_EQ(UserMgr::GetCreationDate(), 20170608);
    EXPECT_EQ(UserMgr::GetCreationYearMonth(), 201706);

    UserMgr::SetReceiveEmailNews(true);
    EXPECT_TRUE(Stored(UserMgr::SP_EMAIL_NEWS));
    // Switching the news off deletes the key instead of storing false, so an absent key and a
    // refusal are the same state.
    UserMgr::SetReceiveEmailNews(false);
    EXPECT_FALSE(UserMgr::GetReceiveEmailNews());
    EXPECT_FALSE(Stored(UserMgr::SP_EMAIL_NEWS));

    int signedIn = 0;
    UserMgr::On_UserSignedIn.Add([&] { ++signedIn; });
    // One event is expected from the three calls. Id 0 stands for no account, the first 41 is the
    // sign-in, and repeating 41 changes nothing.
    UserMgr::SetUserGameID(0, "Nobody");
    UserMgr::SetUserGameID(41, "Ana");
    UserMgr::SetUserGameID(41, "Ana");
    EXPECT_EQ(signedIn, 1);
    EXPECT_EQ(UserMgr::GetProfileDescriptor(), "Ana");
    EXPECT_TRUE(UserMgr::NeedsSync());
    UserMgr::SetAlternativeID("cipher");
    EXPECT_EQ(UserMgr::GetAccountsConnectedData(), "\u2713x\u2713");
}

// The displayed count is the server's total plus what still waits for upload. A reply may take off
// the pending count just what its own post carried, or stars and wins earned while the post was on
// its way would be lost or counted twice.
TEST(UserRecord, ClassicStarsAndWinsAreSettledByWhatTheirPostSent) {
    pexla_test::StoreAccount(5);
    UserMgr::AddStars(Mode::CLASSIC, 4);
    UserStatsMgr::NewWon(Mode::CLASSIC, Difficulty::EASY);
    UserStatsMgr::NewWon(Mode::CLASSIC, Difficulty::EASY);

    // The account creation's reply: the post carried no classic counters, so nothing is settled.
    Body_User created;
    created.id = 5;
    // Five slots, because a list of another length is reported as an invalid high score list.
    created.shs = "0|0|0|0|0";
    UserMgr::SyncData(created, UserPostSent{});
    UserStatsMgr::SyncData(created, UserPostSent{});
    EXPECT_EQ(UserMgr::GetStarsToSync(Mode::CLASSIC), 4);
    EXPECT_EQ(UserMgr::GetStars(Mode::CLASSIC), 4);
    EXPECT_EQ(UserStatsMgr::GetWonToSync(Mode::CLASSIC), 2);

    // A user post uploads them; one more star and win come before its reply.
    const UserPostSent sent{.mapPage = 1,
                            .classicStarsToSync = UserMgr::GetStarsToSync(Mode::CLASSIC),
                            .classicWonToSync = UserStatsMgr::GetWonToSync(Mode::CLASSIC)};
    // These come after the counts in sent were captured, so sent still says 4 stars and 2 wins
    // while the pending counts are 5 and 3. Moving them above the capture would leave nothing
    // pending after the reply.
    UserMgr::AddStars(Mode::CLASSIC, 1);
    UserStatsMgr::NewWon(Mode::CLASSIC, Difficulty::EASY);
    Body_User updated = created;
    // The server's totals already include the upload. Pending stars become 5 - 4 = 1 and the total
    // 4 + 1 = 5; pending wins become 3 - 2 = 1 and the total 2 + 1 = 3.
    updated.ss = 4;
    updated.sw = 2;
    UserMgr::SyncData(updated, sent);
    UserStatsMgr::SyncData(updated, sent);
    EXPECT_EQ(UserMgr::GetStarsToSync(Mode::CLASSIC), 1);
    EXPECT_EQ(UserMgr::GetStars(Mode::CLASSIC), 5);
    EXPECT_EQ(UserStatsMgr::GetWonToSync(Mode::CLASSIC), 1);
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::CLASSIC), 3);
}

// ALL is worked out from the modes and has no value of its own to set. The 9 vanishes, and the
// later 2 is the sum of 0 map stars and 2 from the daily challenge.
TEST(UserRecord, SetStarsForAllStoresNothing) {
    UserMgr::SetStars(Mode::ALL, 9);
    EXPECT_EQ(UserMgr::GetStars(Mode::ALL), 0);
    UserMgr::AddStars(Mode::MAP, 0);
    UserMgr::AddStars(Mode::DAILY_CHALLENGE, 2);
    EXPECT_EQ(UserMgr::GetStars(Mode::ALL), 2);
    // The answer for MAP is -1 and not 0, so a caller must not add it to a total as if it were a
    // count.
    EXPECT_EQ(UserMgr::GetStarsToSync(Mode::MAP), -1);
}

namespace {

// A player with an account, progress, statistics, badges and a board in progress.
void MakePlayer() {
    pexla_test::StoreAccount(12);
    UserMgr::GetUserGameID();
    UserMgr::SetGems(17);
    UserMgr::UpdateGemsToSync(4);
    UserMgr::SetMaxLevelUnlocked(40);
    UserMgr::AddStars(Mode::CLASSIC, 3);
    UserMgr::UpdateGameProgress(3, 2, true);
    UserStatsMgr::UpdateStatsLevelWon(Mode::MAP, Difficulty::EASY, 0, 30);
    // Badges and trophies are written straight to their keys, because the reset tests care about
    // the keys being removed and not about how they were earned.
    TavrinPrefs::SetString(BadgeMgr::SP_BADGES, "1|1|0|0|0|0|0", true);
    TavrinPrefs::SetString(UserDCMgr::SP_DC_TROPHIES, "103", true);
    const std::filesystem::path board = LevelData::GetFullPathName(Mode::CLASSIC);
    // This succeeds when the directory is already there, which matters because one test calls
    // MakePlayer once for each failing step.
    std::filesystem::create_directories(board.parent_path());
    // The unnamed stream closes at the end of this statement, so the board is on disk before the
    // check below looks for it.
    std::ofstream(board) << "board\n";
    // A failed ASSERT leaves this helper only, and the calling test goes on. It also requires the
    // function to return void.
    ASSERT_TRUE(LevelData::FileExists(Mode::CLASSIC));
    ASSERT_TRUE(UserData::FileExist());
}

void ExpectFreshPlayerOnDisk() {
    // Has to come first: the checks below are then about what the reset saved, not about values
    // still held in memory.
    pexla_test::ReloadPrefsFromDisk();
    for (const char* key : {UserMgr::SP_USER_GAME_ID, UserMgr::SP_USER_GEMS, UserMgr::SP_USER_GEMS_TO_SYNC,
                            UserMgr::SP_MAX_LEVEL_UNLOCKED, UserMgr::SP_STARS_CLASSIC,
                            UserStatsMgr::SP_WON_MAP, BadgeMgr::SP_BADGES, UserDCMgr::SP_DC_TROPHIES})
        EXPECT_FALSE(Stored(key)) << key;
    EXPECT_FALSE(UserData::FileExist());
    EXPECT_FALSE(LevelData::FileExists(Mode::CLASSIC));
    EXPECT_EQ(UserMgr::GetUserGameID(), 0);
    // The gems key was just seen to be gone, so 3 is the balance a new player starts with, not a
    // remainder of the 17.
    EXPECT_EQ(UserMgr::GetGems(), 3);
    EXPECT_EQ(UserMgr::GetGameProgress(), UserMgr::DEFAULT_GAME_PROGRESS());
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::ALL), 0);
    // Index 2 is the week's wins. MakePlayer had won one level, so a week left behind would show
    // 1.
    EXPECT_EQ(UserStatsMgr::GetWeek(UserStatsMgr::StatsHistoryDataIndex::CURRENT_WEEK)[2], 0);
    EXPECT_FALSE(UserMgr::IsSynchronized());
}

}  // namespace

TEST(PlayerReset, ForgetsThePlayerAndSignsOut) {
    ReportLog log;
    MakePlayer();
    int signedOut = 0;
    UserMgr::On_UserSignedOut.Add([&] { ++signedOut; });
    // Set so that the check for false in ExpectFreshPlayerOnDisk proves that the reset cleared it.
    UserMgr::SetSynchronized(true);
    TavrinPrefs::SetInt(RankMonitor::SP_LAST_RANK_SHOWN, 4, true);
    UserMgr::ResetPlayer();
    EXPECT_EQ(signedOut, 1);
    ExpectFreshPlayerOnDisk();
    EXPECT_FALSE(Stored(RankMonitor::SP_LAST_RANK_SHOWN));  // The next player hears of every rank again.
    EXPECT_TRUE(log.errors.empty());
}

// With id 0 there is nobody to sign out, so the reset must not tell its listeners that somebody
// left.
TEST(PlayerReset, WithoutAnAccountRaisesNoSignOut) {
    int signedOut = 0;
    UserMgr::On_UserSignedOut.Add([&] { ++signedOut; });
    UserMgr::GetUserGameID();
    UserMgr::ResetPlayer();
    EXPECT_EQ(signedOut, 0);
}

// Each round makes one step of the reset throw. ResetPlayer has to report the exception, carry on
// with the remaining steps and still raise the sign-out once.
TEST(PlayerReset, OneFailingOwnerLeavesTheOthersToReset) {
    for (const char* failing : {"DeleteKeys", "YozAssistMgr", "BadgeMgr", "UserStatsMgr", "AchievementMgr",
                                "UserData", "LevelData", "UserEventData"}) {
        SCOPED_TRACE(failing);
        ReportLog log;
        MakePlayer();
        int signedOut = 0;
        const engine::EventToken token = UserMgr::On_UserSignedOut.Add([&] { ++signedOut; });
        // The hook receives the name of each step and must match it exactly. With a misspelt name
        // nothing would throw, and the check for the reported message would fail.
        UserMgr::resetStepHookForTest = [failing](std::string_view step) {
            if (step == failing)
                throw std::runtime_error("reset step failed");
        };
        UserMgr::ResetPlayer();
        // Cleared before the reset at the end of the round, which would otherwise fail at the same
        // step and leave its data for the next round.
        UserMgr::resetStepHookForTest = {};
        // The handler refers to this round's signedOut, so it has to be removed before that
        // variable goes out of scope.
        UserMgr::On_UserSignedOut.Remove(token);
        EXPECT_EQ(signedOut, 1);
        EXPECT_TRUE(log.Contains("reset step failed"));
        // What a step owns survives exactly when that step failed. The board, the account id and
        // the badges follow the same pattern below.
        EXPECT_EQ(UserData::FileExist(), std::string_view(failing) == "UserData");
        EXPECT_EQ(LevelData::FileExists(Mode::CLASSIC), std::string_view(failing) == "LevelData");
        pexla_test::ReloadPrefsFromDisk();
        EXPECT_EQ(UserMgr::GetUserGameID(), std::string_view(failing) == "DeleteKeys" ? 12 : 0);
        EXPECT_EQ(Stored(BadgeMgr::SP_BADGES), std::string_view(failing) == "BadgeMgr");
        // The trophies are gone in each round, also when DeleteKeys fails, so their removal does
        // not hang on any single one of these steps.
        EXPECT_EQ(Stored(UserDCMgr::SP_DC_TROPHIES), false);
        // Clean up what the failed step left for the next round.
        UserMgr::ResetPlayer();
    }
}
