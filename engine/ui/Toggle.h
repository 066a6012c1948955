// An on/off control: a press flips isOn (unless its group refuses to switch the last one off), shows or
// hides its check graphic and raises onValueChanged with the new value.
#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
  public:
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    Event<bool>& OnValueChanged() { return onValueChanged_; }

    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    // The check mark: enabled exactly while the toggle is on.
    Graphic* CheckGraphic() const { return graphic_.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEventData& data) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
    Handle<Graphic> graphic_;
    Event<bool> onValueChanged_{"Toggle.onValueChanged"};
};

}  // namespace engine
