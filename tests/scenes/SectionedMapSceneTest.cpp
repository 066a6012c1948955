// The sectioned build of the level map (the "levelMapBuild" setting at "sectioned") opened from the main
// menu, headless: the live sections around the last level started, the scroll to the level to play, the
// section swaps while scrolling (numbered, pressable, in the look each section always has), the ends of
// the map, and a press that starts the level whatever other map level is saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CryptoMgr.h"
#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/PageMgr.h"
#include "core/SceneMgr.h"
#include "core/TavrinPrefs.h"
#include "core/TermsGate.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDriver.h"
#include "map/MapController.h"
#include "map/MapMaker.h"
#include "map/MapMgr.h"
#include "map/PooledScrollRectBase.h"
#include "online/WebImageHelper.h"
#include "platform/HttpClient.h"
#include "platform/Settings.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/map/MapPagesHost.h"

namespace {

using engine::SceneManager;
using engine::UiDriver;
using Mode = GameModeMgr::Mode;

// Opens the sectioned level map through the main menu's play button and checks which sections are
// live, how their buttons are numbered and where the scroll rests. SetUp selects the build; a test
// that needs progress or a last level started stores them before OpenMap, because the map takes
// them up as it opens. The tests then move the ScrollRect or press a button and compare MapMaker's
// sections, MapController's button list and the stored level data. A section change spans several
// frames, so IsChangingMaps has to turn false before its result is read.
constexpr int kMaxFrames = 1200;
// Levels in one section: section k carries (k - 1) * 35 + 1 to k * 35, so section 3 holds 71 to
// 105.
constexpr int kLevels = 35;
constexpr const char* kScrollView = "Canvas/ScrollView";
constexpr const char* kContent = "Canvas/ScrollView/Viewport/Content";

std::string ActiveScene() {
    return SceneManager::GetActiveScene().Name();
}

struct SectionedMapScene : ::testing::Test {
    pexla_test::OnePuzzleStore store;
    pexla_test::LoopbackServer server;  // The pictures' server: it has none, so nothing leaves the machine.

    // Runs before the test body starts the app, so the build choice, the accepted terms and the
    // "control" variant are already stored when the menu comes up and its play button has to be
    // pressed.
    void SetUp() override {
        TavrinPrefs::SetBool(TermsGate::SP_TERMS_ACCEPTED, true, true);
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
        platform::Settings::SetForTest("levelMapBuild", "sectioned");
        server.Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        platform::Settings::SetForTest("probeUrl", server.Url("/probe"));
        // The two picture roots are written encrypted, while probeUrl above is written as plain
        // text.
        platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT,
                                       CryptoMgr::Instance().Encrypt(server.Url("/")));
        platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT_FALLBACK,
                                       CryptoMgr::Instance().Encrypt(server.Url("/fb/")));
    }
    // TearDown runs before the fixture's members are destroyed, so pending requests are cancelled
    // while the loopback server they talk to still exists.
    void TearDown() override { platform::HttpClient::Instance().CancelAll(); }

    // Starts the app, waits for a menu that has started and is no longer loading, presses play and
    // waits for the map in the same way. False means a wait ran out of frames, the button stood
    // for another mode or the press failed, so callers assert on it. The three frames at the end
    // give the fresh scene time to run before it is inspected.
    static bool OpenMap(engine::Headless& app) {
        app.Start();
        if (!app.StepUntil(
                [] {
                    const MainScene* menu = engine::FindObjectOfType<MainScene>();
                    return ActiveScene() == "MAIN_MENU" && menu != nullptr && menu->HasStarted() &&
                           !SceneMgr::Instance()->IsLoading();
                },
                kMaxFrames))
            return false;
        if (GameModeMgr::GetPlayButtonMode() != Mode::MAP || !UiDriver::Press("Canvas/PlayButton"))
            return false;
        if (!app.StepUntil([] { return ActiveScene() == "MAP_LEVELS" && !SceneMgr::Instance()->IsLoading(); },
                           kMaxFrames))
            return false;
        app.Step(3);
        return true;
    }

    static MapMgr* Mgr() { return UiDriver::Find<MapMgr>(kScrollView); }
    static MapMaker* Maker() { return UiDriver::Find<MapMaker>(kContent); }
    static engine::ScrollRect* Scroll() { return UiDriver::Find<engine::ScrollRect>(kScrollView); }
    static MapController* Controller() { return MapController::Instance(); }

    // Without a MapMaker the list is empty, so a comparison with Range fails instead of
    // dereferencing null.
    static std::vector<std::string> SectionNames() {
        std::vector<std::string> names;
        if (MapMaker* maker = Maker()) {
            for (engine::Object* section : maker->Sections())
                names.push_back(section->Name());
        }
        return names;
    }
    // Top first, as the container keeps them.
    static std::vector<std::string> Range(int first, int last) {
        // Counts downwards: Range(1, 4) gives "4", "3", "2", "1", matching the order of
        // MapMaker::Sections.
        std::vector<std::string> names;
        for (int n = last; n >= first; --n)
            names.push_back(std::to_string(n));
        return names;
    }
    // A missing button or label gives "?", which keeps it apart from the empty text expected on
    // buttons past the last level.
    static std::string Number(const LevelButton* button) {
        return button != nullptr && button->numberText ? button->numberText->GetText() : std::string("?");
    }
    // Finds the section by its number under the content and reads the file name of the picture
    // helper below it; a missing section or picture gives an empty string.
    static std::string BackgroundOf(const std::string& section) {
        engine::Object* object = engine::Object::Find(std::string(kContent) + "/" + section, true);
        const WebImageHelper* picture =
            object != nullptr ? object->GetComponentInChildren<WebImageHelper>(true) : nullptr;
        return picture != nullptr ? picture->fileName : std::string();
    }
    // Lets the scroll to the active button and any section change run to their end.
    static void Settle(engine::Headless& app) {
        app.StepSeconds(1.0);
        app.StepUntil([] { return !Mgr()->IsChangingMaps(); }, 20);
    }
};

