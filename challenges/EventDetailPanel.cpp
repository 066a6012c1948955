// Filling the detail view.
#include "challenges/EventDetailPanel.h"

#include <algorithm>
#include <exception>
#include <string>

#include "challenges/EventMgr.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "online/WebImageHelper.h"

// Fills the detail view for one event and year. Awake looks up the postcard's picture component;
// Show then switches the object on, sets the texts and medal, and hands the component a postcard
// file name with a fallback.
void EventDetailPanel::Awake() {
    FindPostcardHelper();
}

void EventDetailPanel::FindPostcardHelper() {
    if (engine::Image* postcard = postcardImage.Get())
        postcardWebImageHelper = postcard->GetComponent<WebImageHelper>();
    // Searched only when the postcard image is unset or carries no such component.
    if (postcardWebImageHelper.Get() == nullptr)
        postcardWebImageHelper = GetComponentInChildren<WebImageHelper>(true);
}

void EventDetailPanel::Show(int eventId, int year, int stars) {
    try {
        GetObject()->SetActive(true);
        if (engine::Text* title = titleText.Get())
            title->SetText(EventMgr::GetName(eventId));
        if (engine::Text* text = yearText.Get())
            text->SetText(std::to_string(year));
        if (engine::Image* medal = medalImage.Get()) {
            // A negative star count is treated as 0.
            engine::Sprite sprite =
                EventMgr::GetMedal(eventId, EventMgr::GetMedalType(eventId, std::max(stars, 0)));
            // An event without a picture for the medal won shows its bronze one.
            if (!sprite)
                sprite = EventMgr::GetMedal(eventId, EventMgr::EventMedalType::BRONZE);
            medal->SetSprite(sprite);
        }
        // Looks again if no component is known yet, for instance when Awake found none.
        if (postcardWebImageHelper.Get() == nullptr)
            FindPostcardHelper();
        if (WebImageHelper* postcard = postcardWebImageHelper.Get()) {
            const EventMgr::PostcardFiles files = EventMgr::GetPostcardFiles(eventId, year);
            postcard->SetFileNameWithFallback(files.Primary, files.Fallback);
        }
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
    }
}
