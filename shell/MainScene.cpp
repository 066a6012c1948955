// The main menu's start-up order, its buttons and its reactions to sign-in, consent and server replies.
#include "shell/MainScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "ads/GoogleMobileAdsConsentController.h"
#include "challenges/DailyChallengeMgr.h"
#include "challenges/EventMgr.h"
#include "challenges/UserDCMgr.h"
#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"
#include "core/MyScenes.h"
#include "core/PopupQueueMgr.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "core/ToastMgr.h"
#include "engine/ui/Resources.h"
#include "online/WSErrors.h"
#include "online/WSEvents.h"
#include "online/WSManager.h"
#include "platform/Format.h"
#include "platform/Localization.h"
#include "progress/AchievementMgr.h"
#include "progress/BadgeMgr.h"
#include "progress/UserMgr.h"
#include "shell/AnniversaryPanel.h"
#include "shell/AppUpdateTracker.h"
#include "shell/DeepLinkMgr.h"
#include "shell/DeferredPopupTracker.h"
#include "shell/TutorialAnalytics.h"
#include "shell/TutorialExperiment.h"
#include "shell/TutorialProgress.h"

namespace {

// The status as the log reads it ("FINISHED"), its number when it is no known status.
std::string EventStatusName(EventMgr::EventStatusType status) {
    switch (status) {
        case EventMgr::EventStatusType::FINISHED:
            return "FINISHED";
        case EventMgr::EventStatusType::UPCOMING:
            return "UPCOMING";
        case EventMgr::EventStatusType::ACTIVE:
            return "ACTIVE";
        case EventMgr::EventStatusType::FORTHCOMING:
            return "FORTHCOMING";
    }
    return std::to_string(static_cast<int>(status));
}

constexpr const char* kButtonBackground = "Sprites/buttons/backgrounds/menu_vertical";
constexpr const char* kButtonBackgroundDisabled = "Sprites/buttons/backgrounds/menu_vertical_disabled";
constexpr const char* kMedalDisabled = "Sprites/medals/medal_00_disabled";
constexpr std::int64_t kOneDayMillis = 86400000;
constexpr double kMillisPerMinute = 60000.0;
const engine::Color kIconEmptyTint{0.78f, 0.78f, 0.78f, 0.82f};

// The tolerance grows with the larger value, about 0.000003 around 3, and has a tiny floor so that
// two zeros still compare as equal.
bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

// Switches the whole object that carries the image, not just its drawing. An unassigned handle is
// passed over, so callers need no check of their own.
void SetShown(const engine::Handle<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.Get())
        i->GetObject()->SetActive(shown);
}

void SetSprite(const engine::Handle<engine::Image>& image, const char* path) {
    if (engine::Image* i = image.Get())
        i->SetSprite(engine::Resources::LoadSprite(path));
}

void ShowPanel(const engine::Handle<engine::Object>& panel) {
    if (engine::Object* o = panel.Get())
        o->SetActive(true);
}

// False when there is no scene manager or when it refuses the scene. Most callers ignore the
// result; ButtonPlay_OnClick uses it to close the prompt.
bool LoadScene(MyScenes scene) {
    SceneMgr* loader = SceneMgr::Instance();
    return loader != nullptr && loader->LoadScene(scene);
}

}  // namespace

// Leaves one action for the next Start of the menu; a later call replaces an earlier one. None
// removes the key, which ApplyStartupAction then reads as 0, nothing to do.
void MainScene::SetStartupAction(StartupAction action) {
    if (action == StartupAction::None) {
        CleanStartupAction();
        return;
    }
    TavrinPrefs::SetInt(SP_STARTUP_ACTION, static_cast<int>(action), true);
}

void MainScene::CleanStartupAction() {
    TavrinPrefs::DeleteKey(SP_STARTUP_ACTION);
}

