// The main-menu scene (build index 1, "MAIN_MENU"): the scene loader and toasts, the account header, the
// play, daily-challenge, event, achievements and sync buttons, the start-up dialogs, the avatar picker, and
// the controller that ties them together.
#include <string>

#include "board/Main_Menu_Button.h"
#include "core/MyScenes.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiBuilder.h"
#include "platform/Localization.h"
#include "progress/ProfilePanel.h"
#include "progress/Stats_Button.h"
#include "progress/WeeklyReportPanel.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/AccountTemplates.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/ProfileTemplates.h"
#include "shell/AnniversaryPanel.h"
#include "shell/MainScene.h"

namespace {

using L = platform::Localization;

void BuildMenuButton(engine::UiNode& parent, const std::string& name, engine::Vector2 anchor, float width,
                     const std::string& label, std::function<void()> onClick) {
    engine::UiNode button = parent.Child(name);
    button.Anchor(anchor).Size(width, theme::kButtonHeight).Image(theme::kAccent).Button(std::move(onClick));
    button.Child("Label").Stretch().Text(label, theme::kFontButton, theme::kAccentText).NoRaycast();
}

// The dialogs other parts of the menu fill in; here each is a titled panel that the player closes.
void BuildMenuDialogs(engine::UiNode& dialogs, MainScene& menu) {
    const std::string ok = L::Translate("Dialog/ok", "OK");
    menu.migrationGoldenLegacyPanel =
        scenes::BuildDialogPanel(
            dialogs, "MigrationGoldenLegacyPanel",
            L::Translate("Dialog/Migration/goldenLegacyTitle", "Golden legacy"),
            L::Translate("Dialog/Migration/goldenLegacyBody", "Thank you for playing with us."), ok)
            .root;
    menu.migrationTransmutationPanel =
        scenes::BuildDialogPanel(
            dialogs, "MigrationTransmutationPanel",
            L::Translate("Dialog/Migration/transmutationTitle", "Transmutation"),
            L::Translate("Dialog/Migration/transmutationBody", "Your coins became gems."), ok)
            .root;
    menu.signUpPanel =
        scenes::BuildDialogPanel(dialogs, "SignUpPanel", L::Translate("Dialog/SignUp/title", "Sign up"),
                                 L::Translate("Dialog/SignUp/body", "Keep your progress safe."), ok)
            .root;
    menu.consentPanel = scenes::BuildDialogPanel(
                            dialogs, "ConsentPanel", L::Translate("Dialog/Consent/title", "Your privacy"),
                            L::Translate("Dialog/Consent/body", "Signing in needs personalised ads."), ok)
                            .root;
    engine::Object* anniversary =
        scenes::BuildDialogPanel(dialogs, "AnniversaryPanel",
                                 L::Translate("Dialog/Anniversary/titleYearOne", "A Year of Sudoku"), "", ok)
            .root;
    anniversary->AddComponent<AnniversaryPanel>();
    menu.anniversaryPanel = anniversary;
    menu.dcHistoryPanel = scenes::BuildDialogPanel(dialogs, "DCHistoryPanel",
                                                   L::Translate("Menu/dcHistory", "Past months"), "", ok)
                              .root;
    menu.eventHistoryPanel = scenes::BuildDialogPanel(dialogs, "EventHistoryPanel",
                                                      L::Translate("Menu/eventHistory", "History"), "", ok)
                                 .root;
    menu.achievemntPanel = scenes::BuildDialogPanel(dialogs, "AchievementsPanel",
                                                    L::Translate("Menu/achievements", "Achievements"), "", ok)
                               .root;
}

void BuildMainMenuScene(engine::Scene& /*scene*/) {
    scenes::BuildSceneLoader();
    scenes::BuildToastPanel();
    MainScene* menu = engine::Object::Create("MainScene")->AddComponent<MainScene>();
    const engine::Handle<MainScene> handle(menu);
    const auto call = [handle](void (MainScene::*action)()) {
        return [handle, action] {
            if (MainScene* m = handle.Get())
                (m->*action)();
        };
    };

    Stats_Button* stats = nullptr;
    engine::UiNode::Canvas(nullptr, "Canvas", theme::kSortScene).Children([&](engine::UiNode& canvas) {
        canvas.Child("Background").Stretch().Image(theme::kBackground).NoRaycast();
        scenes::BuildUserDataViewer(canvas);
        canvas.Child("Title")
            .Top(theme::kMargin * 3, 200)
            .Text("pexla", theme::kFontTitle, theme::kInk)
            .NoRaycast();
        menu->servicesDisabledMessage = canvas.Child("ServicesDisabled")
                                            .Top(theme::kMargin * 3 + 220, 100)
                                            .Image(theme::kWarning)
                                            .NoRaycast()
                                            .Active(false)
                                            .Get();
        scenes::BuildDCButton(canvas, *menu);
        scenes::BuildEventButton(canvas, *menu);

        engine::UiNode play = canvas.Child("PlayButton");
        play.Anchor({0.5f, 0.3f})
            .Size(theme::kWideButtonWidth, theme::kButtonHeight * 1.2f)
            .Image(theme::kAccent);
        const engine::Handle<Main_Menu_Button> playButton(play.Add<Main_Menu_Button>());
        play.Button([playButton] {
            if (Main_Menu_Button* b = playButton.Get())
                b->PlayButton_OnClick();
        });
        play.Child("Label")
            .Stretch()
            .Text(L::Translate("Menu/play", "Play"), theme::kFontHeading, theme::kAccentText)
            .NoRaycast();

        BuildMenuButton(canvas, "AchievementsButton", {0.3f, 0.15f}, theme::kTileSize * 1.2f,
                        L::Translate("Menu/achievements", "Achievements"),
                        call(&MainScene::ButtonAchievements_OnClick));
        menu->achievementButton = canvas.Get()->FindChild("AchievementsButton");
        BuildMenuButton(canvas, "FullSyncButton", {0.7f, 0.15f}, theme::kTileSize * 1.2f,
                        L::Translate("Menu/sync", "Sync"), call(&MainScene::ButtonFullSync_OnClick));
        stats = scenes::BuildStatsButton(canvas);
    });

    engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs).Children([&](engine::UiNode& dialogs) {
        scenes::BuildAppUpdatePanel(dialogs, *menu);
        scenes::BuildTutorialPromptPanel(dialogs, *menu);
        BuildMenuDialogs(dialogs, *menu);
        stats->weeklyReportPanel = scenes::BuildWeeklyReportPanel(dialogs);
        stats->profilePanel = scenes::BuildProfilePanel(dialogs);
        scenes::BuildAvatarPanel(dialogs);  // Last: over the start-up dialogs while it is open.
    });
}

const engine::SceneRegistration kMainMenu(static_cast<int>(MyScenes::MAIN_MENU), "MAIN_MENU",
                                          &BuildMainMenuScene);

}  // namespace
