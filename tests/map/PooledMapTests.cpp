// The level map's pooled pages in the scroll view the scene builds: the list's items and first position,
// what a bound page shows, the visual end, the level start from a button press (fresh board, resumed
// board, overwrite event, refused load, damaged file) and the master levels' fade-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/PageMgr.h"
#include "core/SceneMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/ui/CanvasGroup.h"
#include "map/LevelButtonProperties.h"
#include "map/MapAnimationsMgr.h"
#include "map/MapLayoutDatabase.h"
#include "map/MapSequenceMgr.h"
#include "map/PooledDataProviderMap.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/PreferenceBackend.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/map/MapPagesHost.h"

namespace {

using Mode = GameModeMgr::Mode;

// Presses level buttons on pages bound by the pooled list and follows the start of a level to its
// possible ends. The press is reported as selected, an interstitial may hold it up, and the saved
// board decides whether the level is resumed, created afresh or handed to the overwrite event
// before the board scene is loaded. A flag on the page's controller makes it ignore presses while
// a start is under way, and must be released when one ends without a load. The first tests cover
// what the pages show and where the list opens.
struct PooledMap : ::testing::Test {
    pexla_test::OnePuzzleStore store;
    pexla_test::RecordingProvider provider;  // Outlives the app, whose facade may hold it.
    engine::Headless app;
    map_test::MapPagesHost host;

    // The two frames let the list bind its pages, so progress a test wants to see on them must be
    // stored before this call.
    void Open(bool withLoader = true) {
        host.Build(withLoader);
        app.Step(2);
    }
    // Two lives tell this board from a freshly created one, which has three.
    static void SaveMapBoard(int level) {
        GameData::Board_Data board =
            LevelData::BoardFromPuzzleTexts(pexla_test::kPuzzleDigits, pexla_test::kSolutionDigits);
        LevelData::SaveData(Mode::MAP, level, DifficultyMgr::GetDifficulty(Mode::MAP), 2, "61", board,
                            std::nullopt);
    }
};

TEST_F(PooledMap, ItemsRunFromTheLastMapDownToMapOne) {
    platform::DeviceClock::SetFixedUtcMs(platform::CivilTime{2019, 5, 1, 12, 0}.ToUnixMs());  // 8000 levels.
    const std::vector<PooledDataMap> items = PooledDataProviderMap::GetData();
    // 8000 levels at 35 a page make 229 maps, the last with 20 levels. The last map comes first
    // because the list runs downwards and position 0, its bottom, must show map 1.
    ASSERT_EQ(items.size(), 229u);
    EXPECT_EQ(items.front().mapIndex, 229);
    EXPECT_EQ(items.back().mapIndex, 1);
}

TEST_F(PooledMap, TheFirstPositionIsThePageOfTheHighestUnlockedLevelUntilALevelIsChosen) {
    platform::DeviceClock::SetFixedUtcMs(platform::CivilTime{2019, 5, 1, 12, 0}.ToUnixMs());  // 229 maps.
    EXPECT_FLOAT_EQ(PooledScrollRectBase::ResolveInitialScrollPosition(), 0.0f);
    UserMgr::SetMaxLevelUnlocked(400);
    // Level 400 is on map 12, as (400 - 1) / 35 = 11 in whole numbers. 11 maps lie below it and
    // 229 maps leave 228 steps, so the list opens at 11 / 228, about 0.048.
    EXPECT_FLOAT_EQ(PooledScrollRectBase::ResolveInitialScrollPosition(), 11.0f / 228.0f);
    // A stored position wins over the unlocked level and is capped at 1, so 1.7 becomes 1.
    TavrinPrefs::SetFloat(PooledScrollRectBase::SP_LAST_LEVEL_V_NORMALIZED_POSITION, 1.7f, true);
    EXPECT_FLOAT_EQ(PooledScrollRectBase::ResolveInitialScrollPosition(), 1.0f);
    PooledScrollRectBase::ClearMapPosition(true);
    platform::PreferenceBackend::ResetForTest();  // Deleted on disk too.
    EXPECT_FLOAT_EQ(PooledScrollRectBase::ResolveInitialScrollPosition(), 11.0f / 228.0f);
}

TEST_F(PooledMap, ABoundPageShowsNumbersStarsLocksAndTheLevelToPlay) {
    map_test::StoreProgress("3210");  // Levels 1 to 4 passed with 3, 2, 1 and 0 stars; 5 to play.
    Open();
    ASSERT_EQ(host.pages->Items().size(), static_cast<std::size_t>(PageMgr::GetTotalMaps()));
    EXPECT_FLOAT_EQ(host.pages->List()->VerticalNormalizedPosition(), 0.0f);
    PooledViewMap* page = host.Page(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->BackgroundFileName(), "map01.png");
    const MapLayout* layout = MapLayoutDatabase::Packaged().GetLayout(1);
    ASSERT_NE(layout, nullptr);

    struct Case {
        int level;
        int stars;  // Shown stars; 0 for none.
        bool locked;
        bool active;
    };
    // Level 4 is passed without stars, so it shows neither star nor lock and is not active; 6 is
    // the first locked level and 35 the page's last button.
    for (const Case& c : {Case{1, 3, false, false}, Case{2, 2, false, false}, Case{3, 1, false, false},
                          Case{4, 0, false, false}, Case{5, 0, false, true}, Case{6, 0, true, false},
                          Case{35, 0, true, false}}) {
        SCOPED_TRACE(c.level);
        LevelButton* b = host.Button(c.level);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->numberText->GetText(), std::to_string(c.level));
        EXPECT_EQ(b->starImage->GetObject()->ActiveSelf(), c.stars > 0);
        if (c.stars > 0) {
            // Sprites are ordered by star count from one: three stars take sprite 2.
            EXPECT_EQ(b->starImage->GetSprite(), b->starSprites[static_cast<std::size_t>(c.stars - 1)]);
        }
        EXPECT_EQ(b->lockMarker->ActiveSelf(), c.locked);
        EXPECT_EQ(b->button->IsInteractable(), !c.locked);
        EXPECT_EQ(b->animator->GetBool("active"), c.active);
        EXPECT_EQ(b->button->IsSelected(), c.active);
        const auto& entry = layout->buttons[static_cast<std::size_t>(c.level - 1)];
        EXPECT_EQ(b->GetComponent<engine::RectTransform>()->AnchoredPosition(), entry.position);
        EXPECT_EQ(b->properties->buttonThemeID, entry.themeID);
    }
    // The scroll limit follows the level to play.
    EXPECT_FLOAT_EQ(ScrollLimiter::maxUnlockedLevelY, layout->buttons[4].position.y);
}

