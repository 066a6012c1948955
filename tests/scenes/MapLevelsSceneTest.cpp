// The level map opened from the main menu's play button, headless: one page per map with the last map on
// top, the list at the page of the highest unlocked level, the shown pages' numbers, stars, locks, active
// button, themes and pictures, the scroll held at the limit with the cloud band above, a level started
// into the board, and the list's position across a restart and a player reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ads/AdsNetworkManager.h"
#include "ads/AppLovinMaxSetup.h"
#include "ads/GoogleAdsSetup.h"
#include "core/CryptoMgr.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/PageMgr.h"
#include "core/RunState.h"
#include "core/SceneMgr.h"
#include "core/TavrinPrefs.h"
#include "core/TermsGate.h"
#include "engine/Application.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "map/CloudLayerController.h"
#include "map/LevelButtonProperties.h"
#include "map/MapAnimationsMgr.h"
#include "map/MapLayoutDatabase.h"
#include "map/MapSequenceMgr.h"
#include "online/WebImageHelper.h"
#include "platform/AdNetworkSdk.h"
#include "platform/HttpClient.h"
#include "platform/MediationSdk.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/TestPictures.h"
#include "tests/map/MapPagesHost.h"

namespace {

using engine::SceneManager;
using engine::UiDriver;
using Mode = GameModeMgr::Mode;

constexpr int kMaxFrames = 1200;
constexpr const char* kScrollView = "Canvas/ScrollView";

std::string ActiveScene() {
    return SceneManager::GetActiveScene().Name();
}

struct MapLevelsScene : ::testing::Test {
    pexla_test::OnePuzzleStore store;
    map_test::MapPagesHost view;  // Only its readers: the scene builds the scroll view.

    void SetUp() override {
        TavrinPrefs::SetBool(TermsGate::SP_TERMS_ACCEPTED, true, true);
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    }

    // From the start through the menu's play button to the map, settled.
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
    PooledScrollRectBase* Pages() { return UiDriver::Find<PooledScrollRectBase>(kScrollView); }
    void Adopt() { view.pages = Pages(); }
};

TEST_F(MapLevelsScene, OpensFromTheMenuAtThePageOfTheHighestUnlockedLevel) {
    map_test::StoreProgress(std::string(69, '3') + "21");  // 71 passed, 72 to play: map 3.
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    Adopt();
    const int maps = PageMgr::GetTotalMaps();
    ASSERT_EQ(view.pages->Items().size(), static_cast<std::size_t>(maps));
    EXPECT_EQ(view.pages->Items().front().mapIndex, maps);
    // The list takes the page of the level to play; the limit then holds it no higher than that level.
    ScrollLimiter* limiter = UiDriver::Find<ScrollLimiter>(kScrollView);
    ASSERT_NE(limiter, nullptr);
    EXPECT_LT(limiter->ScrollLimitY(), 0.0f);
    engine::RectTransform* content = limiter->Content();
    const float viewport = limiter->Scroll()->Viewport()->Height();
    const float start = static_cast<float>(3 - 1) / static_cast<float>(maps - 1);
    EXPECT_NEAR(content->AnchoredPosition().y,
                std::max(-start * (content->Height() - viewport), limiter->ScrollLimitY()), 1.0f);

    // The page of the level to play is shown, with what each button carries.
    PooledViewMap* page = view.Page(3);
    ASSERT_NE(page, nullptr);
    const int layoutNumber = MapSequenceMgr::GetBaseMapIndex(3) + 1;
    EXPECT_EQ(page->BackgroundFileName(), PooledViewMap::BackgroundFileNameFor(layoutNumber));
    const MapLayout* layout = MapLayoutDatabase::Packaged().GetLayout(layoutNumber);
    ASSERT_NE(layout, nullptr);
    LevelButton* passed = view.Button(71);
    LevelButton* active = view.Button(72);
    LevelButton* locked = view.Button(73);
    EXPECT_EQ(passed->numberText->GetText(), "71");
    EXPECT_TRUE(passed->starImage->GetObject()->ActiveInHierarchy());
    EXPECT_EQ(passed->starImage->GetSprite(), passed->starSprites[0]);
    EXPECT_EQ(view.Button(70)->starImage->GetSprite(), passed->starSprites[1]);
    EXPECT_TRUE(active->animator->GetBool("active"));
    EXPECT_FALSE(active->lockMarker->ActiveInHierarchy());
    EXPECT_TRUE(locked->lockMarker->ActiveInHierarchy());
    EXPECT_FALSE(locked->button->IsInteractable());
    EXPECT_EQ(active->properties->buttonThemeID, layout->buttons[1].themeID);
    // The pages beside it are shown too, map 2 under it and map 4 over it.
    ASSERT_NE(view.Page(2), nullptr);
    EXPECT_EQ(view.Page(2)->BackgroundFileName(), "map02.png");

    // The scroll stops at the limit, the cloud band above the allowed area.
    limiter->Scroll()->SetVelocity({0.0f, -200000.0f});  // A hard fling up the map.
    app.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, limiter->ScrollLimitY());
    ASSERT_TRUE(CloudLayerController::HasActiveCloudBounds());
    EXPECT_GT(CloudLayerController::CloudTopEdgeY(), viewport - limiter->ScrollLimitY());
    EXPECT_LT(CloudLayerController::CloudBottomEdgeY(), viewport - limiter->ScrollLimitY());
    engine::Object* band = engine::Object::Find("Canvas/ScrollView/Viewport/Content/CloudLayer", true);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->Parent()->Children().back(), band);  // Drawn over the pages.

    // The arrow at the top leads back to the menu, once the rank reached has been announced.
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/RankPanel"));
    ASSERT_TRUE(UiDriver::Press("Dialogs/RankPanel/Dialog/CloseButton")) << UiDriver::LastFailure();
    app.Step(60);
    ASSERT_TRUE(UiDriver::Press("Canvas/TopBar/BackButton")) << UiDriver::LastFailure();
    EXPECT_TRUE(app.StepUntil([] { return ActiveScene() == "MAIN_MENU"; }, kMaxFrames));
}

