// The settings panel: sound and music switches, reminders, sign-in state, synchronisation, tutorial,
// information, language, beta report and version; starts hidden.
#include "core/SFX_Manager.h"
#include "core/Sound_On_Off.h"
#include "engine/Handle.h"
#include "platform/Localization.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/MenuLayout.h"
#include "scenes/main_menu/PanelWidgets.h"
#include "shell/BetaOnlyObject.h"
#include "shell/MainScene.h"
#include "shell/SetupPanel.h"

namespace scenes {

namespace {

// A switch's two marks: its icon sounding, and struck through.
void SwitchMarks(engine::UiNode& button, const std::string& icon, engine::Handle<engine::Object>& on,
                 engine::Handle<engine::Object>& off) {
    on = panel::Mark(button, "On", icon + "_on");
    off = panel::Mark(button, "Off", icon + "_off");
}

}  // namespace

engine::Object* BuildSetupPanel(engine::UiNode& parent, MainScene& menu) {
    using L = platform::Localization;
    engine::UiNode root = panel::Modal(parent, "SetupPanel", panel::RowTop(13) + theme::kMargin,
                                       L::Translate("Setup/Main/title", "Settings"));
    auto* sound = root.Add<Sound_On_Off>();
    auto* setup = root.Add<SetupPanel>();
    const engine::Handle<Sound_On_Off> soundHandle(sound);
    const engine::Handle<SetupPanel> setupHandle(setup);
    const auto flip = [soundHandle, setupHandle](void (Sound_On_Off::*change)()) {
        return [soundHandle, setupHandle, change] {
            SFX_Manager::PlayClick();
            if (Sound_On_Off* s = soundHandle.Get())
                (s->*change)();
            if (SetupPanel* p = setupHandle.Get())
                p->Fill();
        };
    };

    engine::UiNode box(*root.Get()->FindChild("Panel"));
    engine::UiNode soundButton =
        panel::Button(box, "SoundButton", 0, L::Translate("Setup/Main/sound", "Sound"),
                      flip(&Sound_On_Off::Change_SFX_State));
    SwitchMarks(soundButton, "Sprites/General/sound", setup->soundOn, setup->soundOff);
    engine::UiNode musicButton =
        panel::Button(box, "MusicButton", 1, L::Translate("Setup/Main/music", "Music"),
                      flip(&Sound_On_Off::Change_Bg_Music_State));
    SwitchMarks(musicButton, "Sprites/General/music", setup->musicOn, setup->musicOff);
    engine::UiNode reminders =
        panel::Button(box, "NotificationButton", 2, L::Translate("Setup/Main/notifications", "Reminders"),
                      panel::Call(setup, &SetupPanel::BtnNotification_OnClick));
    setup->notificationImage = reminders.Child("Icon")
                                   .Anchor({0.0f, 0.5f})
                                   .At(panel::kMarkSize, 0)
                                   .Size(panel::kMarkSize, panel::kMarkSize)
                                   .Image(theme::kAccentText)
                                   .NoRaycast()
                                   .Get<engine::Image>();

    // Opens the account scene (sign in, or manage the account); the button shows the sign-in state.
    const engine::Handle<MainScene> menuHandle(&menu);
    engine::UiNode signIn = panel::Button(box, "SignInButton", 3, "", [menuHandle] {
        if (MainScene* m = menuHandle.Get())
            m->ButtonSignIn_OnClick();
    });
    setup->signInButton = signIn.Get<engine::Button>();
    setup->signInDescription = signIn.Get()->FindChild("Label")->GetComponent<engine::Text>();
    setup->signInTick = panel::Mark(signIn, "Tick", "Sprites/General/check");
    setup->signInAttention = panel::Mark(signIn, "Attention", "Sprites/avatar/avatar00");
    engine::Text* nickname = panel::Line(box, "Nickname", 4);
    nickname->SetSupportRichText(true);
    setup->nicknameText = nickname;
    setup->lastSyncText = panel::Line(box, "LastSync", 5);

    setup->fullSyncButton =
        panel::Button(box, "FullSyncButton", 6, L::Translate("Setup/Main/fullSync", "Sync now"),
                      panel::Call(&menu, &MainScene::ButtonFullSync_OnClick))
            .Get<engine::Button>();
    panel::Button(box, "TutorialButton", 7, L::Translate("Setup/Main/tutorial", "Tutorial"),
                  panel::Call(setup, &SetupPanel::BtnTutorial_OnClick));
    panel::Button(box, "InformationButton", 8, L::Translate("Setup/Main/information", "Information"),
                  panel::ShowAt("Dialogs/InformationPanel"));
    panel::Button(box, "LanguageButton", 9, L::Translate("Setup/Main/language", "Language"),
                  panel::ShowAt("Dialogs/LanguagePanel"));
    panel::Button(box, "BetaReportButton", 10, L::Translate("Setup/Main/betaReport", "Report a problem"),
                  panel::Call(setup, &SetupPanel::BtnBetaReport_OnClick))
        .Add<BetaOnlyObject>();
    setup->versionText = panel::Line(box, "Version", 11);
    panel::Button(box, "CloseButton", 12, L::Translate("Dialog/close", "Close"), panel::Hide(root.Get()))
        .BackKey();
    root.Active(false);
    return root.Get();
}

engine::Object* BuildSetupButton(engine::UiNode& parent) {
    engine::UiNode button = parent.Child("SetupButton");
    button.Anchor(menu_layout::kSetup)
        .Size(menu_layout::kTopButton, menu_layout::kTopButton)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced()
        .Button(panel::ShowAt("Dialogs/SetupPanel"));
    button.Child("Icon")
        .Stretch(theme::kMargin / 3)
        .Image("Sprites/General/settings")
        .PreserveAspect()
        .NoRaycast();
    return button.Get();
}

}  // namespace scenes
