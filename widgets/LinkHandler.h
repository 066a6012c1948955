// Opens a fixed address when its object is pressed. Holds UI state only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/PointerClickHandler.h"

class LinkHandler : public engine::Component, public engine::PointerClickHandler {
  public:
    std::string url;

    void OnPointerClick(const engine::PointerEventData& data) override;
};
