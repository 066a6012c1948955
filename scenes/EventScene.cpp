// The seasonal event scene (build index 5, "EVENT"): the scene loader, toasts and music, the top bar with
// the player's stats, the postcard with the level grid and the player's row, the leaderboard view, and the
// dialogs: the fortune wheel with its difficulty selector, the admittance panel, the profile screen, the
// no-statistics panel and the ask-for-notifications dialog.
#include "challenges/EventScene.h"
#include "board/DifficultySelectorMgr.h"
#include "challenges/FortunePanel.h"
#include "core/MyScenes.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiBuilder.h"
#include "progress/ProfilePanel.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/FortuneTemplates.h"
#include "scenes/common/Theme.h"
#include "scenes/event/EventTemplates.h"
#include "scenes/main_menu/ProfileTemplates.h"

namespace {

void BuildEventScene(engine::Scene& /*scene*/) {
    scenes::BuildSceneLoader();
    scenes::BuildToastPanel();
    scenes::BuildMusic(Musicbg::Playlist::MENU);
    auto* controller = engine::Object::Create("EventScene")->AddComponent<EventScene>();

    engine::UiNode::Canvas(nullptr, "Canvas", theme::kSortScene).Children([&](engine::UiNode& canvas) {
        engine::UiNode background = canvas.Child("Background");
        background.Stretch().Image(theme::kBackground).NoRaycast();
        controller->themedBackgrounds.push_back(background.Get<engine::Image>());
        scenes::BuildEventBoard(canvas, *controller);
        scenes::BuildEventLeaderboard(canvas, *controller);
        scenes::BuildEventHeader(canvas, *controller);
    });
    engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs).Children([&](engine::UiNode& dialogs) {
        FortunePanel* fortune = scenes::BuildFortunePanel(dialogs);
        controller->fortunePanel = fortune;
        controller->difficultySelectorPanel =
            fortune->GetObject()->GetComponentInChildren<DifficultySelectorMgr>(true);
        controller->profilePanel = scenes::BuildProfilePanel(dialogs)->GetObject();
        scenes::BuildNoStatsPanel(dialogs, *controller);
        controller->admittancePanel = scenes::BuildAdmittancePanel(dialogs);
        controller->notificationPanel =
            scenes::BuildNotificationPanel(dialogs, NotificationPanel::NotificationSource::Event)
                ->GetObject();
    });
}

const engine::SceneRegistration kEvent(static_cast<int>(MyScenes::EVENT), "EVENT", &BuildEventScene);

}  // namespace
