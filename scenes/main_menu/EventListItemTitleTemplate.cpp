// A title row of the event medals list: one text.
#include "engine/Object.h"
#include "scenes/main_menu/EventMedalsTemplates.h"

namespace scenes {

namespace L = event_medals_layout;

// Describes a heading row as wide as the entries, holding a single empty text and no controller,
// so whoever instantiates it must set the text on the child. The text is inset 20 units on the
// left and reaches the row's right edge.
engine::Template EventListItemTitleTemplate() {
    return engine::Template("EventListItemTitle", [](engine::Object& root) {
        engine::UiNode title(root);
        title.Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size(L::kRowWidth, L::kTitleHeight);
        title.Child("Text")
            .Anchors({0, 0}, {1, 1})
            .Pivot({0, 0.5f})
            .At(20, 0)
            .Size(-20, 0)
            .Text("", L::kFontTitle, L::kInk, engine::TextAnchor::MiddleLeft)
            .NoRaycast();
    });
}

}  // namespace scenes
