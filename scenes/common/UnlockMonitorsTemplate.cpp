// The canvas that carries both unlock pop-ups above everything else of a scene, and the pop-up they share.
#include "engine/ui/UiBuilder.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/common/Theme.h"
#include "scenes/common/UnlockMonitorTemplates.h"

namespace scenes {

namespace L = achievement_layout;

UnlockPopup BuildUnlockPopup(engine::UiNode& monitorNode, const char* panelName, const std::string& title,
                             const char* imageName) {
    UnlockPopup popup;
    monitorNode.Child(panelName, [&](engine::UiNode& dimmer) {
        popup.panel = dimmer.Stretch().Image(L::kDimmer).Get();
        dimmer.Child("Card", [&](engine::UiNode& card) {
            card.Size(L::kPopupWidth, L::kPopupHeight).Image(theme::kPanelSprite, L::kPanel).Sliced();
            card.Child("Title")
                .Top(L::kCloseSize + 20, 100)  // Below the close control.
                .Text(title, L::kFontHeading, L::kInk)
                .NoRaycast();
            // Centred in the room below the title, not in the card (which left the lower part empty).
            popup.image = card.Child(imageName)
                              .At(0, -(L::kCloseSize + 20 + 100) / 2)
                              .Size(L::kBigIconSize, L::kBigIconSize)
                              .Image(L::kPanel)
                              .PreserveAspect()
                              .NoRaycast()
                              .Get<engine::Image>();
            card.Child("Close")
                .Anchor({1, 1})
                .At(-L::kCloseSize / 2 - 10, -L::kCloseSize / 2 - 10)
                .Size(L::kCloseSize, L::kCloseSize)
                .Image(theme::kCloseSprite, L::kInkSoft)
                .Button([handle = engine::Handle<engine::Object>(popup.panel)] {
                    if (engine::Object* p = handle.Get())
                        p->SetActive(false);
                });
        });
    });
    popup.panel->SetActive(false);
    return popup;
}

UnlockMonitors BuildUnlockMonitors(engine::Object* parent) {
    engine::UiNode canvas = engine::UiNode::Canvas(parent, "UnlockPopups", L::kSortPopups);
    UnlockMonitors monitors;
    monitors.achievements = BuildAchievementMonitor(*canvas.Get());
    monitors.avatars = BuildAvatarMonitor(*canvas.Get(), monitors.achievements);
    return monitors;
}

}  // namespace scenes
