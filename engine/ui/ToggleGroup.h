// Keeps at most one of its toggles on: turning one on turns the others off. With switch-off refused, a
// press on the toggle that is on leaves it on.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
  public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    // Called by toggles as they join and leave (enabled and disabled, or a new group set).
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // A member was turned on: every other member goes off, with its change raised.
    void NotifyToggleOn(Toggle* toggle);

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // Members that are on, in joining order.
    void SetAllTogglesOff(bool notify = true);

  private:
    std::vector<Handle<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine
