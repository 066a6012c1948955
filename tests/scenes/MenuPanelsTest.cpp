// The main menu's panels and dialogs driven headless through the real MAIN_MENU scene: the settings panel
// (marks, texts, the reminder switch through Android 13's permission flow, the tutorial prompt), the
// game-mode chooser, the information panel (share, contact mail, pages, privacy options), the language
// list and the confirmation dialog.
#include <gtest/gtest.h>

#include <string>

#include "ads/ConsentPanelMgr.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "board/Game_Events.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/MainThreadPump.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/Sound_On_Off.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "online/WSEvents.h"
#include "platform/AndroidBridge.h"
#include "platform/AsciiText.h"
#include "platform/ConsentSdk.h"
#include "platform/Files.h"
#include "platform/LinkOpener.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ShareSheet.h"
#include "progress/UserMgr.h"
#include "scenes/common/Theme.h"
#include "shell/ContactEmailHelper.h"
#include "shell/InformationPanel.h"
#include "shell/MainScene.h"
#include "shell/NotificationMgr.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/fixtures/TestEnvironment.h"
#include "widgets/RichText.h"

namespace {

using engine::UiDriver;

// Undoes percent encoding so that mail fields can be compared as plain text. A malformed escape
// gives a marker text, which makes the comparison fail with a readable message.
std::string Decode(std::string_view escaped) {
    return platform::AsciiText::PercentDecode(escaped).value_or("<bad escape>");
}

// Drives the menu's panels as a player would: a test stores settings, opens the menu, presses
// controls by path and checks both what is shown and what was stored. The platform side is
// replaced by recorders for links, shares, permission requests and consent forms, so a test can
// count what would have left the app. Many checks follow a press without a step between, which
// requires the panel to update within the press itself; where frames are stepped first, the work
// is spread over them.
struct MenuPanels : ::testing::Test {
    engine::Headless app;
    std::vector<std::string> warnings;

    void SetUp() override {
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);  // No prompt.
        // The recorders are static and outlive a test, so they are emptied here; the tests rely on
        // exact counts and positions.
        platform::LinkOpener::ResetForTest();
        platform::ShareSheet::ResetForTest();
        // Keeps warnings and drops other levels, so a test can look for one message. The callback
        // holds a pointer to this fixture.
        platform::Log::SetSinkForTest([this](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Warning)
                warnings.emplace_back(text);
        });
    }
    // The sink must go before the fixture does, or later log calls would write into a destroyed
    // vector.
    void TearDown() override { platform::Log::SetSinkForTest({}); }

    // Loads the menu, lets two frames run and returns its scene component, or null if there is
    // none. Stored state has to be set before this call to be part of what the menu first shows.
    MainScene* OpenMenu() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
        app.Step(2);
        return engine::FindObjectOfType<MainScene>();
    }
    // The marker tells a missing text from one that is there but empty.
    static std::string Text(std::string_view path) { return UiDriver::ReadText(path).value_or("<none>"); }
    // Clicks logged so far. The log is not cleared by this fixture, so callers compare two
    // readings.
    static int Clicks() {
        int clicks = 0;
        for (const auto& play : SFX_Manager::Instance()->GetAudioSource()->PlayLog())
            clicks += play.clip == "click";
        return clicks;
    }
};

constexpr const char* kSetup = "Dialogs/SetupPanel/Panel/";

