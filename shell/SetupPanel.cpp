// The settings panel's marks, texts and buttons.
#include "shell/SetupPanel.h"

#include <string>

#include "core/SFX_Manager.h"
#include "core/Sound_On_Off.h"
#include "core/Tavrin.h"
#include "engine/ui/Resources.h"
#include "online/WSEvents.h"
#include "online/WSManager.h"
#include "platform/AndroidBridge.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "progress/UserMgr.h"
#include "shell/ContactEmailHelper.h"
#include "shell/MainScene.h"
#include "shell/NotificationMgr.h"
#include "widgets/RichText.h"

namespace {

using L = platform::Localization;

// Shows the player's settings and account state and handles the panel's buttons. Fill rebuilds the
// whole view from the managers on enabling and again after web service callbacks, so the panel
// keeps no copy of that state. The reminder button changes the stored switch through
// NotificationMgr and then redraws only its own icon.
void Show(const engine::Handle<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.Get())
        o->SetActive(shown);
}

void SetText(const engine::Handle<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get())
        t->SetText(std::move(value));
}

std::string ReplacePlaceholder(std::string pattern, const std::string& value) {
    // The search resumes behind the inserted text, so a value that itself contains "{0}" is not
    // replaced again and cannot keep the loop running.
    for (std::size_t at = pattern.find("{0}"); at != std::string::npos;
         at = pattern.find("{0}", at + value.size()))
        pattern.replace(at, 3, value);
    return pattern;
}

}  // namespace

void SetupPanel::OnEnable() {
    // The old token is removed first, so enabling twice does not leave two callbacks calling Fill.
    WSEvents::On_WebserviceCallbackFinished.Remove(webserviceToken_);
    webserviceToken_ = WSEvents::On_WebserviceCallbackFinished.Add(
        [this](const std::string& wsName, int code) { On_WebserviceCallbackFinished(wsName, code); }, this);
    Fill();
}

void SetupPanel::OnDisable() {
    // The callback holds a pointer to this panel, so it must not stay registered after disabling.
    WSEvents::On_WebserviceCallbackFinished.Remove(webserviceToken_);
}

void SetupPanel::On_WebserviceCallbackFinished(const std::string& wsName, int callbackCode) {
    // A callback named "hs" refreshes the view whatever its code; others do so only with code 0.
    if (callbackCode == 0 || wsName == "hs")
        Fill();
}

void SetupPanel::Fill() {
    // Before its first frame the switch component has not read the stored switches yet.
    const Sound_On_Off* sound = GetComponent<Sound_On_Off>();
    // Once started, the component's own fields are shown; without it, or before its start, the
    // stored values are read through the static getters.
    const bool started = sound != nullptr && sound->HasStarted();
    const bool sfx = started ? sound->sfx_state : Sound_On_Off::Get_SFX_State();
    const bool music = started ? sound->music_state : Sound_On_Off::Get_BG_Music_State();
    Show(soundOn, sfx);
    Show(soundOff, !sfx);
    Show(musicOn, music);
    Show(musicOff, !music);

    // A game ID above zero counts as signed in; the tick, the attention mark and the description
    // below all follow this one value.
    const bool signedIn = UserMgr::GetUserGameID() > 0;
    Show(signInTick, signedIn);
    Show(signInAttention, !signedIn);
    // The nickname is the player's own text: it must not open tags inside the markup around it.
    SetText(nicknameText, ReplacePlaceholder(L::Translate("Setup/Main/connected_msg",
                                                          "Connected as: <b><color=yellow>{0}</color></b>"),
                                             RichText::Escape(UserMgr::GetProfileDescriptor().value_or(""))));
    SetText(lastSyncText, ReplacePlaceholder(L::Translate("Setup/Main/lastSync", "Last sync: {0}"),
                                             Tavrin::GetServerTimeFormatted()));
    SetText(signInDescription, signedIn ? L::Translate("Setup/Main/manage", "Manage")
                                        : L::Translate("Setup/Main/signIn", "Sign in"));
    // Appended piece by piece: "literal" + std::string&& trips GCC 12's false -Wrestrict in Release.
    std::string version = "v";
    version += platform::AndroidBridge::VersionName();
    version += Tavrin::GetReleaseChannelSuffix();
    // The version code follows in brackets, so name 1.2 with an empty suffix and code 34 would
    // read "v1.2 (34)".
    version += " (" + std::to_string(Tavrin::TVR_VERSION_CODE) + ")";
    SetText(versionText, std::move(version));
    // Readiness is read only during Fill, so the button follows it at the next refresh and not in
    // between.
    if (engine::Button* sync = fullSyncButton.Get())
        sync->SetInteractable(WSManager::Instance().IsWebserviceReady(WSManager::WS_UPDATE_USER));
    UpdateNotificationIcon();
}

void SetupPanel::UpdateNotificationIcon() {
    engine::Image* image = notificationImage.Get();
    if (image == nullptr)
        return;
    const char* path =
        NotificationMgr::AreNotificationsEnabled() ? SPRITE_NOTIFICATION_ON : SPRITE_NOTIFICATION_OFF;
    // If the sprite is missing, the icon keeps its current picture.
    if (engine::Resources::HasSprite(path))
        image->SetSprite(engine::Resources::LoadSprite(path));
}

void SetupPanel::BtnNotification_OnClick() {
    SFX_Manager::PlayClick();
    // There are three cases: reminders on are turned off, reminders off with the permission are
    // turned on, and without the permission the system is asked. After a grant, a second press is
    // needed to reach the middle case.
    if (NotificationMgr::AreNotificationsEnabled()) {
        // Turning the switch off only stops new scheduling; CancelAll removes what is already
        // scheduled.
        NotificationMgr::SetNotificationsEnabled(false);
        if (NotificationMgr* reminders = NotificationMgr::Instance())
            reminders->CancelAll();
    } else if (NotificationMgr::HasNotificationPermission()) {
        // Must be stored before ScheduleAll, which reads the switch and returns when it is off.
        NotificationMgr::SetNotificationsEnabled(true);
        if (NotificationMgr* reminders = NotificationMgr::Instance())
            reminders->ScheduleAll();
    } else {
        // Stored as off: until stored the switch reads as the permission, and the answer may grant it.
        NotificationMgr::SetNotificationsEnabled(false);
        // Marks the question as asked, so NotificationMonitor does not offer its own dialog later.
        NotificationMgr::SetAskedNotificationPermission(true);
        NotificationMgr::RequestPermissionIfNeeded();
    }
    // Reads the switch again, so one call serves all three cases.
    UpdateNotificationIcon();
}

void SetupPanel::BtnBetaReport_OnClick() {
    SFX_Manager::PlayClick();
    ContactEmailHelper::OpenMailTo(platform::Settings::GetString("betaSupportEmail"),
                                   ContactEmailHelper::BetaSubject(),
                                   ContactEmailHelper::BuildBaseContactBody(true, ""));
}

void SetupPanel::BtnTutorial_OnClick() {
    SFX_Manager::PlayClick();
    if (MainScene* menu = engine::FindObjectOfType<MainScene>())
        menu->OpenTutorialPromptFromSetup();
    // The panel hides itself even when no MainScene was found to open the tutorial prompt.
    GetObject()->SetActive(false);
}
