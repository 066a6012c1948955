// The fifteen map layouts the level map draws its pages from, read from the app's data (one record a
// layout in data/MapLayouts). Read-only after loading.
#pragma once

#include <filesystem>
#include <vector>

#include "map/MapLayout.h"

class MapLayoutDatabase {
  public:
    static constexpr const char* LAYOUTS_FOLDER = "MapLayouts";

    std::vector<MapLayout> layouts;

    // The first layout whose number is mapID; null when there is none.
    const MapLayout* GetLayout(int mapID) const;

    // Every readable record of the folder, in file-name order; a damaged record is logged and left out.
    static MapLayoutDatabase LoadFolder(const std::filesystem::path& folder);
    // The layouts the app carries, read on first use.
    static const MapLayoutDatabase& Packaged();
};
