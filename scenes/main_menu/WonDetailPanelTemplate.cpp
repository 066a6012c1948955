// The profile's won-games pop-up (also the stars breakdown): one labelled counted number per game mode.
#include <string>

#include "engine/Template.h"
#include "platform/Localization.h"
#include "progress/WonDetailPanel.h"
#include "scenes/main_menu/ProfileLayout.h"
#include "scenes/main_menu/ProfileTemplates.h"

namespace scenes {

WonDetailPanel* BuildWonDetailPanel(engine::UiNode& parent) {
    const engine::BuildScope scope;
    namespace L = profile_layout;
    using T = platform::Localization;
    engine::UiNode root = parent.Child("WonDetailPanel");
    root.At(0, L::kPopupCentreY).Size(L::kPopupWidth, L::kPopupHeight).Image(L::kPopup);
    auto* panel = root.Add<WonDetailPanel>();
    const std::pair<const char*, std::string> rows[] = {
        {"Map", T::Translate("Common/Mode/map", "Map")},
        {"Classic", T::Translate("Common/Mode/classic", "Classic")},
        {"DailyChallenge", T::Translate("Common/Mode/dailyChallenge", "Daily challenge")},
        {"Event", T::Translate("Common/Mode/event", "Events")}};
    engine::Handle<NumberCounter>* counts[] = {&panel->wonMapNC, &panel->wonClassicNC, &panel->wonDCNC,
                                               &panel->wonEventNC};
    for (int row = 0; row < 4; ++row) {
        engine::UiNode line = root.Child(rows[row].first);
        line.Top(L::kMargin + static_cast<float>(row) * (L::kPopupRowHeight + L::kMargin / 2),
                 L::kPopupRowHeight);
        line.Child("Label")
            .Anchor({0.3f, 0.5f})
            .Size(420, L::kPopupRowHeight)
            .Text(rows[row].second, L::kFontBody, L::kInkSoft)
            .NoRaycast();
        engine::UiNode count = line.Child("Count");
        count.Anchor({0.75f, 0.5f})
            .Size(300, L::kPopupRowHeight)
            .Text("0", L::kFontTitle, L::kInk)
            .NoRaycast();
        *counts[row] = count.Add<NumberCounter>();
    }
    root.Active(false);
    return panel;
}

}  // namespace scenes
