// One year's medal in an entry of the event medals list: the medal picture of that event for the stars
// won that year, and the year under it; the selected year stands out. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class EventMedalItemMgr : public engine::Component {
  public:
    // 8-bit RGBA in the layout's colours.
    static constexpr engine::Color ActiveMedalColor{255 / 255.0f, 255 / 255.0f, 255 / 255.0f, 1.0f};
    static constexpr engine::Color InactiveMedalColor{230 / 255.0f, 230 / 255.0f, 230 / 255.0f, 1.0f};
    static constexpr engine::Color ActiveYearColor{255 / 255.0f, 255 / 255.0f, 255 / 255.0f, 1.0f};
    static constexpr engine::Color InactiveYearColor{170 / 255.0f, 170 / 255.0f, 170 / 255.0f, 1.0f};

    // Set in the template.
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Text> yearText;

    // The medal of the event for the stars (its bronze one when the stars earn none) and the year.
    void SetData(int eventId, int year, int stars);
    void SetSelectedState(bool isSelected);
};
