// The dialog that asks the player to allow notifications, placed in the event and daily-challenge scenes:
// the choice is logged for analytics, remembered as asked, and a yes asks the system. UI state only.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

class NotificationPanel : public engine::Component {
  public:
    enum class NotificationSource { Event = 0, DailyChallenge = 1 };

    static constexpr const char* PERMISSION_POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";

    void BtnNo_OnClick();
    void BtnYes_OnClick();

    // "noti_" + "ev" or "dc" + "_" + choice; the analytics front adds the app's prefix.
    std::string AnalyticsEventName(std::string_view choice) const;

    NotificationSource source = NotificationSource::Event;  // Set where the panel is placed.

  private:
    void Close();
};
