// The panel's link back to the pop-up queue.
#include "core/PopupQueueHandle.h"

#include "core/PopupQueueMgr.h"

void PopupQueueHandle::Bind(PopupQueueMgr* manager, engine::Object* panel) {
    owner = manager;
    panelRoot = panel;
}

void PopupQueueHandle::OnDisable() {
    if (PopupQueueMgr* queue = owner.Get())
        queue->NotifyPanelClosed(panelRoot.Get());
}
