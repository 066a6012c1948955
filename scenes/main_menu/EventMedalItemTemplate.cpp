// One year's medal in an event medals entry: the medal picture, the year on a dark pill (the year's
// colours are light), and a button over both.
#include "challenges/EventMedalItemMgr.h"
#include "challenges/EventMedalYearButton.h"
#include "engine/Object.h"
#include "scenes/main_menu/EventMedalsTemplates.h"

namespace scenes {

namespace L = event_medals_layout;

// Describes one medal of an entry's row: a pressable item with the picture at its top and the year
// on a pill at its bottom. EventMedalItemMgr receives the image and the text to fill, while
// EventMedalYearButton sits beside it on the object that holds the button.
engine::Template EventMedalItemTemplate() {
    return engine::Template("EventMedalItem", [](engine::Object& root) {
        engine::UiNode item(root);
        item.Size(L::kMedalItemWidth, L::kMedalItemHeight).Button();
        auto* view = item.Add<EventMedalItemMgr>();
        item.Add<EventMedalYearButton>();
        // The picture takes the upper 100 of the item's 160 units and the pill the lower 46, which
        // leaves 14 between them. Neither takes the pointer, so they don't cover the item's
        // button.
        view->iconImage = item.Child("Medal")
                              .Anchor({0.5f, 1})
                              .Pivot({0.5f, 1})
                              .Size(L::kMedalSize, L::kMedalSize)
                              .Image(engine::Color::White())
                              .PreserveAspect()
                              .NoRaycast()
                              .Get<engine::Image>();
        engine::UiNode pill = item.Child("YearPill");
        pill.Anchor({0.5f, 0})
            .Pivot({0.5f, 0})
            .Size(L::kMedalItemWidth, L::kYearHeight)
            .Image(theme::kPanelSprite, L::kYearPill)
            .Sliced()
            .NoRaycast();
        // The text stretches over the pill, so a change of the pill's size needs no change here.
        view->yearText = pill.Child("Year")
                             .Stretch()
                             .Text("", L::kFontSmall, engine::Color::White())
                             .NoRaycast()
                             .Get<engine::Text>();
    });
}

}  // namespace scenes
