// The gem wallet: the cap, spending, and the delta handed to a post, confirmed, rolled back or repaired,
// each step on disk in one save.
#include <gtest/gtest.h>

#include <vector>

#include "board/Game_Events.h"
#include "core/TavrinPrefs.h"
#include "platform/Clock.h"
#include "progress/UserMgr.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/progress/ProgressTestSupport.h"

namespace {

using pexla_test::ReloadPrefsFromDisk;

// Records every gem change and report line during a test. The wallet and its event are static, so
// the handler lives outside the fixture and has to be detached by hand.
class GemWallet : public ::testing::Test {
  protected:
    void SetUp() override {
        Game_Events::On_Gems_Change.Add([this](int gems) { events.push_back(gems); });
    }
    // The handler captures this fixture; left attached, it would write into a destroyed vector at
    // the next gem change.
    void TearDown() override { Game_Events::On_Gems_Change.Clear(); }

    // Writes the pending delta directly, without touching the balance or raising an event, so a
    // test can start from any delta.
    static void SetPending(int delta) { TavrinPrefs::SetInt(UserMgr::SP_USER_GEMS_TO_SYNC, delta, true); }

    pexla_test::ReportLog log;
    std::vector<int> events;
};

}  // namespace

TEST_F(GemWallet, NewPlayerHasThreeGemsAndGainsAreCutToTheCap) {
    EXPECT_EQ(UserMgr::GetGems(), 3);
    // Setting a balance is no gain to report: the pending delta below counts only the 2 of the 5
    // added gems that fit between 28 and 30.
    UserMgr::SetGems(28);
    UserMgr::AddGems(5);
    EXPECT_EQ(UserMgr::GetGems(), 30);
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 2);
    events.clear();
    for (const int amount : {1, 0, -4}) {
        UserMgr::AddGems(amount);
        EXPECT_EQ(UserMgr::GetGems(), 30);
    }
    // At the cap neither a gain nor a zero or negative amount raises an event or changes the
    // delta.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 2);
}

TEST_F(GemWallet, SpendingNeedsEnoughGemsAndAPositiveAmount) {
    UserMgr::SetGems(2);
    EXPECT_FALSE(UserMgr::UseGems(3));
    EXPECT_FALSE(UserMgr::UseGems(0));
    EXPECT_FALSE(UserMgr::UseGems(-5));  // Would otherwise add gems past the cap and a false delta.
    EXPECT_EQ(UserMgr::GetGems(), 2);
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 0);
    EXPECT_TRUE(UserMgr::UseGems(2));
    EXPECT_EQ(UserMgr::GetGems(), 0);
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), -2);
    // One event comes from SetGems and one from the successful spend; the three refused spends
    // raise none.
    EXPECT_EQ(events, (std::vector<int>{2, 0}));
}

TEST_F(GemWallet, OneDeltaInFlightAtATime) {
    SetPending(3);
    // Handing out moves the delta: it leaves pending and stays in flight until it is confirmed or
    // rolled back.
    EXPECT_EQ(UserMgr::GetGemsToSync("up"), 3);
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 0);
    UserMgr::AddGems(1);
    EXPECT_EQ(UserMgr::GetGemsToSync("uu"), 0);  // "up" holds the delta in flight.
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 1);
    // Even the owner gets nothing while its own delta is in flight, so the same 3 gems cannot be
    // sent twice.
    EXPECT_EQ(UserMgr::GetGemsToSync("up"), 0);
}

TEST_F(GemWallet, OnlyTheOwnerConfirmsOrRollsBack) {
    SetPending(3);
    UserMgr::GetGemsToSync("up");
    UserMgr::ConfirmGemsToSync("uu");
    UserMgr::RollbackGemsToSync("UP");  // Owners compare exactly.
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 3);
    UserMgr::ConfirmGemsToSync("up");
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 0);
}

TEST_F(GemWallet, RollbackReturnsTheDeltaToPendingAndAnOwnerlessDeltaBelongsToAnyPost) {
    SetPending(4);
    UserMgr::GetGemsToSync("");
    EXPECT_FALSE(
        platform::PreferenceBackend::Instance().HasKey(UserMgr::SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER));
    UserMgr::AddGems(2);
    // The returned 4 are added to the 2 gained meanwhile, which makes 6; overwriting pending would
    // lose one of the two.
    UserMgr::RollbackGemsToSync("udc");
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 6);
}