TEST_F(MapLevelsScene, ShownPagesTakeThePackagedPicturesOfflineAndTheOthersFromTheServer) {
    pexla_test::LoopbackServer server;
    server.Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server.Get("/G12/maps/v2/map03.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(pexla_test::PictureBytes(pexla_test::kPng), "image/png");
    });
    platform::Settings::SetForTest("probeUrl", server.Url("/probe"));
    platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT,
                                   CryptoMgr::Instance().Encrypt(server.Url("/")));
    platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT_FALLBACK,
                                   CryptoMgr::Instance().Encrypt(server.Url("/fb/")));
    map_test::StoreProgress(std::string(69, '3') + "21");  // Map 3 to play, map 2 under it.
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    Adopt();
    ASSERT_EQ(MapSequenceMgr::GetBaseMapIndex(3) + 1, 3);
    auto picture = [this](int map) {
        PooledViewMap* page = view.Page(map);
        return page != nullptr ? page->GetComponentInChildren<WebImageHelper>(true) : nullptr;
    };
    ASSERT_NE(picture(2), nullptr);
    ASSERT_NE(picture(3), nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((picture(2)->GetStatus() != WebImageHelper::Status::LOADED ||
            picture(3)->GetStatus() != WebImageHelper::Status::LOADED) &&
           std::chrono::steady_clock::now() < deadline)
        app.Step(1);
    EXPECT_EQ(picture(2)->fileName, "map02.png");
    EXPECT_EQ(picture(2)->GetStatus(), WebImageHelper::Status::LOADED);
    EXPECT_EQ(picture(3)->fileName, "map03.png");
    EXPECT_EQ(picture(3)->GetStatus(), WebImageHelper::Status::LOADED);
    std::vector<std::string> asked;
    for (const auto& r : server.Requests())
        asked.push_back(r.path);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/G12/maps/v2/map03.png"), asked.end());
    EXPECT_EQ(std::find(asked.begin(), asked.end(), "/G12/maps/v2/map02.png"), asked.end());  // Packaged.
    platform::HttpClient::Instance().CancelAll();
}

TEST_F(MapLevelsScene, APressStartsTheLevelOnTheBoardAndThePositionOutlivesARestartNotAReset) {
    float stored = -1.0f;
    {
        engine::Headless app;
        ASSERT_TRUE(OpenMap(app));
        Adopt();
        ASSERT_TRUE(view.Press(1));
        // When the launch's interstitial has loaded it opens first, and the board waits for its close.
        if (app.StepUntil([] { return platform::AdNetworkSdk::IsFullScreenAdShowing(); }, 4)) {
            app.Step(10);
            EXPECT_NE(ActiveScene(), "GAMEPLAY");
            platform::AdNetworkSdk::CloseFullScreenAd();
        }
        ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == "GAMEPLAY"; }, kMaxFrames));
        EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 1);
        stored = TavrinPrefs::GetFloat(PooledScrollRectBase::SP_LAST_LEVEL_V_NORMALIZED_POSITION, -1.0f);
        EXPECT_FLOAT_EQ(stored, 0.0f);
    }
    // The next launch with some progress still starts where the player was.
    engine::Application::Reset();
    RunState::ResetAll();
    platform::PreferenceBackend::ResetForTest();
    map_test::StoreProgress(std::string(100, '3'));
    {
        engine::Headless app;
        ASSERT_TRUE(OpenMap(app));
        EXPECT_FLOAT_EQ(Pages()->List()->VerticalNormalizedPosition(), stored);
        UserMgr::ResetPlayer();
        EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(
            PooledScrollRectBase::SP_LAST_LEVEL_V_NORMALIZED_POSITION));
    }
}

