// The pictures of the daily-challenge trophies: one per month and kind under "Sprites/trophies/", with
// the month's silver and January's silver as fallbacks. Holds no state.
#pragma once

#include "engine/ui/Sprite.h"

class TrophyMgr {
  public:
    TrophyMgr() = delete;

    // The trophy a month shows; the first letter of each name (g, s, b) names its picture.
    enum class TYPE { GOLD = 0, SILVER = 1, BRONZE = 2 };

    static constexpr const char* SPRITE_PREFIX = "Sprites/trophies/trophy_";

    // The picture of the kind for the month (clamped to 1 to 12), else the month's silver, else January's
    // silver; grey when asked. An empty sprite when none of them exists.
    static engine::Sprite GetTrophy(TYPE type, int month112, bool grayscale);
};
