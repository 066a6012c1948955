// Opens the first link of a rich text when the text is pressed. Only web and mail addresses are opened:
// a link id may come from a server text. Holds UI state only.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Text.h"

class RichTextLinkHandler : public engine::Component, public engine::PointerClickHandler {
  public:
    engine::Handle<engine::Text> text;  // Its own when not set.

    void OnPointerClick(const engine::PointerEventData& data) override;

    // http, https or mailto, ignoring case.
    static bool IsOpenableLink(std::string_view url);

  protected:
    void Awake() override;
};
