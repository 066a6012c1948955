// The settings panel of the main menu: sound and music marks, the sign-in state with the nickname, the
// last synchronisation, the version, the full-sync button's availability, the reminders switch, the beta
// report and the way back to the tutorial. Holds UI state only; the switches it shows are stored by
// their owners.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SetupPanel : public engine::Component {
  public:
    static constexpr const char* SPRITE_NOTIFICATION_ON = "Sprites/buttons/notification_on";
    static constexpr const char* SPRITE_NOTIFICATION_OFF = "Sprites/buttons/notification_off";

    void Fill();  // Every mark and text from the stored state; also after a sound switch was flipped.

    void BtnNotification_OnClick();
    void BtnBetaReport_OnClick();
    void BtnTutorial_OnClick();

    engine::Handle<engine::Object> soundOn;
    engine::Handle<engine::Object> soundOff;
    engine::Handle<engine::Object> musicOn;
    engine::Handle<engine::Object> musicOff;
    engine::Handle<engine::Object> signInTick;
    engine::Handle<engine::Object> signInAttention;
    engine::Handle<engine::Image> notificationImage;  // Optional.
    engine::Handle<engine::Button> signInButton;
    engine::Handle<engine::Button> fullSyncButton;
    engine::Handle<engine::Text> signInDescription;
    engine::Handle<engine::Text> nicknameText;
    engine::Handle<engine::Text> lastSyncText;
    engine::Handle<engine::Text> versionText;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void UpdateNotificationIcon();
    void On_WebserviceCallbackFinished(const std::string& wsName, int callbackCode);

    engine::EventToken webserviceToken_;
};