TEST_F(PooledMap, TheLastPageEndsTheMapAtTheTopOfItsLastTenLevelsAndHidesTheRest) {
    Open();
    const int total = PageMgr::GetTotalLevels();
    const int lastMap = PageMgr::GetTotalMaps();
    host.pages->List()->SetVerticalNormalizedPosition(1.0f);
    PooledViewMap* page = host.Page(lastMap);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ScrollLimiter::hasVisualEndLimit);
    EXPECT_EQ(ScrollLimiter::visualEndSourceMapID, lastMap);
    EXPECT_EQ(ScrollLimiter::visualEndLevelID, total);
    // GetLayout counts maps from 1 while the base index counts from 0.
    const MapLayout* layout =
        MapLayoutDatabase::Packaged().GetLayout(MapSequenceMgr::GetBaseMapIndex(lastMap) + 1);
    const int first = (lastMap - 1) * 35 + 1;
    float highest = -1e9f;
    // With 8000 levels the last page begins at 7981 and the loop takes 7991 to 8000. The lower
    // bound matters when the last page has fewer than ten levels, as the ones before are on
    // another page.
    for (int level = std::max(first, total - 9); level <= total; ++level)
        highest = std::max(highest, layout->buttons[static_cast<std::size_t>(level - first)].position.y);
    EXPECT_FLOAT_EQ(ScrollLimiter::visualEndLevelY, highest);
    // The page has 35 buttons whatever the number of levels left. With 8000 levels, 8001 to 8015
    // must be blank and hidden, since a pooled page may have shown another map before.
    for (int level = total + 1; level <= lastMap * 35; ++level) {
        LevelButton* b = page->GetComponent<PooledMapController>()
                             ->MapLevelButtons()[static_cast<std::size_t>(level - first)]
                             .Get();
        EXPECT_EQ(b->numberText->GetText(), "");
        EXPECT_FALSE(b->GetObject()->ActiveSelf());
    }
    // The page leaves the sight: the end is its own to clear.
    host.pages->List()->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FALSE(ScrollLimiter::hasVisualEndLimit);
}

