// The map dialogs drawn headless: the level map's difficulty dialog with the three difficulties it
// offers, the level map with its overwrite and difficulty dialogs open as a player meets them, and the
// month map's overwrite dialog naming the unfinished day as a short date.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "challenges/DailyChallengeLevelGenerator.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/SceneMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDriver.h"
#include "map/PooledViewMap.h"
#include "platform/CivilTime.h"
#include "progress/UserMgr.h"
#include "scenes/common/Theme.h"
#include "scenes/map/MapDialogsTemplates.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::UiDriver;

// Upper bound on the frames each wait in OpenMap may take. When it runs out the wait fails and
// OpenMap returns false, so a scene that never arrives ends the test instead of hanging it.
constexpr int kMaxFrames = 1200;

std::string ActiveScene() {
    return engine::SceneManager::GetActiveScene().Name();
}

// From the start through the terms gate and the menu's play button to the settled level map.
bool OpenMap(engine::Headless& app) {
    // Stored before Start, so the value is already in place when the first scene comes up.
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    app.Start();
    // The order of the two conditions matters: the button is pressed only once the wait has seen
    // the panel, and a failure of either ends the walk with false.
    if (!app.StepUntil([] { return UiDriver::IsShown("Canvas/TermsGatePanel"); }, kMaxFrames) ||
        !UiDriver::Press("Canvas/TermsGatePanel/Panel/AcceptButton"))
        return false;
    if (!app.StepUntil(
            [] {
                // Looked up anew in each frame, because the menu object may not exist yet while
                // its scene loads. The scene's name alone is not enough: the press waits until the
                // menu has started and the scene manager has stopped loading.
                const MainScene* menu = engine::FindObjectOfType<MainScene>();
                return ActiveScene() == "MAIN_MENU" && menu != nullptr && menu->HasStarted() &&
                       !SceneMgr::Instance()->IsLoading();
            },
            kMaxFrames) ||
        !UiDriver::Press("Canvas/PlayButton"))
        return false;
    if (!app.StepUntil([] { return ActiveScene() == "MAP_LEVELS" && !SceneMgr::Instance()->IsLoading(); },
                       kMaxFrames))
        return false;
    // Extra frames after loading, so that callers press and paint a map at rest.
    app.Step(30);
    return true;
}

// The path of the level's button on its shown page.
std::string LevelButtonPath(int level) {
    // A page holds 35 levels, and both page and slot count from 1. Level 5 gives page 1, slot 5;
    // level 35 still gives page 1, slot 35; level 36 gives page 2, slot 1. A view that is not
    // active is passed over even when its data names the right page.
    for (PooledViewMap* page : engine::FindObjectsOfType<PooledViewMap>()) {
        if (page->Data().mapIndex != (level - 1) / 35 + 1 || !page->GetObject()->ActiveInHierarchy())
            continue;
        if (engine::Object* b =
                page->GetObject()->FindChild("Biome/Level" + std::to_string((level - 1) % 35 + 1)))
            return b->Path() + "/Button";
    }
    return "";
}

// Progress with levels 1 to passed done, the next to play.
void StoreProgress(int passed) {
    // The record has one leading character and then one for each passed level: 4 passed gives
    // "33333", five characters, and the next line then unlocks level 5. Both stores must agree, so
    // tests set them through this one function.
    UserData::SaveData("3" + std::string(static_cast<std::size_t>(passed), '3'),
                       UserData::RowData::GAME_PROGRESS, true);
    UserMgr::SetMaxLevelUnlocked(passed + 1);
}

// Builds the dialog on a canvas of its own, with no scene loaded, so its look can be checked apart
// from the map's flow.
TEST(MapDialogsScreen, TheDifficultyDialogOffersThreeNeighbours) {
    engine::Headless app;
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    // Level, difficulty and the request for the dialog are all stored before the panel is built,
    // so it cannot come up with older values.
    UserMgr::SetMaxLevelUnlocked(250);
    DifficultyMgr::SetDifficulty(GameModeMgr::Mode::MAP, DifficultyMgr::Difficulty::NORMAL);
    TavrinPrefs::SetBool(UserMgr::SP_SHOW_DIFFICULTY_DIALOG, true, true);
    engine::UiNode canvas = engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs);
    canvas.Child("Backdrop").Stretch().Image(theme::kBackground);
    scenes::BuildMapDifficultyPanel(canvas);
    app.Step(2);
    shot.Paint();
    shot.Save("map_difficulty_dialog");
    // The third row is the one asserted; the rest of the dialog is left to the saved picture.
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/MapDifficultyPanel/Dialog/Rows/Difficulty3"));
}

