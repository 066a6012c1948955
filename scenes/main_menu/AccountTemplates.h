// The main menu's identity templates: the account header and the avatar picker.
#pragma once

#include "engine/ui/UiBuilder.h"

class AvatarPanel;
class UserDataViewer;

namespace scenes {

// The account header across the top of parent: sign-in prompt, or the player's avatar and nickname.
UserDataViewer* BuildUserDataViewer(engine::UiNode& parent);
// The avatar picker over the whole of parent; starts hidden and builds its grid each time it is shown.
AvatarPanel* BuildAvatarPanel(engine::UiNode& parent);

}  // namespace scenes