TEST_F(PooledMap, APressWithNoBoardSavesAFreshOneAndLoadsTheBoardOnce) {
    Open();
    ASSERT_TRUE(host.Press(1));
    EXPECT_EQ(host.selected, std::vector<int>{1});
    ASSERT_TRUE(LevelData::FileExists(Mode::MAP));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 1);
    EXPECT_EQ(LevelData::ReadData_Lives(Mode::MAP), 3);
    EXPECT_FLOAT_EQ(LevelData::ReadData_Time(Mode::MAP), 0.0f);
    EXPECT_EQ(GameData::Instance().mode, Mode::MAP);
    EXPECT_EQ(GameData::Instance().levelID, 1);
    EXPECT_TRUE(SceneMgr::Instance()->IsLoading());
    // Still set after a load that was accepted, so no further press can start a level again before
    // the scene changes.
    EXPECT_TRUE(host.Controller(1)->IsLoadingLevel());
    // The list's position was stored with the press.
    platform::PreferenceBackend::ResetForTest();
    EXPECT_TRUE(platform::PreferenceBackend::Instance().HasKey(
        PooledScrollRectBase::SP_LAST_LEVEL_V_NORMALIZED_POSITION));
}

TEST_F(PooledMap, TheStartIsTimedInTheTestModeOnly) {
    pexla_test::ReportLog log;  // The test mode.
    Open();
    ASSERT_TRUE(host.Press(1));
    // The texts stop before values that vary from run to run, such as the elapsed time;
    // unfinished:-1 stands for no saved board.
    for (const char* stage :
         {"stage:map_click_start level:1 theme:1", "stage:map_proceed_start",
          "stage:map_read_unfinished clicked:1 unfinished:-1 difficulty:", "stage:map_create_level_start",
          "stage:map_create_level_end", "stage:map_before_load_scene level:1 elapsed_ms:"})
        EXPECT_TRUE(pexla_test::ReportLog::Has(log.lines, stage)) << stage;
}

TEST_F(PooledMap, OutsideTheTestModeNothingIsTimed) {
    pexla_test::ReportLog log;
    // Restores the mode in its destructor, so an assertion that leaves the test early does not
    // change later tests. It is declared after log, which has switched the test mode on.
    struct ShippedBuild {
        bool was = Tavrin::TEST_MODE;
        ShippedBuild() { Tavrin::TEST_MODE = false; }
        ~ShippedBuild() { Tavrin::TEST_MODE = was; }
    } shipped;
    Open();
    ASSERT_TRUE(host.Press(1));
    EXPECT_TRUE(SceneMgr::Instance()->IsLoading());
    EXPECT_FALSE(pexla_test::ReportLog::Has(log.lines, "MapPerf"));
}

TEST_F(PooledMap, ASecondPressDuringTheStartIsIgnoredEvenOnAnotherButton) {
    map_test::StoreProgress("33");
    Open();
    ASSERT_TRUE(host.Press(3));
    // Press returns true here although the controller ignores the tap, so the list of selected
    // levels is what proves it.
    ASSERT_TRUE(host.Press(2));
    EXPECT_EQ(host.selected, std::vector<int>{3});
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 3);
}

TEST_F(PooledMap, APressAfterARefusedLoadIsTaken) {
    Open();
    // A scene already loading makes the board's load be refused, and the page must then drop its
    // flag or it would ignore later presses.
    ASSERT_TRUE(SceneMgr::Instance()->LoadScene(MyScenes::MAIN_MENU));  // The loader is busy.
    ASSERT_TRUE(host.Press(1));
    EXPECT_FALSE(host.Controller(1)->IsLoadingLevel());
    ASSERT_TRUE(host.Press(1));
    EXPECT_EQ(host.selected, (std::vector<int>{1, 1}));
}

TEST_F(PooledMap, WithoutASceneLoaderAPressStartsNothingAndThePageTakesTheNext) {
    Open(false);
    ASSERT_TRUE(host.Press(1));
    // The loader is looked for before a board is written, so a start that cannot finish leaves no
    // file behind.
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
    ASSERT_TRUE(host.Press(1));
    EXPECT_EQ(host.selected, (std::vector<int>{1, 1}));
}

TEST_F(PooledMap, AFailingStartIsReportedAndThePageTakesTheNextPress) {
    pexla_test::ReportLog log;
    Open();
    PooledMapController* controller = host.Controller(1);
    // Called directly because no button carries such a number. The failure comes before anything
    // is saved or loaded.
    controller->LevelButton_OnClick(20000, 1);  // No puzzle has that number.
    EXPECT_FALSE(log.errors.empty());
    EXPECT_FALSE(controller->IsLoadingLevel());
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
    ASSERT_TRUE(host.Press(1));
    EXPECT_TRUE(SceneMgr::Instance()->IsLoading());
}

