// The event medals panel drawn over the main menu: the totals, the current event, a completed event with
// its postcard and two years' medals, the pending events; then the detail view of a year.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "challenges/EventListItemMgr.h"
#include "challenges/EventPanel.h"
#include "challenges/UserEventHistory.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/UiDriver.h"
#include "online/WebImageHelper.h"
#include "platform/CivilTime.h"
#include "platform/Files.h"
#include "progress/UserMgr.h"
#include "shell/TutorialExperiment.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::UiDriver;

// Drives the main menu headless through one player's event history and saves three pictures: the
// panel, the same panel after a medal year is picked, and the detail view. Cached postcards, the
// server clock, the player and the completed events are all put in place before the scene loads.
// The pictures are only saved, not compared; what can fail the test are the asserts along the way.
TEST(EventMedalsScreen, TheEventsShowTheirPostcardsAndMedals) {
    engine::Headless app{0.05};
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    // Postcards already in the picture cache: any picture of the game's own stands in for them.
    const std::string picture =
        platform::Files::ReadAll(engine::ArtCatalog::PictureFile("Sprites/map_dc/day_active")).value_or("");
    // A failed read becomes an empty string through value_or, so this stops the test before empty
    // postcards are written.
    ASSERT_FALSE(picture.empty());
    for (const char* name : {"ev_03_09.png", "ev_03_08.png", "ev_04.png", "ev_22.png"})
        ASSERT_TRUE(
            platform::Files::AtomicWrite(std::filesystem::path(WebImageHelper::FilePath()) / name, picture));
    Tavrin::SetServerTimeZoneOffsetMinutes(0);
    // With the clock set to noon on 15 February 2026 and a zero offset, the completions from 2024
    // and 2025 below lie in past years whatever day the test runs.
    Tavrin::SetServerTime(platform::CivilTime{2026, 2, 15, 12, 0}.ToUnixMs());
    UserMgr::SetUserGameID(42, std::string("Ana"));
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    // Event 3 gets two years, so its row has more than one medal to choose from; event 22 gets
    // one.
    UserEventHistory::SetUserEventCompleted(3, 2024, 75);
    UserEventHistory::SetUserEventCompleted(3, 2025, 50);
    UserEventHistory::SetUserEventCompleted(22, 2025, 20);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(2);
    engine::Object::Find("UnlockPopups")->SetActive(false);
    ASSERT_TRUE(UiDriver::Press("Canvas/EventHistoryButton")) << UiDriver::LastFailure();
    app.StepSeconds(1.5);
    shot.Paint();
    shot.Save("event_medals");
    EventListItemMgr* lunar = nullptr;
    for (engine::Object* row :
         engine::Object::Find("Dialogs/EventHistoryPanel/Panel/Viewport/Content")->Children()) {
        // Children without this component are skipped, and lunar stays null when no row matches,
        // which the assert below catches.
        auto* entry = row->GetComponent<EventListItemMgr>();
        if (entry != nullptr && entry->currentEventId == EventMgr::EventId::LUNAR_NEW_YEAR)
            lunar = entry;
    }
    ASSERT_NE(lunar, nullptr);
    // Repeats the 2024 and 75 recorded for event 3 above. The handler is called directly, so no
    // button press is tested here.
    lunar->OnMedalYearClicked(2024, 75);
    app.StepSeconds(1.0);
    shot.Paint();
    shot.Save("event_medals_2024");
    lunar->OnPostcardClicked();
    app.StepSeconds(0.5);
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/EventHistoryPanel/EventDetailPanel"));
    shot.Paint();
    shot.Save("event_medals_detail");
}

}  // namespace
