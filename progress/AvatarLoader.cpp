// Drawing an avatar and following the player's one.
#include "progress/AvatarLoader.h"

#include "core/Tavrin.h"
#include "platform/Format.h"
#include "progress/UserMgr.h"

namespace {

// Shows one avatar picture and switches the overlay objects around it on or off. SetAvatar does
// the drawing; RefreshToActiveAvatar feeds it the player's current avatar, and OnEnable ties that
// refresh to the avatar change event until OnDisable removes it. Overlays whose handle is empty
// are skipped.
void SetShown(const engine::Handle<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.Get())
        o->SetActive(shown);
}

}  // namespace

void AvatarLoader::OnEnable() {
    if (!trackActiveAvatar)
        return;
    tracking = true;
    // The listener captures a bare this, so it is registered under this as owner for OnDisable to
    // remove it.
    Avatar::AvatarChanged.Add([this](Avatar::ID) { RefreshToActiveAvatar(); }, this);
    // Catches up with a change made while the view was disabled and not listening.
    RefreshToActiveAvatar();
}

void AvatarLoader::OnDisable() {
    tracking = false;
    Avatar::AvatarChanged.RemoveOwner(this);
}

void AvatarLoader::RefreshToActiveAvatar() {
    SetAvatar(UserMgr::GetAvatarID(), false, true, false);
}

void AvatarLoader::SetAvatar(Avatar::ID avatarId, bool isSelected, bool frame, bool isLocked) {
    engine::Sprite sprite = Avatar::GetSprite(avatarId);
    if (sprite.IsEmpty()) {
        Tavrin::LogE(TAG, platform::Format("No se pudo cargar el sprite para Avatar ID {0}. Usando Default.",
                                           Avatar::GetName(avatarId)));
        sprite = Avatar::GetSprite(Avatar::ID::Default);
    }
    if (!avatarImage) {
        // The image may have been rebuilt under the view; take the first one again.
        for (engine::Object* child : GetObject()->SubtreeInOrder(true)) {
            // An image on the view's own object is not the avatar picture, so only descendants
            // count.
            if (child == GetObject())
                continue;
            if (auto* image = child->GetComponent<engine::Image>()) {
                avatarImage = image;
                break;
            }
        }
    }
    engine::Image* image = avatarImage.Get();
    // Returns before the overlays are touched, so they keep their previous state.
    if (image == nullptr) {
        Tavrin::LogE(TAG, GetObject()->Name() + ": avatarImage destruido y no se pudo reatachar");
        return;
    }
    image->SetSprite(sprite);
    SetShown(avatarFrame, frame);
    SetShown(selectedHalo, isSelected);
    SetShown(selectedMark, isSelected);
    SetShown(locked, isLocked);
}
