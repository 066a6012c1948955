// Toggles: flipping, groups and the check graphic.
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// Keeps a toggle's state, check graphic and group in step. Clicks and the public setters meet in
// Set, which stores the state, updates the graphic, lets the group turn the others off and then
// raises the event. Toggles here join a group only while enabled, so SetGroup on a disabled one
// just stores the handle for OnEnable to register.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get())
        old->UnregisterToggle(this);
    group_ = group;
    if (group != nullptr && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_)
            group->NotifyToggleOn(this);
    }
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable())
        return;
    ToggleGroup* group = group_.Get();
    if (isOn_ && group != nullptr && !group->AllowSwitchOff())
        return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = group_.Get())
        group->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = group_.Get())
        group->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on)
        return;
    isOn_ = on;
    ShowGraphic();
    // Only turning on is reported, so the SetIsOn(false) calls the group makes in reply do not
    // come back to it.
    if (on) {
        if (ToggleGroup* group = group_.Get())
            group->NotifyToggleOn(this);
    }
    if (notify)
        onValueChanged_.Raise(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get())
        g->SetEnabled(isOn_);
}

}  // namespace engine