TEST_F(PooledMap, WithAnInterstitialShownTheLevelStartsOnlyWhenItCloses) {
    pexla_test::FacadeWith(provider);
    Open();
    ASSERT_TRUE(host.Press(1));
    EXPECT_EQ(provider.Count("ShowInterstitial"), 1);
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
    EXPECT_FALSE(SceneMgr::Instance()->IsLoading());
    // The flag stays set while the ad is open: this press shows no second ad and is not reported
    // as selected.
    ASSERT_TRUE(host.Press(1));
    EXPECT_EQ(provider.Count("ShowInterstitial"), 1);
    EXPECT_EQ(host.selected, std::vector<int>{1});

    ASSERT_TRUE(provider.lastClosed);
    // Stands for the player closing the ad; the start goes on from this callback.
    provider.lastClosed();
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 1);
    EXPECT_TRUE(SceneMgr::Instance()->IsLoading());
}

TEST_F(PooledMap, WhenTheProviderShowsNoAdTheLevelStartsAtOnce) {
    provider.interstitialShows = false;
    pexla_test::FacadeWith(provider);
    Open();
    ASSERT_TRUE(host.Press(1));
    // The ad is asked for all the same; with nothing shown there is no closing to wait for.
    EXPECT_EQ(provider.Count("ShowInterstitial"), 1);
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 1);
    EXPECT_TRUE(SceneMgr::Instance()->IsLoading());
}

TEST_F(PooledMap, AStartFailingFromTheAdsCloseIsReportedAndThePageTakesTheNextPress) {
    pexla_test::ReportLog log;
    pexla_test::FacadeWith(provider);
    Open();
    PooledMapController* controller = host.Controller(1);
    controller->LevelButton_OnClick(20000, 1);  // No puzzle has that number.
    ASSERT_TRUE(provider.lastClosed);
    // The failing start runs inside the ad's callback, after the press has returned, so the
    // failure must be caught there too and the flag released.
    EXPECT_TRUE(controller->IsLoadingLevel());
    const std::size_t errors = log.errors.size();
    provider.lastClosed();
    EXPECT_GT(log.errors.size(), errors);
    EXPECT_FALSE(controller->IsLoadingLevel());
    provider.interstitialShows = false;
    ASSERT_TRUE(host.Press(1));
    EXPECT_TRUE(SceneMgr::Instance()->IsLoading());
}

TEST_F(PooledMap, TheSameLevelSavedResumesWithNothingWritten) {
    SaveMapBoard(1);
    // Taken before the page opens: an equal write time afterwards shows the file was not saved
    // again.
    const auto written = std::filesystem::last_write_time(LevelData::GetFullPathName(Mode::MAP));
    const float time = LevelData::ReadData_Time(Mode::MAP);
    Open();
    ASSERT_TRUE(host.Press(1));
    EXPECT_EQ(std::filesystem::last_write_time(LevelData::GetFullPathName(Mode::MAP)), written);
    EXPECT_FLOAT_EQ(LevelData::ReadData_Time(Mode::MAP), time);
    EXPECT_EQ(LevelData::ReadData_Lives(Mode::MAP), 2);
    EXPECT_TRUE(SceneMgr::Instance()->IsLoading());
}

TEST_F(PooledMap, AnotherLevelSavedRaisesTheOverwriteEventAndThePressCanBeRepeated) {
    map_test::StoreProgress("3");
    SaveMapBoard(1);
    Open();
    ASSERT_TRUE(host.Press(2));
    ASSERT_EQ(host.overwrites.size(), 1u);
    // The saved level, the pressed one and the difficulty, in that order.
    EXPECT_EQ(host.overwrites[0],
              std::make_tuple(1, 2, static_cast<int>(DifficultyMgr::GetDifficulty(Mode::MAP))));
    EXPECT_FALSE(SceneMgr::Instance()->IsLoading());
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 1);
    // The event ends this start: the saved board stays and the flag is released, so the same
    // button raises it again.
    ASSERT_TRUE(host.Press(2));
    EXPECT_EQ(host.overwrites.size(), 2u);
}

TEST_F(PooledMap, ABoardFileThatDoesNotDecipherCountsAsNoBoard) {
    pexla_test::ReportLog log;
    std::filesystem::create_directories(LevelData::GetFullPathName(Mode::MAP).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // press reads it.
    std::ofstream(LevelData::GetFullPathName(Mode::MAP)) << "not a cipher text\n";
    Open();
    ASSERT_TRUE(host.Press(1));
    EXPECT_TRUE(log.Contains("Map board file damaged"));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 1);
    EXPECT_EQ(LevelData::ReadData_Lives(Mode::MAP), 3);
    EXPECT_TRUE(SceneMgr::Instance()->IsLoading());
}

