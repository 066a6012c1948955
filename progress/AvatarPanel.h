// The avatar picker: a grid of every avatar, rebuilt each time it opens, where the player picks an open
// avatar or learns how to unlock a locked one. Holds UI state only; the choice is stored by UserMgr.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "progress/Avatar.h"

class AvatarPanel : public engine::Component {
  public:
    static constexpr const char* TAG = "AvatarPanel";

    // Set in the scene. The cell template builds an object with an AvatarLoader and a button.
    engine::Template avatarPrefab;
    engine::Handle<engine::Object> gridParent;

    void LoadUI();
    void HidePanel();
    void OnAvatarClicked(Avatar::ID id);  // A cell's press.

  protected:
    void OnEnable() override;
};
