// The board screen (build index 3, "GAMEPLAY"): the scene loader, toasts and music, the board with its level
// label, the lives, the clock, the board geometry and the grid colours, the exit and pause buttons, the
// pause panel, the difficulty picker of a new game, the win dialog and the listener that turns a finished
// board into its results, the status bar with the lives' panels, the keypads, the board options and theme.
#include "board/BoardOptionsMgr.h"
#include "board/GameEventListener.h"
#include "board/GridThemeMgr.h"
#include "board/Grid_Layout.h"
#include "board/KeypadMgr.h"
#include "board/Line_Indicator.h"
#include "board/Lives.h"
#include "board/Pause_Panel.h"
#include "board/ThemeMgr.h"
#include "board/Timer.h"
#include "board/WinPanel.h"
#include "core/MyScenes.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/UnlockMonitorTemplates.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "shell/Safe_Area.h"

namespace {

namespace layout = gameplay_layout;
using engine::UiNode;

void ApplyDefaultGridColours() {
    const layout::GridColours& c = layout::kDefaultGrid;
    GridThemeMgr::gridCellLineColor = c.cellLine;
    GridThemeMgr::gridSectorLineColor = c.sectorLine;
    GridThemeMgr::gridTextColor = c.text;
    GridThemeMgr::gridTextColorReadOnly = c.textReadOnly;
    GridThemeMgr::gridTextColorSelected = c.textSelected;
    GridThemeMgr::gridTextColorHighlighted = c.textHighlighted;
    GridThemeMgr::gridTextColorHighlightedReadOnly = c.textHighlightedReadOnly;
    GridThemeMgr::gridTextColorHighlightedUser = c.textHighlightedUser;
    GridThemeMgr::gridTextColorNote = c.textNote;
    GridThemeMgr::gridBackgroundColor = c.background;
    GridThemeMgr::gridBackgroundColorSecondary = c.backgroundSecondary;
    GridThemeMgr::gridBackgroundColorReadOnly = c.backgroundReadOnly;
    GridThemeMgr::gridBackgroundColorSelected = c.backgroundSelected;
    GridThemeMgr::gridBackgroundColorHighlighted = c.backgroundHighlighted;
}

Theme DefaultTheme() {
    Theme t;
    const layout::GridColours& c = layout::kDefaultGrid;
    t.gridCellLineColor = c.cellLine;
    t.gridSectorLineColor = c.sectorLine;
    t.gridTextColor = c.text;
    t.gridTextColorReadOnly = c.textReadOnly;
    t.gridTextColorSelected = c.textSelected;
    t.gridTextColorHighlighted = c.textHighlighted;
    t.gridTextColorHighlightedReadOnly = c.textHighlightedReadOnly;
    t.gridTextColorHighlightedUser = c.textHighlightedUser;
    t.gridTextColorNote = c.textNote;
    t.gridBackgroundColor = c.background;
    t.gridBackgroundColorSecondary = c.backgroundSecondary;
    t.gridBackgroundColorReadOnly = c.backgroundReadOnly;
    t.gridBackgroundColorSelected = c.backgroundSelected;
    t.gridBackgroundColorHighlighted = c.backgroundHighlighted;
    t.backgroundColor = layout::kScreenBackground;
    t.keypadBackgroundColor = layout::kKeyBackground;
    t.keypadTextColor = layout::kKeyText;
    t.keypadBackgroundColorSelected = layout::kKeyBackgroundSelected;
    t.keypadTextColorSelected = layout::kKeyTextSelected;
    t.keypadBackgroundColorNotes = layout::kKeyBackgroundNotes;
    t.keypadTextColorNotes = layout::kKeyTextNotes;
    t.keypadIconColor = layout::kKeyIcon;
    t.keypadFreeAccentColor = layout::kKeyFreeAccent;
    return t;
}

void BuildGameplayScene(engine::Scene& scene) {
    scenes::BuildSceneLoader();
    scenes::BuildToastPanel();
    scenes::BuildMusic(Musicbg::Playlist::GAME);
    ApplyDefaultGridColours();

    UiNode canvas = UiNode::Canvas(nullptr, "Canvas");
    canvas.Child("Background").Stretch().Image(layout::kScreenBackground).NoRaycast();
    UiNode safe = canvas.Child("SafeArea");
    safe.Stretch().Add<Safe_Area>();
    UiNode label = safe.Child("LevelLabel");
    label.Top(layout::kScreenMargin, layout::kTopBarHeight)
        .Text("", static_cast<int>(layout::kLevelLabelFontSize), layout::kTopBarText)
        .NoRaycast();
    engine::Object* board = gameplay_templates::BuildBoard(safe.Get());
    auto* grid = board->GetComponentInChildren<Grid_Layout>(true);
    grid->difficultyLevelText = label.Get<engine::Text>();
    grid->GetObject()->Parent()->AddComponent<GridThemeMgr>();
    engine::UiNode dialogs = UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs);
    Pause_Panel* pause = gameplay_templates::BuildPausePanel(dialogs, grid);
    WinPanel* win = gameplay_templates::BuildWinPanel(dialogs, pause);
    gameplay_templates::BuildDifficultyPicker(dialogs, pause);
    gameplay_templates::BuildGameFlowButtons(safe, pause);
    auto* listener = scene.CreateObject("GameEventListener")->AddComponent<GameEventListener>();
    listener->winPanel = win;
    scenes::BuildUnlockMonitors();  // A win or a hint can unlock an achievement while the board shows.

    // After the canvas: the board saves when the screen is left, and reads the lives and the clock then,
    // so they must go after it.
    scene.CreateObject("LineIndicator")->AddComponent<Line_Indicator>();
    engine::Object* lives = scene.CreateObject("Lives");
    lives->AddComponent<Lives>();
    engine::Object* timer = scene.CreateObject("Timer");
    timer->AddComponent<Timer>();

    engine::Object* refill = gameplay_templates::BuildStatusBar(safe.Get(), canvas.Get(), lives, timer);
    listener->gameOverPanel = lives->GetComponent<Lives>()->gameover_panel;
    auto* options = scene.CreateObject("BoardOptions")->AddComponent<BoardOptionsMgr>();
    options->grid = grid;
    options->timer = timer->GetComponent<Timer>()->text_clock->GetObject();
    for (int layout = 0; layout <= static_cast<int>(KeypadMgr::KeypadID::PRO); ++layout)
        options->keypads.emplace_back(
            gameplay_templates::BuildKeypad(safe.Get(), layout, grid->GetObject(), refill));
    options->LoadActiveKeypad();
    gameplay_templates::BuildAutoCompleteButton(safe);  // Over the keypads, which come before it.
    ThemeMgr::ApplyTheme(DefaultTheme());
}

const engine::SceneRegistration kGameplay(static_cast<int>(MyScenes::GAMEPLAY), "GAMEPLAY",
                                          &BuildGameplayScene);

}  // namespace
