// The daily prize button of the main menu: the teal background, the card day's icon and the time left
// until the next prize.
#include <string>

#include "challenges/NextDayCountdown.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "progress/DailyPrizeButton.h"
#include "progress/DailyPrizePanel.h"
#include "scenes/main_menu/DailyPrizeTemplates.h"
#include "scenes/main_menu/MenuLayout.h"

namespace scenes {

namespace L = daily_prize_layout;

DailyPrizeButton* BuildDailyPrizeButton(engine::UiNode& parent, DailyPrizePanel* panel) {
    const engine::BuildScope scope;  // Every field is set before anything wakes.
    engine::UiNode tile = parent.Child("DailyPrizeButton");
    tile.Anchor(menu_layout::kDailyPrize)
        .Size(menu_layout::kTopButton, menu_layout::kTopButton)
        .Image(DailyPrizeButton::BackgroundAvailablePath);
    auto* component = tile.Add<DailyPrizeButton>();
    const engine::Handle<DailyPrizeButton> handle(component);
    tile.Button([handle] {
        if (DailyPrizeButton* b = handle.Get())
            b->BtnDailyPrize_OnClick();
    });
    component->button = tile.Get<engine::Button>();
    component->backgroundImage = tile.Get<engine::Image>();
    component->dailyPrizePanel = panel;
    tile.Children([&](engine::UiNode& t) {
        component->iconImage = t.Child("Icon")
                                   .Size(menu_layout::kDailyPrizeIcon, menu_layout::kDailyPrizeIcon)
                                   .Image(DailyPrizeButton::IconPath(1, false))
                                   .NoRaycast()
                                   .Get<engine::Image>();
        t.Child("NextDayCountdown", [&](engine::UiNode& countdown) {
            // Under the button, right-aligned with it: the screen's edge is close.
            countdown.Anchor({1, 0})
                .Pivot({1, 1})
                .At(0, -10)
                .Size(menu_layout::kDailyPrizeCountdownWidth, 60)
                .Text("", L::kFontSmall, L::kInk, engine::TextAnchor::MiddleRight)
                .NoRaycast()
                .Active(false);
            countdown.Add<NextDayCountdown>()->countdownText = countdown.Get<engine::Text>();
            component->nextDayCountdown = countdown.Get();
        });
    });
    return component;
}

}  // namespace scenes
