// The overlay panels' announcement.
#include "map/HideMapFxWhileOpen.h"

#include "widgets/UiOverlayEvents.h"

// Passes the component's enabling and disabling on to UiOverlayEvents as panel notices.
void HideMapFxWhileOpen::OnEnable() {
    UiOverlayEvents::NotifyPanelOpened();
}

void HideMapFxWhileOpen::OnDisable() {
    UiOverlayEvents::NotifyPanelClosed();
}
