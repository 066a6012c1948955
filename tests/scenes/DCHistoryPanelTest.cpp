// The daily-challenge history in the main menu, headless: the list of months under year headers, newest
// first, three to a row; a tapped month that opens at once or asks to be unlocked; the unlock for a gem and
// the rewarded unlock, which gives only the month the ad was asked for, once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsSetup.h"
#include "challenges/DailyChallengeMgr.h"
#include "challenges/DailyChallengePanel.h"
#include "challenges/DailyChallengePanel_Reward.h"
#include "challenges/TrophyRowMgr.h"
#include "challenges/UserDCMgr.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "platform/CivilTime.h"
#include "progress/UserMgr.h"
#include "shell/TutorialExperiment.h"
#include "tests/ads/AdsTestSupport.h"
#include "widgets/NumberCounter.h"

namespace {

using engine::UiDriver;

constexpr const char* kHistoryButton = "Canvas/DCHistoryButton";
constexpr const char* kPanel = "Dialogs/DCHistoryPanel";
constexpr const char* kContent = "Dialogs/DCHistoryPanel/Panel/Viewport/Content";
constexpr const char* kUnlock = "Dialogs/DCHistoryPanel/UnlockChallengePanel";
constexpr const char* kBuy = "Dialogs/DCHistoryPanel/UnlockChallengePanel/Dialog/BuyButton";

struct DCHistoryPanelTest : ::testing::Test {
    engine::Headless app{0.05};
    DailyChallengePanel* panel = nullptr;

    // The server's day and the account's creation (yyyyMMdd), then the menu.
    void Open(int year, int month, int createdOn) {
        Tavrin::SetServerTimeZoneOffsetMinutes(0);
        Tavrin::SetServerTime(platform::CivilTime{year, month, 10, 12, 0}.ToUnixMs());
        TavrinPrefs::SetInt(UserMgr::SP_CREATION_DATE, createdOn, true);
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
        app.Step(2);
        engine::Object::Find("UnlockPopups")->SetActive(false);
        panel = engine::FindObjectOfType<DailyChallengePanel>(true);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(UiDriver::Press(kHistoryButton)) << UiDriver::LastFailure();
        ASSERT_TRUE(UiDriver::IsShown(kPanel));
        app.StepUntil([&] { return panel->IsLoaded(); }, 400);
        ASSERT_TRUE(panel->IsLoaded());
    }

    // The list as text: "2025" for a header, the shown cells' names from left to right for a row.
    static std::vector<std::string> List() {
        std::vector<std::string> items;
        for (engine::Object* item : engine::Object::Find(kContent, true)->Children()) {
            if (item->Name() == "TrophyYear") {
                items.push_back(item->GetComponentInChildren<engine::Text>(true)->GetText());
                continue;
            }
            auto* row = item->GetComponent<TrophyRowMgr>();
            std::string cells;
            for (int column : {0, 2, 1}) {
                const auto k = static_cast<std::size_t>(column);
                if (!row->months[k]->ActiveSelf())
                    continue;
                cells += (cells.empty() ? "" : " ") + row->nameText[k]->GetText();
            }
            items.push_back(cells);
        }
        return items;
    }
};

}  // namespace

TEST_F(DCHistoryPanelTest, November2025ListsEveryMonthBackToTheAccountsCreationUnderItsYear) {
    Open(2025, 11, 20240215);
    const std::vector<std::string> expected = {
        "2025", "Nov Oct",     "Sep Aug Jul", "Jun May Apr", "Mar Feb Jan",
        "2024", "Dec Nov Oct", "Sep Aug Jul", "Jun May Apr", "Mar Feb",
    };
    EXPECT_EQ(List(), expected);
}

TEST_F(DCHistoryPanelTest, TheTotalsCountTheWonMonthsAndEveryStar) {
    UserDCMgr::SetDailyChallengeTrophyData(2025, 9, 100 + 90);  // Won with three stars a day.
    UserDCMgr::SetDailyChallengeTrophyData(2025, 8, 40);        // Not won.
    Open(2025, 11, 20250601);
    app.StepSeconds(2.0);
    EXPECT_EQ(panel->trophyCounter->Value(), 1);
    EXPECT_EQ(panel->starCounter->Value(), 130);
}

