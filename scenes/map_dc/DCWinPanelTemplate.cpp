// The win panel of a finished month: its trophy over a dimmer, a word of praise and a button that closes it.
#include "board/DifficultySelectorMgr.h"
#include "challenges/FortunePanel.h"
#include "map/MapLevelsDCScene.h"
#include "platform/Localization.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/map_dc/MapDCTemplates.h"

namespace scenes {

namespace L = map_dc_layout;

// Builds the panel under the dialogs node and hands the scene two pointers, the trophy image and
// the root, through which it can fill and show the panel later.
void BuildDCWinPanel(engine::UiNode& dialogs, MapLevelsDCScene& scene) {
    using Loc = platform::Localization;
    engine::UiNode root = dialogs.Child("WinPanel");
    root.Stretch().Image(theme::kDimmer);
    root.Child("Dialog", [&](engine::UiNode& dialog) {
        dialog.Size(L::kDialogWidth, L::kWinDialogHeight).Image(theme::kPanelSprite, theme::kPanel).Sliced();
        dialog.Child("Title")
            .Top(60, 110)
            .Text(Loc::Translate("Dialog/DailyChallenge/monthCompleted", "Month completed!"), L::kFontTitle,
                  theme::kInk)
            .NoRaycast();
        engine::UiNode trophy = dialog.Child("Trophy");
        // The centre lies 40 units above the middle of the 1100-high dialog, so the 420-unit
        // picture spans 380 to 800 from the bottom, clear of the button centred at 130.
        trophy.Anchor({0.5f, 0.5f})
            .At(0, 40)
            .Size(420, 420)
            .Image(engine::Color::White())
            .PreserveAspect()
            .NoRaycast();
        scene.winTrophy = trophy.Get<engine::Image>();
        // The handle refers to the root and not to the dialog, so OK hides the dimmer as well. It
        // only deactivates the panel, which can then be shown again.
        const engine::Handle<engine::Object> self(root.Get());
        engine::UiNode ok = dialog.Child("OkButton");
        ok.Anchor({0.5f, 0}).At(0, 130).Size(L::kButtonWidth, L::kButtonHeight);
        ok.Image(theme::kButtonSprite, theme::kAccent).Sliced().Button([self] {
            if (engine::Object* o = self.Get())
                o->SetActive(false);
        });
        ok.BackKey();
        ok.Child("Label")
            .Stretch()
            .Text(Loc::Translate("Dialog/ok", "OK"), L::kFontButton, theme::kAccentText)
            .NoRaycast();
    });
    root.Active(false);
    scene.winPanel = root.Get();
}

}  // namespace scenes
