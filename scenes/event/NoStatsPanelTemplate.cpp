// The small panel of a leaderboard player without statistics on the server: the nickname, plain and
// highlighted, its mark, a short message and a close button; starts hidden.
#include "challenges/EventScene.h"
#include "engine/Handle.h"
#include "platform/Localization.h"
#include "scenes/event/EventTemplates.h"

namespace scenes {

namespace L = event_layout;

// Builds the panel once under `dialogs` and hands its parts to `scene`, so that code showing it
// later can fill in the fields without searching the tree. The dimmer and the close button share
// one callback, which hides the panel and leaves it built for the next player. Both nicknames fill
// the same rectangle and start inactive, as does the mark, so whoever shows the panel must switch
// on the ones it needs.
void BuildNoStatsPanel(engine::UiNode& dialogs, EventScene& scene) {
    engine::UiNode root = dialogs.Child("ProfilePanelNoStats");
    root.Stretch().Image(theme::kDimmer);
    // The callback outlives this function, so it keeps a handle and looks the panel up on each
    // press; if the panel is gone, the press does nothing.
    const engine::Handle<engine::Object> self(root.Get());
    const auto close = [self] {
        if (engine::Object* panel = self.Get())
            panel->SetActive(false);
    };
    root.Button(close);
    root.Child("Dialog", [&](engine::UiNode& dialog) {
        // The dialog's own button has no action: it takes presses inside the dialog, which would
        // otherwise count as presses on the dimmer and close the panel.
        dialog.Size(L::kDialogWidth, L::kNoStatsHeight)
            .Image(theme::kPanelSprite, theme::kPanel)
            .Sliced()
            .Button();
        engine::UiNode name = dialog.Child("Nickname");
        name.Top(theme::kMargin + 40, 100).Text("", L::kFontTitle, theme::kInk).NoRaycast().Active(false);
        engine::UiNode highlighted = dialog.Child("NicknameHighlighted");
        highlighted.Top(theme::kMargin + 40, 100)
            .Text("", L::kFontTitle, L::kHighlightedName)
            .NoRaycast()
            .Active(false);
        engine::UiNode mark = dialog.Child("Mark");
        mark.Anchor({0.5f, 1})
            .At(0, -theme::kMargin - 190)
            .Size(90, 90)
            .Image("Sprites/avatar/avatar00")
            .NoRaycast()
            .Active(false);
        dialog.Child("Message")
            .Stretch(theme::kMargin)
            .Size(-2 * theme::kMargin, -(theme::kMargin * 2 + 380))
            .At(0, -40)
            .Text(platform::Localization::Translate("Events/noStats", "This player has no statistics yet."),
                  L::kFontBody, theme::kInkSoft)
            .NoRaycast();
        dialog.Child("Close")
            .Anchor({1, 1})
            .At(-70, -70)
            .Size(110, 110)
            .Image(theme::kCloseSprite, theme::kInkSoft)
            .Button(close)
            .BackKey();
        // The order matters to readers of the list: plain first, highlighted second.
        scene.profilePanelNoStatsNicknames = {name.Get<engine::Text>(), highlighted.Get<engine::Text>()};
        scene.profilePanelNoStatsHighlight = highlighted.Get();
        scene.profilePanelNoStatsMark = mark.Get();
    });
    root.Active(false);
    scene.profilePanelNoStats = root.Get();
}

}  // namespace scenes
