// A pressable control: a press while interactable raises onClick, each listener through the guarded
// boundary, so a failing listener neither stops the others nor the frame.
#pragma once

#include "engine/Event.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
  public:
    Event<>& OnClick() { return onClick_; }

    // What a press does; also for code that presses the button itself. Ignored while not interactable.
    void Press();

    void OnPointerClick(const PointerEventData& data) override;

  private:
    Event<> onClick_{"Button.onClick"};
};

}  // namespace engine
