// The avatar unlock pop-up with its monitor: dimmer, card, heading, the avatar and a close control.
#include "engine/ui/UiBuilder.h"
#include "platform/Localization.h"
#include "progress/AchievementMonitor.h"
#include "progress/AvatarMonitor.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/common/Theme.h"
#include "scenes/common/UnlockMonitorTemplates.h"

namespace scenes {

namespace L = achievement_layout;

AvatarMonitor* BuildAvatarMonitor(engine::Object& parent, AchievementMonitor* achievementMonitor) {
    engine::UiNode monitorNode(&parent, "AvatarMonitor");
    monitorNode.Stretch().NoRaycast();
    engine::Object* panel = nullptr;
    engine::Image* image = nullptr;
    monitorNode.Child("AvatarUnlockedPanel", [&](engine::UiNode& popup) {
        panel = popup.Stretch().Image(L::kDimmer).Get();
        popup.Child("Card", [&](engine::UiNode& card) {
            card.Size(L::kPopupWidth, L::kPopupHeight).Image(theme::kPanelSprite, L::kPanel).Sliced();
            card.Child("Title")
                .Top(L::kCloseSize + 20, 100)  // Below the close control.
                .Text(
                    platform::Localization::Translate("Dialog/Avatar/unlockedTitle", "New avatar unlocked!"),
                    L::kFontHeading, L::kInk)
                .NoRaycast();
            image = card.Child("Avatar")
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
                .Button([handle = engine::Handle<engine::Object>(panel)] {
                    if (engine::Object* p = handle.Get())
                        p->SetActive(false);
                });
        });
    });
    panel->SetActive(false);
    AvatarMonitor* monitor = monitorNode.Add<AvatarMonitor>();
    monitor->unlockedPanel = panel;
    monitor->avatarImage = image;
    if (achievementMonitor != nullptr)
        monitor->achievementUnlockedPanel = achievementMonitor->unlockedPanel;
    return monitor;
}

}  // namespace scenes
