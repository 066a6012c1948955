// On a screen that can show the app's own consent panel: while enabled it queues the panel in the pop-up
// queue's system queue whenever the consent flow asks for it, and takes a request made while no screen
// was listening. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class ConsentMonitor : public engine::Component {
  public:
    engine::Handle<engine::Object> consentPanel;  // Set in the scene.

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowConsentPanel();
};
