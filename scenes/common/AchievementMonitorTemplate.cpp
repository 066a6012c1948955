// The achievement unlock pop-up with its monitor: dimmer, card, heading, the icon and a close control.
#include "engine/ui/UiBuilder.h"
#include "platform/Localization.h"
#include "progress/AchievementMonitor.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/common/Theme.h"
#include "scenes/common/UnlockMonitorTemplates.h"

namespace scenes {

namespace L = achievement_layout;

AchievementMonitor* BuildAchievementMonitor(engine::Object& parent) {
    engine::UiNode monitorNode(&parent, "AchievementMonitor");
    monitorNode.Stretch().NoRaycast();
    engine::Object* panel = nullptr;
    engine::Image* image = nullptr;
    monitorNode.Child("AchievementUnlockedPanel", [&](engine::UiNode& popup) {
        panel = popup.Stretch().Image(L::kDimmer).Get();
        popup.Child("Card", [&](engine::UiNode& card) {
            card.Size(L::kPopupWidth, L::kPopupHeight).Image(theme::kPanelSprite, L::kPanel).Sliced();
            card.Child("Title")
                .Top(L::kCloseSize + 20, 100)  // Below the close control.
                .Text(platform::Localization::Translate("Dialog/Achievements/unlockedTitle",
                                                        "Achievement unlocked!"),
                      L::kFontHeading, L::kInk)
                .NoRaycast();
            image = card.Child("Icon")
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
    AchievementMonitor* monitor = monitorNode.Add<AchievementMonitor>();
    monitor->unlockedPanel = panel;
    monitor->achievementImage = image;
    return monitor;
}

}  // namespace scenes
