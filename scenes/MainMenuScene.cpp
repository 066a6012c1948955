// The main-menu scene (build index 1, "MAIN_MENU"): the scene loader, toasts and music, the account header,
// the play, daily-challenge, event, achievements, sync, statistics, daily prize, settings and game-mode
// buttons, the background animation, the start-up dialogs, the menu's panels, the daily prize dialog, the
// avatar picker, the debug strip, the background pictures' preloader, and the controller that ties them
// together.
#include <string>

#include "ads/ConsentPanelMgr.h"
#include "board/Continue_Button.h"
#include "board/GameMode_Button.h"
#include "board/Main_Menu_Button.h"
#include "challenges/DailyChallengePanel.h"
#include "challenges/EventPanel.h"
#include "core/MyScenes.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "online/ImagePreloadManager.h"
#include "platform/Localization.h"
#include "progress/AchievementsPanel.h"
#include "progress/Achievements_Button.h"
#include "progress/AvatarPanel.h"
#include "progress/DailyPrizeButton.h"
#include "progress/DailyPrizePanel.h"
#include "progress/ProfilePanel.h"
#include "progress/Stats_Button.h"
#include "progress/UserDataViewer.h"
#include "progress/WeeklyReportPanel.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"
#include "scenes/common/UnlockMonitorTemplates.h"
#include "scenes/main_menu/AccountTemplates.h"
#include "scenes/main_menu/AchievementTemplates.h"
#include "scenes/main_menu/DailyChallengePanelTemplates.h"
#include "scenes/main_menu/DailyPrizeTemplates.h"
#include "scenes/main_menu/EventMedalsTemplates.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/MenuLayout.h"
#include "scenes/main_menu/ProfileTemplates.h"
#include "shell/MainScene.h"

namespace {

using L = platform::Localization;

// On the unfinished game's line: keeps the play label above the line while it shows and centres the label
// in the button while it is hidden (the line hides itself as it starts when there is no game to resume).
class PlayLabelPlacement : public engine::Component {
  public:
    engine::Handle<engine::RectTransform> label;  // Set in the scene.

  protected:
    void OnEnable() override { Place(0.3f); }
    void OnDisable() override { Place(0.0f); }

