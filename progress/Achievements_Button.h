// The main menu's achievements button: its sign-in mark and its new-unlocks mark. The press is the menu's.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

class Achievements_Button : public engine::Component {
  public:
    engine::Handle<engine::Image> noProfileImage;  // Shown without an account.
    engine::Handle<engine::Image> newsImage;       // Shown while unlocks are unseen.

    // Refreshes both marks: when the button starts, and from the menu on sign-in, sign-out and after it
    // clears the unseen mark.
    void LoadUI();

  protected:
    void Start() override { LoadUI(); }
};
