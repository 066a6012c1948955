// Announces that an overlay panel opened or closed (the map's smoke effects listen). Static; no state.
#pragma once

#include "engine/Event.h"

class UiOverlayEvents {
  public:
    UiOverlayEvents() = delete;

    static inline engine::Event<bool> OnPanelVisibilityChanged{"UiOverlayEvents.OnPanelVisibilityChanged"};

    static void NotifyPanelOpened() { OnPanelVisibilityChanged.Raise(true); }
    static void NotifyPanelClosed() { OnPanelVisibilityChanged.Raise(false); }
};
