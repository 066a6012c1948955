// One digit button of the tutorial's keypad: a press while usable enters its digit, a press while not
// only clicks and may remind the player to pick a cell. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"

class TutorialSceneMgr;

class TutorialKeypadButton : public engine::Component, public engine::PointerClickHandler {
  public:
    // Takes the button's selectable part; the digit is the one the keypad set on the button.
    void Initialize(TutorialSceneMgr* owner);
    void SetInteractable(bool value);
    bool IsInteractable() const;

    void OnPointerClick(const engine::PointerEventData& data) override;

    int Value = 0;  // The digit, set on the keypad's button.

  private:
    engine::Handle<TutorialSceneMgr> owner;
    engine::Handle<engine::Selectable> selectable;
};
