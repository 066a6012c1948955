// The map dialogs drawn headless: the level map's difficulty dialog with the three difficulties it
// offers, and the month map's overwrite dialog naming the unfinished day as a short date.
#include <gtest/gtest.h>

#include "challenges/DailyChallengeLevelGenerator.h"
#include "core/DifficultyMgr.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDriver.h"
#include "platform/CivilTime.h"
#include "progress/UserMgr.h"
#include "scenes/common/Theme.h"
#include "scenes/map/MapDialogsTemplates.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::UiDriver;

TEST(MapDialogsScreen, TheDifficultyDialogOffersThreeNeighbours) {
    engine::Headless app;
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    UserMgr::SetMaxLevelUnlocked(250);
    DifficultyMgr::SetDifficulty(GameModeMgr::Mode::MAP, DifficultyMgr::Difficulty::NORMAL);
    TavrinPrefs::SetBool(UserMgr::SP_SHOW_DIFFICULTY_DIALOG, true, true);
    engine::UiNode canvas = engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs);
    canvas.Child("Backdrop").Stretch().Image(theme::kBackground);
    scenes::BuildMapDifficultyPanel(canvas);
    app.Step(2);
    shot.Paint();
    shot.Save("map_difficulty_dialog");
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/MapDifficultyPanel/Dialog/Rows/Difficulty3"));
}

TEST(MapDialogsScreen, TheMonthMapsOverwriteDialogNamesTheSavedDay) {
    engine::Headless app{0.05};
    pexla_test::Shot shot;
    pexla_test::OnePuzzleStore store;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    Tavrin::SetServerTimeZoneOffsetMinutes(0);
    Tavrin::SetServerTime(platform::CivilTime{2026, 12, 9, 15, 0}.ToUnixMs());
    DailyChallengeLevelGenerator generator(2026, 12);
    ASSERT_TRUE(generator.InsertNewDCLevel(20261205, DifficultyMgr::Difficulty::NORMAL));
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAP_LEVELS_DC));
    app.StepSeconds(1.0);
    ASSERT_TRUE(UiDriver::Press("Canvas/Map/MapDC01/Viewport/Content/Days/Day1/Face"))
        << UiDriver::LastFailure();
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/OverwriteLevel/OverwritePanel"));
    shot.Paint();
    shot.Save("map_dc_overwrite");
}

}  // namespace
