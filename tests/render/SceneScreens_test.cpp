// The game's own scenes drawn as a player sees them, headless: the splash with its name, bar and hint, the
// terms gate over the dimmed splash, the main menu with its play button once the terms are accepted, and a
// menu button that clicks through the sound output and opens its dialog over the dimmed menu.
// Each check reads the pixels where a widget's rectangle lies, against the colour the widget holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenges/UserDCMgr.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioOutput.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "platform/Clock.h"
#include "platform/LinkOpener.h"
#include "progress/UserMgr.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::SceneManager;
using engine::UiDriver;
using pexla_test::Rgba;

constexpr int kMaxFrames = 1200;

// Hears what the sources play, as the sound device would.
class ClickRecorder : public engine::AudioOutput {
  public:
    void Play(const void*, const engine::AudioClip&, float, bool) override {}
    void PlayOneShot(const void*, const engine::AudioClip& clip, float v) override {
        clips.push_back(clip.name);
        volume = v;
    }
    void Stop(const void*) override {}
    void SetVolume(const void*, float) override {}
    void SetPaused(bool) override {}
    std::vector<std::string> clips;
    float volume = 0.0f;
};

std::string ActiveScene() {
    return SceneManager::GetActiveScene().Name();
}

struct SceneScreens : ::testing::Test {
    pexla_test::OnePuzzleStore store;
    engine::Headless app;
    pexla_test::Shot shot;

    void SetUp() override {
        platform::LinkOpener::ResetForTest();
        engine::ArtCatalog::Load(PEXLA_ART_DIR);
        if (SceneManager::GetSceneNameByBuildIndex(static_cast<int>(MyScenes::GAMEPLAY)).empty()) {
            SceneManager::RegisterScene(static_cast<int>(MyScenes::GAMEPLAY), "GAMEPLAY",
                                        [](engine::Scene& s) { s.CreateObject("Board"); });
        }
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    }

    // The widget's rectangle on the shot (screen pixels: the shot is the screen).
    engine::Rect RectOf(const std::string& path) {
        auto* rt = UiDriver::Find<engine::RectTransform>(path);
        EXPECT_NE(rt, nullptr) << path;
        return rt != nullptr ? rt->WorldRect() : engine::Rect();
    }
    Rgba PixelAt(engine::Vector2 screen) {
        return shot.AtPixel(static_cast<int>(screen.x), 959 - static_cast<int>(screen.y));
    }

    // The image's own colour shows at its centre (nothing lies over it there).
    void ExpectImageShows(const std::string& path) {
        auto* image = UiDriver::Find<engine::Image>(path);
        ASSERT_NE(image, nullptr) << path;
        const engine::Color c = image->EffectiveColor();
        const Rgba p = PixelAt(RectOf(path).Center());
        EXPECT_TRUE(p.Near(c, 12)) << path << ": " << p.r << "," << p.g << "," << p.b;
    }
    // Pixels of the text's colour inside its rectangle.
    int InkOf(const std::string& path) {
        auto* text = UiDriver::Find<engine::Text>(path);
        EXPECT_NE(text, nullptr) << path;
        if (text == nullptr)
            return 0;
        const engine::Color c = text->EffectiveColor();
        const engine::Rect r = RectOf(path);
        int ink = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                if (shot.AtPixel(x, 959 - y).Near(c, 40))
                    ++ink;
            }
        }
        return ink;
    }
};