// Returns none when a sync may run now, otherwise the whole minutes left. A last time of 0 means
// that no request was stored yet.
std::optional<int> MainScene::GetFullSyncWaitMinutes(std::int64_t lastMillis, std::int64_t nowMillis) {
    // A last request after now means the clock was set back; holding the player for the distance would
    // lock the button for as long as the clock was off.
    if (lastMillis <= 0 || lastMillis > nowMillis)
        return std::nullopt;
    const double elapsed = static_cast<double>(nowMillis - lastMillis) / kMillisPerMinute;
    if (elapsed >= FULL_SYNC_COOLDOWN_MINUTES)
        return std::nullopt;
    // Rounded up, so a remaining 0.2 minutes is shown as 1 and the player is never told to wait 0
    // minutes.
    return static_cast<int>(std::ceil(FULL_SYNC_COOLDOWN_MINUTES - elapsed));
}

// Rates the month by the average of stars per completed day. Over 10 days, 30 stars give gold, 10
// give bronze and 20 give silver; every average other than 3 and 1 is silver.
TrophyMgr::TYPE MainScene::GetDCTrophyType(int daysCompleted, int stars) {
    // Also keeps the division below from a divisor of 0.
    if (daysCompleted <= 0)
        return TrophyMgr::TYPE::BRONZE;
    const float ratio = static_cast<float>(stars) / static_cast<float>(daysCompleted);
    if (Approximately(ratio, 3.0f))
        return TrophyMgr::TYPE::GOLD;
    if (Approximately(ratio, 1.0f))
        return TrophyMgr::TYPE::BRONZE;
    return TrophyMgr::TYPE::SILVER;
}

// Each old token is removed before a new handler is added, so enabling the object twice does not
// leave a handler that runs twice. The handlers capture this object, which is why OnDisable has to
// remove every one of them.
void MainScene::OnEnable() {
    UserMgr::On_UserSignedIn.Remove(signedInToken_);
    signedInToken_ = UserMgr::On_UserSignedIn.Add([this] { UserSignedStatusChanged(); }, this);
    UserMgr::On_UserSignedOut.Remove(signedOutToken_);
    signedOutToken_ = UserMgr::On_UserSignedOut.Add([this] { UserSignedStatusChanged(); }, this);
    WSEvents::On_WebserviceCallbackFinished.Remove(webserviceToken_);
    webserviceToken_ = WSEvents::On_WebserviceCallbackFinished.Add(
        [this](const std::string& wsName, int code) { On_WebserviceCallbackFinished(wsName, code); }, this);
    GoogleMobileAdsConsentController::On_ConsentFormClosed.Remove(consentToken_);
    consentToken_ =
        GoogleMobileAdsConsentController::On_ConsentFormClosed.Add([this] { ConsentFormClosed(); }, this);
}

// Counterpart of OnEnable: a subscription added there needs its removal here, or its handler would
// still be called on a disabled menu.
void MainScene::OnDisable() {
    UserMgr::On_UserSignedIn.Remove(signedInToken_);
    UserMgr::On_UserSignedOut.Remove(signedOutToken_);
    WSEvents::On_WebserviceCallbackFinished.Remove(webserviceToken_);
    GoogleMobileAdsConsentController::On_ConsentFormClosed.Remove(consentToken_);
}

// The two buttons are updated first because HandlePendingOpenRequests, the last step, decides by
// the behaviours they set. The steps between put their panels into the popup queue, each with its
// own priority.
void MainScene::Start() {
    UpdateDCButton();
    UpdateEventButton();
    ApplyStartupAction();
    CheckAppUpdatePanel();
    CheckTutorialEntryPanel();
    CheckDeferredPopups();
    HandlePendingOpenRequests();
}

// An event link goes first. The pending daily challenge gets its turn only when no event scene was
// requested, so one call does not ask for both scenes.
void MainScene::HandlePendingOpenRequests() {
    if (!HandleDeepLinkEvent())
        HandlePendingDailyChallenge();
}

// The field name serves only the warning. A panel missing from the scene is logged and skipped,
// and the rest of the start-up goes on.
void MainScene::EnqueueSystemPanel(engine::Object* panel, const char* fieldName, int priority) {
    if (panel == nullptr) {
        Tavrin::LogW(std::string("MainScene: ") + fieldName + " is not assigned.");
        return;
    }
    PopupQueueMgr::Instance()->EnqueueSystem(panel, priority);
}

