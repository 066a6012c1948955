// One item of the level map's page list: the map it shows.
#pragma once

struct PooledDataMap {
    int mapIndex = 1;  // 1 ... total maps.
};