TEST_F(MenuPanels, SetupPanelShowsTheStoredStateAndEscapesTheNickname) {
    // Stored before loading, so the panel must read the preference and not a default. Music is
    // left untouched and shows as on, which proves the two switches are separate.
    TavrinPrefs::SetBool(Sound_On_Off::SP_SOUND_FX, false, true);
    // A nickname that contains markup itself. Shown unescaped, it would colour the line and its
    // tags would vanish.
    UserMgr::SetProfileDescriptor("<color=red>Eve</color>");
    ASSERT_NE(OpenMenu(), nullptr);
    ASSERT_TRUE(UiDriver::Press("Canvas/SetupButton")) << UiDriver::LastFailure();
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/SetupPanel"));
    app.Step(1);

    EXPECT_FALSE(UiDriver::IsShown(std::string(kSetup) + "SoundButton/On"));
    EXPECT_TRUE(UiDriver::IsShown(std::string(kSetup) + "SoundButton/Off"));
    EXPECT_TRUE(UiDriver::IsShown(std::string(kSetup) + "MusicButton/On"));
    EXPECT_FALSE(UiDriver::IsShown(std::string(kSetup) + "MusicButton/Off"));
    ASSERT_TRUE(UiDriver::Press(std::string(kSetup) + "SoundButton"));
    // One press changes both the mark and the stored state, and it does so before another frame
    // runs.
    EXPECT_TRUE(UiDriver::IsShown(std::string(kSetup) + "SoundButton/On"));
    EXPECT_TRUE(Sound_On_Off::Get_SFX_State());

    // The player's name shows as typed; the markup around it stays markup.
    const auto* nickname = UiDriver::Find<engine::Text>(std::string(kSetup) + "Nickname");
    ASSERT_NE(nickname, nullptr);
    // GetText holds the raw string with the label's own bold and yellow tags, while VisibleText
    // has those removed. The escaped name must appear whole in both, so none of the player's text
    // was taken for a tag.
    const std::string escaped = RichText::Escape("<color=red>Eve</color>");
    EXPECT_EQ(nickname->GetText(), "Connected as: <b><color=yellow>" + escaped + "</color></b>");
    EXPECT_EQ(nickname->VisibleText(), "Connected as: " + escaped);
    EXPECT_EQ(Text(std::string(kSetup) + "LastSync"), "Last sync: Not synchronized yet");
    EXPECT_EQ(Text(std::string(kSetup) + "SignInButton"), "Sign in");
    EXPECT_TRUE(UiDriver::IsShown(std::string(kSetup) + "SignInButton/Attention"));
    EXPECT_FALSE(UiDriver::IsShown(std::string(kSetup) + "SignInButton/Tick"));
    EXPECT_EQ(Text(std::string(kSetup) + "Version"), "v" + platform::AndroidBridge::VersionName() + " (284)");
    EXPECT_TRUE(UiDriver::IsInteractable(std::string(kSetup) + "FullSyncButton"));
    EXPECT_FALSE(UiDriver::IsShown(std::string(kSetup) + "BetaReportButton"));  // A release build.

    // A finished handshake fills the panel again: now synchronised and signed in.
    UserMgr::SetUserGameID(5, std::nullopt);
    // The account and the time are set before the event, because the panel reads both while Raise
    // runs. The fixed time keeps the formatted text the same on each run.
    Tavrin::SetServerTime(pexla_test::kFixedNowUtcMs);
    WSEvents::On_WebserviceCallbackFinished.Raise("hs", -1);
    EXPECT_EQ(Text(std::string(kSetup) + "LastSync"), "Last sync: " + Tavrin::GetServerTimeFormatted());
    EXPECT_TRUE(UiDriver::IsShown(std::string(kSetup) + "SignInButton/Tick"));
}

TEST_F(MenuPanels, ReminderSwitchGoesThroughThePermissionAtApiLevel33) {
    // API level 33 is the first at which Android asks the user at run time before an app may post
    // notifications, so the switch cannot simply be turned on.
    platform::Settings::SetForTest("device.sdkLevel", "33");
    platform::Settings::SetForTest("device.notificationPermission", "denied");
    // Registers both icons so that the sprite has a name to read; the name is how the test sees
    // the state shown.
    engine::Resources::RegisterSprite("Sprites/buttons/notification_on", 64, 64);
    engine::Resources::RegisterSprite("Sprites/buttons/notification_off", 64, 64);
    ASSERT_NE(OpenMenu(), nullptr);
    ASSERT_TRUE(UiDriver::Press("Canvas/SetupButton"));
    const std::string button = std::string(kSetup) + "NotificationButton";
    const auto icon = [&] { return UiDriver::Find<engine::Image>(button + "/Icon")->GetSprite().Name(); };
    EXPECT_EQ(icon(), "notification_off");

    ASSERT_TRUE(UiDriver::Press(button));  // Off and not granted: ask, stay off.
    EXPECT_EQ(platform::AndroidBridge::NotificationPermissionRequestsForTest(), 1);
    EXPECT_TRUE(NotificationMgr::HasAskedNotificationPermission());
    // Asking is not the same as having permission: the switch stays off after the request, and the
    // icon agrees with it.
    EXPECT_FALSE(NotificationMgr::AreNotificationsEnabled());
    EXPECT_EQ(icon(), "notification_off");

    // The test does not touch the permission setting between the presses; the recorded request has
    // granted it. This press therefore finds the permission in place, turns reminders on and makes
    // no second request.
    ASSERT_TRUE(UiDriver::Press(button));  // Granted now: on.
    EXPECT_TRUE(NotificationMgr::AreNotificationsEnabled());
    EXPECT_EQ(platform::AndroidBridge::NotificationPermissionRequestsForTest(), 1);
    EXPECT_EQ(icon(), "notification_on");

    ASSERT_TRUE(UiDriver::Press(button));  // Off again.
    EXPECT_FALSE(NotificationMgr::AreNotificationsEnabled());
    EXPECT_EQ(icon(), "notification_off");
}

