// The unlock pop-ups and their monitors, shared by the main menu and the board. The achievement monitor is
// built before the avatar monitor so that, in the frame an achievement pop-up closes, the next achievement
// is shown before a waiting avatar.
#pragma once

#include <string>

#include "engine/Object.h"

class AchievementMonitor;
class AvatarMonitor;

namespace engine {
class Image;
class Text;
class UiNode;
}  // namespace engine

namespace scenes {

struct UnlockMonitors {
    AchievementMonitor* achievements = nullptr;
    AvatarMonitor* avatars = nullptr;
};

// A canvas ("UnlockPopups") with both pop-ups (hidden) and the two monitors pointing at them.
UnlockMonitors BuildUnlockMonitors(engine::Object* parent = nullptr);
// Each pop-up with its monitor under parent (a canvas).
AchievementMonitor* BuildAchievementMonitor(engine::Object& parent);
AvatarMonitor* BuildAvatarMonitor(engine::Object& parent, AchievementMonitor* achievementMonitor);

// What both pop-ups are made of, under the monitor's node: a dimmer named panelName (built hidden) over the
// scene, a card with the title, a picture named imageName, the unlocked thing's name under it ("Name", empty
// until set) and a close control that hides the pop-up.
struct UnlockPopup {
    engine::Object* panel = nullptr;
    engine::Image* image = nullptr;
    engine::Text* name = nullptr;
};
UnlockPopup BuildUnlockPopup(engine::UiNode& monitorNode, const char* panelName, const std::string& title,
                             const char* imageName);

}  // namespace scenes
