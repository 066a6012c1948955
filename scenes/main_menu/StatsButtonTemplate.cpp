// The main menu's statistics button: a label and the mark of a waiting weekly report.
#include "engine/Handle.h"
#include "platform/Localization.h"
#include "progress/Stats_Button.h"
#include "scenes/main_menu/MenuLayout.h"
#include "scenes/main_menu/ProfileLayout.h"
#include "scenes/main_menu/ProfileTemplates.h"

namespace scenes {

Stats_Button* BuildStatsButton(engine::UiNode& parent) {
    namespace L = profile_layout;
    engine::UiNode root = menu_layout::BuildRowButton(
        parent, "StatsButton", 0, platform::Localization::Translate("Menu/stats", "Statistics"));
    Stats_Button* button = root.Add<Stats_Button>();
    const engine::Handle<Stats_Button> handle(button);
    root.Button([handle] {
        if (Stats_Button* b = handle.Get())
            b->BtnStats_OnClick();
    });
    button->newsImage = root.Child("NewsImage")
                            .Anchor({1, 1})
                            .Size(menu_layout::kBadge, menu_layout::kBadge)
                            .Image("Sprites/buttons/round", L::kMark)
                            .NoRaycast()
                            .Active(false)
                            .Get();
    return button;
}

}  // namespace scenes
