// The ask-for-notifications dialog's two buttons.
#include "shell/NotificationPanel.h"

#include "ads/FirebaseMgr.h"
#include "core/SFX_Manager.h"
#include "engine/Object.h"
#include "platform/AndroidBridge.h"
#include "shell/NotificationMgr.h"
#include "widgets/Close_Panel.h"

// Handles the dialog's answer: either button logs the choice, stores that the question was asked
// and starts the closing animation, and a yes also sends the system request. The event name
// combines source and choice, so a yes on the daily challenge gives "noti_dc_yes".
std::string NotificationPanel::AnalyticsEventName(std::string_view choice) const {
    return std::string("noti_") + (source == NotificationSource::Event ? "ev" : "dc") + "_" +
           std::string(choice);
}

void NotificationPanel::BtnNo_OnClick() {
    SFX_Manager::PlayClick();
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr(AnalyticsEventName("no"));
    // A no counts as asked too, which keeps NotificationMonitor from offering the dialog again.
    NotificationMgr::SetAskedNotificationPermission(true);
    Close();
}

void NotificationPanel::BtnYes_OnClick() {
    SFX_Manager::PlayClick();
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr(AnalyticsEventName("yes"));
    NotificationMgr::SetAskedNotificationPermission(true);
    // The one permission this dialog is about (PERMISSION_POST_NOTIFICATIONS).
    platform::AndroidBridge::RequestNotificationPermission();
    Close();
}

void NotificationPanel::Close() {
    if (Close_Panel* closer = GetObject()->GetComponentInParent<Close_Panel>())
        closer->CallAnimationClose();
}
