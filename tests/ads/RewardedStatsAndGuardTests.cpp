// The rewarded histories and their preload answer, and the pre-game interstitial marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/PreGameInterstitialGuard.h"
#include "ads/RewardedIntentStats.h"
#include "core/TavrinPrefs.h"
#include "platform/CrashReporter.h"
#include "tests/core/LogTestSupport.h"

namespace {

using Placement = RewardedIntentStats::RewardedPlacement;

// Checks how a ten-digit offer history becomes a use ratio and a preload answer, and how a pending
// interstitial marker is consumed. In a history the newest offer stands at the right: 0 is an
// empty slot, 1 an offer not used, 2 an offer used. The tests seed a history or a marker, run
// operations on it, then compare the answers, the stored preferences or the log lines. Histories
// and markers are kept in TavrinPrefs, so the fixture resets before and after each test.
class RewardedStatsTest : public ::testing::Test {
  protected:
    void SetUp() override { pexla_test::ResetHubAndServices(); }
    void TearDown() override { pexla_test::ResetHubAndServices(); }
};

TEST_F(RewardedStatsTest, HistoriesGiveTheirRatioAndPreloadAnswer) {
    struct Case {
        std::string stored;
        float ratio;
        bool preload;
    };
    // The ratio is the count of 2s over the count of non-zero digits: "0000002221" gives 3 / 4 =
    // 0.75. The rows place the preload limit above 2/3 and no higher than 0.75. The ratio alone
    // does not decide: an empty history and ten unused offers both give 0, yet only the empty one
    // preloads.
    const std::vector<Case> cases = {
        {"", 0.0f, true},                    // Never offered.
        {"1111111111", 0.0f, false},         // Ten offers, none used.
        {"2222222222", 1.0f, true},          // All used.
        {"0000002221", 0.75f, true},         // 0.75 itself preloads.
        {"0000000211", 1.0f / 3.0f, false},  //
        {"0000000212", 2.0f / 3.0f, false},  // The example's life: no preload until more uses.
        {"12121", 0.0f, true},               // Wrong length: read as empty.
        {"000000000022", 0.0f, true},        //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The empty row writes nothing, so without this delete it would read the history left by
        // the row before. Setting the key directly, not through SaveHistory, hands the
        // wrong-length strings to the reader as they are.
        TavrinPrefs::DeleteKey("kvx.ads.ris_003");
        if (!c.stored.empty())
            TavrinPrefs::SetString("kvx.ads.ris_003", c.stored, true);
        EXPECT_FLOAT_EQ(RewardedIntentStats::GetConsumedRatio(Placement::Hint), c.ratio);
        EXPECT_EQ(RewardedIntentStats::ShouldPreload(Placement::Hint), c.preload);
    }
}

TEST_F(RewardedStatsTest, OpportunitiesShiftAndUsesMarkTheNewestUnused) {
    struct Case {
        std::string before;
        const char* operation;
        std::string after;
    };
    // An offer drops the leftmost digit and appends a 1. A use turns the rightmost 1 into a 2, so
    // "0000000211" becomes "0000000212"; marking the older offer would give "0000000221".
    const std::vector<Case> cases = {
        {"0000000000", "offer", "0000000001"},
        {"0000000001", "use", "0000000002"},
        {"0000000211", "use", "0000000212"},
        {"2111111111", "offer", "1111111111"},  // A full history drops its oldest slot.
        {"0000000022", "use", "0000000022"},    // Nothing unused: unchanged.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + " " + c.operation);
        RewardedIntentStats::SaveHistory(Placement::FortuneEvent, c.before);
        if (std::string(c.operation) == "offer")
            RewardedIntentStats::MarkLoadedOpportunity(Placement::FortuneEvent);
        else
            RewardedIntentStats::MarkConsumed(Placement::FortuneEvent);
        EXPECT_EQ(RewardedIntentStats::GetHistory(Placement::FortuneEvent), c.after);
    }
    // The empty history is never stored.
    RewardedIntentStats::SaveHistory(Placement::FortuneEvent, RewardedIntentStats::EMPTY_HISTORY);
    // The last row stored a non-empty history for this placement, so a missing key shows that
    // saving the empty history removes the old value and does not merely skip the write.
    EXPECT_FALSE(TavrinPrefs::GetString("kvx.ads.ris_005", std::nullopt).has_value());
}

TEST_F(RewardedStatsTest, AnIgnoredUseIsLoggedWithTheHistory) {
    Tavrin::TEST_MODE = true;  // Debug lines are written in the test build.
    pexla_test::LogCapture log;
    // With no 1 in the history, MarkConsumed has nothing to change and takes its logging path.
    RewardedIntentStats::SaveHistory(Placement::LivesGameOver, "0000000022");
    RewardedIntentStats::MarkConsumed(Placement::LivesGameOver);
    EXPECT_TRUE(log.Has(platform::LogLevel::Debug,
                        "Rewarded consume ignored placement:LivesGameOver history:0000000022"));
}

TEST_F(RewardedStatsTest, EachPlacementHasItsKey) {
    EXPECT_EQ(RewardedIntentStats::GetPrefsKey(Placement::LivesPerfectRun), "kvx.ads.ris_001");
    EXPECT_EQ(RewardedIntentStats::GetPrefsKey(Placement::FortuneDailyChallenge), "kvx.ads.ris_004");
    // A number cast to a placement still gets a key, and it is 999, not one built from the 9.
    EXPECT_EQ(RewardedIntentStats::GetPrefsKey(static_cast<Placement>(9)), "kvx.ads.ris_999");
}

TEST_F(RewardedStatsTest, AnyPendingGuardMarkerSkipsOneInterstitial) {
    const auto mode = GameModeMgr::Mode::DAILY_CHALLENGE;
    struct Step {
        const char* action;
        int level;
        bool skip;  // What ShouldSkipAndConsume answers, for "ask".
    };
    // A marker of one day skips another day's interstitial once; the next start asks again.
    const std::vector<Step> steps = {
        {"ask", 20261201, false}, {"mark", 20261201, false}, {"ask", 20261215, true},
        {"ask", 20261215, false}, {"mark", 20261216, false}, {"clear", 20261216, false},
        {"ask", 20261216, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.action) + " " + std::to_string(step.level));
        const std::string a = step.action;
        if (a == "mark")
            PreGameInterstitialGuard::MarkPending(mode, step.level);
        else if (a == "clear")
            PreGameInterstitialGuard::ClearPending(mode, step.level, "gameplay_awake");
        else
            EXPECT_EQ(PreGameInterstitialGuard::ShouldSkipAndConsume(mode, step.level), step.skip);
    }
    // HasPending alone would not show a leftover preference, so the three keys are checked as
    // well.
    EXPECT_FALSE(PreGameInterstitialGuard::HasPending());
    for (const char* key : {"kvx.asad_PIG_001", "kvx.asad_PIG_002", "kvx.asad_PIG_003"})
        EXPECT_FALSE(TavrinPrefs::GetString(key, std::nullopt).has_value()) << key;
}