TEST_F(MenuPanels, SetupTutorialButtonOpensThePromptFromSetupAndHidesThePanel) {
    MainScene* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(UiDriver::Press("Canvas/SetupButton"));
    // The fixture turned the automatic prompt off, so the prompt seen here comes from this button.
    ASSERT_TRUE(UiDriver::Press(std::string(kSetup) + "TutorialButton"));
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/SetupPanel"));
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/TutorialPromptPanel"));
    // The source is kept so the menu can tell a prompt opened from the settings from one opened
    // another way.
    EXPECT_EQ(menu->tutorialPromptLaunchSource, TutorialLaunchSource::Setup);
}

TEST_F(MenuPanels, GameModeChooserTurnsThePlayButtonToClassicHard) {
    engine::Resources::RegisterSprite("Sprites/buttons/map", 64, 64);
    engine::Resources::RegisterSprite("Sprites/buttons/classic", 64, 64);
    ASSERT_NE(OpenMenu(), nullptr);
    // Looks the icon up again on each call, so it reads the sprite of the moment.
    const auto icon = [] {
        return UiDriver::Find<engine::Image>("Canvas/GameModeButton/Icon")->GetSprite().Name();
    };
    EXPECT_EQ(icon(), "map");
    ASSERT_TRUE(UiDriver::Press("Canvas/GameModeButton"));
    app.Step(1);
    const std::string panel = "Dialogs/GameModePanel/Panel/";
    EXPECT_TRUE(UiDriver::IsShown(panel + "MapDifficulty"));
    // With the map as the play mode the classic slider is hidden; one difficulty block is shown at
    // a time.
    EXPECT_FALSE(UiDriver::IsShown(panel + "ClassicDifficulty"));

    // The slider is set while its block is still hidden. Pressing Classic then makes that mode
    // current with the slider's difficulty: 3 stands for HARD.
    UiDriver::Find<engine::Slider>(panel + "ClassicDifficulty/Slider")->SetValue(3.0f);
    ASSERT_TRUE(UiDriver::Press(panel + "ClassicButton"));
    EXPECT_EQ(GameModeMgr::GetPlayButtonMode(), GameModeMgr::Mode::CLASSIC);
    EXPECT_EQ(DifficultyMgr::GetDifficulty(GameModeMgr::Mode::CLASSIC), DifficultyMgr::Difficulty::HARD);
    // The play mode, the icon on the menu behind and the blocks in the dialog change together,
    // with no frame stepped in between.
    EXPECT_EQ(icon(), "classic");
    EXPECT_FALSE(UiDriver::IsShown(panel + "MapDifficulty"));
    EXPECT_TRUE(UiDriver::IsShown(panel + "ClassicDifficulty"));
    EXPECT_FALSE(UiDriver::IsShown(panel + "MasterRequirement"));
    EXPECT_EQ(Text(panel + "ClassicDifficulty/Name"),
              DifficultyMgr::GetDifficultyTranslation(DifficultyMgr::Difficulty::HARD));
    EXPECT_EQ(UiDriver::ReadColor(panel + "ClassicButton"), theme::kHighlight);

    ASSERT_TRUE(UiDriver::Press(panel + "MapButton"));
    EXPECT_EQ(GameModeMgr::GetPlayButtonMode(), GameModeMgr::Mode::MAP);
    EXPECT_EQ(icon(), "map");
    EXPECT_FALSE(UiDriver::IsShown(panel + "ClassicDifficulty"));
}

