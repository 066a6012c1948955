// Tells by name when its object comes into or goes out of view, while it is switched on (the map turns it
// off during maintenance). Holds UI state only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

class VisibilityHelper : public engine::Component {
  public:
    static inline engine::Event<std::string> On_ObjectVisible{"VisibilityHelper.On_ObjectVisible"};
    static inline engine::Event<std::string> On_ObjectInvisible{"VisibilityHelper.On_ObjectInvisible"};

    bool isActive = false;

    void On_MapUnderMaintenance(bool isUnderMaintenance) { isActive = !isUnderMaintenance; }

    // Called by whatever draws the object when it starts or stops being drawn.
    void OnBecameVisible();
    void OnBecameInvisible();

  protected:
    void OnEnable() override { isActive = false; }
};
