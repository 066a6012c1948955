// Toggle groups: one member on at a time.
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

// Holds the members as handles and turns the others off when one reports that it is on.
// Registering ignores null and a toggle already listed, so enabling twice adds no duplicate.
// Unregistering also sweeps out handles that have gone empty; until then the loops skip them.
void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (toggle == nullptr)
        return;
    for (const Handle<Toggle>& h : toggles_) {
        if (h.Get() == toggle)
            return;
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Handle<Toggle>& h) { return h.Get() == toggle || !h; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    const std::vector<Handle<Toggle>> members = toggles_;  // Listeners may change the group.
    for (const Handle<Toggle>& h : members) {
        Toggle* t = h.Get();
        // Goes through the raising setter, so the others announce their change even when the
        // caller was turned on without notify.
        if (t != nullptr && t != toggle)
            t->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [](const Handle<Toggle>& h) { return h && h->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Handle<Toggle>& h : toggles_) {
        if (h && h->IsOn())
            on.push_back(h.Get());
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Looping over a copy matters when notify is set: listeners may register or unregister
    // toggles, which would invalidate iterators into toggles_.
    const std::vector<Handle<Toggle>> members = toggles_;
    for (const Handle<Toggle>& h : members) {
        if (Toggle* t = h.Get()) {
            if (notify) {
                t->SetIsOn(false);
            } else {
                t->SetIsOnWithoutNotify(false);
            }
        }
    }
}

}  // namespace engine
