// The avatar picker of the main menu: a dimmed backdrop, the dialog with its grid and a close control.
#include "engine/Template.h"
#include "engine/ui/GridLayoutGroup.h"
#include "platform/Localization.h"
#include "progress/AvatarPanel.h"
#include "scenes/common/AvatarTemplates.h"
#include "scenes/common/IdentityLayout.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/AccountTemplates.h"

namespace scenes {

AvatarPanel* BuildAvatarPanel(engine::UiNode& parent) {
    const engine::BuildScope scope;  // Everything wakes once its fields are set.
    namespace L = identity_layout;
    engine::UiNode root = parent.Child("AvatarPanel");
    root.Stretch();
    AvatarPanel* panel = root.Add<AvatarPanel>();
    panel->avatarPrefab = AvatarCellTemplate();
    const engine::Handle<AvatarPanel> handle(panel);
    root.Children([&](engine::UiNode& r) {
        r.Child("Dimmer").Stretch().Image(L::kDimmer);  // Takes the presses that miss the dialog.
        r.Child("Dialog")
            .Size(L::kPickerWidth, L::kPickerHeight)
            .Image(L::kPanel)
            .Sliced()
            .Children([&](engine::UiNode& d) {
                d.Child("Title")
                    .Top(L::kMargin, L::kFontTitle * 2.0f)
                    .Text(platform::Localization::Translate("Dialog/Avatar/title", "Choose your avatar"),
                          L::kFontTitle, L::kInk)
                    .NoRaycast();
                engine::UiNode grid = d.Child("Grid");
                grid.Stretch(L::kMargin).At(0, -L::kFontTitle);
                grid.With<engine::GridLayoutGroup>([](engine::GridLayoutGroup& layout) {
                    layout.SetCellSize({L::kPickerCell, L::kPickerCell});
                    layout.SetSpacing({L::kPickerSpacing, L::kPickerSpacing});
                    layout.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
                    layout.SetConstraintCount(L::kPickerColumns);
                });
                panel->gridParent = grid.Get();
                d.Child("Close")
                    .Anchor({1, 1})
                    .At(-L::kCloseSize / 2, -L::kCloseSize / 2)
                    .Size(L::kCloseSize, L::kCloseSize)
                    .Image(theme::kButtonSprite, L::kAccent)
                    .Sliced()
                    .Button([handle] {
                        if (AvatarPanel* p = handle.Get())
                            p->HidePanel();
                    });
            });
    });
    root.Active(false);
    return panel;
}

}  // namespace scenes
