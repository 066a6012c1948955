// Wires one badge slot of the profile to the badge detail pop-up. UI state only.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "progress/BadgeDetailData.h"

class BadgeDetailPanel;

class BadgeDetailButton : public engine::Component {
  public:
    engine::Handle<engine::Button> button;  // The slot's button; found on the same object when not set.
    engine::Handle<BadgeDetailPanel> badgeDetailPanel;
    std::optional<BadgeDetailData> badgeDetailData;
    engine::Handle<engine::Button> parentCloseButton;  // The profile's close button.

    // Drops every click listener of the slot's button; with interactable, the pop-up and data, a press shows
    // the detail, otherwise the button is inert.
    void Configure(BadgeDetailPanel* panel, std::optional<BadgeDetailData> data, engine::Button* closeButton,
                   bool interactable);
    // Shows the detail and makes the profile's close button inert until the pop-up closes.
    void ShowDetail();

  private:
    engine::Button* SlotButton();
};
