// The dialog that asks the player to allow notifications, placed in the event and daily-challenge scenes.
// What stands so far is where it is placed; its buttons come with the menu panels. UI state only.
#pragma once

#include "engine/Component.h"

class NotificationPanel : public engine::Component {
  public:
    enum class NotificationSource { Event = 0, DailyChallenge = 1 };

    NotificationSource source = NotificationSource::Event;  // Set where the panel is placed.
};