TEST_F(PooledMap, ABoardFileThatCannotBeReadIsLeftAloneAndThePressEnds) {
    pexla_test::ReportLog log;
    // A folder where the file should be: it exists, yet cannot be read as a file.
    std::filesystem::create_directories(LevelData::GetFullPathName(Mode::MAP));
    Open();
    ASSERT_TRUE(host.Press(1));
    EXPECT_TRUE(log.Contains("Map board file unreadable"));
    // Unlike a damaged file, which is replaced by a fresh board, one that cannot be read may still
    // hold a game and is not touched.
    EXPECT_TRUE(std::filesystem::is_directory(LevelData::GetFullPathName(Mode::MAP)));
    EXPECT_FALSE(host.Controller(1)->IsLoadingLevel());
    EXPECT_FALSE(SceneMgr::Instance()->IsLoading());
}

TEST_F(PooledMap, MasterLevelsStayHiddenUntilTheSequenceThenFadeInOneByOne) {
    UserMgr::SetMaxLevelUnlocked(401);
    Open();
    host.ShowMap(12);
    PooledMapController* controller = host.Controller(12);
    ASSERT_NE(controller, nullptr);
    // Map 12 runs from level 386 to 420, so twenty of its buttons are master levels.
    LevelButton* master = host.Button(401);  // Button 16 of map 12.
    LevelButton* next = host.Button(402);
    ASSERT_FALSE(master->GetObject()->ActiveSelf());
    EXPECT_EQ(master->numberText->GetText(), "401");  // Prepared all the same.
    EXPECT_TRUE(host.Button(400)->GetObject()->ActiveSelf());

    // Raised by hand in place of the sequence itself; the first button shows at once and the
    // others follow in turn.
    MapAnimationsMgr::OnMasterSequenceFinished.Raise();
    EXPECT_TRUE(master->GetObject()->ActiveSelf());
    EXPECT_TRUE(master->animator->GetBool("active"));
    EXPECT_FALSE(master->lockMarker->ActiveSelf());
    EXPECT_FALSE(next->GetObject()->ActiveSelf());
    app.StepSeconds(0.1);
    EXPECT_TRUE(next->GetObject()->ActiveSelf());
    EXPECT_LT(next->GetComponent<engine::CanvasGroup>()->Alpha(), 0.5f);
    // With the 0.1 s before, enough for the last of the twenty to appear and the first to finish
    // its fade.
    app.StepSeconds(2.5);
    EXPECT_TRUE(host.Button(420)->GetObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(master->GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
    // Prepared while hidden, listener included: the level can be played at once.
    ASSERT_TRUE(host.Press(401));
    EXPECT_EQ(host.selected, std::vector<int>{401});
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 401);
}

TEST_F(PooledMap, ALayoutWithFewerEntriesMovesAndThemesOnlyThatMany) {
    Open();
    // A copy, so the changes below do not reach the packaged layouts.
    MapLayoutDatabase database = MapLayoutDatabase::Packaged();
    for (MapLayout& layout : database.layouts)
        layout.buttons.resize(10, MapLayout::ButtonData{{1.0f, 2.0f}, ThemeMgr::ThemeID::SNOW});
    PooledViewMap* page = host.Page(1);
    ASSERT_NE(page, nullptr);
    LevelButton* eleventh = host.Button(11);
    const engine::Vector2 before = eleventh->GetComponent<engine::RectTransform>()->AnchoredPosition();
    for (MapLayout& layout : database.layouts) {
        for (auto& b : layout.buttons)
            b = MapLayout::ButtonData{{7.0f, 9.0f}, ThemeMgr::ThemeID::DESERT};
    }
    page->mapLayoutDatabase = &database;
    // Buttons 1 to 10 have entries 0 to 9; button 11 has none and must stay where the first
    // binding put it.
    page->SetData(PooledDataMap{1});
    EXPECT_EQ(host.Button(10)->GetComponent<engine::RectTransform>()->AnchoredPosition(),
              engine::Vector2(7, 9));
    EXPECT_EQ(host.Button(10)->properties->buttonThemeID, ThemeMgr::ThemeID::DESERT);
    EXPECT_EQ(eleventh->GetComponent<engine::RectTransform>()->AnchoredPosition(), before);
}

}  // namespace
