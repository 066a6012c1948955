// One entry of the event medals list: the event's name and, for an event completed at least once, its
// postcard and one medal per year it was completed, the latest first and selected. Tapping a medal
// cross-fades to that year's postcard; tapping the postcard opens the detail view. UI state only.
#pragma once

#include <map>

#include "challenges/EventMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class EventDetailPanel;
class EventMedalItemMgr;
class WebImageCrossFade;
class WebImageHelper;

class EventListItemMgr : public engine::Component {
  public:
    // Set in the template.
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Object> notCompletedText;
    engine::Handle<engine::Object> lockedIcon;
    engine::Handle<engine::Object> unlockedIcon;  // The postcard.
    engine::Handle<WebImageHelper> unlockedIconWebHelper;
    engine::Handle<engine::Object> content;  // The parent of the medal items.
    engine::Template medalItemPrefab;        // Carries an EventMedalItemMgr and a button.

    // Run-time state.
    EventMgr::EventId currentEventId = EventMgr::EventId::NONE;
    engine::Handle<EventDetailPanel> eventDetailPanel;
    std::map<int, int> starsByYear;
    std::map<int, engine::Handle<EventMedalItemMgr>> medalItemByYear;
    int currentDisplayYear = 0;  // 0: nothing selected.
    int currentDisplayStars = 0;
    engine::Handle<engine::Button> unlockedIconButton;
    engine::Handle<WebImageCrossFade> unlockedIconCrossFade;

    void SetData(EventMgr::EventId eventId, EventDetailPanel* detailPanel);
    void OnMedalYearClicked(int year, int stars);
    void OnPostcardClicked();
    void SetPostcardByYear(int year);

  private:
    void RefreshSelection();
};
