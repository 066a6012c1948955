// The avatar view shared by the menus, the profile card and the picker's cells.
#pragma once

#include <string>

#include "engine/Template.h"
#include "engine/ui/UiBuilder.h"

class AvatarLoader;

namespace scenes {

// An avatar view of the given side under parent: the picture, then the frame, the selection halo and
// mark and the lock overlay, each wired into its AvatarLoader.
AvatarLoader* BuildAvatarView(engine::UiNode& parent, std::string name, float side, bool trackActiveAvatar);
// One cell of the avatar picker: an avatar view that is also a button.
engine::Template AvatarCellTemplate();

}  // namespace scenes
