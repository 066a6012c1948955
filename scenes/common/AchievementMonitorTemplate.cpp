// The achievement unlock pop-up with its monitor: dimmer, card, heading, the icon, its name and a close
// control.
#include "engine/ui/UiBuilder.h"
#include "platform/Localization.h"
#include "progress/AchievementMonitor.h"
#include "scenes/common/UnlockMonitorTemplates.h"

namespace scenes {

AchievementMonitor* BuildAchievementMonitor(engine::Object& parent) {
    engine::UiNode monitorNode(&parent, "AchievementMonitor");
    monitorNode.Stretch().NoRaycast();
    const UnlockPopup popup = BuildUnlockPopup(
        monitorNode, "AchievementUnlockedPanel",
        platform::Localization::Translate("Dialog/Achievements/unlockedTitle", "Achievement unlocked!"),
        "Icon");
    AchievementMonitor* monitor = monitorNode.Add<AchievementMonitor>();
    monitor->unlockedPanel = popup.panel;
    monitor->achievementImage = popup.image;
    monitor->achievementName = popup.name;
    return monitor;
}

}  // namespace scenes