  private:
    void Place(float bottom) {
        if (engine::RectTransform* rect = label.Get())
            rect->SetAnchorMin({0.0f, bottom});
    }
};

// The dialogs other parts of the menu fill in; here each is a titled panel that the player closes.
void BuildMenuDialogs(engine::UiNode& dialogs, MainScene& menu) {
    const std::string ok = L::Translate("Dialog/ok", "OK");
    menu.signUpPanel =
        scenes::BuildDialogPanel(dialogs, "SignUpPanel", L::Translate("Dialog/SignUp/title", "Sign up"),
                                 L::Translate("Dialog/SignUp/body", "Keep your progress safe."), ok)
            .root;
    // The sign-in entry and the consent flow share the own consent panel.
    menu.consentPanel = scenes::BuildConsentPanel(dialogs)->GetObject();
    scenes::BuildConsentMonitor(menu.consentPanel.Get());
    menu.dcHistoryPanel = scenes::BuildDailyChallengePanel(dialogs, menu)->dcHistoryPanel;
    menu.eventHistoryPanel = scenes::BuildEventPanel(dialogs)->GetObject();
}

void BuildMainMenuScene(engine::Scene& /*scene*/) {
    scenes::BuildSceneLoader();
    scenes::BuildToastPanel();
    scenes::BuildMusic(Musicbg::Playlist::MENU);
    engine::Object::Create("ImagePreloadManager")->AddComponent<ImagePreloadManager>();
    MainScene* menu = engine::Object::Create("MainScene")->AddComponent<MainScene>();
    const engine::Handle<MainScene> handle(menu);
    DailyPrizeButton* dailyPrizeButton = nullptr;
    const auto call = [handle](void (MainScene::*action)()) {
        return [handle, action] {
            if (MainScene* m = handle.Get())
                (m->*action)();
        };
    };

    GameMode_Button* gameModeButton = nullptr;
    Stats_Button* stats = nullptr;
    UserDataViewer* header = nullptr;
    engine::UiNode::Canvas(nullptr, "Canvas", theme::kSortScene).Children([&](engine::UiNode& canvas) {
        canvas.Child("Background").Stretch().Image(theme::kBackground).NoRaycast();
        scenes::BuildMenuAnimation(canvas);
        header = scenes::BuildUserDataViewer(canvas);
        // The header's sign-in text opens the account scene.
        engine::UiNode(*header->signIn.Get()).Button(call(&MainScene::ButtonSignIn_OnClick));
        canvas.Child("Title")
            .Top(menu_layout::kTitleTop, menu_layout::kTitleHeight)
            .Text("pexla", theme::kFontTitle, theme::kInk)
            .NoRaycast();
        menu->servicesDisabledMessage = canvas.Child("ServicesDisabled")
                                            .Top(menu_layout::kNoticeTop, menu_layout::kNoticeHeight)
                                            .Image(theme::kWarning)
                                            .NoRaycast()
                                            .Active(false)
                                            .Get();
        scenes::BuildDCButton(canvas, *menu);
        scenes::BuildEventButton(canvas, *menu);
        dailyPrizeButton = scenes::BuildDailyPrizeButton(canvas, nullptr);  // Opens the dialog built below.

        engine::UiNode play = canvas.Child("PlayButton");
        play.Anchor(menu_layout::kPlay)
            .Size(menu_layout::kPlayWidth, menu_layout::kPlayHeight)
            .Image(theme::kButtonSprite, theme::kAccent)
            .Sliced();
        const engine::Handle<Main_Menu_Button> playButton(play.Add<Main_Menu_Button>());
        play.Button([playButton] {
            if (Main_Menu_Button* b = playButton.Get())
                b->PlayButton_OnClick();
        });
        engine::UiNode playLabel = play.Child("Label");
        playLabel.Anchors({0, 0.3f}, {1, 1})
            .Size(0, 0)
            .Text(L::Translate("Menu/play", "Play"), theme::kFontHeading, theme::kAccentText)
            .NoRaycast();
        // The unfinished game in the button's lower part, under its label: its play time and difficulty
        // (hidden when there is none), clear of the row of buttons below.
        const engine::Color resumeInk = theme::kAccentText.WithAlpha(0.85f);
        engine::UiNode resume = play.Child("Continue");
        resume.Anchors({0.1f, 0}, {0.9f, 0}).Pivot({0.5f, 0}).At(0, 8).Size(0, theme::kFontSmall * 1.5f);
        auto* continueButton = resume.Add<Continue_Button>();
        resume.Add<PlayLabelPlacement>()->label = playLabel.Get<engine::RectTransform>();
        continueButton->time_text = resume.Child("Time")
                                        .Anchors({0, 0}, {0.5f, 1})
                                        .Size(0, 0)
                                        .Text("", theme::kFontSmall, resumeInk)
                                        .NoRaycast()
                                        .Get<engine::Text>();
        continueButton->level_text = resume.Child("Level")
                                         .Anchors({0.5f, 0}, {1, 1})
                                         .Size(0, 0)
                                         .Text("", theme::kFontSmall, resumeInk)
                                         .NoRaycast()
                                         .Get<engine::Text>();

        Achievements_Button* achievements =
            scenes::BuildAchievementsButton(canvas, call(&MainScene::ButtonAchievements_OnClick));
        menu->achievementButton = achievements;
        menu_layout::BuildRowButton(canvas, "FullSyncButton", 2, L::Translate("Menu/sync", "Sync"))
            .Button(call(&MainScene::ButtonFullSync_OnClick));
        scenes::BuildSetupButton(canvas);
        gameModeButton = scenes::BuildGameModeButton(canvas);
        stats = scenes::BuildStatsButton(canvas);
        scenes::BuildDebugPanel(canvas);
    });

    engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs).Children([&](engine::UiNode& dialogs) {
        scenes::BuildAppUpdatePanel(dialogs, *menu);
        scenes::BuildTutorialPromptPanel(dialogs, *menu);
        BuildMenuDialogs(dialogs, *menu);
        scenes::BuildMigrationGoldenLegacyPanel(dialogs, *menu);
        scenes::BuildMigrationTransmutationPanel(dialogs, *menu);
        scenes::BuildAnniversaryPanel(dialogs, *menu);
        scenes::BuildSetupPanel(dialogs, *menu);
        scenes::BuildGameModePanel(dialogs, gameModeButton);
        scenes::BuildInformationPanel(dialogs);
        scenes::BuildLanguagePanel(dialogs);
        scenes::BuildConfirmationPanel(dialogs);
        dailyPrizeButton->dailyPrizePanel = scenes::BuildDailyPrizePanel(dialogs);
        stats->weeklyReportPanel = scenes::BuildWeeklyReportPanel(dialogs);
        stats->profilePanel = scenes::BuildProfilePanel(dialogs);
        AvatarPanel* picker = scenes::BuildAvatarPanel(dialogs);  // Last: over the start-up dialogs.
        // The header's avatar opens the picker.
        if (engine::Object* slot = header->GetObject()->FindChild("AvatarSlot"))
            engine::UiNode(*slot).Button([target = engine::Handle<engine::Object>(picker->GetObject())] {
                if (engine::Object* o = target.Get())
                    o->SetActive(true);
            });
    });
    // Over the other dialogs: the achievements list and its detail, then the unlock pop-ups over all.
    menu->achievemntPanel =
        scenes::BuildAchievementsPanel(scenes::BuildAchievementDetailPanel())->GetObject();
    scenes::BuildUnlockMonitors();
}

const engine::SceneRegistration kMainMenu(static_cast<int>(MyScenes::MAIN_MENU), "MAIN_MENU",
                                          &BuildMainMenuScene);

}  // namespace
