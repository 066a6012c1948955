// The group of level buttons of one map page, lowest level first (the page's "biome" in the scene). Set in
// the scene; UI state only.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "map/LevelButton.h"

class PageButtonGroup : public engine::Component {
  public:
    std::vector<engine::Handle<LevelButton>> buttons;
};
