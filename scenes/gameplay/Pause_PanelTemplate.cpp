// The pause panel: difficulty, progress bar and empty cells, then resume, next level, restart and exit;
// restart asks first through the yes/no dialog built beside it, a new game opens the difficulty picker.
#include "board/GamePlayExit.h"
#include "board/Grid_Layout.h"
#include "board/Main_Menu_Button.h"
#include "board/Pause_Panel.h"
#include "engine/ui/Image.h"
#include "platform/Localization.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"
#include "widgets/ProgressBar.h"

namespace gameplay_templates {

Pause_Panel* BuildPausePanel(engine::UiNode& dialogs, Grid_Layout* grid) {
    using L = platform::Localization;
    namespace layout = gameplay_layout;
    namespace panel = scenes::panel;

    engine::UiNode root = panel::Modal(dialogs, "PausePanel", layout::kPausePanelHeight,
                                       L::Translate("Gameboard/Pause/title", "Paused"));
    auto* pause = root.Add<Pause_Panel>();
    auto* menu = root.Add<Main_Menu_Button>();
    auto* exit = root.Add<GamePlayExit>();
    pause->grid = grid;
    engine::UiNode box(*root.Get()->FindChild("Panel"));

    pause->difficulty = panel::Line(box, "Difficulty", 0);
    box.Child("Progress", [&](engine::UiNode& progress) {
        progress.Anchor({0.5f, 1.0f})
            .At(0, -(panel::RowTop(1) + panel::kRowHeight / 2))
            .Size(layout::kProgressBarWidth, layout::kProgressBarHeight)
            .Image(theme::kBarTrack)
            .NoRaycast();
        pause->progressBar = scenes::AddFilledProgressBar(progress, theme::kAccent);
    });
    pause->progressBarText = panel::Line(box, "ProgressText", 2);
    engine::Text* label =
        panel::Line(box, "EmptyCellsLabel", 3, L::Translate("Gameboard/Pause/emptyCells", "Empty cells"));
    label->SetAlignment(engine::TextAnchor::MiddleLeft);
    pause->emptyCells = panel::Line(box, "EmptyCells", 3);
    pause->emptyCells->SetAlignment(engine::TextAnchor::MiddleRight);

    const engine::Handle<Pause_Panel> self(pause);
    const engine::Handle<Main_Menu_Button> menuButton(menu);
    const engine::Handle<engine::Object> rootObject(root.Get());
    panel::Button(box, "ResumeButton", 4, L::Translate("Gameboard/Pause/resume", "Resume"),
                  [menuButton, rootObject] {
                      if (Main_Menu_Button* m = menuButton.Get())
                          m->Set_Pause(false);
                      if (engine::Object* o = rootObject.Get())
                          o->SetActive(false);
                  })
        .BackKey();  // The phone's back on the pause panel resumes, as its close.
    // A new classic game starts from the difficulty picker, which asks for the difficulty instead of a yes.
    pause->btnNext = panel::Button(box, "NextButton", 5, L::Translate("Gameboard/Pause/newGame", "New game"),
                                   panel::ShowAt(kDifficultyPickerPath))
                         .Get();
    panel::Button(box, "RestartButton", 6, L::Translate("Gameboard/Pause/restart", "Restart"), [self] {
        if (Pause_Panel* p = self.Get())
            p->BtnRestart_OnClick(true);
    });
    engine::UiNode exitButton =
        panel::Button(box, "ExitButton", 7, "", panel::Call(exit, &GamePlayExit::Exit_OnClick));
    // The map's board leaves to the level map, the others to their own screens: the label swaps there.
    engine::Object* exitLabel = exitButton.Get()->FindChild("Label");
    exitLabel->GetComponent<engine::Text>()->SetText(L::Translate("Gameboard/Pause/exit", "Leave game"));
    engine::Object* mapLabel =
        exitButton.Child("MapLabel")
            .Stretch()
            .Text(L::Translate("Gameboard/Pause/levels", "Level map"), theme::kFontBody, theme::kAccentText)
            .NoRaycast()
            .Active(false)
            .Get();
    pause->buttonsMap = {exitLabel, mapLabel};

    root.Active(false);
    pause->confirmationPanel = scenes::BuildConfirmationPanel(dialogs);
    return pause;
}

}  // namespace gameplay_templates
