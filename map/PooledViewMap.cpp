// Binding a level-map page to its map.
#include "map/PooledViewMap.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Tavrin.h"
#include "engine/ui/RectTransform.h"
#include "map/LevelButtonProperties.h"
#include "map/MapAnimationsMgr.h"
#include "map/MapLayoutDatabase.h"
#include "map/MapSequenceMgr.h"
#include "map/PooledMapController.h"
#include "online/WebImageHelper.h"

std::string PooledViewMap::BackgroundFileNameFor(int layoutNumber) {
    // Pads to two digits: 7 gives "map07.png", 12 gives "map12.png", and 100 keeps its three
    // digits.
    return fmt::format("map{0:02d}.png", layoutNumber);
}

// Two numbers are in play: the map number decides the levels, while the layout number derived from
// it picks the picture, positions and themes.
void PooledViewMap::SetData(const PooledDataMap& data) {
    data_ = data;
    const int mapID = data.mapIndex;
    const int layoutNumber = MapSequenceMgr::GetBaseMapIndex(mapID) + 1;
    const MapLayoutDatabase& database =
        mapLayoutDatabase != nullptr ? *mapLayoutDatabase : MapLayoutDatabase::Packaged();
    const MapLayout* layout = database.GetLayout(layoutNumber);
    // Without a layout the binding stops before the picture, buttons and controller are touched.
    if (layout == nullptr) {
        Tavrin::LogE(TAG, fmt::format("❌ No se encontró layout para baseMapIndex {0}", layoutNumber));
        return;
    }

    backgroundFileName_ = BackgroundFileNameFor(layoutNumber);
    if (WebImageHelper* picture = GetComponentInChildren<WebImageHelper>(true))
        picture->SetFileName(backgroundFileName_);

    PooledMapController* controller = GetComponentInChildren<PooledMapController>(true);
    // The controller's own group is preferred because InitializeMap takes its buttons from there,
    // so the buttons placed here are the ones numbered later.
    PageButtonGroup* group = controller != nullptr && controller->biome
                                 ? controller->biome.Get()
                                 : GetComponentInChildren<PageButtonGroup>(true);
    if (group != nullptr) {
        const auto& buttons = group->buttons;
        // The shorter of the two lists decides: with 35 buttons and 30 layout entries, the last 5
        // buttons keep their place and theme.
        const std::size_t count = std::min(buttons.size(), layout->buttons.size());
        for (std::size_t i = 0; i < count; ++i) {
            LevelButton* button = buttons[i].Get();
            if (button == nullptr)
                continue;
            if (auto* rect = button->GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition(layout->buttons[i].position);
            if (LevelButtonProperties* props = button->properties.Get())
                props->SetThemeID(layout->buttons[i].themeID);
        }
    }
    // Must follow the loop above, as InitializeMap reads the positions for the scroll limit and
    // the themes for the click listeners.
    if (controller != nullptr)
        controller->InitializeMap(mapID);
    else
        Tavrin::LogE(TAG, "❌ Missing PooledMapController");

    if (MapAnimationsMgr* decorations = GetComponentInChildren<MapAnimationsMgr>(true)) {
        // Both numbers are set before Init is called, so it can already use them.
        decorations->MapId = mapID;
        decorations->MapLayoutId = layoutNumber;
        decorations->Init();
    }
}