TEST_F(RewardedStatsTest, GuardBreadcrumbsNameTheStoredMarker) {
    pexla_test::BringServicesUp();
    const auto mode = GameModeMgr::Mode::DAILY_CHALLENGE;
    PreGameInterstitialGuard::ClearPending(mode, 20261201, "ad_not_shown");  // No marker: no breadcrumb.
    PreGameInterstitialGuard::MarkPending(mode, 20261201);
    // Asking for a different day than the one marked makes level and pending_level differ in the
    // breadcrumb, so swapped values would be caught.
    PreGameInterstitialGuard::ShouldSkipAndConsume(mode, 20261202);
    std::vector<std::string> logs;
    // rfind from position 0 matches only at the start of the line, which leaves out other log
    // lines.
    for (const std::string& line : platform::CrashReporter::Instance().Logs())
        if (line.rfind("dc_open", 0) == 0)
            logs.push_back(line);
    // Two lines, not three, also prove that the first ClearPending wrote nothing. The assert stops
    // the test before the indexing below could run past the end.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0], "dc_open stage:pregame_ad_guard_pending mode:DAILY_CHALLENGE level:20261201");
    // The mode asked for is written by name, but the stored one as its number, 3.
    EXPECT_EQ(logs[1],
              "dc_open stage:pregame_ad_guard_skip mode:DAILY_CHALLENGE level:20261202 "
              "pending_mode:3 pending_level:20261201");
}

}  // namespace
