// The main menu's play button and the menu operations bound to board and menu controls: the play button
// starts the classic game or opens the level map by the play button's mode. No state of its own beyond
// the last one created.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

class Main_Menu_Button : public engine::Component {
  public:
    static Main_Menu_Button* Instance() { return instance.Get(); }

    // Classic: an interstitial first when one is shown, then the game; map: the level map.
    void PlayButton_OnClick();
    // Takes the saved classic game of the chosen difficulty or makes a new one, and loads the board.
    void ProceedToGameplay();

    // Bound to board and menu controls.
    void _LoadScene(int index);   // After 0.7 s, the scene of that build index, without the scene loader.
    void Set_Pause(bool paused);  // The game status PAUSED or PLAYING.
    void Continue_Previous_Game(bool value);
    void Exit_After_Won();  // Clears the continue flag, sets exit-after-won.

    static constexpr double LOAD_SCENE_DELAY = 0.7;

  protected:
    void Awake() override;

  private:
    engine::Routine LoadSceneAfterDelay(int index);

    static inline engine::Handle<Main_Menu_Button> instance;
};
