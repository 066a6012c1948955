// Offers the notification-permission dialog once, on the daily-challenge map, when the player has just
// completed every day of the current month up to today. Its one flag ("the dialog was shown") is stored.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "shell/NotificationPanel.h"

class NotificationMonitor : public engine::Component {
  public:
    static constexpr const char* SP_PANEL_SHOWN = "kvx.g_NMon_001";

    engine::Handle<NotificationPanel> notificationPanel;  // The permission dialog, set in the scene.

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // MapDCController::OnCurrentMonthUpToDate: shows the dialog when reminders are off, the permission
    // was never asked (never the case below API level 33) and the dialog was not shown before.
    void OnCurrentMonthUpToDate();
};
