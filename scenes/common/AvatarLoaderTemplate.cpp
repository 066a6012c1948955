// The avatar view: picture and marks under one AvatarLoader; and the picker's cell built from it.
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "progress/AvatarLoader.h"
#include "scenes/common/AvatarTemplates.h"
#include "scenes/common/IdentityLayout.h"

namespace scenes {

namespace {

void BuildMarks(engine::UiNode& view, AvatarLoader& loader, float side) {
    namespace L = identity_layout;
    view.Children([&](engine::UiNode& v) {
        // The picture first: a view that lost its image takes the first one below it again.
        loader.avatarImage = v.Child("AvatarImage")
                                 .Stretch()
                                 .Image(engine::Color::White())
                                 .NoRaycast()
                                 .PreserveAspect()
                                 .Get<engine::Image>();
        loader.avatarFrame = v.Child("Frame")
                                 .Stretch(-side * 0.05f)
                                 .Image("Sprites/panels/panel_outline", L::kFrame)
                                 .Sliced()
                                 .NoRaycast()
                                 .Active(false)
                                 .Get();
        loader.selectedHalo = v.Child("SelectedHalo")
                                  .Stretch(-side * 0.12f)
                                  .Image("Sprites/panels/panel_outline", L::kHalo)
                                  .Sliced()
                                  .NoRaycast()
                                  .Active(false)
                                  .Get();
        loader.selectedMark = v.Child("SelectedMark")
                                  .Anchor({1, 0})
                                  .Size(L::kMarkSize, L::kMarkSize)
                                  .Image("Sprites/General/check")
                                  .NoRaycast()
                                  .Active(false)
                                  .Get();
        // A veil over the disc (not its square) with a lock, so a locked avatar reads as one.
        engine::UiNode locked = v.Child("Locked");
        locked.Stretch().Image("Sprites/avatar/locked", L::kLock).NoRaycast().Active(false);
        locked.Child("Lock").Size(side * 0.4f, side * 0.4f).Image("Sprites/General/lock").NoRaycast();
        loader.locked = locked.Get();
    });
}

}  // namespace

AvatarLoader* BuildAvatarView(engine::UiNode& parent, std::string name, float side, bool trackActiveAvatar) {
    const engine::BuildScope scope;  // Everything wakes once its fields are set.
    engine::UiNode view = parent.Child(std::move(name));
    view.Size(side, side);
    AvatarLoader* loader = view.Add<AvatarLoader>();
    loader->trackActiveAvatar = trackActiveAvatar;
    BuildMarks(view, *loader, side);
    return loader;
}

engine::Template AvatarCellTemplate() {
    return engine::Template("AvatarCell", [](engine::Object& root) {
        const float side = identity_layout::kPickerCell;
        engine::UiNode cell(root);
        cell.Size(side, side).Button();
        AvatarLoader* loader = cell.Add<AvatarLoader>();
        BuildMarks(cell, *loader, side);
    });
}

}  // namespace scenes