// The slider's value is the choice: its name follows a drag, and Play starts that difficulty without a
// second press of Classic.
TEST_F(MenuPanels, AClassicSliderDragIsTheDifficultyPlayStarts) {
    // Created before the menu and kept until the test ends, so it is in place when Play is
    // pressed.
    pexla_test::OnePuzzleStore store;
    ASSERT_NE(OpenMenu(), nullptr);
    // Set while the chooser is closed. It reads mode and difficulty as it opens, so the slider
    // starts at 1, the value of EASY.
    GameModeMgr::SetPlayButtonMode(GameModeMgr::Mode::CLASSIC);
    DifficultyMgr::SetDifficulty(GameModeMgr::Mode::CLASSIC, DifficultyMgr::Difficulty::EASY);
    ASSERT_TRUE(UiDriver::Press("Canvas/GameModeButton"));
    app.Step(1);
    const std::string panel = "Dialogs/GameModePanel/Panel/";
    ASSERT_TRUE(UiDriver::IsShown(panel + "ClassicDifficulty"));
    auto* slider = UiDriver::Find<engine::Slider>(panel + "ClassicDifficulty/Slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    // Neither value is the starting EASY, and the last one is NORMAL. The check after Play can
    // therefore pass only if the latest drag was stored.
    for (const auto d : {DifficultyMgr::Difficulty::VERY_HARD, DifficultyMgr::Difficulty::NORMAL}) {
        slider->SetValue(static_cast<float>(d));  // As a drag sets it.
        app.Step(1);
        EXPECT_EQ(Text(panel + "ClassicDifficulty/Name"), DifficultyMgr::GetDifficultyTranslation(d));
        EXPECT_EQ(DifficultyMgr::GetDifficulty(GameModeMgr::Mode::CLASSIC), d);
    }
    // Closes without pressing Classic, so the drag alone has to carry the choice.
    ASSERT_TRUE(UiDriver::Press(panel + "CloseButton"));
    ASSERT_TRUE(UiDriver::Press("Canvas/PlayButton"));
    // The game scene loads over the next frames; the game data then holds the mode and difficulty
    // it was started with.
    app.Step(3);
    EXPECT_EQ(GameData::Instance().difficulty, DifficultyMgr::Difficulty::NORMAL);
    EXPECT_EQ(GameData::Instance().mode, GameModeMgr::Mode::CLASSIC);
}

TEST_F(MenuPanels, InformationPanelSharesMailsAndOpensThePages) {
    ASSERT_NE(OpenMenu(), nullptr);
    ASSERT_TRUE(UiDriver::Press("Canvas/SetupButton"));
    ASSERT_TRUE(UiDriver::Press(std::string(kSetup) + "InformationButton"));
    app.Step(1);
    const std::string panel = "Dialogs/InformationPanel/Panel/";
    EXPECT_FALSE(UiDriver::IsShown(panel + "ConsentOptionsButton"));  // Privacy options not required.

    ASSERT_TRUE(UiDriver::Press(panel + "ShareButton"));
    // The picture is loaded and handed on over a frame, so the request is not expected straight
    // after the press.
    app.Step(1);
    ASSERT_EQ(platform::ShareSheet::RequestsForTest().size(), 1u);
    const auto& share = platform::ShareSheet::RequestsForTest().back();
    // What is shared is a copy in the data folder, not the packaged file itself. The next check
    // compares the bytes of the two.
    EXPECT_EQ(share.file, pexla_test::DataDir() / "promo.png");
    EXPECT_EQ(platform::Files::ReadAll(share.file),
              platform::Files::ReadAll(platform::ResourceFolder::Resolve("promo.png")));
    EXPECT_EQ(share.text,
              "Hey! Check out this awesome game I'm playing! " + platform::Settings::GetString("shareUrl"));
    EXPECT_EQ(share.subject, "Check out this game!");

    // Without the packaged picture only a warning.
    UiDriver::Find<InformationPanel>("Dialogs/InformationPanel")->fileName = "missing.png";
    ASSERT_TRUE(UiDriver::Press(panel + "ShareButton"));
    app.Step(1);
    EXPECT_EQ(platform::ShareSheet::RequestsForTest().size(), 1u);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "TVR: Failed to load image from StreamingAssets on Android"),
              warnings.end());

    // Set before the press, because the mail is composed at that moment from the current account.
    UserMgr::SetUserGameID(5, std::nullopt);
    ASSERT_TRUE(UiDriver::Press(panel + "ContactButton"));
    ASSERT_EQ(platform::LinkOpener::OpenedForTest().size(), 1u);
    const std::string mail = platform::LinkOpener::OpenedForTest().back();
    const std::string prefix = "mailto:" + platform::Settings::GetString("supportEmail") + "?subject=";
    ASSERT_TRUE(mail.starts_with(prefix)) << mail;
    // The subject lies between the prefix and this marker. Escaping turns an ampersand inside a
    // field into %26, so the first match is the real separator.
    const std::size_t bodyAt = mail.find("&body=");
    EXPECT_EQ(Decode(mail.substr(prefix.size(), bodyAt - prefix.size())), "[K42]: Sudoku");
    // 6 is the length of the marker, so the body starts right behind its equals sign. It is
    // decoded separately from the subject.
    const std::string body = Decode(mail.substr(bodyAt + 6));
    EXPECT_EQ(body, ContactEmailHelper::BuildBaseContactBody(false, ""));
    EXPECT_NE(body.find("\r\nAcc: \xE2\x9C\x93xx Nickname: \r\n"), std::string::npos);

    ASSERT_TRUE(UiDriver::Press(panel + "PrivacyPolicyButton"));
    ASSERT_TRUE(UiDriver::Press(panel + "TermsButton"));
    // The mail came first, so the privacy page is at index 1 and the terms page at index 2.
    ASSERT_EQ(platform::LinkOpener::OpenedForTest().size(), 3u);
    EXPECT_EQ(platform::LinkOpener::OpenedForTest()[1], platform::Settings::GetString("privacyPolicyUrl"));
    EXPECT_EQ(platform::LinkOpener::OpenedForTest()[2], platform::Settings::GetString("termsUrl"));
}

