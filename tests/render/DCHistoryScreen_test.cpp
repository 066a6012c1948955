// The daily-challenge history drawn over the main menu: the totals, year headers and month cells with won
// and grey trophies; then the dialog that unlocks a past month.
#include <gtest/gtest.h>

#include "challenges/DailyChallengePanel.h"
#include "challenges/UserDCMgr.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/UiDriver.h"
#include "platform/CivilTime.h"
#include "progress/UserMgr.h"
#include "shell/TutorialExperiment.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::UiDriver;

// Seeds the clock, account and trophy records, then loads the main menu and opens the history by
// its button, as a player would. The stored values go in before LoadScene, so the menu and panel
// start with them in place. Two pictures are kept, and the unlock dialog has to be shown before
// the second.
TEST(DCHistoryScreen, TheMonthsShowTheirTrophiesNamesAndStars) {
    engine::Headless app{0.05};
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    Tavrin::SetServerTimeZoneOffsetMinutes(0);
    Tavrin::SetServerTime(platform::CivilTime{2025, 11, 10, 12, 0}.ToUnixMs());
    TavrinPrefs::SetInt(UserMgr::SP_CREATION_DATE, 20240215, true);
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    // Three months in a row with different stored values; July's 20 is the lowest, and July is the
    // month clicked further down.
    UserDCMgr::SetDailyChallengeTrophyData(2025, 9, 100 + 90);
    UserDCMgr::SetDailyChallengeTrophyData(2025, 8, 100 + 50);
    UserDCMgr::SetDailyChallengeTrophyData(2025, 7, 20);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(2);
    engine::Object::Find("UnlockPopups")->SetActive(false);
    ASSERT_TRUE(UiDriver::Press("Canvas/DCHistoryButton")) << UiDriver::LastFailure();
    auto* panel = engine::FindObjectOfType<DailyChallengePanel>(true);
    app.StepUntil([&] { return panel->IsLoaded(); }, 400);
    app.StepSeconds(1.5);
    shot.Paint();
    shot.Save("dc_history");
    // Calls the trophy's handler directly for July 2025, so the unlock dialog does not depend on
    // where that cell lies in the list.
    panel->TrophyButton_OnClick(2025, 7);
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/DCHistoryPanel/UnlockChallengePanel"));
    shot.Paint();
    shot.Save("dc_history_unlock");
}

}  // namespace
