// A scene of the tests' own holding the level map's scroll view as the MAP_LEVELS scene builds it (the
// recycling list of page views, the scroll limit, the cloud band) with a scene loader, and what the map's
// events carried.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "core/UserData.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/ui/UiBuilder.h"
#include "map/LevelButton.h"
#include "map/Map_Events.h"
#include "map/PooledMapController.h"
#include "map/PooledScrollRectBase.h"
#include "map/PooledViewMap.h"
#include "map/ScrollLimiter.h"
#include "progress/UserMgr.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/map/MapTemplates.h"

namespace map_test {

// The map progress: stars digit per level for levels 1 to stars.size(), the next level unlocked. Written
// before anything reads the progress.
inline void StoreProgress(const std::string& stars) {
    std::string text = "3" + stars;
    UserData::SaveData(text, UserData::RowData::GAME_PROGRESS, true);
    UserMgr::SetMaxLevelUnlocked(static_cast<int>(stars.size()) + 1);
}

struct MapPagesHost {
    PooledScrollRectBase* pages = nullptr;
    engine::Object* loader = nullptr;
    std::vector<int> selected;
    std::vector<std::tuple<int, int, int>> overwrites;

    void Build(bool withLoader = true) {
        Map_Events::On_LevelSelected.Add([this](int level) { selected.push_back(level); });
        Map_Events::On_OverwriteLevel.Add([this](int saved, int level, int difficulty) {
            overwrites.emplace_back(saved, level, difficulty);
        });
        const engine::BuildScope scope;
        if (withLoader)
            loader = scenes::BuildSceneLoader();
        engine::UiNode::Canvas(nullptr, "Canvas").Children([&](engine::UiNode& canvas) {
            pages = scenes::BuildMapScrollView(canvas);
        });
    }

    // The page view showing the map, when one does.
    PooledViewMap* Page(int mapIndex) const {
        for (PooledViewMap* page : engine::FindObjectsOfType<PooledViewMap>()) {
            if (page->Data().mapIndex == mapIndex && page->GetObject()->ActiveInHierarchy())
                return page;
        }
        return nullptr;
    }
    PooledMapController* Controller(int mapIndex) const {
        PooledViewMap* page = Page(mapIndex);
        return page != nullptr ? page->GetComponent<PooledMapController>() : nullptr;
    }
    // The button of the level on its page's view (null when that page is not shown).
    LevelButton* Button(int level) const {
        PooledMapController* c = Controller((level - 1) / 35 + 1);
        if (c == nullptr)
            return nullptr;
        return c->MapLevelButtons()[static_cast<std::size_t>((level - 1) % 35)].Get();
    }
    // Presses the level's button as a tap would.
    bool Press(int level) const {
        LevelButton* b = Button(level);
        if (b == nullptr || b->button.Get() == nullptr || !b->button->IsInteractable())
            return false;
        b->button->Press();
        return true;
    }
    // Shows the map's page in the viewport's middle.
    void ShowMap(int mapIndex) const {
        const int maps = static_cast<int>(pages->Items().size());
        const float position =
            maps < 2 ? 0.0f : static_cast<float>(mapIndex - 1) / static_cast<float>(maps - 1);
        pages->List()->SetVerticalNormalizedPosition(position);
    }
};

}  // namespace map_test
