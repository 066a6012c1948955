// Turns the end of a game into its consequences: a won board is recorded in statistics, progress, the
// calendars and the high score, then the win dialog opens; a lost one opens the game-over panel. Keeps
// no state of its own.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class WinPanel;

class GameEventListener : public engine::Component {
  public:
    engine::Handle<engine::Object> gameOverPanel;  // Set in the scene.
    engine::Handle<WinPanel> winPanel;             // Set in the scene.

    void On_Board_Complete();  // The won-game sequence.
    void On_GameOver();        // Shows the game-over panel.

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Runs one step of the won-game sequence; a failure is reported with the step's name and the steps
    // after it still run, so one broken service never loses the others' records or the dialog.
    static void RunStep(const char* stepName, const std::function<void()>& step);
};
