// The one-time offer of the notification-permission dialog on the daily-challenge map.
#include "shell/NotificationMonitor.h"

#include "core/TavrinPrefs.h"
#include "engine/Object.h"
#include "map/MapDCController.h"
#include "shell/NotificationMgr.h"

// While enabled, waits for the month's challenges to be complete up to today and then opens the
// dialog; dropping this owner's earlier subscription first keeps a repeated enable from adding a
// second.
void NotificationMonitor::OnEnable() {
    MapDCController::OnCurrentMonthUpToDate.RemoveOwner(this);
    MapDCController::OnCurrentMonthUpToDate.Add([this] { OnCurrentMonthUpToDate(); }, this);
}

void NotificationMonitor::OnDisable() {
    MapDCController::OnCurrentMonthUpToDate.RemoveOwner(this);
}

void NotificationMonitor::OnCurrentMonthUpToDate() {
    NotificationPanel* panel = notificationPanel.Get();
    // A missing panel returns before the shown flag is stored, so the offer is not used up.
    if (panel == nullptr || NotificationMgr::AreNotificationsEnabled() ||
        NotificationMgr::HasAskedNotificationPermission() || TavrinPrefs::GetBool(SP_PANEL_SHOWN, false)) {
        return;
    }
    panel->GetObject()->SetActive(true);
    TavrinPrefs::SetBool(SP_PANEL_SHOWN, true, true);
}
