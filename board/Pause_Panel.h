// The pause panel: the difficulty, the board's progress and its empty cells, and the next-level and
// restart actions, each with or without a confirmation. UI state only; the board is read from its cells.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

class Grid_Layout;
class ProgressBar;

class Pause_Panel : public engine::Component {
  public:
    static constexpr int PRESSED_NONE = -1;
    static constexpr int PRESSED_NEXT = 1;
    static constexpr int PRESSED_RESTART = 2;

    // Set in the scene.
    engine::Handle<engine::Text> difficulty;
    engine::Handle<engine::Text> emptyCells;
    engine::Handle<engine::Text> progressBarText;
    engine::Handle<ProgressBar> progressBar;
    std::vector<engine::Handle<engine::Object>> buttonsMap;  // Swapped once in the map mode.
    engine::Handle<Grid_Layout> grid;
    engine::Handle<engine::Object> confirmationPanel;
    engine::Handle<engine::Object> btnNext;

    int buttonRequiresConfirmation_Pressed = PRESSED_NONE;  // The press waiting for its answer.

    void BtnNext_OnClick(bool requestConfirmation);
    void BtnRestart_OnClick(bool requestConfirmation);
    void NextOrRestart_OnClick(bool requestConfirmation);
    void On_ConfirmationPanel_Result(bool resultYes);
    void LoadData();

    // The board's empty cells as they stand: its cells when it has them, else GameData's board.
    int CountEmptyCells() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Act(int pressed);
    void GoToNextLevel();
    static int GetNextLevelID();

    bool awaitingAnswer = false;  // Only an answer to this panel's own question acts.
    bool mapButtonsSwapped = false;
};
