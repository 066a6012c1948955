// Map progress: a won level, the upload range, the page and full merges driven by server records, and the
// one-time import of the previous version's progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/PageMgr.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "map/MapAnimationsMgr.h"
#include "online/WSManager.h"
#include "platform/Files.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/progress/ProgressTestSupport.h"

namespace {

using Mode = GameModeMgr::Mode;
using pexla_test::RangeStored;
using pexla_test::ReportLog;

std::string StoredRow() {
    return UserData::ReadData(UserData::RowData::GAME_PROGRESS, true).value_or("<none>");
}

// A local progress text with the given digits from level 1 on.
std::string ProgressWith(const std::string& digits) {
    std::string text = UserMgr::DEFAULT_GAME_PROGRESS();
    // Overwrites exactly as many characters as it inserts, so the text keeps its full length and
    // index 0 keeps its leading character.
    text.replace(1, digits.size(), digits);
    return text;
}

// Only the id and the progress vary between tests. For a page merge gp holds bare digits starting
// at the page's first level; for a full merge (mapPage 0) it starts with the leading '3', so index
// n is level n again.
Body_User Reply(int id, std::string gp) {
    Body_User body;
    body.id = id;
    body.pd = "Nick";
    body.ge = 3;
    body.shs = "0|0|0|0|0";
    body.gp = std::move(gp);
    return body;
}

class MapProgress : public ::testing::Test {
  protected:
    void SetUp() override {
        // Counts upload requests. The lambda holds this fixture's address, so TearDown has to
        // clear the hook before the fixture is destroyed.
        WSManager::gameProgressSyncHookForTest = [this] { ++progressPosts; };
    }
    void TearDown() override { WSManager::gameProgressSyncHookForTest = {}; }

    ReportLog log;
    int progressPosts = 0;
};

}  // namespace

// The digit, the star sum, the range and the next unlocked level all follow from one win. A replay
// that improves nothing still returns true, so the result does not tell whether the record
// changed.
TEST_F(MapProgress, FirstWinRecordsStarsRangeLevelAndAsksForAnUpload) {
    pexla_test::StoreAccount(77);
    EXPECT_TRUE(UserMgr::UpdateGameProgress(7, 2, true));
    EXPECT_EQ(StoredRow()[7], '2');
    EXPECT_EQ(UserMgr::GetStars(Mode::MAP), 2);
    EXPECT_EQ(RangeStored(), "7|7");
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 8);
    EXPECT_EQ(progressPosts, 1);

    // Winning again with as many lives or fewer changes nothing; one more life adds one star.
    EXPECT_TRUE(UserMgr::UpdateGameProgress(7, 2, true));
    EXPECT_EQ(UserMgr::GetStars(Mode::MAP), 2);
    EXPECT_EQ(progressPosts, 1);
    EXPECT_TRUE(UserMgr::UpdateGameProgress(7, 3, true));
    EXPECT_EQ(UserMgr::GetStars(Mode::MAP), 3);
    EXPECT_EQ(StoredRow()[7], '3');
}

// Index 0 is the leading character, not a level, and size() is one past the last level. Both are
// refused before a file is written.
TEST_F(MapProgress, LevelOutsideTheTextIsReportedAndChangesNothing) {
    EXPECT_FALSE(UserMgr::UpdateGameProgress(0, 3, true));
    EXPECT_FALSE(
        UserMgr::UpdateGameProgress(static_cast<int>(UserMgr::DEFAULT_GAME_PROGRESS().size()), 3, true));
    EXPECT_TRUE(log.Contains("lvl:0 gameProgressLength:"));
    EXPECT_FALSE(UserData::FileExist());
}

TEST_F(MapProgress, RangeWidensToTheImprovedLevel) {
    struct Case {
        int level;
        const char* range;
    };
    for (const Case c : {Case{10, "5|20"}, Case{3, "3|20"}, Case{25, "5|25"}}) {
        // Resets the range for each case. Level 10 lies inside 5 to 20 and leaves it alone, 3
        // lowers the first end, and 25 raises the last.
        TavrinPrefs::SetString(UserMgr::SP_USER_GAME_PROGRESS_R2S, "5|20", true);
        EXPECT_TRUE(UserMgr::UpdateGameProgress(c.level, 1, true));
        EXPECT_EQ(RangeStored(), c.range) << c.level;
    }
}