TEST_F(SceneScreens, SplashTermsGateAndMainMenu) {
    app.Start();
    app.StepSeconds(1.5);
    ASSERT_EQ(ActiveScene(), "SPLASH");
    shot.Paint();
    shot.Save("scene_splash");
    EXPECT_GT(InkOf("Canvas/Logo"), 500);
    EXPECT_GT(InkOf("Canvas/BarArea/Hint"), 100);
    const Rgba background = PixelAt({20, 20});

    // The terms gate: a panel over the splash, dimmed around it.
    ASSERT_TRUE(app.StepUntil([] { return UiDriver::IsShown("Canvas/TermsGatePanel"); }, kMaxFrames));
    app.Step(30);  // Past its opening.
    shot.Paint();
    shot.Save("scene_terms_gate");
    const Rgba dimmed = PixelAt({20, 20});
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, background.r + background.g + background.b - 60);
    ExpectImageShows("Canvas/TermsGatePanel/Panel/AcceptButton");
    const engine::Rect panel = RectOf("Canvas/TermsGatePanel/Panel");
    const Rgba inside = PixelAt({panel.x + 10, panel.y + panel.height / 2});
    EXPECT_GT(inside.r + inside.g + inside.b, dimmed.r + dimmed.g + dimmed.b + 200);

    ASSERT_TRUE(UiDriver::Press("Canvas/TermsGatePanel/Panel/AcceptButton")) << UiDriver::LastFailure();
    ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == "MAIN_MENU"; }, kMaxFrames));
    ASSERT_TRUE(app.StepUntil(
        [] {
            const MainScene* menu = engine::FindObjectOfType<MainScene>();
            return menu != nullptr && menu->HasStarted();
        },
        kMaxFrames));
    app.Step(60);
    shot.Paint();
    shot.Save("scene_main_menu");
    ExpectImageShows("Canvas/PlayButton");
    EXPECT_GT(InkOf("Canvas/PlayButton/Label"), 100);
    EXPECT_GT(InkOf("Canvas/Title"), 200);
    {
        auto world = [](const char* path) {
            return UiDriver::Find<engine::RectTransform>(path)->WorldRect();
        };
        const engine::Rect play = world("Canvas/PlayButton");
        // No unfinished game: its line is hidden and the label sits in the button's middle, not high in it.
        ASSERT_FALSE(UiDriver::IsShown("Canvas/PlayButton/Continue"));
        EXPECT_NEAR(world("Canvas/PlayButton/Label").Center().y, play.Center().y, 1.0f);

        // The unfinished game's line (shown after a game) lies in the play button, clear of its label and
        // of the statistics button below, which once covered it.
        engine::Object* resume = engine::Object::Find("Canvas/PlayButton/Continue", true);
        resume->SetActive(true);
        app.Step(1);
        const engine::Rect line = world("Canvas/PlayButton/Continue");
        const engine::Rect label = world("Canvas/PlayButton/Label");
        const engine::Rect stats = world("Canvas/StatsButton");
        EXPECT_GE(line.y, play.y);
        EXPECT_LE(line.y + line.height, label.y + 1.0f);
        EXPECT_GT(line.y, stats.y + stats.height);
        resume->SetActive(false);
        app.Step(1);
    }
    const Rgba menuBackground = PixelAt({20, 20});

    // A menu button clicks through the sound output. Without an account the achievements button leads to
    // the sign-in scene, so the player here has one.
    UserMgr::SetUserGameID(7, std::nullopt);
    ClickRecorder sound;
    engine::AudioOutput::SetCurrent(&sound);
    ASSERT_TRUE(UiDriver::Press("Canvas/AchievementsButton")) << UiDriver::LastFailure();
    engine::AudioOutput::SetCurrent(nullptr);
    EXPECT_EQ(sound.clips, std::vector<std::string>{"click"});
    EXPECT_GT(sound.volume, 0.0f);

    // A dialog over the dimmed menu.
    engine::Object* dialogObject = engine::Object::Find("AchievementsCanvas/AchievementsPanel", true);
    ASSERT_NE(dialogObject, nullptr);
    dialogObject->SetActive(true);
    app.Step(60);
    shot.Paint();
    shot.Save("scene_main_menu_dialog");
    ASSERT_TRUE(UiDriver::IsShown("AchievementsCanvas/AchievementsPanel"));
    const Rgba dimmedMenu = PixelAt({20, 20});
    EXPECT_LT(dimmedMenu.r + dimmedMenu.g + dimmedMenu.b,
              menuBackground.r + menuBackground.g + menuBackground.b - 60);
    const engine::Rect dialog = RectOf("AchievementsCanvas/AchievementsPanel/Card");
    const Rgba inDialog = PixelAt({dialog.x + 10, dialog.y + dialog.height / 2});
    EXPECT_GT(inDialog.r + inDialog.g + inDialog.b, dimmedMenu.r + dimmedMenu.g + dimmedMenu.b + 200);
}

// The daily-challenge tile with this month's days won: the gold trophy of December in colour.
TEST_F(SceneScreens, MainMenuDailyChallengeTileShowsTheMonthsTrophy) {
    Tavrin::SetServerTime(platform::DeviceClock::NowUtcMs());  // 27 December 2026.
    for (int day = 1; day <= 10; ++day)
        UserDCMgr::UpdateDCProgress(20261200 + day, 3);
    app.Start();
    ASSERT_TRUE(app.StepUntil([] { return UiDriver::IsShown("Canvas/TermsGatePanel"); }, kMaxFrames));
    app.Step(30);
    ASSERT_TRUE(UiDriver::Press("Canvas/TermsGatePanel/Panel/AcceptButton")) << UiDriver::LastFailure();
    ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == "MAIN_MENU"; }, kMaxFrames));
    app.Step(60);
    shot.Paint();
    shot.Save("scene_main_menu_dc");
    auto* completed = UiDriver::Find<engine::Image>("Canvas/DCButton/IconCompleted");
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->GetSprite().Name(), "Sprites/trophies/trophy_12g");
    // The gold of the cup shows inside the icon.
    const engine::Rect r = RectOf("Canvas/DCButton/IconCompleted");
    int gold = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const Rgba p = shot.AtPixel(x, 959 - y);
            if (p.r > 200 && p.g > 150 && p.b < 120)
                ++gold;
        }
    }
    EXPECT_GT(gold, 100);
}

}  // namespace
