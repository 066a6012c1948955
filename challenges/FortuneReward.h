// One slice of the fortune wheel as data: its title (with the key that localises it), its value and its
// two pictures. Shared by the slice views; never saved.
#pragma once

#include <string>

#include "engine/ui/Sprite.h"

class FortuneReward {
  public:
    std::string title = "<title>";
    std::string titleLocalizationKey = "<localization key>";  // Empty: the title is shown as it stands.
    int value = 0;
    engine::Sprite icon;
    engine::Sprite iconDisabled;
};