// The stored values are a reversed range, a single number, text, and a negative level. Reading any
// of them has side effects: the range is erased and the full-sync flag is set, so the lost range
// is made up for by a full merge.
TEST_F(MapProgress, InvalidRangeBecomesAFullMergeRequest) {
    for (const char* stored : {"9|4", "3", "a|b", "-1|4"}) {
        TavrinPrefs::SetString(UserMgr::SP_USER_GAME_PROGRESS_R2S, stored, true);
        // Cleared each time so that every bad value has to set the flag by itself.
        UserMgr::ClearFullSyncFlag();
        EXPECT_EQ(UserMgr::GetRange2Sync(), (std::array<int, 2>{0, 0})) << stored;
        EXPECT_EQ(RangeStored(), "<none>");
        EXPECT_TRUE(UserMgr::GetFullSyncFlag());
    }
}

TEST_F(MapProgress, StoredCharacterThatIsNoStarDigitReadsAsNoStars) {
    std::string text = UserMgr::DEFAULT_GAME_PROGRESS();
    text[5] = '9';
    UserData::SaveData(text, UserData::RowData::GAME_PROGRESS, true);
    // Were '9' taken as nine stars, a one-star win would be no improvement and the digit would
    // stay. Read as 0, it becomes '1' and the star sum grows by 1.
    EXPECT_TRUE(UserMgr::UpdateGameProgress(5, 1, true));
    EXPECT_EQ(StoredRow()[5], '1');
    EXPECT_EQ(UserMgr::GetStars(Mode::MAP), 1);
}

TEST_F(MapProgress, FailedWriteSaysFalseAndKeepsTheChangeForTheNextWrite) {
    pexla_test::StoreAccount(77);
    UserMgr::GetGameProgress();  // Cached before the file becomes unwritable.
    // A folder where the file belongs: the rewrite cannot replace it.
    const std::filesystem::path blocked = UserData::fullPathName();
    std::filesystem::create_directories(blocked);
    // A file inside keeps the folder from being empty, so a plain remove cannot clear it out of
    // the way either.
    std::ofstream(blocked / "keep") << "x";

    // False reports only the failed write: the cached text, the range and the unlocked level have
    // all moved on.
    EXPECT_FALSE(UserMgr::UpdateGameProgress(4, 2, true));
    EXPECT_EQ(UserMgr::GetGameProgress()[4], '2');
    EXPECT_EQ(RangeStored(), "4|4");
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 5);

    std::filesystem::remove_all(blocked);
    // The next successful write carries both wins: "201" is level 4 with two stars, level 5 with
    // none and level 6 with one.
    EXPECT_TRUE(UserMgr::UpdateGameProgress(6, 1, true));
    EXPECT_EQ(StoredRow().substr(4, 3), "201");
}

TEST_F(MapProgress, PageMergeComparesThePageWithTheServersPaddedDigits) {
    pexla_test::StoreAccount(77);
    TavrinPrefs::SetInt(UserMgr::SP_MAX_LEVEL_UNLOCKED, 30, true);
    // Levels 1 to 25 hold '1', then level 26 has 0 stars, 27 has 1 and 28 has 2. Page 2 starts at
    // level 26, so the reply's 3, 3, 0 meet exactly these three, and the larger digit wins each
    // time.
    UserData::SaveData(ProgressWith(std::string(25, '1') + "012"), UserData::RowData::GAME_PROGRESS, true);
    // Ten digits for levels 26 to 35; the rest of the page is padded with '0'.
    UserMgr::SyncData(Reply(77, "3300000000"), UserPostSent{.mapPage = 2});
    EXPECT_EQ(StoredRow().substr(25, 5), "13320");  // Level 28: local 2, server 0: kept.
    EXPECT_EQ(RangeStored(), "28|28");              // And offered for upload.
    EXPECT_EQ(std::string(UserMgr::GetGameProgress()).substr(1, 3), "111");  // Page 1 untouched.
}

TEST_F(MapProgress, ReplyMergesOntoThePageItsRequestAskedFor) {
    pexla_test::StoreAccount(77);
    // The post asked for page 1; by the time the reply lands the player has reached page 3.
    TavrinPrefs::SetInt(UserMgr::SP_MAX_LEVEL_UNLOCKED, 60, true);
    // The digits do not say which page they belong to. Level 60 lies on page 3 (levels 51 to 75),
    // so picking the page from the current level would put them there instead of on levels 1 to
    // 25.
    UserMgr::SyncData(Reply(77, std::string(25, '2')), UserPostSent{.mapPage = 1});
    const std::string row = StoredRow();
    EXPECT_EQ(row.substr(1, 25), std::string(25, '2'));
    EXPECT_EQ(row.substr(51, 25), std::string(25, '0'));
    EXPECT_EQ(RangeStored(), "<none>");
}