TEST_F(MenuPanels, PrivacyOptionsByConsentStatus) {
    // Both settings are in place before the panel is enabled, since they decide whether the button
    // appears and what it does.
    platform::Settings::SetForTest("consent.privacyOptionsRequired", "true");
    platform::Settings::SetForTest("consent.status", "obtained");
    ASSERT_NE(OpenMenu(), nullptr);
    engine::Object::Find("Dialogs/InformationPanel", true)->SetActive(true);
    app.Step(1);
    const std::string button = "Dialogs/InformationPanel/Panel/ConsentOptionsButton";
    ASSERT_TRUE(UiDriver::IsShown(button));
    int closedForms = 0;
    // Counts the closing event, so the test sees both that it is raised and that it is raised
    // once.
    GoogleMobileAdsConsentController::On_ConsentFormClosed.Add([&] { ++closedForms; });
    // Starts from true, so the false expected below proves that the reset cleared the mark.
    ConsentPanelMgr::SetConsentShown(true);

    ASSERT_TRUE(UiDriver::Press(button));  // Obtained: reset and gather again.
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/InformationPanel"));
    MainThreadPump::EnsureRegistered();  // The menu is opened without the start-up hooks.
    app.Step(3);                         // The consent SDK answers on the next frames.
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().resets, 1);
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().consentFormsShown, 1);
    EXPECT_FALSE(ConsentPanelMgr::IsConsentShown());
    EXPECT_EQ(closedForms, 1);

    platform::Settings::SetForTest("consent.status", "notRequired");
    // Clears the counters of the first half. The zero resets at the end then belong to this press
    // alone.
    platform::ConsentSdk::ResetForTest();
    engine::Object::Find("Dialogs/InformationPanel", true)->SetActive(true);
    // The same button takes another path here: it opens the form directly, leaves the consent as
    // it is, and the record is there without stepping a frame.
    ASSERT_TRUE(UiDriver::Press(button));  // Not required: the privacy-options form.
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().privacyOptionsFormsShown, 1);
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().resets, 0);
}

TEST_F(MenuPanels, LanguageListHighlightsTheCurrentLanguage) {
    ASSERT_NE(OpenMenu(), nullptr);
    ASSERT_TRUE(UiDriver::Press("Canvas/SetupButton"));
    ASSERT_TRUE(UiDriver::Press(std::string(kSetup) + "LanguageButton"));
    app.Step(1);
    const std::string content = "Dialogs/LanguagePanel/Panel/List/Viewport/Content/";
    // The row's background colour marks the current language, and a row that is not current must
    // be plain white. Both are checked, so that two highlighted rows would fail.
    EXPECT_EQ(UiDriver::ReadColor(content + "EN/Background"), theme::kHighlight);
    EXPECT_EQ(UiDriver::ReadColor(content + "ES/Background"), engine::Color::White());
    ASSERT_TRUE(UiDriver::Press(content + "ES"));
    // The language changes within the press, whereas the texts follow when the menu has been
    // rebuilt.
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "ES");
    app.Step(2);  // The menu is built again in Spanish; the list shows the choice when opened again.
    // The rebuild closes the dialogs, so the way through the settings is taken again. The paths
    // still fit because object names are not translated.
    ASSERT_TRUE(UiDriver::Press("Canvas/SetupButton"));
    ASSERT_TRUE(UiDriver::Press(std::string(kSetup) + "LanguageButton"));
    app.Step(1);
    EXPECT_EQ(UiDriver::ReadColor(content + "ES/Background"), theme::kHighlight);
    EXPECT_EQ(UiDriver::ReadColor(content + "EN/Background"), engine::Color::White());
}

