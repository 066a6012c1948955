// Draws one avatar with its marks (frame, selection halo and mark, lock); with tracking on it follows the
// local player's avatar while enabled. Used by the profile card, the avatar picker, the account header and
// leaderboard rows. Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "progress/Avatar.h"

class AvatarLoader : public engine::Component {
  public:
    static constexpr const char* TAG = "AvatarLoader";

    // Set in the scene.
    engine::Handle<engine::Image> avatarImage;  // Found among the view's children when not set.
    engine::Handle<engine::Object> avatarFrame;
    engine::Handle<engine::Object> selectedHalo;
    engine::Handle<engine::Object> selectedMark;
    engine::Handle<engine::Object> locked;
    bool trackActiveAvatar = false;

    // frame shows the frame overlay.
    void SetAvatar(Avatar::ID avatarId, bool isSelected, bool frame, bool isLocked);
    // The local player's avatar, not selected, framed, not locked.
    void RefreshToActiveAvatar();

    // Whether this view follows the player's avatar now (tracking on and enabled).
    bool IsTracking() const { return tracking; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool tracking = false;
};
