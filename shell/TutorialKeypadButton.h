// The tutorial's wrapper on one digit key of the game's keypad: a press while usable enters its digit, a
// press while not only clicks and may remind the player to pick a cell. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"

class Number_Button;
class TutorialSceneMgr;

class TutorialKeypadButton : public engine::Component, public engine::PointerClickHandler {
  public:
    // Takes the game's digit button's selectable part and digit (0 without a button) and switches the
    // game's own key behaviour off.
    void Initialize(TutorialSceneMgr* owner, Number_Button* legacyButton);
    void SetInteractable(bool value);
    bool IsInteractable() const;

    void OnPointerClick(const engine::PointerEventData& data) override;

    int Value = 0;

  private:
    engine::Handle<TutorialSceneMgr> owner;
    engine::Handle<Number_Button> legacyNumberButton;
    engine::Handle<engine::Selectable> selectable;
};