TEST_F(GemWallet, EveryWalletStepIsOnDiskAtOnce) {
    SetPending(5);
    UserMgr::GetGemsToSync("uu");
    ReloadPrefsFromDisk();
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 0);  // Not pending and in flight at once after a crash.
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 5);
    UserMgr::ConfirmGemsToSync("uu");
    ReloadPrefsFromDisk();
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);

    SetPending(2);
    UserMgr::GetGemsToSync("up");
    UserMgr::RollbackGemsToSync("up");
    ReloadPrefsFromDisk();
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 2);

    UserMgr::ClearGemsToSyncState();
    ReloadPrefsFromDisk();
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 0);
}

TEST_F(GemWallet, StaleOrFutureCheckOutIsRepairedAndHandedOutAgain) {
    struct Case {
        std::int64_t ageMs;  // Now minus the check-out time.
        bool repaired;
    };
    // An age of exactly 300000 ms, five minutes, is already stale, and one millisecond less is
    // not. A check-out time in the future, as after the clock was set back, is tolerated for one
    // minute but not for just over five.
    const Case cases[] = {
        {300000, true}, {299999, false}, {-60000, false}, {-300001, true}, {-86400000, true}};
    for (const Case c : cases) {
        UserMgr::ClearGemsToSyncState();
        SetPending(3);
        UserMgr::GetGemsToSync("up");
        platform::DeviceClock::AdvanceMs(c.ageMs);
        // A repair first returns the 3 to pending, then hands them to the new caller, who becomes
        // the owner. Otherwise "up" keeps them and "uu" gets 0.
        EXPECT_EQ(UserMgr::GetGemsToSync("uu"), c.repaired ? 3 : 0) << c.ageMs;
        EXPECT_EQ(TavrinPrefs::GetString(UserMgr::SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER, ""),
                  c.repaired ? "uu" : "up");
        // Undoes the shift so that each case measures its age from the same moment.
        platform::DeviceClock::AdvanceMs(-c.ageMs);
    }
    EXPECT_TRUE(pexla_test::ReportLog::Has(log.lines, "GemsSync repair stale inflight owner=up inflight=3"));
}

TEST_F(GemWallet, CheckOutWithoutATimeIsRepairedBySchedulerStart) {
    // Writes a delta in flight with no check-out time, so its age cannot be told and it would have
    // nothing to expire by.
    TavrinPrefs::SetInt(UserMgr::SP_USER_GEMS_TO_SYNC_INFLIGHT, -2, true);
    SetPending(1);
    UserMgr::RepairGemsToSyncState();
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
    // Deltas keep their sign when joined: 1 pending and -2 in flight make -1.
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), -1);
}

TEST_F(GemWallet, ServerBalanceReplacesTheLocalOneAndLeavesTheDeltas) {
    pexla_test::StoreAccount(9);
    SetPending(4);
    UserMgr::GetGemsToSync("uu");
    UserMgr::AddGems(1);
    Body_User body;
    body.id = 9;
    body.ge = 12;
    body.shs = "0|0|0|0|0";
    UserMgr::SyncData(body, UserPostSent{.mapPage = 1});
    // The server's 12 replaces the balance without adding the 4 in flight or the 1 pending; both
    // stay until their own posts settle them.
    EXPECT_EQ(UserMgr::GetGems(), 12);
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 4);
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 1);
    EXPECT_EQ(events.back(), 12);
    // The client then confirms what the merged post carried.
    UserMgr::ConfirmGemsToSync("uu");
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
    // Confirming drops only the 4 that were sent. The gem gained after the check-out still waits
    // for the next post.
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 1);
}

TEST_F(GemWallet, AServerBalanceOutsideTheWalletsRangeIsHeldToIt) {
    pexla_test::StoreAccount(9);
    struct Case {
        int server;
        int kept;
    };
    // Below 0 becomes 0 and above 30 becomes 30. The lowest int is written as a subtraction
    // because 2147483648 does not fit an int before the minus sign applies.
    for (const Case c :
         {Case{-5, 0}, Case{1000000, 30}, Case{30, 30}, Case{0, 0}, Case{-2147483647 - 1, 0}}) {
        SCOPED_TRACE(c.server);
        Body_User body;
        body.id = 9;
        body.ge = c.server;
        body.shs = "0|0|0|0|0";
        UserMgr::SyncData(body, UserPostSent{.mapPage = 1});
        EXPECT_EQ(UserMgr::GetGems(), c.kept);
        EXPECT_EQ(events.back(), c.kept);
        ReloadPrefsFromDisk();
        // The limited value is what was saved, so an out-of-range balance does not return after a
        // restart.
        EXPECT_EQ(UserMgr::GetGems(), c.kept);
    }
}
