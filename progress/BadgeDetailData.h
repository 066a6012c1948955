// What the badge detail pop-up of the profile shows for one badge: texts, picture and the two optional
// marks. A plain record, built whole by its constructor.
#pragma once

#include <string>
#include <utility>

#include "engine/ui/Sprite.h"

class BadgeDetailData {
  public:
    BadgeDetailData() = default;
    BadgeDetailData(std::string title, std::string description, std::string data, engine::Sprite badgeSprite,
                    bool showYearValue, std::string yearValueText, bool showCoinImage)
        : Title(std::move(title)),
          Description(std::move(description)),
          Data(std::move(data)),
          BadgeSprite(std::move(badgeSprite)),
          ShowYearValue(showYearValue),
          YearValueText(std::move(yearValueText)),
          ShowCoinImage(showCoinImage) {}

    std::string Title;
    std::string Description;
    std::string Data;  // A date or a number under the description; may be empty.
    engine::Sprite BadgeSprite;
    bool ShowYearValue = false;
    std::string YearValueText;
    bool ShowCoinImage = false;
};