// Any stored value other than 0 is cleared at the end, also an unknown one or one whose panel is
// not assigned, so it does not come back at each start.
void MainScene::ApplyStartupAction() {
    const int action = TavrinPrefs::GetInt(SP_STARTUP_ACTION, 0);
    if (action == 0)
        return;
    if (action == static_cast<int>(StartupAction::ShowGoldenLegacyDialog)) {
        EnqueueSystemPanel(migrationGoldenLegacyPanel.Get(), "migrationGoldenLegacyPanel",
                           PopupQueueMgr::PRIORITY_SYSTEM_MIGRATION);
    } else if (action == static_cast<int>(StartupAction::ShowTransmutationDialog)) {
        EnqueueSystemPanel(migrationTransmutationPanel.Get(), "migrationTransmutationPanel",
                           PopupQueueMgr::PRIORITY_SYSTEM_MIGRATION);
    } else {
        Tavrin::LogW(platform::Format("MainScene: Unknown startup action {0}.", action));
    }
    CleanStartupAction();  // Offered once.
}

// Runs at the start and again after server replies. The panel depends on the tracker's answer for
// this session, while the banner is set both ways and so disappears once an update is no longer
// required.
void MainScene::CheckAppUpdatePanel() {
    if (appUpdatePanel && AppUpdateTracker::ShouldShowUpdateThisSession())
        PopupQueueMgr::Instance()->EnqueueSystem(appUpdatePanel.Get(), PopupQueueMgr::PRIORITY_SYSTEM_UPDATE);
    if (engine::Object* banner = servicesDisabledMessage.Get())
        banner->SetActive(AppUpdateTracker::IsUpdateRequired());
}

// Decides whether a first-run player sees the tutorial prompt. Finished basics or the skipped mark
// end the check at once. Showing the prompt does not set that mark, so until the player makes a
// choice the prompt returns at the next start of the menu.
void MainScene::CheckTutorialEntryPanel() {
    const bool basics = TutorialProgress::AreBasicsCompleted();
    const bool skipped = TutorialProgress::IsOnboardingSkipped();
    const int maxLevel = UserMgr::GetMaxLevelUnlocked();
    Tavrin::LogD(TAG, platform::Format("Tutorial gate: resolved={0} basics={1} skipped={2} maxLevel={3}",
                                       basics || skipped, basics, skipped, maxLevel));
    if (basics || skipped)
        return;
    // A player beyond level 1 is no newcomer. The mark is stored, so later starts stop at the
    // check above.
    if (maxLevel > 1) {
        TutorialProgress::SetOnboardingSkipped(true);
        return;
    }
    bool isNew = false;
    // The call also reports through isNew whether the variant was assigned just now; the
    // assignment is logged only then, while the variant is set for analytics each time.
    const TutorialExperimentVariant variant = TutorialExperiment::GetOrAssignFirstRunVariant(isNew);
    TutorialAnalytics::SetOnboardingVariant(variant);
    if (isNew)
        TutorialAnalytics::LogVariantAssigned(variant);
    // The control group gets no prompt. Its choice and result are recorded all the same, and the
    // mark keeps it from being asked later.
    if (variant == TutorialExperimentVariant::Control) {
        TutorialAnalytics::SetFirstRunChoice("control");
        TutorialAnalytics::SetFirstRunResult("control");
        TutorialProgress::SetOnboardingSkipped(true);
        return;
    }
    // The prompt's buttons branch on this field, so it has to be set before the prompt can be
    // shown.
    tutorialPromptLaunchSource = TutorialLaunchSource::FirstRun;
    TutorialPromptPanel* prompt = tutorialPromptPanel.Get();
    if (prompt == nullptr) {
        Tavrin::LogW("MainScene: tutorialPromptPanel is not assigned.");
        return;
    }
    prompt->Configure(TutorialLaunchSource::FirstRun);
    TutorialAnalytics::LogPromptShown();
    PopupQueueMgr::Instance()->EnqueueSystem(prompt->GetObject(), PopupQueueMgr::PRIORITY_SYSTEM_TUTORIAL);
}