TEST_F(SectionedMapScene, OpensWithSectionsOneToFourAndScrollsToTheLevelToPlay) {
    // Each character stands for one passed level, so 71 of them make 72 the next one. No last
    // level started is stored here.
    map_test::StoreProgress(std::string(71, '3'));  // Level 72 to play, in section 3.
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    ASSERT_NE(Mgr(), nullptr);
    EXPECT_EQ(UiDriver::Find<PooledScrollRectBase>(kScrollView), nullptr);  // Not the pooled build.
    EXPECT_EQ(SectionNames(), Range(1, 4));
    ASSERT_NE(Controller(), nullptr);
    const auto& buttons = Controller()->MapLevelButtons();
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(4 * kLevels));
    EXPECT_EQ(Number(buttons.front().Get()), "1");
    EXPECT_EQ(Number(buttons.back().Get()), "140");
    LevelButton* active = Controller()->ActiveButton();
    // The list starts at level 1 here, so level n sits at index n - 1. The neighbours checked
    // below are level 71, passed and showing its star, and level 73, still locked.
    ASSERT_EQ(active, buttons[71].Get());
    EXPECT_EQ(Number(active), "72");
    EXPECT_TRUE(active->animator->GetBool("active"));
    EXPECT_TRUE(buttons[70]->starImage->GetObject()->ActiveInHierarchy());
    EXPECT_TRUE(buttons[72]->lockMarker->ActiveInHierarchy());
    EXPECT_FALSE(buttons[72]->button->IsInteractable());

    Settle(app);
    engine::RectTransform* content = UiDriver::Find<engine::RectTransform>(kContent);
    ASSERT_NE(content, nullptr);
    EXPECT_FLOAT_EQ(content->Height(), 4 * 2536.0f);
    // The active button's place in the content over the content's height less one section.
    const float n = 4.0f;
    const float p =
        content->InverseTransformPoint(active->GetComponent<engine::RectTransform>()->WorldRect().Center()).y;
    const float b = (n - 1.0f) * (content->Height() / n);
    // With four sections b is 3 * 2536 = 7608 and b / (2n) is 951. A button at p = 4755 would give
    // (4755 - 951) / 7608 = 0.5.
    const float target = (p - b / (2.0f * n)) / b;
    // The target has to lie clear of both ends, otherwise a scroll that merely stopped at an end
    // could pass for the computed position.
    ASSERT_GT(target, 0.05f);
    ASSERT_LT(target, 0.95f);
    EXPECT_NEAR(Scroll()->VerticalNormalizedPosition(), target, 1e-3f);
    EXPECT_EQ(SectionNames(), Range(1, 4));
}

