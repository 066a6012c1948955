// The board screen (build index 3, "GAMEPLAY"): the scene loader, toasts and music, the board with its level
// label, the lives, the clock, the board geometry and the grid colours, the exit and pause buttons, the
// pause panel, the difficulty picker of a new game, the win dialog and the listener that turns a finished
// board into its results, the status bar with the lives' panels, the keypads, the theme manager with the
// background's gradient, and the board options with their panel and settings button.
#include "ads/BannerMgr.h"
#include "ads/BannerSpace.h"
#include "ads/GoogleAdsManager.h"
#include "board/BoardOptionsMgr.h"
#include "board/GameEventListener.h"
#include "board/GridThemeMgr.h"
#include "board/Grid_Layout.h"
#include "board/KeypadMgr.h"
#include "board/Line_Indicator.h"
#include "board/Lives.h"
#include "board/Pause_Panel.h"
#include "board/Set_Gradient.h"
#include "board/ThemeMgr.h"
#include "board/Timer.h"
#include "board/WinPanel.h"
#include "core/MyScenes.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiGradient.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/HouseAdsTemplates.h"
#include "scenes/common/UnlockMonitorTemplates.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "scenes/gameplay/GameplayThemes.h"
#include "widgets/Safe_Area.h"

namespace {

namespace layout = gameplay_layout;
using engine::UiNode;

// The status bar's band behind its stars, clock and balance: a start cap, a stretched centre and an end
// cap, pictures of the theme. Made first under the bar so they lie behind what it shows.
void BuildStatusBand(engine::Object* bar, ThemeMgr* themes) {
    UiNode end(bar, "BandEnd");
    end.Anchors({1.0f, 0.0f}, {1.0f, 1.0f})
        .Pivot({1.0f, 0.5f})
        .At(-layout::kScreenMargin, 0.0f)
        .Size(layout::kStatusBandCap, 0.0f)
        .Image(engine::Color::White())
        .NoRaycast();
    UiNode centre(bar, "BandCenter");
    centre.Anchors({0.0f, 0.0f}, {1.0f, 1.0f})
        .Size(-2.0f * (layout::kScreenMargin + layout::kStatusBandCap) + 2.0f, 0.0f)
        .Image(engine::Color::White())
        .NoRaycast();
    UiNode start(bar, "BandStart");
    start.Anchors({0.0f, 0.0f}, {0.0f, 1.0f})
        .Pivot({0.0f, 0.5f})
        .At(layout::kScreenMargin, 0.0f)
        .Size(layout::kStatusBandCap, 0.0f)
        .Image(engine::Color::White())
        .NoRaycast();
    for (UiNode* n : {&end, &centre, &start})
        n->Get()->SetAsFirstSibling();
    themes->statusbarStart = start.Get<engine::Image>();
    themes->statusbarCenter = centre.Get<engine::Image>();
    themes->statusbarEnd = end.Get<engine::Image>();
}

void BuildGameplayScene(engine::Scene& scene) {
    scenes::BuildSceneLoader();
    scenes::BuildToastPanel();
    scenes::BuildMusic(Musicbg::Playlist::GAME);
    auto* themes = scene.CreateObject("ThemeMgr")->AddComponent<ThemeMgr>();
    themes->themes = gameplay_themes::BuildThemes();

    UiNode canvas = UiNode::Canvas(nullptr, "Canvas");
    UiNode background = canvas.Child("Background");
    background.Stretch().Image(layout::kScreenBackground).NoRaycast();
    themes->backgroundImage = background.Get<engine::Image>();
    auto* gradient = background.Add<engine::UiGradient>();
    auto* backgroundGradient = background.Add<Set_Gradient>();
    backgroundGradient->ui_grad = {gradient};
    backgroundGradient->grad_holder = gameplay_themes::BuildBackgroundGradients();
    backgroundGradient->followTheme = true;
    UiNode safe = canvas.Child("SafeArea");
    safe.Stretch().Add<Safe_Area>();
    safe.Add<BannerMgr>();  // The board is the screen that shows the network banner, under the safe area.
    UiNode bannerSpace = safe.Child("BannerSpace");
    bannerSpace.Bottom(0.0f, layout::kBannerSpaceHeight);
    bannerSpace.Add<BannerSpace>()->safeArea = safe.Get<Safe_Area>();
    scene.CreateObject("GoogleAdsManager")->AddComponent<GoogleAdsManager>();
    UiNode label = safe.Child("LevelLabel");
    label.Top(layout::kScreenMargin, layout::kTopBarHeight)
        .Text("", static_cast<int>(layout::kLevelLabelFontSize), layout::kTopBarText)
        .NoRaycast();
    engine::Object* board = gameplay_templates::BuildBoard(safe.Get());
    auto* grid = board->GetComponentInChildren<Grid_Layout>(true);
    grid->difficultyLevelText = label.Get<engine::Text>();
    themes->gridThemeMgr = grid->GetObject()->Parent()->AddComponent<GridThemeMgr>();
    themes->statusbarTexts.emplace_back(label.Get<engine::Text>());
    engine::UiNode dialogs = UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs);
    Pause_Panel* pause = gameplay_templates::BuildPausePanel(dialogs, grid);
    WinPanel* win = gameplay_templates::BuildWinPanel(dialogs, pause);
    gameplay_templates::BuildDifficultyPicker(dialogs, pause);
    gameplay_templates::BuildGameFlowButtons(safe, pause);
    auto* listener = scene.CreateObject("GameEventListener")->AddComponent<GameEventListener>();
    listener->winPanel = win;
    scenes::BuildUnlockMonitors();  // A win or a hint can unlock an achievement while the board shows.
    // The board shows ads: the house banner takes the network banner's place when there is none, and the
    // house interstitial stands in for a network interstitial that is not ready.
    scenes::BuildHouseBanner();
    scenes::BuildHouseInterstitial();

    // After the canvas: the board saves when the screen is left, and reads the lives and the clock then,
    // so they must go after it.
    scene.CreateObject("LineIndicator")->AddComponent<Line_Indicator>();
    engine::Object* lives = scene.CreateObject("Lives");
    lives->AddComponent<Lives>();
    engine::Object* timer = scene.CreateObject("Timer");
    timer->AddComponent<Timer>();

    engine::Object* refill = gameplay_templates::BuildStatusBar(safe.Get(), canvas.Get(), lives, timer);
    engine::Object* bar = safe.Get()->FindChild("StatusBar");
    BuildStatusBand(bar, themes);
    for (const char* text : {"Clock", "Gems"}) {
        if (engine::Object* o = bar->FindChild(text))
            themes->statusbarTexts.emplace_back(o->GetComponent<engine::Text>());
    }
    listener->gameOverPanel = lives->GetComponent<Lives>()->gameover_panel;
    auto* options = scene.CreateObject("BoardOptions")->AddComponent<BoardOptionsMgr>();
    options->grid = grid;
    options->timer = timer->GetComponent<Timer>()->text_clock->GetObject();
    for (int layout = 0; layout <= static_cast<int>(KeypadMgr::KeypadID::PRO); ++layout)
        options->keypads.emplace_back(
            gameplay_templates::BuildKeypad(safe.Get(), layout, grid->GetObject(), refill));
    options->LoadActiveKeypad();
    gameplay_templates::BuildAutoCompleteButton(safe);  // Over the keypads, which come before it.
    gameplay_templates::BuildBoardOptionsPanel(safe, dialogs, options, themes);
}

const engine::SceneRegistration kGameplay(static_cast<int>(MyScenes::GAMEPLAY), "GAMEPLAY",
                                          &BuildGameplayScene);

}  // namespace
