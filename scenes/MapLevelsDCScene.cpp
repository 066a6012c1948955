// The daily-challenge month map scene (build index 6, "MAP_LEVELS_DC"): the scene loader, toasts and
// music, the status bar, the month map made from its month's template, the fortune wheel with its
// difficulty selector, the win panel, the overwrite dialog, and the notification monitor with its dialog.
#include "map/MapLevelsDCScene.h"
#include "board/DifficultySelectorMgr.h"
#include "challenges/FortunePanel.h"
#include "core/MyScenes.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/FortuneTemplates.h"
#include "scenes/common/Theme.h"
#include "scenes/map_dc/MapDCTemplates.h"
#include "shell/NotificationMonitor.h"

namespace {

void BuildMapLevelsDCScene(engine::Scene& /*scene*/) {
    scenes::BuildSceneLoader();
    scenes::BuildToastPanel();
    scenes::BuildMusic(Musicbg::Playlist::MENU);
    auto* controller = engine::Object::Create("MapLevelsDCScene")->AddComponent<MapLevelsDCScene>();
    for (int month = 1; month <= 12; ++month)
        controller->mapsDC.push_back(scenes::MonthMapTemplate(month));

    engine::UiNode::Canvas(nullptr, "Canvas", theme::kSortScene).Children([&](engine::UiNode& canvas) {
        canvas.Child("Background").Stretch().Image(theme::kBackground).NoRaycast();
        engine::UiNode map = canvas.Child("Map");
        map.Stretch()
            .Size(0, -scenes::map_dc_layout::kStatusBarHeight)
            .At(0, -scenes::map_dc_layout::kStatusBarHeight / 2);
        controller->content = map.Get();
        scenes::BuildMapDCStatusBar(canvas, *controller);
    });
    engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs).Children([&](engine::UiNode& dialogs) {
        FortunePanel* fortune = scenes::BuildFortunePanel(dialogs);
        controller->fortunePanel = fortune;
        auto* selector = fortune->GetObject()->GetComponentInChildren<DifficultySelectorMgr>(true);
        controller->difficultySelectorContent = selector;
        scenes::BuildDCWinPanel(dialogs, *controller);
        scenes::BuildMapDCOverwritePanel(dialogs, fortune, selector);
        NotificationPanel* notifications =
            scenes::BuildNotificationPanel(dialogs, NotificationPanel::NotificationSource::DailyChallenge);
        dialogs.Child("NotificationMonitor").Add<NotificationMonitor>()->notificationPanel = notifications;
    });
}

const engine::SceneRegistration kMapLevelsDC(static_cast<int>(MyScenes::MAP_LEVELS_DC), "MAP_LEVELS_DC",
                                             &BuildMapLevelsDCScene);

}  // namespace
