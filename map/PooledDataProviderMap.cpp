// The page list's items.
#include "map/PooledDataProviderMap.h"

#include "core/PageMgr.h"

std::vector<PooledDataMap> PooledDataProviderMap::GetData() {
    const int maps = PageMgr::GetTotalMaps();
    std::vector<PooledDataMap> items;
    items.reserve(static_cast<std::size_t>(maps > 0 ? maps : 0));
    // With 3 maps the items come out as 3, 2, 1; a total of zero or less gives an empty list.
    for (int map = maps; map >= 1; --map)
        items.push_back(PooledDataMap{map});
    return items;
}