TEST(MapDialogsScreen, TheLevelMapAsksBeforeOverwritingTheSavedLevel) {
    pexla_test::OnePuzzleStore store;
    engine::Headless app;
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    StoreProgress(4);
    // Must follow StoreProgress: raising the unlocked level can itself ask for the difficulty
    // dialog, as level 8 does in the next test, and that dialog would get in the way here.
    UserMgr::ClearShowDifficultyDialog();
    const GameData::Board_Data board =
        LevelData::BoardFromPuzzleTexts(pexla_test::kPuzzleDigits, pexla_test::kSolutionDigits);
    // The unfinished game is level 2 in map mode. It is saved before the map opens, and its number
    // must differ from the level pressed below for the overwrite question to come up.
    LevelData::SaveData(GameModeMgr::Mode::MAP, 2, DifficultyMgr::Difficulty::VERY_EASY, 3, "40", board,
                        std::nullopt);
    ASSERT_TRUE(OpenMap(app));
    // The stored progress may bring up the rank dialog first. It is closed when present, and the
    // frames after it let it go before the level button is pressed.
    if (UiDriver::IsShown("Dialogs/RankPanel")) {
        ASSERT_TRUE(UiDriver::Press("Dialogs/RankPanel/Dialog/CloseButton")) << UiDriver::LastFailure();
        app.Step(60);
    }
    // Level 5 is the newest one unlocked by StoreProgress(4), so it can be pressed, and starting
    // it would replace the saved level 2.
    ASSERT_TRUE(UiDriver::Press(LevelButtonPath(5))) << UiDriver::LastFailure();
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/OverwriteLevel/OverwritePanel"));
    shot.Paint();
    shot.Save("map_overwrite");
    // The saved level's number is marked in yellow on a dark panel, where it can be read.
    EXPECT_TRUE(shot.At(200, 1300).Near(theme::kInk)) << "the panel is not dark";
    // The area is in reference units, 900 x 800, which is 450 x 400 pixels of this shot. The wide
    // tolerance also accepts softened glyph edges: red from 195, green from 175, blue up to 64.
    EXPECT_GT(shot.Count(90, 560, 990, 1360, [](pexla_test::Rgba p) { return p.Near(255, 235, 4, 60); }), 20);
}

TEST(MapDialogsScreen, TheLevelMapOpensWithTheDifficultyDialogTheRecordAsksFor) {
    pexla_test::OnePuzzleStore store;
    engine::Headless app;
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    StoreProgress(7);  // Level 8 reached: a check of the map difficulty.
    // Checks the starting point: storing the progress was enough to raise the request, and nothing
    // in the test sets it by hand.
    ASSERT_TRUE(UserMgr::GetShowDifficultyDialog());
    ASSERT_TRUE(OpenMap(app));
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/MapDifficultyPanel"));
    shot.Paint();
    shot.Save("map_difficulty_in_scene");
}

TEST(MapDialogsScreen, TheMonthMapsOverwriteDialogNamesTheSavedDay) {
    engine::Headless app{0.05};
    pexla_test::Shot shot;
    pexla_test::OnePuzzleStore store;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    Tavrin::SetServerTimeZoneOffsetMinutes(0);
    // The server clock is fixed at 9 December 2026 with no zone offset, so the month shown and the
    // days open to play do not depend on the machine's date.
    Tavrin::SetServerTime(platform::CivilTime{2026, 12, 9, 15, 0}.ToUnixMs());
    DailyChallengeLevelGenerator generator(2026, 12);
    // The day is written as year * 10000 + month * 100 + day, here 5 December 2026, and lies in
    // the month the generator was made for. This leaves the 5th as the saved level.
    ASSERT_TRUE(generator.InsertNewDCLevel(20261205, DifficultyMgr::Difficulty::NORMAL));
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAP_LEVELS_DC));
    app.StepSeconds(1.0);
    // Day 1 is already past on the fixed clock and is not the saved 5th, so pressing it raises the
    // overwrite question.
    ASSERT_TRUE(UiDriver::Press("Canvas/Map/MapDC01/Viewport/Content/Days/Day1/Face"))
        << UiDriver::LastFailure();
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/OverwriteLevel/OverwritePanel"));
    shot.Paint();
    shot.Save("map_dc_overwrite");
}

}  // namespace
