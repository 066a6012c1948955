// The button of one year's medal in an event medals entry: tells its entry which year (and its stars) was
// tapped. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"

class EventListItemMgr;

class EventMedalYearButton : public engine::Component {
  public:
    engine::Handle<engine::Button> button;  // Found on the same object when not set.
    engine::Handle<EventListItemMgr> parent;
    int year = 0;
    int stars = 0;

    void Configure(EventListItemMgr* parentItem, int medalYear, int medalStars);
    void HandleClick();  // Nothing without a parent entry.

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Register();  // Removed first, so a tap is never handled twice.
};
