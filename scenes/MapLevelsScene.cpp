// The level-map scene (build index 2, "MAP_LEVELS"): the scene loader, toasts and music, the map's event
// hub, the scroll view of pooled map pages with its limit and cloud band (or, when the "levelMapBuild"
// setting says "sectioned", the scroll view of live map sections), a bar with the way back to the menu,
// the rank-up dialog with the monitor that opens it, the map difficulty dialog and the overwrite dialog.
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiBuilder.h"
#include "map/HideMapFxWhileOpen.h"
#include "map/MapDifficultyPanel.h"
#include "map/MapOverwriteLevelPanel.h"
#include "map/Map_Events.h"
#include "platform/Settings.h"
#include "progress/RankMonitor.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"
#include "scenes/map/MapDialogsTemplates.h"
#include "scenes/map/MapLevelsLayout.h"
#include "scenes/map/MapTemplates.h"
#include "scenes/map/RankTemplates.h"
#include "scenes/map/SectionedMapTemplates.h"

namespace {

namespace L = map_layout;

void BuildMapLevelsScene(engine::Scene& /*scene*/) {
    scenes::BuildSceneLoader();
    scenes::BuildToastPanel();
    scenes::BuildMusic(Musicbg::Playlist::MENU);
    engine::Object::Create("Map_Events")->AddComponent<Map_Events>();

    engine::UiNode::Canvas(nullptr, "Canvas", theme::kSortScene).Children([&](engine::UiNode& canvas) {
        if (platform::Settings::GetString("levelMapBuild", "pooled") == "sectioned")
            scenes::BuildSectionedMapScrollView(canvas);
        else
            scenes::BuildMapScrollView(canvas);
        canvas.Child("TopBar", [&](engine::UiNode& bar) {
            bar.Top(0, L::kTopBarHeight).Image(L::kTopBar);
            bar.Child("BackButton")
                .Anchor({0.0f, 0.5f})
                .Pivot({0.0f, 0.5f})
                .At(theme::kMargin / 2, 0)
                .Size(L::kBackSize, L::kBackSize)
                .Image("Sprites/General/back", theme::kInk)
                .Button([] {
                    SFX_Manager::PlayClick();
                    if (SceneMgr* loader = SceneMgr::Instance())
                        loader->LoadScene(MyScenes::MAIN_MENU);
                })
                .BackKey();
        });
    });

    engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs).Children([&](engine::UiNode& dialogs) {
        RankMonitor* monitor = scenes::BuildRankPanel(dialogs);
        if (engine::Object* panel = monitor->rankPanel.Get())
            panel->AddComponent<HideMapFxWhileOpen>();
        // Over the rank-up dialog: when both open at the start, the rank-up closes last and the master
        // levels it may unveil show on an undimmed map.
        if (engine::Object* panel = scenes::BuildMapDifficultyPanel(dialogs)->mapDifficultyPanel.Get())
            panel->AddComponent<HideMapFxWhileOpen>();
        if (engine::Object* panel = scenes::BuildMapOverwritePanel(dialogs)->overwritePanel.Get())
            panel->AddComponent<HideMapFxWhileOpen>();
    });
}

const engine::SceneRegistration kMapLevels(static_cast<int>(MyScenes::MAP_LEVELS), "MAP_LEVELS",
                                           &BuildMapLevelsScene);

}  // namespace
