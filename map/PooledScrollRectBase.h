// The level map's list of pages: fills its recycling list view from the data provider (one page per map,
// the last map on top), hands each shown page view its map, starts at the stored position or at the page
// of the highest unlocked level, and stores its position whenever a level is chosen. The stored position is
// a device setting in the preference store; the rest is UI state.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/RecyclingListView.h"
#include "map/PooledDataMap.h"

class PooledDataProviderMap;

class PooledScrollRectBase : public engine::Component {
  public:
    static constexpr const char* SP_LAST_LEVEL_V_NORMALIZED_POSITION = "sppsrb_001";

    // Set in the scene: the data source, else the preset items.
    engine::Handle<PooledDataProviderMap> dataProvider;
    std::vector<PooledDataMap> presetItems;

    // Deletes the stored position; saves when asked (the player reset does not).
    static void ClearMapPosition(bool save);
    // Map_Events::On_LevelSelected while enabled: stores the list's position and saves at once.
    void On_LevelSelected(int levelID);
    // The stored position bounded to 0 ... 1, else the default.
    static float ResolveInitialScrollPosition();
    // The page of the highest unlocked level: (map - 1) / (maps - 1); 0 with fewer than two maps.
    static float CalculateDefaultScrollPosition();

    const std::vector<PooledDataMap>& Items() const { return items_; }
    engine::RecyclingListView* List() const { return list_.Get(); }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Handle<engine::RecyclingListView> list_;
    std::vector<PooledDataMap> items_;
    engine::EventToken selectedToken_;
};
