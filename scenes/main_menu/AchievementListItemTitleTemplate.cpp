// A section header of the achievements list: one text.
#include "engine/Object.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/main_menu/AchievementTemplates.h"

namespace scenes {

namespace L = achievement_layout;

// Returns a template that makes the given object itself the header: a left-aligned text as wide as
// a row, with no child objects. The text starts empty, to be filled when a header is created.
engine::Template AchievementListItemTitleTemplate() {
    return engine::Template("AchievementListItemTitle", [](engine::Object& root) {
        engine::UiNode(root)
            .Anchor({0.5f, 1})
            .Pivot({0.5f, 1})
            .Size(L::kRowWidth, L::kHeaderHeight)
            .Text("", L::kFontHeading, L::kInk, engine::TextAnchor::MiddleLeft)
            .NoRaycast();
    });
}

}  // namespace scenes
