// The detail view of an event's year: the event's name and the year over that year's postcard, the medal
// won at the postcard's corner, and a close control.
#include "challenges/EventDetailPanel.h"
#include "core/SFX_Manager.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "online/WebImageHelper.h"
#include "scenes/main_menu/EventMedalsTemplates.h"

namespace scenes {

namespace L = event_medals_layout;

// Builds the event detail view hidden under the given parent and returns its EventDetailPanel,
// whose text and image fields are filled here with the parts just made. The texts start empty and
// the pictures get no sprite, so the content has to arrive later through those fields. Closing
// merely switches the root object off, which lets the same view be shown again.
EventDetailPanel* BuildEventDetailPanel(engine::UiNode& parent) {
    engine::UiNode root = parent.Child("EventDetailPanel");
    root.Stretch().Image(L::kDimmer);
    auto* detail = root.Add<EventDetailPanel>();
    root.Child("Card", [&](engine::UiNode& card) {
        card.Size(L::kDetailWidth, L::kDetailHeight).Image(theme::kPanelSprite, L::kPanel).Sliced();
        detail->titleText =
            card.Child("Title").Top(60, 100).Text("", L::kFontTitle, L::kInk).NoRaycast().Get<engine::Text>();
        detail->yearText = card.Child("Year")
                               .Top(170, 70)
                               .Text("", L::kFontBody, L::kInkSoft)
                               .NoRaycast()
                               .Get<engine::Text>();
        // Measured from the card's top, the title takes 60 to 160, the year 170 to 240 and the
        // postcard 280 to 880. That leaves 300 of the card's 1180 units for the medal, which
        // stands 60 to 280 above the bottom edge.
        engine::UiNode postcard = card.Child("Postcard");
        postcard.Anchor({0.5f, 1})
            .Pivot({0.5f, 1})
            .At(0, -280)
            .Size(L::kDetailPostcardWidth, L::kDetailPostcardHeight)
            .Image(engine::Color::White().WithAlpha(0.0f))
            .PreserveAspect()
            .NoRaycast();
        // The image starts at zero alpha, so no blank white rectangle shows before the picture is
        // there.
        postcard.Add<WebImageHelper>()->selectedFolder = WebImageHelper::Folders::EVENTS;
        detail->postcardImage = postcard.Get<engine::Image>();
        detail->medalImage = card.Child("Medal")
                                 .Anchor({0.5f, 0})
                                 .Pivot({0.5f, 0})
                                 .At(0, 60)
                                 .Size(L::kDetailMedalSize, L::kDetailMedalSize)
                                 .Image(engine::Color::White())
                                 .PreserveAspect()
                                 .NoRaycast()
                                 .Get<engine::Image>();
        card.Child("Close")
            .Anchor({1, 1})
            .At(-L::kCloseSize / 2 - 20, -L::kCloseSize / 2 - 20)
            .Size(L::kCloseSize, L::kCloseSize)
            .Image(theme::kCloseSprite, L::kInk)
            .Button([handle = engine::Handle<engine::Object>(root.Get())] {
                SFX_Manager::PlayClick();
                // The button keeps a handle, not a pointer, and looks the object up at each press;
                // a null result means there is nothing left to hide.
                if (engine::Object* o = handle.Get())
                    o->SetActive(false);
            })
            .BackKey();
    });
    root.Active(false);
    return detail;
}

}  // namespace scenes