TEST_F(DCHistoryPanelTest, AGoldMonthOpensAtOnceAndAnotherAsksToBeUnlocked) {
    UserDCMgr::SetDailyChallengeTrophyData(2025, 9, 100 + 90);  // GOLD: September has 30 days.
    UserDCMgr::SetDailyChallengeTrophyData(2025, 8, 100 + 40);  // Won, but not with gold.
    Open(2025, 11, 20250601);
    panel->TrophyButton_OnClick(2025, 9);
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengeMgr::SP_DC_CUSTOM_YM, ""), "2025|9");
    EXPECT_FALSE(UiDriver::IsShown(kUnlock));
    panel->TrophyButton_OnClick(2025, 8);
    EXPECT_TRUE(UiDriver::IsShown(kUnlock));
    EXPECT_EQ(panel->YearToUnlock(), 2025);
    EXPECT_EQ(panel->Month112ToUnlock(), 8);
}

TEST_F(DCHistoryPanelTest, OneGemUnlocksMarch2023AtItsPositionAndOpensIt) {
    Open(2025, 11, 20230101);
    UserMgr::SetGems(0);
    panel->TrophyButton_OnClick(2023, 3);
    ASSERT_TRUE(UiDriver::IsShown(kUnlock));
    ASSERT_TRUE(UiDriver::Press(kBuy)) << UiDriver::LastFailure();
    EXPECT_TRUE(UiDriver::IsShown(kUnlock));  // Not enough gems: the month stays locked.
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengePanel::SP_UNLOCKED_CHALLENGES, ""), "");

    UserMgr::SetGems(2);
    ASSERT_TRUE(UiDriver::Press(kBuy)) << UiDriver::LastFailure();
    EXPECT_EQ(UserMgr::GetGems(), 1);
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengePanel::SP_UNLOCKED_CHALLENGES, ""),
              std::string(31, '0') + "1");
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengeMgr::SP_DC_CUSTOM_YM, ""), "2023|3");
    EXPECT_FALSE(UiDriver::IsShown(kUnlock));
    EXPECT_FALSE(UiDriver::IsShown(kPanel));
    EXPECT_TRUE(DailyChallengePanel::IsMonthUnlocked(31));
}

TEST_F(DCHistoryPanelTest, TheRewardUnlocksOnlyTheMonthTheAdWasAskedForAndOnlyOnce) {
    Open(2025, 11, 20230101);
    auto* reward = panel->dcpReward->GetComponent<DailyChallengePanel_Reward>();
    ASSERT_NE(reward, nullptr);
    panel->TrophyButton_OnClick(2023, 3);
    // Shown without an ad asked for: nothing is given.
    panel->dcpReward->SetActive(true);
    app.Step(1);
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengePanel::SP_UNLOCKED_CHALLENGES, ""), "");

    reward->RememberPendingMonth();        // The ad is asked for March 2023 ...
    panel->TrophyButton_OnClick(2023, 4);  // ... and the dialog moves to another month meanwhile.
    panel->dcpReward->SetActive(true);     // The reward was earned.
    app.Step(1);
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengePanel::SP_UNLOCKED_CHALLENGES, ""),
              std::string(31, '0') + "1");
    EXPECT_FALSE(panel->dcpReward->ActiveSelf());

    TavrinPrefs::DeleteKey(DailyChallengePanel::SP_UNLOCKED_CHALLENGES);
    panel->dcpReward->SetActive(true);  // A second showing without a new ad gives nothing.
    app.Step(1);
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengePanel::SP_UNLOCKED_CHALLENGES, ""), "");
}

TEST_F(DCHistoryPanelTest, TheAdButtonUnlocksTheMonthOnlyAfterTheEarnedCallback) {
    pexla_test::RecordingProvider provider;
    AdsSetup::Instance()->UseProviderForTest(&provider,
                                             &pexla_test::RecordingProvider::OnRewardedStatusChange);
    provider.SetRewardedStatus(AdsSetup::AD_STATUS::LOADED);
    Open(2025, 11, 20230101);
    panel->TrophyButton_OnClick(2023, 3);
    app.Step(2);
    ASSERT_TRUE(UiDriver::Press("Dialogs/DCHistoryPanel/UnlockChallengePanel/Dialog/WatchAdButton"))
        << UiDriver::LastFailure();
    EXPECT_EQ(provider.Count("ShowRewarded"), 1);
    app.Step(3);
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengePanel::SP_UNLOCKED_CHALLENGES, ""), "");  // Not yet.
    ASSERT_TRUE(provider.lastEarned);
    provider.lastEarned();
    app.Step(3);
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengePanel::SP_UNLOCKED_CHALLENGES, ""),
              std::string(31, '0') + "1");
    EXPECT_EQ(TavrinPrefs::GetString(DailyChallengeMgr::SP_DC_CUSTOM_YM, ""), "2023|3");
    AdsSetup::Instance()->UseProviderForTest(nullptr, nullptr);
}