TEST_F(MapProgress, MergeWidensTheRangeWithoutDroppingOrInvertingIt) {
    pexla_test::StoreAccount(77);
    TavrinPrefs::SetString(UserMgr::SP_USER_GAME_PROGRESS_R2S, "30|40", true);
    UserData::SaveData(ProgressWith("003"), UserData::RowData::GAME_PROGRESS, true);
    // Level 3 has three stars here and one on the server, so it must be uploaded. Replacing the
    // range would give 3|3 and lose 30 to 40; moving the wrong end would give 30|3.
    UserMgr::SyncData(Reply(77, "001"), UserPostSent{.mapPage = 1});
    EXPECT_EQ(RangeStored(), "3|40");  // Level 3 joins below the first level; the last one stays.
}

TEST_F(MapProgress, FullMergeOnAFreshInstallTakesTheServersProgress) {
    pexla_test::StoreAccount(77);
    UserMgr::SetFullSyncFlag();
    const std::string server = "3" + std::string(20, '3') + std::string(20, '1');  // Levels 1 to 40.
    UserMgr::SyncData(Reply(77, server), UserPostSent{.mapPage = 0});
    const std::string row = StoredRow();
    EXPECT_EQ(row.substr(1, 40), server.substr(1));
    EXPECT_EQ(row[41], '0');
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 41);
    // Levels 1 to 20 give 60 stars and levels 21 to 40 give 20.
    EXPECT_EQ(UserMgr::GetStars(Mode::MAP), 80);
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 40);
    EXPECT_FALSE(UserMgr::GetFullSyncFlag());
    EXPECT_GT(TavrinPrefs::GetLong(UserMgr::SP_FULL_SYNC_TIMESTAMP, 0), 0);
    // Every digit came from the server, so nothing is left to upload.
    EXPECT_EQ(RangeStored(), "<none>");
}

TEST_F(MapProgress, FullMergeKeepsWhatTheServerLacksFillsBelowAndMarksTheMasterSequence) {
    pexla_test::StoreAccount(77);
    // Local: level 2 with three stars and level 400 won; the server knows level 1 and level 2 with one star.
    std::string local = UserMgr::DEFAULT_GAME_PROGRESS();
    local[2] = '3';
    local[400] = '1';
    UserData::SaveData(local, UserData::RowData::GAME_PROGRESS, true);
    UserMgr::SyncData(Reply(77, "311"), UserPostSent{.mapPage = 0});
    const std::string row = StoredRow();
    EXPECT_EQ(row.substr(1, 3), "131");  // Level 3, below the highest starred level, counts as won.
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 401);
    // Level 2 is better here and level 400 is unknown to the server. One range has to cover both,
    // so it spans everything between them.
    EXPECT_EQ(RangeStored(), "2|400");
    EXPECT_TRUE(MapAnimationsMgr::HasPlayedMasterSequence());
    EXPECT_EQ(UserMgr::GetStars(Mode::MAP), 5);  // The sum before the fill: 1 + 3 + 1.
}

TEST_F(MapProgress, RecordOfAnotherAccountChangesNothing) {
    pexla_test::StoreAccount(77);
    Body_User body = Reply(78, std::string(25, '3'));
    // Reply carries 3 gems, the same balance that is expected below, so only a different number
    // can reveal a record applied by mistake.
    body.ge = 20;
    UserMgr::SyncData(body, UserPostSent{.mapPage = 1});
    EXPECT_TRUE(log.Contains("Invalid user to sync: 77 vs 78"));
    EXPECT_EQ(UserMgr::GetGems(), 3);
    EXPECT_FALSE(UserData::FileExist());
}

// With no account stored, the first reply's id is adopted instead of being compared, and the
// sign-in event fires once. The 150 won levels unlock level 151 and bring the map difficulty to
// NORMAL.
TEST_F(MapProgress, FirstReplyStoresTheAccountAndAReturningPlayerGetsTheEarnedDifficulty) {
    int signedIn = 0;
    UserMgr::On_UserSignedIn.Add([&] { ++signedIn; });
    UserMgr::SetFullSyncFlag();
    UserMgr::SyncData(Reply(55, "3" + std::string(150, '2')), UserPostSent{});
    EXPECT_EQ(UserMgr::GetUserGameID(), 55);
    EXPECT_EQ(signedIn, 1);
    EXPECT_EQ(UserMgr::GetProfileDescriptor(), "Nick");
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 151);
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::MAP), DifficultyMgr::Difficulty::NORMAL);
}

