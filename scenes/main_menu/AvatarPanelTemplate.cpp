// The avatar picker of the main menu: a dimmed backdrop, the dialog with its grid and a close control.
#include "engine/Template.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "progress/AvatarPanel.h"
#include "scenes/common/AvatarTemplates.h"
#include "scenes/common/IdentityLayout.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/AccountTemplates.h"

namespace scenes {

namespace {
// Builds the picker under a root that covers the parent, with the AvatarPanel component on that
// root. The component receives the cell template and the grid object, and no cell is created here.
// Closing goes through the component's HidePanel instead of switching the root off directly, so
// the component takes part in it.
constexpr float kTitleHeight = 150.0f;
}  // namespace

// The scope is the first local and so ends last, after the final field is set and the root is
// hidden.
AvatarPanel* BuildAvatarPanel(engine::UiNode& parent) {
    const engine::BuildScope scope;  // Everything wakes once its fields are set.
    namespace L = identity_layout;
    engine::UiNode root = parent.Child("AvatarPanel");
    root.Stretch();
    // Added before the grid exists. The scope keeps it from waking until gridParent is set further
    // down.
    AvatarPanel* panel = root.Add<AvatarPanel>();
    panel->avatarPrefab = AvatarCellTemplate();
    // Captured by the close button in place of the raw pointer, so that a press after the panel is
    // destroyed finds null.
    const engine::Handle<AvatarPanel> handle(panel);
    root.Children([&](engine::UiNode& r) {
        r.Child("Dimmer").Stretch().Image(L::kDimmer);  // Takes the presses that miss the dialog.
        r.Child("Dialog")
            .Size(L::kPickerWidth, L::kPickerHeight)
            .Image(theme::kPanelSprite, L::kPanel)
            .Sliced()
            .Children([&](engine::UiNode& d) {
                // Clear of the close control at the right; a long translation shrinks.
                auto* title =
                    d.Child("Title")
                        .Top(L::kMargin, kTitleHeight)
                        .Size(-2.0f * L::kCloseSize, kTitleHeight)
                        .Text(platform::Localization::Translate("Dialog/Avatar/title", "Choose your avatar"),
                              L::kFontTitle, L::kInk)
                        .NoRaycast()
                        .Get<engine::Text>();
                title->SetResizeTextForBestFit(true);
                // Half the normal size is the lower limit: a title font of 80 could shrink to 40
                // and no further.
                title->SetBestFitRange(L::kFontTitle / 2, L::kFontTitle);
                // Below the title, inset by the margin elsewhere.
                engine::UiNode grid = d.Child("Grid");
                // The size and offset replace the even inset to make room for the title. With a
                // margin of 40, the height is 80 + 150 = 230 less than the dialog's and the centre
                // is 75 lower, so 190 stays free above (margin plus title) and 40 below.
                grid.Stretch(L::kMargin)
                    .Size(-2.0f * L::kMargin, -(2.0f * L::kMargin + kTitleHeight))
                    .At(0, -kTitleHeight / 2);
                grid.With<engine::GridLayoutGroup>([](engine::GridLayoutGroup& layout) {
                    layout.SetCellSize({L::kPickerCell, L::kPickerCell});
                    layout.SetSpacing({L::kPickerSpacing, L::kPickerSpacing});
                    // The column count is fixed, so more avatars add rows and never widen the
                    // grid.
                    layout.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
                    layout.SetConstraintCount(L::kPickerColumns);
                });
                panel->gridParent = grid.Get();
                // Offset by half its size, the button lies flush in the dialog's top right corner;
                // the title is narrowed by twice that size to stay clear of it.
                d.Child("Close")
                    .Anchor({1, 1})
                    .At(-L::kCloseSize / 2, -L::kCloseSize / 2)
                    .Size(L::kCloseSize, L::kCloseSize)
                    .Image(theme::kCloseSprite, theme::kInkSoft)
                    .Button([handle] {
                        if (AvatarPanel* p = handle.Get())
                            p->HidePanel();
                    })
                    .BackKey();
            });
    });
    root.Active(false);
    return panel;
}

}  // namespace scenes
