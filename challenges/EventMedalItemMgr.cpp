// The medal item's picture, year and selected look.
#include "challenges/EventMedalItemMgr.h"

#include <algorithm>
#include <exception>
#include <string>

#include "challenges/EventMgr.h"
#include "core/Tavrin.h"
#include "engine/ui/RectTransform.h"

void EventMedalItemMgr::SetData(int eventId, int year, int stars) {
    try {
        if (engine::Image* icon = iconImage.Get()) {
            // Negative stars count as 0. Too few stars give the type NONE, for which GetMedal
            // returns an empty sprite, and the bronze picture then takes its place: 8 stars in an
            // event of 9 levels still show bronze.
            engine::Sprite medal =
                EventMgr::GetMedal(eventId, EventMgr::GetMedalType(eventId, std::max(stars, 0)));
            if (!medal)
                medal = EventMgr::GetMedal(eventId, EventMgr::EventMedalType::BRONZE);
            icon->SetSprite(medal);
        }
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);  // An id outside the calendar: the item keeps its template picture.
    }
    // Outside the try block, so the year is written even when the picture failed.
    if (engine::Text* text = yearText.Get())
        text->SetText(std::to_string(year));
}

// The selected medal has full size and the others shrink to 95 percent, so a selection never grows
// past the template's size. The icon and the year text are each optional.
void EventMedalItemMgr::SetSelectedState(bool isSelected) {
    if (auto* rect = GetComponent<engine::RectTransform>())
        rect->SetLocalScale(isSelected ? engine::Vector3{1.0f, 1.0f, 1.0f}
                                       : engine::Vector3{0.95f, 0.95f, 1.0f});
    if (engine::Image* icon = iconImage.Get())
        icon->SetColor(isSelected ? ActiveMedalColor : InactiveMedalColor);
    if (engine::Text* text = yearText.Get())
        text->SetColor(isSelected ? ActiveYearColor : InactiveYearColor);
}
