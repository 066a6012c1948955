// The achievements in the main-menu scene: the button's marks, the list opened by a press, a row opening
// the detail, and an unlock announced by the scene's pop-up.
#include <gtest/gtest.h>

#include <string>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"
#include "core/MyScenes.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "progress/AchievementDetailPanel.h"
#include "progress/AchievementMgr.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/ReportLog.h"

namespace {

using engine::UiDriver;

// Plays one continuous session in a headless app, where each block relies on the state the one
// before it left. A recorded win raises the pop-up and leaves unread news, closing the pop-up must
// keep that news, and opening the list clears it. The row can be pressed only once the list is
// open, so the order of the blocks matters.
constexpr const char* kPopup = "UnlockPopups/AchievementMonitor/AchievementUnlockedPanel";

}  // namespace

TEST(MainMenuAchievements, AnUnlockIsAnnouncedAndTheListAndARowOpenThroughTheMenu) {
    engine::Headless app;
    // Created before the scene loads, so that reports made during loading also reach the check at
    // the end.
    pexla_test::ReportLog log;
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    UserMgr::SetUserGameID(77, std::string("Ana"));
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown("Canvas/AchievementsButton"));
    EXPECT_FALSE(UiDriver::IsShown("Canvas/AchievementsButton/News"));
    EXPECT_FALSE(UiDriver::IsShown("Canvas/AchievementsButton/NoProfile"));

    UserStatsMgr::NewWon(GameModeMgr::Mode::CLASSIC, DifficultyMgr::Difficulty::EASY);
    app.Step(1);
    ASSERT_TRUE(UiDriver::IsShown(kPopup));
    ASSERT_TRUE(UiDriver::Press(std::string(kPopup) + "/Card/Close"));
    app.Step(1);
    EXPECT_FALSE(UiDriver::IsShown(kPopup));
    // Dismissing the pop-up does not count as reading the news; the flag must last until the list
    // opens.
    ASSERT_TRUE(AchievementMgr::AreUnlockedNews());

    ASSERT_TRUE(UiDriver::Press("Canvas/AchievementsButton")) << UiDriver::LastFailure();
    app.Step(1);
    EXPECT_TRUE(UiDriver::IsShown("AchievementsCanvas/AchievementsPanel"));
    EXPECT_FALSE(AchievementMgr::AreUnlockedNews());
    EXPECT_FALSE(UiDriver::IsShown("Canvas/AchievementsButton/News"));
    // The single easy classic win unlocks exactly one achievement, hence 1 of 25.
    EXPECT_EQ(UiDriver::ReadText("AchievementsCanvas/AchievementsPanel/Card/Count"), "1/25");

    const std::string row = "AchievementsCanvas/AchievementsPanel/Card/Viewport/Content/AchievementListItem";
    ASSERT_TRUE(UiDriver::Press(row)) << UiDriver::LastFailure();
    // No frame is stepped after the press, so the detail must open within the press itself.
    ASSERT_TRUE(UiDriver::IsShown("AchievementDetailCanvas/AchievementDetailPanel"));
    EXPECT_EQ(UiDriver::ReadText("AchievementDetailCanvas/AchievementDetailPanel/Card/Status"),
              "A good start.");
    // Leaving out the first letter matches both "Achievement" and "achievement".
    EXPECT_FALSE(log.Contains("chievement"));  // The menu's other parts may miss their art here.
}