TEST_F(SectionedMapScene, TheLiveSectionsSurroundTheStoredLastLevelStartedWhenItIsUnlocked) {
    map_test::StoreProgress(std::string(199, '3'));
    TavrinPrefs::SetInt(MapMgr::SP_LAST_LEVEL_STARTED, 200, true);  // 200 / 35 = 5.
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    EXPECT_EQ(Mgr()->LastLevelStartedID(), 200);
    // From 5 the live range runs two sections down and four up: 3 to 9. Its first button is
    // therefore level 2 * 35 + 1 = 71.
    EXPECT_EQ(SectionNames(), Range(3, 9));
    EXPECT_EQ(Number(Controller()->MapLevelButtons().front().Get()), "71");
    EXPECT_EQ(MapController::currentLevel, 200);
}

TEST_F(SectionedMapScene, AStoredLastLevelAboveTheUnlockedOnesCountsAsTheHighestUnlocked) {
    map_test::StoreProgress(std::string(9, '3'));  // Level 10 unlocked.
    TavrinPrefs::SetInt(MapMgr::SP_LAST_LEVEL_STARTED, 500, true);
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    EXPECT_EQ(Mgr()->LastLevelStartedID(), 10);
    // 10 / 35 = 0, so the top is section 0 + 4 = 4, and the lower end, which would be -2, is held
    // at section 1.
    EXPECT_EQ(SectionNames(), Range(1, 4));
}

TEST_F(SectionedMapScene, ScrollingNearTheTopSwapsInTheNextSectionNumberedAndPressable) {
    pexla_test::ReportLog log;
    map_test::StoreProgress(std::string(180, '2'));  // Every level of section 5 passed.
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    Settle(app);
    ASSERT_EQ(SectionNames(), Range(1, 4));
    const std::string templateOfFive = BackgroundOf("2");  // Sections 2 and 5 share a template of three.

    Scroll()->SetVerticalNormalizedPosition(0.97f);
    // The change begins inside the position setter: no frame is stepped between the two lines.
    EXPECT_TRUE(Mgr()->IsChangingMaps());
    Scroll()->SetVerticalNormalizedPosition(0.02f);  // During the change: ignored.
    ASSERT_TRUE(app.StepUntil([] { return !Mgr()->IsChangingMaps(); }, 20));
    app.Step(2);
    EXPECT_EQ(SectionNames(), Range(2, 5));
    // The position is moved back by 0.305 to 0.665 when the section is swapped in. Had the 0.02
    // written during the change counted, it would have ended elsewhere.
    EXPECT_NEAR(Scroll()->VerticalNormalizedPosition(), 0.97f - 0.305f, 1e-3f);
    EXPECT_EQ(BackgroundOf("5"), templateOfFive);
    EXPECT_EQ(BackgroundOf("4"), "map01.png");

    // Renumbered: the removed section's buttons are gone, the new one's carry 141 to 175 and start them.
    const auto& buttons = Controller()->MapLevelButtons();
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(4 * kLevels));
    for (const auto& handle : buttons)
        ASSERT_NE(handle.Get(), nullptr);
    EXPECT_EQ(Number(buttons.front().Get()), "36");
    EXPECT_EQ(Number(buttons.back().Get()), "175");
    // Section 2 is now the lowest, so the list begins at level 36 and level 150 sits at index 114.
    LevelButton* pressed = buttons[150 - 36].Get();
    ASSERT_EQ(Number(pressed), "150");
    EXPECT_EQ(pressed->GetObject()->Parent()->Parent()->Name(), "5");
    EXPECT_TRUE(pressed->button->IsInteractable());
    // Raising the click directly does not depend on where level 150 lies in the view after the
    // swap.
    pressed->button->OnClick().Raise();
    ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == "GAMEPLAY"; }, kMaxFrames));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 150);
    EXPECT_EQ(MapController::currentLevel, 150);
    EXPECT_FALSE(log.Contains("Invalid"));
}

