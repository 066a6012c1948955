// A desktop key that presses the button on its object (a keypad's digit key), as a tap at the button's
// centre would: only while a tap there would reach the button (nothing covers it, such as a pop-up) and
// the button, or another enabled control on the object that takes presses, can be used. A press it acts on
// is taken (Input::UseKey): on a dialog's close control, the back key closes the dialog and nothing under
// it hears that press. Holds UI state
// only; nothing is saved.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"

namespace engine {

class KeyShortcut : public Component {
  public:
    KeyCode Key() const { return key_; }
    void SetKey(KeyCode key) { key_ = key; }

    // Whether the last key press reached the button (tests).
    bool LastPressReached() const { return lastReached_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnKey(KeyCode key);
    bool HasUsableHandler() const;

    KeyCode key_ = KeyCode::Digit1;
    EventToken token_;
    bool lastReached_ = false;
};

}  // namespace engine
