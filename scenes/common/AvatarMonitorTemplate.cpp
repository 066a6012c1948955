// The avatar unlock pop-up with its monitor: dimmer, card, heading, the avatar and a close control.
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "platform/Localization.h"
#include "progress/AchievementMonitor.h"
#include "progress/AvatarMonitor.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/common/UnlockMonitorTemplates.h"

namespace scenes {

AvatarMonitor* BuildAvatarMonitor(engine::Object& parent, AchievementMonitor* achievementMonitor) {
    engine::UiNode monitorNode(&parent, "AvatarMonitor");
    monitorNode.Stretch().NoRaycast();
    const UnlockPopup popup = BuildUnlockPopup(
        monitorNode, "AvatarUnlockedPanel",
        platform::Localization::Translate("Dialog/Avatar/unlockedTitle", "New avatar unlocked!"), "Avatar");
    // Avatars have no display name: no empty line under the picture, which takes the middle of the room
    // below the title instead.
    popup.name->GetObject()->SetActive(false);
    popup.image->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
        {0.0f, achievement_layout::kPopupIconYWithoutName});
    AvatarMonitor* monitor = monitorNode.Add<AvatarMonitor>();
    monitor->unlockedPanel = popup.panel;
    monitor->avatarImage = popup.image;
    if (achievementMonitor != nullptr)
        monitor->achievementUnlockedPanel = achievementMonitor->unlockedPanel;
    return monitor;
}

}  // namespace scenes