// The leading 'x' becomes '3' and the rest is padded to full length. The digits 0, 1, 2, 3 belong
// to levels 1 to 4: six stars, with level 5 unlocked.
TEST_F(MapProgress, LegacyProgressIsImportedOnceAndAGemBalanceIsNot) {
    TavrinPrefs::SetString(UserMgr::SP_USER_GEMS, "x0123", true);
    EXPECT_TRUE(UserMgr::MigrateLegacyMapProgressIfNeeded());
    const std::string row = StoredRow();
    EXPECT_EQ(row.substr(0, 5), "30123");
    EXPECT_EQ(row.size(), UserMgr::DEFAULT_GAME_PROGRESS().size());
    EXPECT_EQ(UserMgr::GetStars(Mode::MAP), 6);
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 5);
    // Level 1 has no star but lies below the highest starred level, so it counts as won.
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 4);
    // The old text and the gem balance share this key, so the import has to remove the text before
    // the key can hold a balance.
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(UserMgr::SP_USER_GEMS));
    EXPECT_FALSE(UserMgr::MigrateLegacyMapProgressIfNeeded());  // The row holds progress now.
}

TEST(LegacyMapProgress, BalancesAndForeignTextsAreNoOldProgress) {
    // "30", "3" and "300" begin like an old text but hold no star, which leaves them as gem
    // balances. The other two have a character that is no star digit and a wrong first character.
    for (const char* raw : {"30", "3", "300", "x01a2", "20123"}) {
        std::string normalized;
        EXPECT_FALSE(UserMgr::TryNormalizeLegacyMapProgress(raw, normalized)) << raw;
    }
    UserMgr::SetGems(30);
    EXPECT_FALSE(UserMgr::MigrateLegacyMapProgressIfNeeded());
    EXPECT_EQ(UserMgr::GetGems(), 30);
}

TEST(CloudProgress, HighestCompletedLevel) {
    EXPECT_EQ(UserMgr::GetHighestCompletedLevelFromCloudProgress(""), 0);
    EXPECT_EQ(UserMgr::GetHighestCompletedLevelFromCloudProgress("3"), 0);
    EXPECT_EQ(UserMgr::GetHighestCompletedLevelFromCloudProgress("3000"), 0);
    // Level 3 is the last one with a star; the gap at level 2 does not end the search.
    EXPECT_EQ(UserMgr::GetHighestCompletedLevelFromCloudProgress("31020"), 3);
}

// A kill at any moment of the import: the writes up to one point reach the disk and none after it. The next
// start must still end with the old progress's stars, wins and levels.
TEST_F(MapProgress, ALegacyImportKilledAtAnyWriteIsCompletedByTheNextStart) {
    namespace fs = std::filesystem;
    // With 0 no write of the import reaches the disk; each further round lets one more through.
    for (int survivingWrites = 0; survivingWrites <= 8; ++survivingWrites) {
        SCOPED_TRACE(survivingWrites);
        // The files go first and the memory after them, so that every round starts as a fresh
        // install with nothing left from the round before.
        for (const fs::directory_entry& entry : fs::directory_iterator(pexla_test::DataDir()))
            fs::remove_all(entry.path());
        pexla_test::ReloadPrefsFromDisk();
        UserMgr::ResetForTest();
        UserStatsMgr::InvalidateWonAllCache();
        // Stored before the hook is set, so the old text is on disk however early the import is
        // cut off.
        TavrinPrefs::SetString(UserMgr::SP_USER_GEMS, "x0123", true);

        int writes = 0;
        // Answers true for the first survivingWrites renames and false from then on. With 2, calls
        // 0 and 1 pass and the third is stopped.
        platform::Files::SetBeforeRenameHookForTest(
            [&](const fs::path&) { return writes++ < survivingWrites; });
        UserMgr::MigrateLegacyMapProgressIfNeeded();
        // Removed before the next start, whose own writes have to succeed; the hook also refers to
        // this round's local counter.
        platform::Files::SetBeforeRenameHookForTest({});

        // The next start.
        pexla_test::ReloadPrefsFromDisk();
        // Together with the reload above, this forgets what the killed run held in memory, which
        // would otherwise hide a write that never reached the disk.
        UserMgr::ResetForTest();
        UserStatsMgr::InvalidateWonAllCache();
        // The result is not checked: it depends on how far the first run got. Only the final state
        // has to be the same.
        UserMgr::MigrateLegacyMapProgressIfNeeded();
        EXPECT_EQ(StoredRow().substr(0, 5), "30123");
        EXPECT_EQ(UserMgr::GetStars(Mode::MAP), 6);
        EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 5);
        EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 4);
    }
    log.errors.clear();
}
