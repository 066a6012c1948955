// The event scene drawn headless on LOVE 2026: the admittance panel over the scene on a first visit, then
// the scene itself (title and time left in the event's colours, score and stars, the grid with a won level
// gone, a rejected one faded and the next one to play, the player's row), and the leaderboard view.
#include <gtest/gtest.h>

#include "challenges/UserEventData.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/UiDriver.h"
#include "online/LeaderboardPlayer.h"
#include "platform/CivilTime.h"
#include "progress/UserMgr.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::UiDriver;

TEST(EventScreen, TheAdmittancePanelTheGridAndTheLeaderboard) {
    engine::Headless app{0.05};
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    Tavrin::SetServerTimeZoneOffsetMinutes(0);
    Tavrin::SetServerTime(platform::CivilTime{2026, 2, 15, 12, 0}.ToUnixMs());
    UserMgr::SetUserGameID(42, std::string("Ana"));
    UserEventData* record = UserEventData::Instance();
    record->AddLevelFinished(2026 * 10000 + 400 + 1, 1250, 3, 2);
    record->AddLevelFinished(2026 * 10000 + 400 + 2, 0, 2, 3);  // Rejected.
    record->Position = 2;
    record->TotalPlayers = 1234;
    record->SetLeaderboardPlayers(
        {{7001, "Bo", 3, 0, 1, 9, 4200}, {42, "Ana", 0, 0, 1, 5, 1250}, {7002, "Cy", 5, 0, 0, 2, 300}});
    record->SaveEventData();

    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::EVENT));
    app.StepSeconds(1.5);
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/AdmittancePanel"));
    shot.Paint();
    shot.Save("event_admittance");
    ASSERT_TRUE(UiDriver::Press("Dialogs/AdmittancePanel/Dialog/Button")) << UiDriver::LastFailure();
    app.StepSeconds(1.5);
    shot.Paint();
    shot.Save("event_grid");
    // The grid's next level is drawn at its place: tile 3 of the 3 x 3 shape is the middle of the bottom row.
    ASSERT_TRUE(UiDriver::Press("Canvas/Board/Bottom/ZoomIn")) << UiDriver::LastFailure();
    app.Step(3);
    shot.Paint();
    shot.Save("event_leaderboard");
}

}  // namespace
