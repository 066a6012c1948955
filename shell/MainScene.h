// The main menu's controller: fills the daily-challenge and event buttons, queues the start-up dialogs in
// their fixed order through the pop-up queue, follows pending deep links, gates the account scene behind
// personalised-ads consent, throttles the full synchronisation and reacts to finished web-service calls.
// Holds UI state for the life of the scene; only the startup action and the last full-sync time are stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "challenges/TrophyMgr.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progress/Achievements_Button.h"
#include "shell/TutorialPromptPanel.h"
#include "shell/TutorialRuntime.h"

class MainScene : public engine::Component {
  public:
    enum class ButtonDCBehaviour { SYNCHRONIZE = 0, SIGN_IN = 1, ACTIVE = 2 };
    enum class ButtonEventBehaviour { SYNCHRONIZE = 0, SIGN_IN = 1, NONE = 2, UPCOMING = 3, ACTIVE = 4 };
    enum class StartupAction { None = 0, ShowGoldenLegacyDialog = 1, ShowTransmutationDialog = 2 };
    static constexpr const char* TAG = "kvx.zore_MS";
    static constexpr const char* SP_LAST_FULLSYNC_TIME = "kvx.zore_MS_0001";
    static constexpr const char* SP_STARTUP_ACTION = "kvx.zore_MS_0002";
    static constexpr double FULL_SYNC_COOLDOWN_MINUTES = 10.0;

    // Called by the migration: the dialog to offer once at the next menu start; None deletes the key.
    static void SetStartupAction(StartupAction action);
    static void CleanStartupAction();

    // The minutes the player still has to wait before another full sync, or none when it may go now. A
    // last request in the future (the device clock was set back) counts as expired.
    static std::optional<int> GetFullSyncWaitMinutes(std::int64_t lastMillis, std::int64_t nowMillis);
    // This month's trophy on the daily-challenge button, by the stars per completed day: none completed
    // BRONZE, about 3 a day GOLD, about 1 BRONZE, anything else SILVER.
    static TrophyMgr::TYPE GetDCTrophyType(int daysCompleted, int stars);

    // The setup panel's way to the tutorial prompt, outside the pop-up queue.
    void OpenTutorialPromptFromSetup();
    // The deep-link event, and when it did not navigate, the pending daily challenge.
    void HandlePendingOpenRequests();

    void ButtonDC_OnClick();
    void ButtonDCHistory_OnClick();
    void ButtonEvent_OnClick();
    void ButtonEventHistory_OnClick();
    void ButtonAchievements_OnClick();
    void ButtonSignIn_OnClick();  // The settings panel's sign-in and the header's sign-in text.
    void ButtonFullSync_OnClick();
    void ButtonTutorialBasics_OnClick();
    void ButtonTutorialTechniques_OnClick();
    void ButtonPlay_OnClick();
    void ButtonTutorialPromptClose_OnClick();
    void ButtonTutorialRestoreProgress_OnClick();

    // Set in the scene; the ones marked optional may be absent.
    engine::Handle<engine::Slider> btnDCIconSlider;          // Optional.
    engine::Handle<engine::Slider> btnDCIconUnlockedSlider;  // Optional.
    engine::Handle<engine::Image> btnDCBackground;
    engine::Handle<engine::Image> btnDCIconCompleted;
    engine::Handle<engine::Image> btnDCIconUnlocked;  // Optional.
    engine::Handle<engine::Image> btnDCIconEmpty;
    engine::Handle<engine::Image> btnDCIconAlert;
    engine::Handle<engine::Image> btnDCIconNoProfile;
    engine::Handle<engine::Object> dcHistoryPanel;
    engine::Handle<engine::Slider> btnEventIconSlider;
    engine::Handle<engine::Image> btnEventBackground;
    engine::Handle<engine::Image> btnEventIconSilhouette;  // Optional.
    engine::Handle<engine::Image> btnEventIconCompleted;
    engine::Handle<engine::Image> btnEventIconEmpty;
    engine::Handle<engine::Image> btnEventIconAlert;
    engine::Handle<engine::Image> btnEventIconNoProfile;
    engine::Handle<engine::Text> btnEventTimeLeft;
    engine::Handle<engine::Button> btnEventHistory;
    engine::Handle<engine::Image> btnEventHistoryIconNoProfile;
    engine::Handle<engine::Object> eventHistoryPanel;
    engine::Handle<engine::Object> achievemntPanel;
    engine::Handle<Achievements_Button> achievementButton;
    engine::Handle<engine::Object> consentPanel;
    engine::Handle<engine::Object> appUpdatePanel;
    engine::Handle<engine::Object> servicesDisabledMessage;
    engine::Handle<engine::Object> anniversaryPanel;
    engine::Handle<engine::Object> signUpPanel;
    engine::Handle<TutorialPromptPanel> tutorialPromptPanel;
    engine::Handle<engine::Object> migrationGoldenLegacyPanel;
    engine::Handle<engine::Object> migrationTransmutationPanel;

    ButtonDCBehaviour btnDCBehaviour = ButtonDCBehaviour::SYNCHRONIZE;
    ButtonEventBehaviour btnEventBehaviour = ButtonEventBehaviour::SYNCHRONIZE;
    bool pendingSignIn = false;
    TutorialLaunchSource tutorialPromptLaunchSource = TutorialLaunchSource::FirstRun;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void UpdateDCButton();
    void LoadDCButtonTrophy();  // The trophies and the two sliders, once the calendar is ready.
    void UpdateEventButton();
    void ApplyStartupAction();
    void CheckAppUpdatePanel();
    void CheckTutorialEntryPanel();
    void CheckDeferredPopups();
    bool HandleDeepLinkEvent();
    void HandlePendingDailyChallenge();
    void DoTavrinSignIn();
    void CheckAnniversary();
    void ConsentFormClosed();
    void UserSignedStatusChanged();
    void On_WebserviceCallbackFinished(const std::string& wsName, int callbackCode);
    // Queues a system dialog; a panel that is not set gives the "not assigned" warning instead.
    void EnqueueSystemPanel(engine::Object* panel, const char* fieldName, int priority);
    void ChooseFirstRun(const std::string& choice, const std::string& result);

    engine::EventToken signedInToken_;
    engine::EventToken signedOutToken_;
    engine::EventToken consentToken_;
    engine::EventToken webserviceToken_;
};