// Someone with both an account and an alternative ID needs no sign-up offer, so a waiting one is
// dropped; for anyone else a waiting offer is taken and queued.
void MainScene::CheckDeferredPopups() {
    if (UserMgr::GetUserGameID() > 0 && UserMgr::HasAlternativeID()) {
        DeferredPopupTracker::ClearSignUpPopup();
        return;
    }
    if (DeferredPopupTracker::TryConsumeSignUpPopup())
        EnqueueSystemPanel(signUpPanel.Get(), "signUpPanel", PopupQueueMgr::PRIORITY_SYSTEM_SIGNUP);
}

// True only when the event scene was requested. A pending link is kept in one case, while the
// button still waits for the server; in the others it is cleared, so an old link cannot open a
// scene later.
bool MainScene::HandleDeepLinkEvent() {
    try {
        EventMgr::EventId eventId = EventMgr::EventId::NONE;
        if (!DeepLinkMgr::TryGetPendingEvent(eventId))
            return false;
        const EventMgr record(eventId);
        if (record.status == EventMgr::EventStatusType::ACTIVE) {
            if (btnEventBehaviour == ButtonEventBehaviour::SYNCHRONIZE) {
                WSManager::Instance().DoHandShake();  // Its reply runs this step again.
                return false;
            }
            // Cleared before the scene is requested. With any behaviour other than ACTIVE, such as
            // SIGN_IN, the link is dropped without opening anything.
            DeepLinkMgr::ClearPendingEvent();
            if (btnEventBehaviour == ButtonEventBehaviour::ACTIVE) {
                LoadScene(MyScenes::EVENT);
                return true;
            }
            return false;
        }
        DeepLinkMgr::ClearPendingEvent();
        Tavrin::LogD(TAG, platform::Format("DeepLinkMgr: Event {0} ignored because status is {1}.",
                                           static_cast<int>(eventId), EventStatusName(record.status)));
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
        // A link that throws is dropped too; otherwise it would fail again after each server
        // reply.
        DeepLinkMgr::ClearPendingEvent();
    }
    return false;
}

// The request stays pending while the menu synchronises or signs in, so a later reply or a new
// start of the menu can take it up again. It is consumed only right before the map is opened.
void MainScene::HandlePendingDailyChallenge() {
    if (!DeepLinkMgr::s_pendingDailyChallenge)
        return;
    switch (btnDCBehaviour) {
        case ButtonDCBehaviour::SYNCHRONIZE:
            WSManager::Instance().DoHandShake();
            break;
        case ButtonDCBehaviour::SIGN_IN:
            DoTavrinSignIn();
            break;
        case ButtonDCBehaviour::ACTIVE:
            DeepLinkMgr::TryConsumePendingDailyChallenge();
            DailyChallengeMgr::ResetCustomYM();
            LoadScene(MyScenes::MAP_LEVELS_DC);
            break;
    }
}

