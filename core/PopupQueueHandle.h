// Sits on every panel the pop-up queue holds and tells the queue when the panel is hidden or destroyed,
// so that a shown panel makes room for the next and a waiting one is withdrawn.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class PopupQueueMgr;

class PopupQueueHandle : public engine::Component {
  public:
    void Bind(PopupQueueMgr* manager, engine::Object* panel);

    engine::Handle<PopupQueueMgr> owner;
    engine::Handle<engine::Object> panelRoot;

  protected:
    void OnDisable() override;
};
