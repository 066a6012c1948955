// The profile's badge detail pop-up: a dimmed backdrop, the badge's picture with its year value and coin
// marks, the texts, and the close control that gives the profile's close button back.
#include "engine/Handle.h"
#include "engine/Template.h"
#include "progress/BadgeDetailPanel.h"
#include "scenes/main_menu/ProfileLayout.h"
#include "scenes/main_menu/ProfileTemplates.h"

namespace scenes {

// Builds the pop-up within a BuildScope, so BadgeDetailPanel wakes after its references are filled
// in. The picture, its marks and the texts are placed from the dialog's top downwards by the same
// margin and picture size, and start without content. The root covers the parent and is hidden at
// the end; the close button leaves the hiding to the component.
BadgeDetailPanel* BuildBadgeDetailPanel(engine::UiNode& parent) {
    const engine::BuildScope scope;
    namespace L = profile_layout;
    engine::UiNode root = parent.Child("BadgeDetailPanel");
    root.Stretch();
    auto* panel = root.Add<BadgeDetailPanel>();
    const engine::Handle<BadgeDetailPanel> handle(panel);
    // Keeps its raycasts, so presses beside the dialog stop here and don't reach the profile
    // underneath.
    root.Child("Dimmer").Stretch().Image(L::kDimmer);
    root.Child("Dialog")
        .Size(L::kBadgeDetailWidth, L::kBadgeDetailHeight)
        .Image(theme::kPanelSprite, L::kPanel)
        .Sliced()
        .Children([&](engine::UiNode& d) {
            // The offset is to the picture's centre: one margin plus half its height, which puts
            // its top edge one margin below the dialog's.
            panel->badgeImage = d.Child("Badge")
                                    .Anchor({0.5f, 1.0f})
                                    .At(0, -L::kMargin - L::kBadgeDetailPicture / 2)
                                    .Size(L::kBadgeDetailPicture, L::kBadgeDetailPicture)
                                    .Image(engine::Color::White())
                                    .NoRaycast()
                                    .Get<engine::Image>();
            // Same centre and width as the picture, so the year stands in the middle of the badge.
            // It has to move along with it.
            panel->yearValueText = d.Child("YearValue")
                                       .Anchor({0.5f, 1.0f})
                                       .At(0, -L::kMargin - L::kBadgeDetailPicture / 2)
                                       .Size(L::kBadgeDetailPicture, 100)
                                       .Text("", L::kFontTitle, L::kInk)
                                       .NoRaycast()
                                       .Get<engine::Text>();
            // Centred on the picture's bottom right corner. For a margin of 40 and a picture of
            // 400 that is 200 right of the middle and 440 down, so the 80 wide coin reaches 40
            // past the picture both ways.
            panel->coinImage = d.Child("Coin")
                                   .Anchor({0.5f, 1.0f})
                                   .At(L::kBadgeDetailPicture / 2, -L::kMargin - L::kBadgeDetailPicture)
                                   .Size(80, 80)
                                   .Image("Sprites/General/coin")
                                   .NoRaycast()
                                   .Get<engine::Image>();
            const float textTop = L::kMargin * 2 + L::kBadgeDetailPicture;
            panel->titleText = d.Child("Title")
                                   .Top(textTop, 90)
                                   .Text("", L::kFontTitle, L::kInk)
                                   .NoRaycast()
                                   .Get<engine::Text>();
            panel->descriptionText = d.Child("Description")
                                         .Top(textTop + 100, 260)
                                         .Text("", L::kFontBody, L::kInkSoft)
                                         .NoRaycast()
                                         .Get<engine::Text>();
            panel->dataText = d.Child("Data")
                                  .Top(textTop + 370, 70)
                                  .Text("", L::kFontBody, L::kInk)
                                  .NoRaycast()
                                  .Get<engine::Text>();
            // Flush with the top right corner, as the offset is exactly half the button's size.
            d.Child("CloseButton")
                .Anchor({1, 1})
                .At(-L::kCloseSize / 2, -L::kCloseSize / 2)
                .Size(L::kCloseSize, L::kCloseSize)
                .Image(theme::kCloseSprite, theme::kInkSoft)
                .Button([handle] {
                    // Calls Hide instead of deactivating the root, since the component has more to
                    // do on closing than disappear. If the panel is gone, nothing happens.
                    if (BadgeDetailPanel* p = handle.Get())
                        p->Hide();
                })
                .BackKey();
        });
    root.Active(false);
    return panel;
}

}  // namespace scenes
