// The difficulty picker of a new classic game: the five difficulties from easy to master and a cancel
// button; a pick stores the classic difficulty and starts a new game of it.
#include <string>

#include "board/DifficultySelectorMgr.h"
#include "board/Pause_Panel.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "platform/Localization.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"

namespace gameplay_templates {

// Each pick runs through a fixed chain: mark the item, store the difficulty, hide the picker, then
// let the pause panel start the game. The storing has to come before that last step, so that the
// new game finds the chosen difficulty. The picker is returned hidden, and it is up to the caller
// to show it.
DifficultySelectorMgr* BuildDifficultyPicker(engine::UiNode& dialogs, Pause_Panel* pausePanel) {
    using L = platform::Localization;
    using Difficulty = DifficultyMgr::Difficulty;
    namespace panel = scenes::panel;

    // Cancel takes the row after the difficulties, so the top of the row after that is where the
    // content ends: with five items, rows 0 to 4 and Cancel in row 5, the height is RowTop(6) plus
    // a margin.
    engine::UiNode root = panel::Modal(dialogs, "DifficultyPicker",
                                       panel::RowTop(DifficultySelectorMgr::ITEM_COUNT + 1) + theme::kMargin,
                                       L::Translate("Gameboard/Pause/chooseDifficulty", "New game"));
    auto* picker = root.Add<DifficultySelectorMgr>();
    picker->colorActive = theme::kAccent;
    picker->colorInactive = gameplay_layout::kSecondaryButton;
    engine::UiNode box(*root.Get()->FindChild("Panel"));
    // The actions copy these handles, as they run long after this function has returned.
    const engine::Handle<DifficultySelectorMgr> self(picker);
    const engine::Handle<Pause_Panel> pause(pausePanel);
    const engine::Handle<engine::Object> rootObject(root.Get());
    for (int k = 0; k < DifficultySelectorMgr::ITEM_COUNT; ++k) {
        // Rows count from 0 but difficulties from 1: the first row is value 1, the fifth value 5.
        const int value = k + 1;
        const auto difficulty = static_cast<Difficulty>(value);
        engine::UiNode item =
            panel::Button(box, "Difficulty" + std::to_string(value), k,
                          DifficultyMgr::GetDifficultyTranslation(difficulty), [=] {
                              if (DifficultySelectorMgr* p = self.Get())
                                  p->DifficultySelector_OnClick(value);
                              // Stored twice: as the choice for classic mode, and in GameData as
                              // the current difficulty.
                              DifficultyMgr::SetDifficulty(GameModeMgr::Mode::CLASSIC, difficulty);
                              GameData::Instance().SetDifficulty(difficulty);
                              if (engine::Object* o = rootObject.Get())
                                  o->SetActive(false);
                              if (Pause_Panel* p = pause.Get())
                                  p->BtnNext_OnClick(false);
                          });
        item.Get()->FindChild("Label")->GetComponent<engine::Text>()->SetColor(theme::kInk);
        // Indexed by row, so a difficulty's image is at its value minus 1.
        picker->difficultyItem[static_cast<std::size_t>(k)] = item.Get<engine::Image>();
    }
    // Only hides the picker; the stored difficulty stays as it was.
    engine::UiNode cancel = panel::Button(box, "CancelButton", DifficultySelectorMgr::ITEM_COUNT,
                                          L::Translate("Dialog/cancel", "Cancel"), panel::Hide(root.Get()));
    cancel.BackKey();
    cancel.Get<engine::Image>()->SetColor(gameplay_layout::kSecondaryButton);
    cancel.Get()->FindChild("Label")->GetComponent<engine::Text>()->SetColor(theme::kInk);
    root.Active(false);
    return picker;
}

}  // namespace gameplay_templates
