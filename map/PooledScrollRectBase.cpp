// The level map's page list and its stored position.
#include "map/PooledScrollRectBase.h"

#include <algorithm>
#include <cmath>

#include "core/PageMgr.h"
#include "core/TavrinPrefs.h"
#include "map/Map_Events.h"
#include "map/PooledDataProviderMap.h"
#include "map/PooledViewMap.h"
#include "platform/PreferenceBackend.h"
#include "progress/UserMgr.h"

void PooledScrollRectBase::ClearMapPosition(bool save) {
    TavrinPrefs::DeleteKey(SP_LAST_LEVEL_V_NORMALIZED_POSITION);
    if (save)
        TavrinPrefs::Save();
}

float PooledScrollRectBase::CalculateDefaultScrollPosition() {
    const int maps = PageMgr::GetTotalMaps();
    // Also keeps the division by maps - 1 below away from zero.
    if (maps < 2)
        return 0.0f;
    const int unlocked = std::max(1, UserMgr::GetMaxLevelUnlocked());
    // Division rounded up. With 35 levels to a map, level 35 gives 69 / 35 = 1 and level 36 gives
    // 70 / 35 = 2; with 15 maps the latter results in 1 / 14, about 0.07.
    const int map =
        std::clamp((unlocked + PageMgr::MAX_LEVELS_IN_MAP - 1) / PageMgr::MAX_LEVELS_IN_MAP, 1, maps);
    return std::clamp(static_cast<float>(map - 1) / static_cast<float>(maps - 1), 0.0f, 1.0f);
}

float PooledScrollRectBase::ResolveInitialScrollPosition() {
    // Asking for the key first tells a stored 0 from no stored position.
    if (platform::PreferenceBackend::Instance().HasKey(SP_LAST_LEVEL_V_NORMALIZED_POSITION)) {
        const float stored = TavrinPrefs::GetFloat(SP_LAST_LEVEL_V_NORMALIZED_POSITION, 0.0f);
        // The finite test comes first because clamping does not turn a NaN into a number.
        return std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : 0.0f;
    }
    return CalculateDefaultScrollPosition();
}

void PooledScrollRectBase::On_LevelSelected(int /*levelID*/) {
    engine::RecyclingListView* list = list_.Get();
    if (list == nullptr)
        return;
    TavrinPrefs::SetFloat(SP_LAST_LEVEL_V_NORMALIZED_POSITION, list->VerticalNormalizedPosition(), true);
}

void PooledScrollRectBase::Awake() {
    list_ = GetComponent<engine::RecyclingListView>();
}

void PooledScrollRectBase::OnEnable() {
    // Drops an earlier subscription, so a chosen level stores the position once.
    Map_Events::On_LevelSelected.Remove(selectedToken_);
    const engine::Handle<PooledScrollRectBase> self(this);
    selectedToken_ = Map_Events::On_LevelSelected.Add(
        [self](int levelID) {
            if (PooledScrollRectBase* list = self.Get())
                list->On_LevelSelected(levelID);
        },
        this);
}

void PooledScrollRectBase::OnDisable() {
    Map_Events::On_LevelSelected.Remove(selectedToken_);
    selectedToken_ = {};
}

void PooledScrollRectBase::Start() {
    // The preset items serve only when no provider is set in the scene.
    items_ = dataProvider ? PooledDataProviderMap::GetData() : presetItems;
    engine::RecyclingListView* list = list_.Get();
    if (list == nullptr)
        return;
    const engine::Handle<PooledScrollRectBase> self(this);
    // Assigned before SetItemCount, so the binding is in place for the views that call brings up.
    // It runs later as well, hence the handle and the check of the index against the current
    // items.
    list->onShowItem = [self](engine::Object& view, int index) {
        PooledScrollRectBase* owner = self.Get();
        if (owner == nullptr || index < 0 || static_cast<std::size_t>(index) >= owner->items_.size())
            return;
        if (auto* page = view.GetComponent<PooledViewMap>())
            page->SetData(owner->items_[static_cast<std::size_t>(index)]);
    };
    list->SetItemCount(static_cast<int>(items_.size()), ResolveInitialScrollPosition());
}
