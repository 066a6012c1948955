// The language list: the entry of the current language is highlighted and scrolled into view. Holds UI
// state only.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Color.h"

class LanguagePanel : public engine::Component {
  public:
    std::vector<engine::Handle<engine::Object>> languages;  // Each named after a localisation language.
    engine::Color highlightedColor = engine::Color::White();

    void Highlight();  // When the scene starts.

  protected:
    void Start() override { Highlight(); }
};
