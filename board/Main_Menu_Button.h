// The main menu's play button and the menu operations bound to board and menu controls: the play button
// starts the classic game or opens the level map by the play button's mode. No state of its own beyond
// the last one created.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class Main_Menu_Button : public engine::Component {
  public:
    static Main_Menu_Button* Instance() { return instance.Get(); }

    // Classic: an interstitial first when one is shown, then the game; map: the level map.
    void PlayButton_OnClick();
    // Takes the saved classic game of the chosen difficulty or makes a new one, and loads the board.
    void ProceedToGameplay();

  protected:
    void Awake() override;

  private:
    static inline engine::Handle<Main_Menu_Button> instance;
};
