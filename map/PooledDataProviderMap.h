// The data source of the level map's page list: one item per map, the last map first (the top of the
// list). Holds no state beyond the scene's reference to the list.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "map/PooledDataMap.h"

class PooledScrollRectBase;

class PooledDataProviderMap : public engine::Component {
  public:
    engine::Handle<PooledScrollRectBase> ScrollRectController;  // Set in the scene.

    // One item per map (PageMgr::GetTotalMaps), from the last map down to map 1.
    static std::vector<PooledDataMap> GetData();
};
