// The achievements record: the catalogue's id rule, unlocks through the owners of measured values, the
// re-check that never nests, the merge with the server, the lists and their order, and damaged lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "progress/AchievementMgr.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/progress/AchievementTestSupport.h"
#include "tests/progress/ProgressTestSupport.h"

namespace {

using pexla_test::CatalogueRecord;
using pexla_test::Ids;
using pexla_test::LoadLists;
using pexla_test::TestCatalogue;
using Type = AchievementMgr::AchievementType;
using Mode = GameModeMgr::Mode;

// Drives the achievements record through its public calls and checks its lists, announcements,
// error reports and stored strings. The fixture listens for unlocks and collects their ids. Tests
// either use the packaged catalogue and raise values through their owners, or build a
// TestCatalogue and then call LoadLists, in that order, because the reload is what reads both the
// catalogue and the stored strings. Status holds a day such as 20261227 per id, 0 meaning locked,
// and Steps holds the progress; both are indexed by id.
constexpr int kToday = 20261227;  // The fixed device date; the server clock is never set here.

// CatalogueRecord keeps the type as a plain int, so that a test can also write a number that is no
// type at all; a scoped enum needs this cast to get there.
int Type_(Type t) {
    return static_cast<int>(t);
}

// Gives a stored list of count zeros, so Zeros(3) is "0|0|0".
std::string Zeros(int count) {
    return TavrinTools::ArrayInt2String(std::vector<int>(static_cast<std::size_t>(count), 0), '|');
}

// The fixture's listener is added before any listener of a test, and a test that adds its own
// keeps this one running beside it.
class Achievements : public ::testing::Test {
  protected:
    void SetUp() override {
        AchievementMgr::OnAchievementUnlocked_Callback.Add(
            [this](const AchievementMgr::AchievementItem& item) { unlocked.push_back(item.id); });
    }
    // Drops the listeners added by the tests too. They capture the fixture or locals of a test
    // body by reference, so none may outlive its test.
    void TearDown() override { AchievementMgr::OnAchievementUnlocked_Callback.Clear(); }

    pexla_test::ReportLog log;
    // Ids in the order they were announced. Tests compare the whole vector, so a second
    // announcement of the same id or a changed order fails as well.
    std::vector<int> unlocked;
};

}  // namespace

TEST_F(Achievements, ThePackagedCatalogueHoldsTheIdsTheScreensNameAndEachLoadsItsRecord) {
    const auto& items = AchievementMgr::Instance().Achievements();
    ASSERT_EQ(AchievementMgr::GetAchievementsCount(), 25);
    // Position and id must agree, because status and steps are looked up with the id as index.
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].id, static_cast<int>(i));
    EXPECT_EQ(items[6].type, Type::CURRENCY);  // Gems spent down to none.
    EXPECT_EQ(items[6].targetValue, 0);
    EXPECT_EQ(items[7].type, Type::CURRENCY);  // Gems saved, twice.
    EXPECT_EQ(items[8].type, Type::CURRENCY);
    EXPECT_GT(items[8].targetValue, items[7].targetValue);
    EXPECT_EQ(items[19].type, Type::TROPHY);  // A completed month.
    EXPECT_EQ(items[19].targetValue, 1);
    EXPECT_EQ(items[22].type, Type::MEDAL);  // A first event.
    EXPECT_EQ(items[22].targetValue, 1);
    EXPECT_EQ(items[0].icon, "Sprites/achievements/win");
    EXPECT_TRUE(log.errors.empty());
}

