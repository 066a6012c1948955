// A title row of the event medals list: one text.
#include "engine/Object.h"
#include "scenes/main_menu/EventMedalsTemplates.h"

namespace scenes {

namespace L = event_medals_layout;

engine::Template EventListItemTitleTemplate() {
    return engine::Template("EventListItemTitle", [](engine::Object& root) {
        engine::UiNode(root)
            .Anchor({0.5f, 1})
            .Pivot({0.5f, 1})
            .Size(L::kRowWidth, L::kTitleHeight)
            .Text("", L::kFontTitle, L::kInk, engine::TextAnchor::MiddleLeft)
            .NoRaycast();
    });
}

}  // namespace scenes
