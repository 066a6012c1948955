// The canvas that carries both unlock pop-ups above everything else of a scene.
#include "engine/ui/UiBuilder.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/common/UnlockMonitorTemplates.h"

namespace scenes {

UnlockMonitors BuildUnlockMonitors(engine::Object* parent) {
    engine::UiNode canvas = engine::UiNode::Canvas(parent, "UnlockPopups", achievement_layout::kSortPopups);
    UnlockMonitors monitors;
    monitors.achievements = BuildAchievementMonitor(*canvas.Get());
    monitors.avatars = BuildAvatarMonitor(*canvas.Get(), monitors.achievements);
    return monitors;
}

}  // namespace scenes
