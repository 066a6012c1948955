// The map scenes' static event hub: a level was selected, and a level was pressed while another level of
// the same mode has a saved, unfinished board (answered by the overwrite dialogs).
#pragma once

#include "engine/Event.h"

class Map_Events {
  public:
    Map_Events() = delete;

    static inline engine::Event<int> On_LevelSelected{"Map_Events.On_LevelSelected"};
    // (unfinished level id, level id pressed, the pressed level's difficulty value)
    static inline engine::Event<int, int, int> On_OverwriteLevel{"Map_Events.On_OverwriteLevel"};

    static void LevelSelected_Method(int levelID) { On_LevelSelected.Raise(levelID); }
    static void OverwriteLevel_Method(int levelUnifnishedID, int levelID, int difficulty) {
        On_OverwriteLevel.Raise(levelUnifnishedID, levelID, difficulty);
    }
};
