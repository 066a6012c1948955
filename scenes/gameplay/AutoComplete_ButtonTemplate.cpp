// The auto-complete offer: a listening holder and the panel it shows, with the one button that lets the
// board fill its last cells.
#include "board/AutoComplete_Button.h"
#include "board/Theme_Tint.h"
#include "platform/Localization.h"
#include "scenes/common/Theme.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"

namespace gameplay_templates {

void BuildAutoCompleteButton(engine::UiNode& safeArea) {
    using L = platform::Localization;
    namespace layout = gameplay_layout;
    constexpr float kHeight = 130.0f;
    constexpr float kWidth = 560.0f;

    // The holder stays active so that it hears the board; the panel inside is what shows and hides.
    engine::UiNode holder = safeArea.Child("AutoComplete");
    holder.Top(layout::kKeypadTop + layout::kKeypadHeight + 20.0f, kHeight);  // Clear of cells and keys.
    auto* button = holder.Add<AutoComplete_Button>();
    engine::UiNode panel = holder.Child("Panel");
    panel.Anchor({0.5f, 0.5f})
        .Size(kWidth, kHeight)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced()
        .Button([handle = engine::Handle<AutoComplete_Button>(button)] {
            if (AutoComplete_Button* b = handle.Get())
                b->AutoComplete_OnClick();
        })
        .Active(false);
    engine::UiNode label = panel.Child("Label");
    label.Stretch()
        .Text(L::Translate("Gameboard/autoComplete", "Auto-complete"), theme::kFontButton, theme::kAccentText)
        .NoRaycast();
    button->basePanel = panel.Get();
    // On the holder, which stays active, so that a hidden offer still follows a theme change.
    auto* tint = holder.Add<Theme_Tint>();
    tint->backgrounds.emplace_back(panel.Get<engine::Image>());
    tint->texts.emplace_back(label.Get<engine::Text>());
}

}  // namespace gameplay_templates
