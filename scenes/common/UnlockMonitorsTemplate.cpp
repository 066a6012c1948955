// The canvas that carries both unlock pop-ups above everything else of a scene, and the pop-up they share.
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/common/Theme.h"
#include "scenes/common/UnlockMonitorTemplates.h"

namespace scenes {

namespace L = achievement_layout;

// Builds the pop-up that the unlock monitors fill, and the canvas on which both monitors live.
// BuildUnlockPopup creates a dimmer with a card inside and returns pointers to the parts that
// change: the panel to show, the picture and the name. BuildUnlockMonitors creates the canvas
// first, then the monitors under it. Closing a pop-up just deactivates its panel, so the same
// objects can be shown again for a later unlock.
UnlockPopup BuildUnlockPopup(engine::UiNode& monitorNode, const char* panelName, const std::string& title,
                             const char* imageName) {
    UnlockPopup popup;
    monitorNode.Child(panelName, [&](engine::UiNode& dimmer) {
        // Set before the card is built, because the close button further down makes its handle
        // from this pointer.
        popup.panel = dimmer.Stretch().Image(L::kDimmer).Get();
        dimmer.Child("Card", [&](engine::UiNode& card) {
            card.Size(L::kPopupWidth, L::kPopupHeight).Image(theme::kPanelSprite, L::kPanel).Sliced();
            card.Child("Title")
                .Top(L::kPopupTitleTop, L::kPopupTitleHeight)
                .Text(title, L::kFontHeading, L::kInk)
                .NoRaycast();
            // Between the title and the name.
            popup.image = card.Child(imageName)
                              .At(0, L::kPopupIconY)
                              .Size(L::kPopupIconSize, L::kPopupIconSize)
                              .Image(L::kPanel)
                              .PreserveAspect()
                              .NoRaycast()
                              .Get<engine::Image>();
            // Size comes after Bottom to narrow the strip by one margin on each side while keeping
            // its height.
            popup.name = card.Child("Name")
                             .Bottom(L::kMargin, L::kPopupNameHeight)
                             .Size(-2 * L::kMargin, L::kPopupNameHeight)
                             .Text("", L::kFontHeading, L::kInk)
                             .NoRaycast()
                             .Get<engine::Text>();
            popup.name->SetResizeTextForBestFit(true);  // Long titles shrink to the card's width.
            popup.name->SetBestFitRange(L::kFontSmall, L::kFontHeading);
            // The offset of half the size plus 10 keeps the button 10 units inside the card's top
            // right corner.
            card.Child("Close")
                .Anchor({1, 1})
                .At(-L::kCloseSize / 2 - 10, -L::kCloseSize / 2 - 10)
                .Size(L::kCloseSize, L::kCloseSize)
                .Image(theme::kCloseSprite, L::kInkSoft)
                .Button([handle = engine::Handle<engine::Object>(popup.panel)] {
                    if (engine::Object* p = handle.Get())
                        p->SetActive(false);
                })
                .BackKey();
        });
    });
    // Relies on Child having run the builder before it returned; otherwise the panel would still
    // be null.
    popup.panel->SetActive(false);
    return popup;
}

UnlockMonitors BuildUnlockMonitors(engine::Object* parent) {
    engine::UiNode canvas = engine::UiNode::Canvas(parent, "UnlockPopups", L::kSortPopups);
    UnlockMonitors monitors;
    // The achievement monitor has to exist first, since its pointer is an argument of the avatar
    // monitor.
    monitors.achievements = BuildAchievementMonitor(*canvas.Get());
    monitors.avatars = BuildAvatarMonitor(*canvas.Get(), monitors.achievements);
    return monitors;
}

}  // namespace scenes