// First puts every part of the button into a neutral state, then fills in the trophy, then chooses
// what a press does. The reset keeps an icon or alert of an earlier call from staying when the
// data is not ready.
void MainScene::UpdateDCButton() {
    try {
        SetShown(btnDCIconNoProfile, false);
        SetSprite(btnDCBackground, kButtonBackground);
        const DailyChallengeMgr& dc = DailyChallengeMgr::Instance();
        const engine::Sprite placeholder = dc.GetTrophy(true);
        for (const engine::Handle<engine::Image>* icon :
             {&btnDCIconCompleted, &btnDCIconUnlocked, &btnDCIconEmpty}) {
            if (engine::Image* i = icon->Get())
                i->SetSprite(placeholder);
        }
        if (engine::Slider* s = btnDCIconSlider.Get())
            s->SetValue(0.0f);
        if (engine::Slider* s = btnDCIconUnlockedSlider.Get())
            s->SetValue(0.0f);
        SetShown(btnDCIconAlert, false);
        LoadDCButtonTrophy();

        // Consent is checked before readiness, so without it the button asks for sign-in even when
        // the month's data is loaded. DoTavrinSignIn tests the same consent and opens the consent
        // panel first.
        if (!GoogleMobileAdsConsentController::GetPersonalizedAds()) {
            btnDCBehaviour = ButtonDCBehaviour::SIGN_IN;
            SetShown(btnDCIconNoProfile, true);
        } else if (dc.Ready) {
            btnDCBehaviour = ButtonDCBehaviour::ACTIVE;
        } else {
            btnDCBehaviour = ButtonDCBehaviour::SYNCHRONIZE;
        }
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

// Draws the month's progress in layers: the trophy earned so far, the unlocked part and the empty
// shape. Until the manager is ready it changes nothing, and the neutral look from UpdateDCButton
// remains.
void MainScene::LoadDCButtonTrophy() {
    const DailyChallengeMgr& dc = DailyChallengeMgr::Instance();
    if (!dc.Ready)
        return;
    const int month = dc.GetMonth112();
    const int daysCompleted = dc.GetDaysCompleted();
    const int stars = UserDCMgr::GetDailyChallengeTrophyData(dc.GetYear(), month)[1];
    if (engine::Image* i = btnDCIconCompleted.Get()) {
        i->SetSprite(TrophyMgr::GetTrophy(GetDCTrophyType(daysCompleted, stars), month, false));
        i->SetColor(engine::Color::White());
    }
    if (engine::Image* i = btnDCIconUnlocked.Get())
        i->SetSprite(TrophyMgr::GetTrophy(TrophyMgr::TYPE::BRONZE, month, true));
    if (engine::Image* i = btnDCIconEmpty.Get()) {
        i->SetSprite(dc.GetTrophy(true));
        i->SetColor(kIconEmptyTint);
    }
    // At least 1, because both sliders divide by it.
    const int days = std::max(1, dc.daysInMonth);
    const int reached = std::clamp(dc.day, 0, days);
    // Limited to the days reached, so the completed part never passes the unlocked one. On day 12
    // of a 30-day month with 9 days completed, the sliders stand at 0.4 and 0.3.
    const int done = std::clamp(daysCompleted, 0, reached);
    if (engine::Slider* s = btnDCIconUnlockedSlider.Get())
        s->SetValue(static_cast<float>(reached) / static_cast<float>(days));
    if (engine::Slider* s = btnDCIconSlider.Get())
        s->SetValue(static_cast<float>(done) / static_cast<float>(days));
    // The alert appears only on the last day of a month that is still incomplete.
    SetShown(btnDCIconAlert, dc.IsLastDayOfMonth() && !dc.IsMonthCompleted());
}

// Resets the button, then sets its behaviour from the account and the event's status. Later
// presses and pending event links act on that behaviour, so this has to run again whenever the
// account or the server data changes.
void MainScene::UpdateEventButton() {
    try {
        SetShown(btnEventIconNoProfile, false);
        SetShown(btnEventHistoryIconNoProfile, false);
        SetSprite(btnEventBackground, kButtonBackground);
        SetSprite(btnEventIconCompleted, kMedalDisabled);
        SetSprite(btnEventIconEmpty, kMedalDisabled);
        SetSprite(btnEventIconSilhouette, kMedalDisabled);
        if (engine::Slider* s = btnEventIconSlider.Get())
            s->SetValue(0.0f);
        SetShown(btnEventIconAlert, false);
        if (engine::Text* t = btnEventTimeLeft.Get())
            t->SetText("");
        SetShown(btnEventIconEmpty, false);  // The disabled visual hides the grey medal.

        const int accountId = UserMgr::GetUserGameID();
        EventMgr* event = EventMgr::Instance();
        if (event != nullptr && accountId > 0) {
            if (engine::Button* history = btnEventHistory.Get())
                history->GetObject()->SetActive(true);
            const auto timeText = [](std::int64_t ms) {
                return TavrinTools::MillisToBiggestTimeUnit(ms, "D", "H", "M", "S");
            };
            switch (event->status) {
                case EventMgr::EventStatusType::UPCOMING:
                    SetSprite(btnEventBackground, kButtonBackgroundDisabled);
                    btnEventBehaviour = ButtonEventBehaviour::UPCOMING;
                    if (engine::Text* t = btnEventTimeLeft.Get())
                        t->SetText(std::string("-").append(timeText(event->GetTimeToStart())));
                    break;
                case EventMgr::EventStatusType::ACTIVE: {
                    const std::int64_t left = event->GetTimeLeft();
                    if (engine::Text* t = btnEventTimeLeft.Get())
                        t->SetText(timeText(left));
                    // The status can still be ACTIVE when the time has run out. The button then
                    // asks the server for fresh data instead of opening the event.
                    if (left > 0) {
                        // Warns during the last 24 hours, and only while the event is not
                        // completed.
                        SetShown(btnEventIconAlert, left < kOneDayMillis && !EventMgr::IsEventCompleted(
                                                                                static_cast<int>(event->id)));
                        btnEventBehaviour = ButtonEventBehaviour::ACTIVE;
                    } else {
                        btnEventBehaviour = ButtonEventBehaviour::SYNCHRONIZE;
                    }
                    break;
                }
                // Takes in finished and forthcoming events as well as any unknown status.
                default:
                    SetSprite(btnEventBackground, kButtonBackgroundDisabled);
                    btnEventBehaviour = ButtonEventBehaviour::NONE;
                    if (engine::Text* t = btnEventTimeLeft.Get())
                        t->SetText(
                            platform::Localization::Translate("Events/Names/00_Title", "No active event"));
                    break;
            }
        }
        // Without an account the switch above was skipped, so the behaviour is set here; the same
        // holds for an account with no event loaded. Together with the switch this leaves no case
        // with the behaviour of an earlier call.
        if (accountId <= 0) {
            btnEventBehaviour = ButtonEventBehaviour::SIGN_IN;
            SetShown(btnEventIconNoProfile, true);
            SetShown(btnEventHistoryIconNoProfile, true);
        } else if (event == nullptr) {
            btnEventBehaviour = ButtonEventBehaviour::SYNCHRONIZE;
        }
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

// The login scene is opened only with consent given. Otherwise the wish to sign in is remembered
// and the consent panel queued; ConsentFormClosed picks it up from there.
void MainScene::DoTavrinSignIn() {
    if (GoogleMobileAdsConsentController::GetPersonalizedAds()) {
        LoadScene(MyScenes::TVR_LOGIN);
        return;
    }
    pendingSignIn = true;
    EnqueueSystemPanel(consentPanel.Get(), "consentPanel", PopupQueueMgr::PRIORITY_SYSTEM_CONSENT);
}

void MainScene::ConsentFormClosed() {
    // The form can also close without a sign-in waiting; nothing is to be resumed then.
    if (!pendingSignIn)
        return;
    // Cleared before the answer is checked, so a refusal ends the attempt and a later closing of
    // the form does not start a sign-in by surprise.
    pendingSignIn = false;
    if (GoogleMobileAdsConsentController::GetPersonalizedAds())
        DoTavrinSignIn();
}

// The daily challenge button is not refreshed here, since its behaviour depends on consent and
// readiness, not on the account.
void MainScene::UserSignedStatusChanged() {
    UpdateEventButton();
    if (Achievements_Button* button = achievementButton.Get())
        button->LoadUI();
}

// The badge is refreshed first so that the question below sees the current number of years. Most
// replies bring no advance and end there.
void MainScene::CheckAnniversary() {
    BadgeMgr::RefreshYearsBadge();
    int years = 0;
    if (!BadgeMgr::TryConsumeYearsBadgeAdvance(years))
        return;
    engine::Object* panel = anniversaryPanel.Get();
    if (panel == nullptr)
        return;
    if (AnniversaryPanel* dialog = panel->GetComponent<AnniversaryPanel>())
        dialog->SetYears(std::max(0, years));
    PopupQueueMgr::Instance()->EnqueueUser(panel, PopupQueueMgr::PRIORITY_USER_ANNIVERSARY);
}

// Sorts the reply into three cases: an update is required, another request failed, or the menu is
// to be refreshed. The update code is tested first because it applies to every request, the
// handshake included.
void MainScene::On_WebserviceCallbackFinished(const std::string& wsName, int callbackCode) {
    if (callbackCode == AppUpdateTracker::RESULT_UPDATE_REQUIRED) {
        CheckAppUpdatePanel();
        ToastMgr::Instance()->ShowMessage(WSErrors::GetMessage(callbackCode),
                                          ToastMgr::MessageSeverity::WARNING);
        return;
    }
    // A failed handshake ("hs") shows no message and goes on to the refresh; any other failure
    // shows its message and leaves the menu as it is.
    if (callbackCode != 0 && wsName != "hs") {
        ToastMgr::Instance()->ShowMessage(WSErrors::GetMessage(callbackCode),
                                          ToastMgr::MessageSeverity::ERROR);
        return;
    }
    // The buttons come before the pending requests, which read the behaviours set here. This is
    // how a link that waited for the handshake gets opened.
    UpdateDCButton();
    UpdateEventButton();
    CheckAppUpdatePanel();
    CheckAnniversary();
    HandlePendingOpenRequests();
}

// Shows the prompt directly, without the popup queue used on the first run. The source set here
// makes the two tutorial buttons skip the first-run records.
void MainScene::OpenTutorialPromptFromSetup() {
    tutorialPromptLaunchSource = TutorialLaunchSource::Setup;
    TutorialPromptPanel* prompt = tutorialPromptPanel.Get();
    if (prompt == nullptr) {
        Tavrin::LogW("MainScene: tutorialPromptPanel is not assigned.");
        return;
    }
    prompt->Configure(TutorialLaunchSource::Setup);
    prompt->GetObject()->SetActive(true);
}

void MainScene::ButtonDC_OnClick() {
    SFX_Manager::PlayClick();
    switch (btnDCBehaviour) {
        case ButtonDCBehaviour::ACTIVE:
            DailyChallengeMgr::ResetCustomYM();
            LoadScene(MyScenes::MAP_LEVELS_DC);
            break;
        case ButtonDCBehaviour::SIGN_IN:
            DoTavrinSignIn();
            break;
        case ButtonDCBehaviour::SYNCHRONIZE:
            WSManager::Instance().DoHandShake();
            break;
    }
}

void MainScene::ButtonDCHistory_OnClick() {
    SFX_Manager::PlayClick();
    ShowPanel(dcHistoryPanel);
}

// Acts on the behaviour that UpdateEventButton stored last. With no event, or one yet to start, a
// press only plays the click.
void MainScene::ButtonEvent_OnClick() {
    SFX_Manager::PlayClick();
    switch (btnEventBehaviour) {
        case ButtonEventBehaviour::SYNCHRONIZE:
            WSManager::Instance().DoHandShake();
            break;
        case ButtonEventBehaviour::SIGN_IN:
            DoTavrinSignIn();
            break;
        case ButtonEventBehaviour::ACTIVE:
            LoadScene(MyScenes::EVENT);
            break;
        case ButtonEventBehaviour::NONE:
        case ButtonEventBehaviour::UPCOMING:
            break;
    }
}

void MainScene::ButtonEventHistory_OnClick() {
    SFX_Manager::PlayClick();
    if (UserMgr::GetUserGameID() != 0)
        ShowPanel(eventHistoryPanel);
    else
        DoTavrinSignIn();
}

void MainScene::ButtonAchievements_OnClick() {
    SFX_Manager::PlayClick();
    if (UserMgr::GetUserGameID() == 0) {
        DoTavrinSignIn();
        return;
    }
    ShowPanel(achievemntPanel);
    // Opening the panel counts as having seen the news, so the mark is cleared and the button
    // redrawn without waiting for the next sign-in change.
    if (AchievementMgr::AreUnlockedNews()) {
        AchievementMgr::SetUnlockedNews(false);
        if (Achievements_Button* button = achievementButton.Get())
            button->LoadUI();
    }
}

void MainScene::ButtonSignIn_OnClick() {
    SFX_Manager::PlayClick();
    DoTavrinSignIn();
}

// Passes three gates in turn: an account, a service that is ready, and the waiting time since the
// last request. An unready service ends the call without a message.
void MainScene::ButtonFullSync_OnClick() {
    if (UserMgr::GetUserGameID() <= 0) {
        DoTavrinSignIn();
        return;
    }
    WSManager& ws = WSManager::Instance();
    if (!ws.IsWebserviceReady(WSManager::WS_UPDATE_USER))
        return;
    const std::int64_t last = TavrinPrefs::GetLong(SP_LAST_FULLSYNC_TIME, 0);
    const std::int64_t now = TavrinTools::GetNowMillis();
    // When the full sync flag is already set, the waiting time is not applied, so a sync that is
    // still owed can be requested again at once.
    if (!UserMgr::GetFullSyncFlag()) {
        if (const auto wait = GetFullSyncWaitMinutes(last, now)) {
            const std::string pattern = platform::Localization::Translate(
                "Error/SyncDelay", "Please wait {0} more minute{1} before syncing again.");
            // The second argument is the plural ending: 1 gives "1 more minute", 5 gives "5 more
            // minutes". If a translated pattern cannot be formatted, it is shown as it stands.
            const std::string text =
                platform::TryFormat(pattern, *wait, *wait == 1 ? "" : "s").value_or(pattern);
            ToastMgr::Instance()->ShowMessage(text, ToastMgr::MessageSeverity::NORMAL);
            return;
        }
        // Raised only after the wait has passed and before the request is made; a refused press
        // leaves it unset.
        UserMgr::SetFullSyncFlag();
    }
    // Stored first: the request's reply may arrive before this call returns.
    TavrinPrefs::SetLong(SP_LAST_FULLSYNC_TIME, now, true);
    ws.DoUserSync();
}

// Keeps the two first-run records together: the choice as an event of the prompt, and the result
// it led to.
void MainScene::ChooseFirstRun(const std::string& choice, const std::string& result) {
    TutorialAnalytics::LogPromptChoice(choice);
    TutorialAnalytics::SetFirstRunResult(result);
}

// Opened from the setup, this only starts the tutorial. On the first run it also records the
// choice, sets the map to VERY_EASY and marks the onboarding as settled before the tutorial opens,
// so CheckTutorialEntryPanel does not prompt again.
void MainScene::ButtonTutorialBasics_OnClick() {
    SFX_Manager::PlayClick();
    if (tutorialPromptLaunchSource == TutorialLaunchSource::Setup) {
        TutorialRuntime::OpenBasics();
        return;
    }
    ChooseFirstRun("basic", "started_basic");
    DifficultyMgr::SetDifficulty(GameModeMgr::Mode::MAP, DifficultyMgr::Difficulty::VERY_EASY);
    TutorialProgress::SetOnboardingSkipped(true);
    TutorialRuntime::OpenBasicsFirstRun();
}

// Follows the same two paths as the basics button, but leaves the map difficulty unchanged.
void MainScene::ButtonTutorialTechniques_OnClick() {
    SFX_Manager::PlayClick();
    if (tutorialPromptLaunchSource == TutorialLaunchSource::Setup) {
        TutorialRuntime::OpenTechniques();
        return;
    }
    ChooseFirstRun("advanced", "started_advanced");
    TutorialProgress::SetOnboardingSkipped(true);
    TutorialRuntime::OpenTechniquesFirstRun();
}

// Starts the map at NORMAL. The mark is stored before the load, so the prompt does not return even
// when the scene is refused.
void MainScene::ButtonPlay_OnClick() {
    SFX_Manager::PlayClick();
    ChooseFirstRun("play", "play");
    DifficultyMgr::SetDifficulty(GameModeMgr::Mode::MAP, DifficultyMgr::Difficulty::NORMAL);
    TutorialProgress::SetOnboardingSkipped(true);
    if (!LoadScene(MyScenes::MAP_LEVELS)) {
        // A refused load (no such scene in this build) would leave the player on a first-run prompt that
        // has no close: close it, as its close button would.
        if (TutorialPromptPanel* prompt = tutorialPromptPanel.Get())
            prompt->GetObject()->SetActive(false);
    }
}

// Closing is not a choice: nothing is recorded and the onboarding stays open.
void MainScene::ButtonTutorialPromptClose_OnClick() {
    SFX_Manager::PlayClick();
    if (TutorialPromptPanel* prompt = tutorialPromptPanel.Get())
        prompt->GetObject()->SetActive(false);
}

void MainScene::ButtonTutorialRestoreProgress_OnClick() {
    SFX_Manager::PlayClick();
    // Only the first run records the choice and settles the onboarding; the sign-in itself follows
    // in both cases.
    if (tutorialPromptLaunchSource == TutorialLaunchSource::FirstRun) {
        ChooseFirstRun("signin", "signin");
        TutorialProgress::SetOnboardingSkipped(true);
    }
    DoTavrinSignIn();
}
