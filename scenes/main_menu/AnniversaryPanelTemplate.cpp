// The anniversary dialog: the years badge with its number, the title, rays and confetti; starts hidden.
#include "engine/ui/CanvasGroup.h"
#include "platform/Localization.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"
#include "shell/AnniversaryPanel.h"
#include "shell/MainScene.h"
#include "widgets/LoadingCircle.h"

namespace scenes {

namespace {
// Builds the dialog's parts and stores them in an AnniversaryPanel on the root, which the menu
// gets through its anniversaryPanel field. Two canvas groups are made, one for the whole dialog
// and one for the title, so that their opacity can be set separately. The year number starts
// empty, while the title starts with the first year's wording.
constexpr float kBadgeSize = theme::kTileSize * 1.5f;
// Half transparent for the rays; the confetti reuses the colour at an alpha of 0.2.
constexpr engine::Color kRays{1.0f, 0.85f, 0.35f, 0.5f};
}  // namespace

// Sets menu.anniversaryPanel to the same root it returns, so a second call would replace the
// menu's reference.
engine::Object* BuildAnniversaryPanel(engine::UiNode& parent, MainScene& menu) {
    using L = platform::Localization;
    engine::UiNode root = parent.Child("AnniversaryPanel");
    root.Stretch().Image(theme::kDimmer);
    auto* group = root.Add<engine::CanvasGroup>();
    auto* dialog = root.Add<AnniversaryPanel>();
    dialog->canvasGroup = group;
    root.Child("Panel", [&](engine::UiNode& box) {
        box.Size(theme::kDialogWidth, theme::kDialogHeight)
            .Image(theme::kPanelSprite, theme::kPanel)
            .Sliced();
        engine::UiNode rays = box.Child("Rays");
        // The rays stick out around the badge, which shares their centre: for a tile size of 100
        // the badge is 150 and the rays 240, or 45 more on each side.
        rays.Size(kBadgeSize * 1.6f, kBadgeSize * 1.6f).Image(kRays).NoRaycast();
        dialog->rays = rays.Get();
        dialog->raysSpinner = rays.Add<LoadingCircle>();
        engine::UiNode badge = box.Child("Badge");
        badge.Size(kBadgeSize, kBadgeSize).Image(theme::kWarning).PreserveAspect().NoRaycast();
        dialog->badgeImage = badge.Get<engine::Image>();
        // Stretched over the badge as its child, so the number stays on it wherever the badge
        // goes.
        dialog->yearValueText = badge.Child("Years")
                                    .Stretch()
                                    .Text("", theme::kFontTitle, theme::kAccentText)
                                    .NoRaycast()
                                    .Get<engine::Text>();
        engine::UiNode title = box.Child("Title");
        title.Top(theme::kMargin, 160)
            .Text(L::Translate("Dialog/Anniversary/titleYearOne", "A Year of Sudoku"), theme::kFontHeading,
                  theme::kInk)
            .NoRaycast();
        dialog->titleText = title.Get<engine::Text>();
        dialog->titleGroup = title.Add<engine::CanvasGroup>();
        // Covers the whole box, hence no raycasts: it would otherwise catch them for everything
        // beneath.
        dialog->confetti = box.Child("Confetti").Stretch().Image(kRays.WithAlpha(0.2f)).NoRaycast().Get();
    });
    root.Active(false);
    menu.anniversaryPanel = root.Get();
    return root.Get();
}

}  // namespace scenes