// What is kept is the unbroken run of ids from 0. The files are written in the order of the ids
// given, and {2, 0, 1} still keeps all 3, so file order does not count. {0, 1, 3, 4} breaks at the
// missing 2 and keeps 2, {0, 1, 1, 2} breaks at the second 1 and keeps 2, and {-1, 0, 1} keeps
// none.
TEST_F(Achievements, CatalogueIdsThatAreNotZeroToCountMinusOneAreReportedAndCutThere) {
    struct Case {
        const char* what;
        std::vector<int> ids;
        int kept;
    };
    const Case cases[] = {
        {"in order", {2, 0, 1}, 3},       {"a gap", {0, 1, 3, 4}, 2},       {"a repeat", {0, 1, 1, 2}, 2},
        {"a negative id", {-1, 0, 1}, 0}, {"not starting at 0", {1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CatalogueRecord> records;
        for (int id : c.ids)
            records.push_back({id, Type_(Type::WIN)});
        // Has to stay alive for the rest of the loop body: its destructor points the resource
        // folder back to where it was.
        TestCatalogue catalogue(records);
        log.errors.clear();
        // Four stored entries are at least as many as any case has records, so both lists have to
        // be cut to the kept count.
        LoadLists("20260101|20260102|20260103|20260104", "1|1|1|1");
        EXPECT_EQ(AchievementMgr::GetAchievementsCount(), c.kept);
        EXPECT_EQ(AchievementMgr::Instance().Status().size(), static_cast<std::size_t>(c.kept));
        EXPECT_EQ(AchievementMgr::Instance().Steps().size(), static_cast<std::size_t>(c.kept));
        EXPECT_EQ(log.Contains("Achievement catalogue"), c.kept != static_cast<int>(c.ids.size()));
        // Every look-up stays inside the lists.
        AchievementMgr::CheckAll();
        // Five days, all later than the stored ones and more than any of the catalogues holds: a
        // merge that followed the server's length would write past the lists.
        AchievementMgr::SyncData(std::string("20270101|20270101|20270101|20270101|20270101"));
        AchievementMgr::GetPendingList();
        AchievementMgr::GetCompletedList();
        AchievementMgr::AchievementListItem item;
        // Id 2 is the third entry, so it is found only where all three ids were kept.
        EXPECT_EQ(AchievementMgr::TryGetAchievementListItem(2, item), c.kept > 2);
    }
}

TEST_F(Achievements, OwnersOfMeasuredValuesUnlockDatedAndUnseen) {
    EXPECT_FALSE(AchievementMgr::AreUnlockedNews());
    UserStatsMgr::NewWon(Mode::CLASSIC, DifficultyMgr::Difficulty::EASY);  // First victory.
    // Leaves 0 gems, which meets the target of 0 of id 6, a goal reached by going down.
    EXPECT_TRUE(UserMgr::UseGems(UserMgr::GetGems()));                     // Every gem spent.
    // The value is the highest level open to play, so 11 means 10 levels completed.
    UserMgr::SetMaxLevelUnlocked(11);                                      // Ten map levels done.
    UserMgr::SetStars(Mode::MAP, 10);                                      // Ten stars.
    // Each of the four calls runs its own check, so the ids come in the order of the calls.
    EXPECT_EQ(unlocked, (std::vector<int>{0, 6, 11, 16}));
    const std::vector<int>& status = AchievementMgr::Instance().Status();
    // Stops the test before the look-ups below, which go up to id 16.
    ASSERT_GT(status.size(), 16u);
    for (int id : unlocked)
        EXPECT_EQ(status[static_cast<std::size_t>(id)], kToday) << id;
    EXPECT_EQ(AchievementMgr::GetCompletedAchievementsCount(), 4);
    EXPECT_TRUE(AchievementMgr::AreUnlockedNews());
    // Steps of the locked incremental ones moved; a non-incremental one keeps 0.
    EXPECT_EQ(AchievementMgr::Instance().Steps()[1], 1);    // 1 of 10 wins.
    EXPECT_EQ(AchievementMgr::Instance().Steps()[12], 10);  // 10 of 50 levels.
    EXPECT_EQ(AchievementMgr::Instance().Steps()[0], 0);
    // Both lists are on disk after every check.
    pexla_test::ReloadPrefsFromDisk();
    // Read after the reload, so the string comes from the disk and not from values still held in
    // memory.
    const auto stored =
        TavrinTools::String2ArrayInt(TavrinPrefs::GetString(AchievementMgr::SP_STATUS, ""), '|');
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[16], kToday);
    // The first two entries: 0 for the win that has no steps, 1 for the first of ten wins.
    EXPECT_EQ(TavrinPrefs::GetString(AchievementMgr::SP_INCREMENTAL_STEPS, "").substr(0, 4), "0|1|");

    // Clearing the mark removes its key instead of storing a false value, hence the check with no
    // default.
    AchievementMgr::SetUnlockedNews(false);
    EXPECT_FALSE(TavrinPrefs::GetString(AchievementMgr::SP_UNLOCKED_NEWS, std::nullopt).has_value());
    unlocked.clear();
    // Level 12 still meets the goal of ten levels, and the win below still meets that of the first
    // victory. Neither may be dated or announced again.
    UserMgr::SetMaxLevelUnlocked(12);  // Unlocked ones are never measured again.
    UserStatsMgr::NewWon(Mode::MAP, DifficultyMgr::Difficulty::EASY);
    EXPECT_TRUE(unlocked.empty());
}

// A currency target of 0 is met by having that many gems or fewer, a positive one by having at
// least that many. With 14 gems neither rule holds, 15 meets record 1, and 0 meets record 0.
TEST_F(Achievements, CurrencyRulesAndAtLeastNeverUnlocksAtZero) {
    TestCatalogue catalogue({{0, Type_(Type::CURRENCY), 0, false},
                             {1, Type_(Type::CURRENCY), 15, true},
                             {2, Type_(Type::STAR), 0, true},
                             {3, 99, 0, true}});  // A type this version does not know.
    LoadLists("");
    UserMgr::SetGems(14);
    EXPECT_TRUE(unlocked.empty());
    // Progress of a locked incremental rule is the measured value itself, here 14 of 15.
    EXPECT_EQ(AchievementMgr::Instance().Steps()[1], 14);
    UserMgr::SetGems(15);
    EXPECT_EQ(unlocked, (std::vector<int>{1}));
    UserMgr::SetGems(0);
    // Record 1 stays unlocked although the gems are gone; the spending adds only record 0.
    EXPECT_EQ(unlocked, (std::vector<int>{1, 0}));
    AchievementMgr::CheckAll();  // Stars 0: an at-least rule with target 0 stays locked.
    EXPECT_EQ(unlocked, (std::vector<int>{1, 0}));
    // The unknown type has a target of 0 as well, and must stay locked instead of matching by
    // accident.
    EXPECT_EQ(AchievementMgr::Instance().Status()[3], 0);
}

// Adding gems inside the listener asks for another check while one is still running. If that check
// ran at once, the second unlock would be raised before the first listener returned, and depths
// would read 1, 2. Put off until the running one ends, it gives 1, 1.
TEST_F(Achievements, AChecksReachedFromAnUnlockListenerRunsAfterTheRunningOne) {
    int depth = 0;
    std::vector<int> depths;
    AchievementMgr::OnAchievementUnlocked_Callback.Add([&](const AchievementMgr::AchievementItem& item) {
        ++depth;
        depths.push_back(depth);
        // Limited to the win, so that the saver's own unlock does not add another 12 gems.
        if (item.id == 0)
            UserMgr::AddGems(12);  // 3 + 12 = 15: the saver's goal, met inside the win's unlock.
        --depth;
    });
    UserStatsMgr::NewWon(Mode::CLASSIC, DifficultyMgr::Difficulty::EASY);
    EXPECT_EQ(unlocked, (std::vector<int>{0, 7}));
    EXPECT_EQ(depths, (std::vector<int>{1, 1}));  // The saver's unlock came after the win's raise ended.
    EXPECT_EQ(AchievementMgr::Instance().Status()[7], kToday);
}

// The listener wipes the player while the check that called it is still working on the record. The
// record has to be emptied in place: its address stays the same, so references held by the running
// check remain valid.
TEST_F(Achievements, AResetFromInsideACheckLeavesNoStaleRecordBehind) {
    AchievementMgr* before = &AchievementMgr::Instance();
    AchievementMgr::OnAchievementUnlocked_Callback.Add([](const AchievementMgr::AchievementItem& item) {
        if (item.id == 0)
            UserMgr::ResetPlayer();
    });
    UserStatsMgr::NewWon(Mode::CLASSIC, DifficultyMgr::Difficulty::EASY);
    EXPECT_EQ(&AchievementMgr::Instance(), before);
    EXPECT_EQ(AchievementMgr::GetAchievementsCount(), 25);
    EXPECT_EQ(AchievementMgr::GetCompletedAchievementsCount(), 0);  // The reset wiped the wins as well.
    AchievementMgr::Reset();
    EXPECT_EQ(&AchievementMgr::Instance(), before);
    // A reset list is still full length, one 0 per catalogue entry, so look-ups by id keep
    // working.
    EXPECT_EQ(AchievementMgr::Instance().Status(), std::vector<int>(25, 0));
}

// For each id the larger number, which is the later day, wins. The upload string is the whole
// merged list, and it is set only when at least one local day is ahead of the server's. With
// "0|20261210|0" against "20261201|0", id 0 comes from the server, id 1 from here, and the missing
// third entry counts as 0; "20261201|20261210|0" is both kept and sent.
TEST_F(Achievements, MergeTakesTheLaterDayPerIdAndMarksOnlyLocalOnesForUpload) {
    TestCatalogue catalogue({{0}, {1}, {2}});
    struct Case {
        const char* what;
        std::string local;
        std::optional<std::string> cloud;
        std::string merged;
        std::optional<std::string> toSync;
    };
    const Case cases[] = {
        {"nothing anywhere", "", std::nullopt, "0|0|0", std::nullopt},
        {"empty server list", "0|0|0", std::string(""), "0|0|0", std::nullopt},
        {"server unlock only", "0|0|0", std::string("20261201"), "20261201|0|0", std::nullopt},
        {"server's later day wins", "20261201|0|0", std::string("20261215|0|0"), "20261215|0|0",
         std::nullopt},
        {"local later day kept and sent", "20261220|0|0", std::string("20261215|0|0"), "20261220|0|0",
         std::string("20261220|0|0")},
        {"both sides ahead somewhere", "0|20261210|0", std::string("20261201|0"), "20261201|20261210|0",
         std::string("20261201|20261210|0")},
        {"longer server list cut", "0|0|0", std::string("1|2|3|4|5"), "1|2|3", std::nullopt},
        {"server list that does not read", "0|20261210|0", std::string("20261201|x"), "0|20261210|0",
         std::string("0|20261210|0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An upload left over from an earlier merge. Each merge has to replace or delete it, or
        // the cases that expect nothing to send would return "stale".
        TavrinPrefs::SetString(AchievementMgr::SP_STATUS_TO_SYNC, "stale", true);
        LoadLists(c.local);
        // Cleared after loading, so that the reports looked at below come from the merge alone.
        log.errors.clear();
        ASSERT_NO_THROW(AchievementMgr::SyncData(c.cloud));
        EXPECT_EQ(TavrinTools::ArrayInt2String(AchievementMgr::Instance().Status(), '|'), c.merged);
        EXPECT_EQ(AchievementMgr::GetAchievementsToSync(), c.toSync);
        // A server list that cannot be read is reported and then counts as empty, so the local day
        // goes up in full. The other cases must not report it.
        EXPECT_EQ(log.Contains("does not read"), std::string(c.what) == "server list that does not read");
        pexla_test::ReloadPrefsFromDisk();
        // Leaves out just the first case, where nothing was stored and nothing was merged, so what
        // the key holds is left open.
        if (c.merged != "0|0|0" || !c.local.empty()) {
            EXPECT_EQ(TavrinPrefs::GetString(AchievementMgr::SP_STATUS, ""), c.merged);
        }
    }
    EXPECT_TRUE(unlocked.empty());  // A merge announces nothing.
    EXPECT_FALSE(AchievementMgr::AreUnlockedNews());
}

TEST_F(Achievements, ALocalUnlockIsMarkedForUploadByTheNextMerge) {
    // A first merge with nothing on either side, so that no upload is waiting before the win.
    AchievementMgr::SyncData(std::string(""));
    UserStatsMgr::NewWon(Mode::CLASSIC, DifficultyMgr::Difficulty::EASY);
    EXPECT_EQ(AchievementMgr::GetAchievementsToSync(), std::nullopt);  // Not before the merge finds it.
    AchievementMgr::SyncData(std::string(""));
    const auto toSync = AchievementMgr::GetAchievementsToSync();
    ASSERT_TRUE(toSync);
    // Nine characters are the eight digits of the day and the separator: the win is id 0, the
    // first entry.
    EXPECT_EQ(toSync->substr(0, 9), std::to_string(kToday) + "|");
    // Hands the same list back as the server's. Equal days are not ahead, so the upload mark goes
    // away.
    AchievementMgr::SyncData(*toSync);  // The server has it now.
    EXPECT_EQ(AchievementMgr::GetAchievementsToSync(), std::nullopt);
}

// One bad entry spoils the whole list: the readable 20260101 in front of "zz" is dropped too, and
// "3|" fails on its empty last entry. Both lists then read as 25 zeros.
TEST_F(Achievements, StoredListsThatDoNotReadAreReportedAndReadAsAllLocked) {
    TavrinPrefs::SetString(AchievementMgr::SP_STATUS, "20260101|zz", true);
    TavrinPrefs::SetString(AchievementMgr::SP_INCREMENTAL_STEPS, "3|", true);
    // There is no LoadLists here, so the strings must be stored before this call, which is
    // expected to read them.
    ASSERT_NO_THROW(AchievementMgr::Instance());
    EXPECT_EQ(AchievementMgr::Instance().Status(), std::vector<int>(25, 0));
    EXPECT_EQ(AchievementMgr::Instance().Steps(), std::vector<int>(25, 0));
    EXPECT_TRUE(log.Contains("kvx.m_AcM_050"));
    EXPECT_TRUE(log.Contains("kvx.m_AcM_002"));
    // Shorter and longer lists are padded and cut.
    LoadLists("20260101", "1|2|3|" + Zeros(30));
    EXPECT_EQ(AchievementMgr::Instance().Status()[0], 20260101);
    // One stored day is padded with zeros to 25 entries, while the steps, 3 + 30 = 33 entries, are
    // cut to 25.
    EXPECT_EQ(AchievementMgr::Instance().Status().size(), 25u);
    EXPECT_EQ(AchievementMgr::Instance().Steps()[2], 3);
    EXPECT_EQ(AchievementMgr::Instance().Steps().size(), 25u);
}

// Id 2 has the newest day. Ids 0 and 4 share 1 December and go by id. Id 1 holds a 1, which is not
// a day, so it comes last without a date, and id 3 is locked and left out.
TEST_F(Achievements, CompletedListIsNewestFirstAndAStatusThatIsNoDayIsListedUndated) {
    TestCatalogue catalogue({{0}, {1}, {2}, {3}, {4}});
    LoadLists("20261201|1|20261215|0|20261201");
    // Any status other than 0 counts as completed, the 1 included.
    EXPECT_EQ(AchievementMgr::GetCompletedAchievementsCount(), 4);
    const auto completed = AchievementMgr::GetCompletedList();
    EXPECT_EQ(Ids(completed), (std::vector<int>{2, 0, 4, 1}));
    ASSERT_TRUE(completed);
    ASSERT_TRUE((*completed)[0].completedDate);
    // A completed date is the midnight that starts the stored day.
    EXPECT_EQ((*completed)[0].completedDate->ToUnixMs(),
              (platform::CivilTime{2026, 12, 15, 0, 0}.ToUnixMs()));
    EXPECT_TRUE((*completed)[3].completed);
    EXPECT_FALSE((*completed)[3].completedDate.has_value());
    EXPECT_EQ((*completed)[3].completedPercentage, 100);

    // It has eight digits but names no real date, so only the date is dropped; the achievement
    // stays completed.
    LoadLists("20261399|0|0|0|0");  // A thirteenth month.
    AchievementMgr::AchievementListItem item;
    ASSERT_TRUE(AchievementMgr::TryGetAchievementListItem(0, item));
    EXPECT_TRUE(item.completed);
    EXPECT_FALSE(item.completedDate.has_value());

    // With nothing to show, the list is absent and not an empty vector, so callers must test it
    // before reading. The same goes for the pending list below.
    LoadLists("0|0|0|0|0");
    EXPECT_FALSE(AchievementMgr::GetCompletedList().has_value());
    LoadLists("1|1|1|1|1");
    EXPECT_FALSE(AchievementMgr::GetPendingList().has_value());
}

// The share decides first: 100, 66, 50, 50, 33, then four at 0. Ids 1 and 0 tie at 50, and order 1
// comes before order 2. Ids 3, 4, 5 and 7 share both 0 and order 1, so the id decides.
TEST_F(Achievements, PendingListIsClosestFirstThenByOrderThenById) {
    // The two percentages differ for targets of 0 or below: the pending list shows 0, so such
    // goals sink to its end, while the detail view shows 100.
    struct Row {
        CatalogueRecord record;
        int steps;
        int listed;  // Percentage in the pending list.
        int detail;  // Percentage in the detail view.
    };
    const std::vector<Row> rows = {
        {{0, Type_(Type::WIN), 10, true, 2}, 5, 50, 50},
        {{1, Type_(Type::WIN), 10, true, 1}, 5, 50, 50},       // Same share, earlier order.
        {{2, Type_(Type::WIN), 3, true, 1}, 2, 66, 66},        // 66.67 shows 66.
        {{3, Type_(Type::WIN), 10, false, 1}, 0, 0, 0},        // Not incremental.
        {{4, Type_(Type::CURRENCY), 0, true, 1}, 5, 0, 100},   // At most, target 0.
        {{5, Type_(Type::CURRENCY), -2, true, 1}, 3, 0, 100},  // At most, below 0.
        {{6, Type_(Type::WIN), 10, true, 1}, 25, 100, 100},    // Past the goal, clamped.
        {{7, Type_(Type::WIN), 10, true, 1}, 0, 0, 0},         // Ties on 0 % by order, then id.
        {{8, Type_(Type::WIN), 3, true, 1}, 1, 33, 33},
    };
    // Catalogue and steps are stored apart, so the table is split into two lists. Its ids must run
    // from 0 in table order, because both the steps and the rows below are found by id.
    std::vector<CatalogueRecord> records;
    std::vector<int> steps;
    for (const Row& r : rows) {
        records.push_back(r.record);
        steps.push_back(r.steps);
    }
    TestCatalogue catalogue(records);
    // The empty status leaves all locked, and loading does not run a check, so id 6 can be pending
    // with 25 steps of 10.
    LoadLists("", TavrinTools::ArrayInt2String(steps, '|'));
    const auto pending = AchievementMgr::GetPendingList();
    EXPECT_EQ(Ids(pending), (std::vector<int>{6, 2, 1, 0, 8, 3, 4, 5, 7}));
    ASSERT_TRUE(pending);
    for (const auto& item : *pending) {
        const Row& row = rows[static_cast<std::size_t>(item.id)];
        EXPECT_EQ(item.completedPercentage, row.listed) << item.id;
        EXPECT_FALSE(item.completed);
        AchievementMgr::AchievementListItem detail;
        ASSERT_TRUE(AchievementMgr::TryGetAchievementListItem(item.id, detail));
        EXPECT_EQ(detail.completedPercentage, row.detail) << item.id;
    }
    // The ids run from 0 to 8, so 9 is the first one past the end and -1 the first one below.
    AchievementMgr::AchievementListItem none;
    EXPECT_FALSE(AchievementMgr::TryGetAchievementListItem(9, none));
    EXPECT_FALSE(AchievementMgr::TryGetAchievementListItem(-1, none));
}

// The win fills status, steps and the news mark, and the merge adds the upload, so all four keys
// hold something before the reset. Afterwards each must be gone, not merely empty.
TEST_F(Achievements, ResetDeletesTheFourKeys) {
    UserStatsMgr::NewWon(Mode::CLASSIC, DifficultyMgr::Difficulty::EASY);
    AchievementMgr::SyncData(std::string(""));
    ASSERT_TRUE(AchievementMgr::GetAchievementsToSync());
    AchievementMgr::Reset();
    for (const char* key : {AchievementMgr::SP_STATUS, AchievementMgr::SP_INCREMENTAL_STEPS,
                            AchievementMgr::SP_STATUS_TO_SYNC, AchievementMgr::SP_UNLOCKED_NEWS})
        EXPECT_FALSE(TavrinPrefs::GetString(key, std::nullopt).has_value()) << key;
    EXPECT_EQ(AchievementMgr::GetCompletedAchievementsCount(), 0);
}

TEST(AchievementRarity, ColoursAndLabels) {
    using R = AchievementMgr::AchievementRarity;
    EXPECT_EQ(AchievementMgr::GetRarityColor(R::UNCOMMON),
              engine::Color(76 / 255.0f, 201 / 255.0f, 110 / 255.0f));
    // A number outside the enum gets white as its colour, while its label is absent.
    EXPECT_EQ(AchievementMgr::GetRarityColor(static_cast<R>(9)), engine::Color::White());
    EXPECT_EQ(AchievementMgr::GetRarityLabel(R::ULTRA_RARE), "Ultra rare");
    EXPECT_FALSE(AchievementMgr::GetRarityLabel(static_cast<R>(9)).has_value());
}

// Covers values too large, too small, not whole, and a number written as text. 4294967296 is 2 to
// the power of 32: narrowed to 32 bits it would quietly become 0, a valid target. The refused
// record would have been id 2, so the two before it still load.
TEST_F(Achievements, ARecordWhoseNumbersNoIntHoldsIsRefusedAndReported) {
    const char* fields[] = {"\"targetValue\": 3e86", "\"targetValue\": 1.5", "\"targetValue\": 4294967296",
                            "\"order\": -1e300", "\"type\": \"2\""};
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        TestCatalogue catalogue({{0, Type_(Type::WIN)}, {1, Type_(Type::WIN)}});
        // Written after the catalogue is built, as its constructor empties the folder first. The
        // name r9 does not collide with r0 and r1.
        platform::Files::AtomicWrite(pexla_test::DataDir() / "resources" / "Achievements" / "r9.json",
                                     std::string("{\"id\": 2, ") + field + "}");
        log.errors.clear();
        LoadLists("0");
        EXPECT_EQ(AchievementMgr::GetAchievementsCount(), 2);
        EXPECT_TRUE(log.Contains("Achievement record r9.json does not read"));
    }
    {
        // A whole number written as a real is still one.
        TestCatalogue catalogue({{0, Type_(Type::WIN)}});
        platform::Files::AtomicWrite(pexla_test::DataDir() / "resources" / "Achievements" / "r9.json",
                                     "{\"id\": 1, \"targetValue\": 2.0e1}");
        // The reload reads the added file too; 2.0e1 is exactly 20, so it passes as an int.
        LoadLists("0");
        ASSERT_EQ(AchievementMgr::GetAchievementsCount(), 2);
        EXPECT_EQ(AchievementMgr::Instance().Achievements()[1].targetValue, 20);
    }
    // The catalogue above is gone and the resource folder restored, but the record still holds its
    // two entries. Reading again keeps them out of later tests.
    AchievementMgr::ReloadForTest();
}
