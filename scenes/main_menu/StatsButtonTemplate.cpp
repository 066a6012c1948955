// The main menu's statistics button: a label and the mark of a waiting weekly report.
#include "engine/Handle.h"
#include "platform/Localization.h"
#include "progress/Stats_Button.h"
#include "scenes/main_menu/ProfileLayout.h"
#include "scenes/main_menu/ProfileTemplates.h"

namespace scenes {

Stats_Button* BuildStatsButton(engine::UiNode& parent) {
    namespace L = profile_layout;
    engine::UiNode root = parent.Child("StatsButton");
    root.Anchor({0.5f, 0.22f})
        .Size(L::kStatsButtonWidth, L::kStatsButtonHeight)
        .Image(L::kAccent);  // Between play and the row below.
    Stats_Button* button = root.Add<Stats_Button>();
    const engine::Handle<Stats_Button> handle(button);
    root.Button([handle] {
        if (Stats_Button* b = handle.Get())
            b->BtnStats_OnClick();
    });
    root.Child("Label")
        .Stretch()
        .Text(platform::Localization::Translate("Menu/stats", "Statistics"), L::kFontBody, L::kAccentText)
        .NoRaycast();
    button->newsImage = root.Child("NewsImage")
                            .Anchor({1, 1})
                            .Size(L::kMarkSize, L::kMarkSize)
                            .Image(L::kMark)
                            .NoRaycast()
                            .Active(false)
                            .Get();
    return button;
}

}  // namespace scenes