// Each language is listed by its own name; the choice rebuilds the menu in that language and is the
// language of the next start.
TEST_F(MenuPanels, TheChosenLanguageIsListedByItsOwnNameShownAtOnceAndKeptForTheNextStart) {
    ASSERT_NE(OpenMenu(), nullptr);
    const std::string content = "Dialogs/LanguagePanel/Panel/List/Viewport/Content/";
    // Read while the language dialog is still closed: the list is filled with the menu, not on
    // opening.
    EXPECT_EQ(Text(content + "EN/Label"), "English");
    EXPECT_EQ(Text(content + "ES/Label"), "Español");
    EXPECT_EQ(Text("Canvas/PlayButton/Label"), "Play");
    // A press needs a visible button, so the dialog is opened directly, without the way through
    // the settings.
    engine::Object::Find("Dialogs/LanguagePanel", true)->SetActive(true);
    ASSERT_TRUE(UiDriver::Press(content + "ES"));
    app.Step(3);
    EXPECT_EQ(Text("Canvas/PlayButton/Label"), "Jugar");
    // The entry for English keeps its own name although the menu is now Spanish, so a player can
    // find the way back.
    EXPECT_EQ(Text(content + "EN/Label"), "English");

    // Drops the language held in memory. ES can then come only from what the choice stored.
    platform::Localization::ResetForTest();  // The next start.
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "ES");
    // The second argument is the fallback text. Getting the Spanish word shows that the table was
    // loaded again and the fallback not used.
    EXPECT_EQ(platform::Localization::Translate("Menu/play", "Play"), "Jugar");
}

TEST_F(MenuPanels, ConfirmationDialogRaisesItsAnswer) {
    ASSERT_NE(OpenMenu(), nullptr);
    std::vector<bool> answers;
    Game_Events::On_ConfirmationPanel_Result.Add([&](bool result) { answers.push_back(result); });
    // Earlier clicks stay in the log, so the count before the presses is taken off at the end.
    const int clicks = Clicks();
    for (const char* button : {"YesButton", "NoButton"}) {
        // Each answer hides the dialog, so it is opened again for the second button.
        engine::Object::Find("Dialogs/ConfirmationPanel", true)->SetActive(true);
        ASSERT_TRUE(UiDriver::Press(std::string("Dialogs/ConfirmationPanel/Panel/") + button));
        EXPECT_FALSE(UiDriver::IsShown("Dialogs/ConfirmationPanel"));
    }
    // The order matters: yes gives true, then no gives false, and each press gives one answer.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(Clicks(), clicks + 2);
}

// The phone's back closes the dialog on top through its close control; the confirmation's back answers no.
TEST_F(MenuPanels, TheBackKeyClosesTheDialogOnTop) {
    ASSERT_NE(OpenMenu(), nullptr);
    // Each dialog is opened by itself, so it is the one on top. The steps let it settle before the
    // key and let the key take effect afterwards.
    for (const char* dialog : {"Dialogs/SetupPanel", "Dialogs/GameModePanel", "Dialogs/InformationPanel",
                               "Dialogs/LanguagePanel"}) {
        engine::Object::Find(dialog, true)->SetActive(true);
        app.Step(2);
        ASSERT_TRUE(UiDriver::IsShown(dialog)) << dialog;
        app.PressBack();
        app.Step(2);
        EXPECT_FALSE(UiDriver::IsShown(dialog)) << dialog;
    }
    std::vector<bool> answers;
    Game_Events::On_ConfirmationPanel_Result.Add([&](bool result) { answers.push_back(result); });
    engine::Object::Find("Dialogs/ConfirmationPanel", true)->SetActive(true);
    app.Step(2);
    app.PressBack();
    app.Step(2);
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/ConfirmationPanel"));
    // Exactly one entry: back counts as a refusal, and closing the dialog adds no second answer.
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The key was used up by the dialogs and did not leave the menu.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "MAIN_MENU");
}

}  // namespace