TEST_F(SectionedMapScene, ScrollingNearTheBottomSwapsInTheSectionBelowAndNothingBelowSectionOne) {
    map_test::StoreProgress(std::string(139, '3'));  // Level 140 to play, in the middle section.
    TavrinPrefs::SetInt(MapMgr::SP_LAST_LEVEL_STARTED, 140, true);  // Sections 2 to 8.
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    Settle(app);
    // 140 / 35 = 4, which gives 4 - 2 = 2 up to 4 + 4 = 8. Section 1 is left as the one section
    // that can still come in from below.
    ASSERT_EQ(SectionNames(), Range(2, 8));
    Scroll()->SetVerticalNormalizedPosition(0.01f);
    ASSERT_TRUE(Mgr()->IsChangingMaps());
    ASSERT_TRUE(app.StepUntil([] { return !Mgr()->IsChangingMaps(); }, 20));
    EXPECT_EQ(SectionNames(), Range(1, 7));
    // Going down, the position is moved up by 0.3 to 0.31, away from the end that set off the
    // change.
    EXPECT_NEAR(Scroll()->VerticalNormalizedPosition(), 0.01f + 0.3f, 1e-3f);
    EXPECT_EQ(Number(Controller()->MapLevelButtons().front().Get()), "1");
    EXPECT_EQ(BackgroundOf("1"), "map01.png");

    Scroll()->SetVerticalNormalizedPosition(0.0f);
    // Section 1 is already live, so even the very bottom starts no change; the five frames show
    // that none begins later either.
    EXPECT_FALSE(Mgr()->IsChangingMaps());
    app.Step(5);
    EXPECT_EQ(SectionNames(), Range(1, 7));
}

TEST_F(SectionedMapScene, NothingChangesAboveTheLastSectionWhoseLevelsPastTheTotalAreHidden) {
    const int total = PageMgr::GetTotalLevels();
    const int maps = PageMgr::GetTotalMaps();
    map_test::StoreProgress(std::string(static_cast<std::size_t>(total - 2), '3'));
    TavrinPrefs::SetInt(MapMgr::SP_LAST_LEVEL_STARTED, total - 1, true);
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    Settle(app);
    // The lowest live section is s - 2, while the upper end stops at the last map. With a total of
    // 1000, s would be 999 / 35 = 28 and the lowest section 26.
    const int s = (total - 1) / kLevels;
    ASSERT_EQ(SectionNames(), Range(s - 2, maps));
    Scroll()->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FALSE(Mgr()->IsChangingMaps());
    app.Step(5);
    EXPECT_EQ(SectionNames(), Range(s - 2, maps));

    const auto& buttons = Controller()->MapLevelButtons();
    // First level of section s - 2. For a total of 1000 that is (28 - 3) * 35 + 1 = 876.
    const int first = (s - 3) * kLevels + 1;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int level = first + static_cast<int>(i);
        LevelButton* button = buttons[i].Get();
        ASSERT_NE(button, nullptr);
        // The last section keeps its full set of buttons; those beyond the total stay in the list
        // but are blank and inactive, so an index still maps to a level.
        EXPECT_EQ(Number(button), level > total ? "" : std::to_string(level));
        EXPECT_EQ(button->GetObject()->ActiveSelf(), level <= total) << level;
    }
}

TEST_F(SectionedMapScene, APressWhileAnotherMapLevelIsSavedStartsThePressedOneWithoutAReport) {
    pexla_test::ReportLog log;
    // Level 3 is saved first, so the press on level 1 meets stored data for a different level and
    // has to replace it.
    ASSERT_TRUE(LevelData::TryCreateLevelData(Mode::MAP, DifficultyMgr::GetDifficulty(Mode::MAP), 3));
    ASSERT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 3);
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    Settle(app);
    ASSERT_TRUE(UiDriver::Press(std::string(kContent) + "/1/Biome/Level1/Button")) << UiDriver::LastFailure();
    ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == "GAMEPLAY"; }, kMaxFrames));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 1);
    EXPECT_FALSE(log.Contains("Invalid level data"));
    EXPECT_FALSE(log.Contains("Invalid data"));
}

TEST_F(SectionedMapScene, AnUnreadableSectionNameIsReportedByTheNameThatWasRead) {
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    Settle(app);
    pexla_test::ReportLog log;
    // Sections are kept top first, so back() is the lowest one, whose name gives the first number.
    Maker()->Sections().back()->SetName("lowest");  // The bottom section, numbered from.
    Controller()->InitializeMap(false);
    EXPECT_TRUE(log.Contains("Invalid Biome Name: lowest"));
    // "4" is the name of the top section; the report must quote the name that failed to parse.
    // Numbering then still begins at 1.
    EXPECT_FALSE(log.Contains("Invalid Biome Name: 4"));
    EXPECT_EQ(Number(Controller()->MapLevelButtons().front().Get()), "1");
}

}  // namespace
