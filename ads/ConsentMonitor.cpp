// Queues the own consent panel on request.
#include "ads/ConsentMonitor.h"

#include "ads/GoogleMobileAdsConsentController.h"
#include "core/PopupQueueMgr.h"

// Passes consent-panel requests to the pop-up queue while enabled. Removing this owner first
// leaves one subscription however often enabling repeats. The pending request is taken after
// subscribing, so one raised earlier is served as well.
void ConsentMonitor::OnEnable() {
    GoogleMobileAdsConsentController::On_ShowConsentPanel.RemoveOwner(this);
    GoogleMobileAdsConsentController::On_ShowConsentPanel.Add([this] { ShowConsentPanel(); }, this);
    if (GoogleMobileAdsConsentController::TakePendingConsentPanelRequest())
        ShowConsentPanel();
}

void ConsentMonitor::OnDisable() {
    GoogleMobileAdsConsentController::On_ShowConsentPanel.RemoveOwner(this);
}

void ConsentMonitor::ShowConsentPanel() {
    engine::Object* panel = consentPanel.Get();
    PopupQueueMgr* queue = PopupQueueMgr::Instance();
    if (panel != nullptr && queue != nullptr)
        queue->EnqueueSystem(panel, PopupQueueMgr::PRIORITY_SYSTEM_CONSENT);
}
