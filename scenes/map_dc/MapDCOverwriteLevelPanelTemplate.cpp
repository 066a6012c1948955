// The month map's overwrite dialog: which unfinished day would be lost, and Yes or No.
#include "board/DifficultySelectorMgr.h"
#include "challenges/FortunePanel.h"
#include "core/SFX_Manager.h"
#include "map/MapDCOverwriteLevelPanel.h"
#include "platform/Localization.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/map_dc/MapDCTemplates.h"

namespace scenes {

namespace L = map_dc_layout;

MapDCOverwriteLevelPanel* BuildMapDCOverwritePanel(engine::UiNode& dialogs, FortunePanel* fortune,
                                                   DifficultySelectorMgr* selector) {
    using Loc = platform::Localization;
    // The listener stays enabled while its dialog is hidden.
    engine::UiNode host = dialogs.Child("OverwriteLevel");
    host.Stretch();
    auto* panel = host.Add<MapDCOverwriteLevelPanel>();
    panel->fortunePanel = fortune;
    panel->difficultySelectorPanel = selector;
    const engine::Handle<MapDCOverwriteLevelPanel> handle(panel);
    engine::UiNode root = host.Child("OverwritePanel");
    root.Stretch().Image(theme::kDimmer);
    const engine::Handle<engine::Object> dialogRoot(root.Get());
    root.Child("Dialog", [&](engine::UiNode& dialog) {
        dialog.Size(L::kDialogWidth, L::kOverwriteDialogHeight)
            .Image(theme::kPanelSprite, L::kOverwritePanel)
            .Sliced();
        engine::UiNode text = dialog.Child("Description");
        text.Anchors({0, 0.3f}, {1, 1}).Size(-2 * theme::kMargin, -theme::kMargin);
        text.Text("", L::kFontBody, L::kOverwriteText).NoRaycast();
        text.Get<engine::Text>()->SetSupportRichText(true);
        panel->descriptionText = text.Get<engine::Text>();
        engine::UiNode no = dialog.Child("NoButton");
        no.Anchor({0.5f, 0}).At(-L::kButtonWidth / 2 - 30, 110).Size(L::kButtonWidth, L::kButtonHeight);
        no.Image(theme::kButtonSprite, theme::kBarTrack).Sliced().Button([dialogRoot] {
            SFX_Manager::PlayClick();
            if (engine::Object* o = dialogRoot.Get())
                o->SetActive(false);
        });
        no.BackKey();
        no.Child("Label")
            .Stretch()
            .Text(Loc::Translate("Dialog/no", "No"), L::kFontButton, theme::kInk)
            .NoRaycast();
        engine::UiNode yes = dialog.Child("YesButton");
        yes.Anchor({0.5f, 0}).At(L::kButtonWidth / 2 + 30, 110).Size(L::kButtonWidth, L::kButtonHeight);
        yes.Image(theme::kButtonSprite, theme::kAccent).Sliced().Button([handle] {
            if (MapDCOverwriteLevelPanel* p = handle.Get())
                p->Yes_OnClick();
        });
        yes.Child("Label")
            .Stretch()
            .Text(Loc::Translate("Dialog/yes", "Yes"), L::kFontButton, theme::kAccentText)
            .NoRaycast();
    });
    root.Active(false);
    panel->overwritePanel = root.Get();
    return panel;
}

}  // namespace scenes
