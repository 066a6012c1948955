// The map scenes' static event hub: a level chosen on a map, and a press on a level while another one of
// the same way of play is saved unfinished. Holds no state of its own; raising with no listener does nothing.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

class Map_Events : public engine::Component {
  public:
    using LevelSelected = engine::Event<int>;             // levelID
    using OverwriteLevel = engine::Event<int, int, int>;  // levelUnifnishedID, levelID, difficulty

    // The pooled page list listens to store its scroll position.
    static inline LevelSelected On_LevelSelected{"Map_Events.On_LevelSelected"};
    // The overwrite dialogs listen.
    static inline OverwriteLevel On_OverwriteLevel{"Map_Events.On_OverwriteLevel"};

    static void On_LevelSelected_Method(int levelID);
    static void On_OverwriteLevel_Method(int levelUnifnishedID, int levelID, int difficulty);
};
