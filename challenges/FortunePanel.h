// The fortune wheel panel of a daily challenge or event level: which difficulty the wheel chose for the
// panel's level. For now the choice and its hand-made replacement; the wheel, its history and storing
// the level's difficulty come with the calendars. UI state only.
#pragma once

#include "core/GameModeMgr.h"
#include "engine/Component.h"

class FortunePanel : public engine::Component {
  public:
    GameModeMgr::Mode gameMode = GameModeMgr::Mode::DAILY_CHALLENGE;  // Set by the screen that opens it.
    int selectedRewardIndex = 0;  // Zero-based: the difficulty picker opens on this + 1.

    // The player picked the difficulty (1 to 5) by hand. A value outside 0 to 5 is reported and EASY taken.
    void SetManualDifficulty(int difficultyIndex);
};