// Each provider as the launch's, over its simulated SDK: once the interstitial the menu asked for has
// loaded, a level's press shows it and the board loads only after the player has closed it.
struct LaunchProvider {
    AdsNetwork network;
    bool (*loaded)();
    bool (*showing)();
    void (*close)();
};

void ALevelWaitsForTheInterstitialsClose(MapLevelsScene& test, const LaunchProvider& launch) {
    AdsNetworkManager::SetPreferredNetwork(launch.network);
    AdsNetworkManager::ResetForTest();
    engine::Headless app;
    ASSERT_TRUE(MapLevelsScene::OpenMap(app));
    ASSERT_EQ(AdsNetworkManager::CurrentNetwork(), launch.network);
    ASSERT_TRUE(app.StepUntil(launch.loaded, kMaxFrames));
    test.Adopt();
    ASSERT_TRUE(test.view.Press(1));
    ASSERT_TRUE(app.StepUntil(launch.showing, 4));
    app.StepSeconds(3.0);
    EXPECT_EQ(ActiveScene(), "MAP_LEVELS");
    EXPECT_TRUE(launch.showing());
    launch.close();  // The player's press on the ad.
    ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == "GAMEPLAY"; }, kMaxFrames));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 1);
}

TEST_F(MapLevelsScene, WithTheAdNetworkALevelWaitsForItsInterstitialsCloseBeforeTheBoardLoads) {
    ALevelWaitsForTheInterstitialsClose(
        *this, {AdsNetwork::AdMob,
                [] {
                    const GoogleAdsSetup* p = GoogleAdsSetup::Instance();
                    return p != nullptr && p->GetInterstitialStatus() == IAdsProvider::AD_STATUS::LOADED;
                },
                &platform::AdNetworkSdk::IsFullScreenAdShowing, &platform::AdNetworkSdk::CloseFullScreenAd});
}

TEST_F(MapLevelsScene, WithTheMediationALevelWaitsForItsInterstitialsCloseBeforeTheBoardLoads) {
    ALevelWaitsForTheInterstitialsClose(
        *this, {AdsNetwork::AppLovin,
                [] {
                    const AppLovinMaxSetup* p = AppLovinMaxSetup::Instance();
                    return p != nullptr && p->GetInterstitialStatus() == IAdsProvider::AD_STATUS::LOADED;
                },
                &platform::MediationSdk::IsFullScreenAdShowing, &platform::MediationSdk::CloseFullScreenAd});
}

TEST_F(MapLevelsScene, AtTheMasterRankMapTwelveShowsTheMasterLevelsOnceTheRankPanelCloses) {
    pexla_test::ReportLog log;
    map_test::StoreProgress(std::string(400, '3'));  // 400 completed: the master rank.
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    Adopt();
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/RankPanel"));
    PooledViewMap* page = view.Page(12);
    ASSERT_NE(page, nullptr);
    LevelButton* first = view.Button(401);
    LevelButton* second = view.Button(402);
    ASSERT_FALSE(first->GetObject()->ActiveSelf());
    ASSERT_FALSE(second->GetObject()->ActiveSelf());
    EXPECT_TRUE(view.Button(400)->GetObject()->ActiveSelf());

    app.StepSeconds(4.0);  // Nothing plays while the panel stays open.
    EXPECT_FALSE(first->GetObject()->ActiveSelf());
    ASSERT_TRUE(UiDriver::Press("Dialogs/RankPanel/Dialog/CloseButton")) << UiDriver::LastFailure();
    // The crystal waits 1.5 s and moves for 2 s; then the levels fade in one by one.
    app.StepSeconds(3.4);
    EXPECT_FALSE(first->GetObject()->ActiveSelf());
    ASSERT_TRUE(app.StepUntil([&] { return first->GetObject()->ActiveSelf(); }, 30));
    EXPECT_FALSE(second->GetObject()->ActiveSelf());
    EXPECT_TRUE(first->animator->GetBool("active"));
    EXPECT_TRUE(first->button->IsInteractable());
    EXPECT_TRUE(pexla_test::ReportLog::Has(log.lines, "ScrollLimiter recargado tras Master Sequence."));
    app.StepSeconds(0.1);
    EXPECT_TRUE(second->GetObject()->ActiveSelf());
    app.StepSeconds(2.5);
    EXPECT_TRUE(view.Button(420)->GetObject()->ActiveSelf());
    EXPECT_TRUE(MapAnimationsMgr::HasPlayedMasterSequence());
}

}  // namespace
