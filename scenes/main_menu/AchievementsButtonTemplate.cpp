// The main menu's achievements button with its sign-in and new-unlocks marks.
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "platform/Localization.h"
#include "progress/Achievements_Button.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/main_menu/AchievementTemplates.h"

namespace scenes {

namespace L = achievement_layout;

Achievements_Button* BuildAchievementsButton(engine::UiNode& parent, std::function<void()> onPress) {
    engine::UiNode button = parent.Child("AchievementsButton");
    button.Size(L::kButtonSize, L::kButtonSize)
        .Image("Sprites/buttons/achievements", L::kPanel)
        .Button(std::move(onPress));
    Achievements_Button* view = button.Add<Achievements_Button>();
    button.Children([&](engine::UiNode& b) {
        auto* label = b.Child("Label")
                          .Bottom(10, 60)
                          .Size(-L::kButtonSize * 0.2f, 60)  // Inside the tile the picture draws.
                          .Text(platform::Localization::Translate("Menu/achievements", "Achievements"),
                                L::kFontSmall, L::kInk)
                          .NoRaycast()
                          .Get<engine::Text>();
        label->SetResizeTextForBestFit(true);  // Long translations shrink to the button's width.
        label->SetBestFitRange(L::kFontSmall / 2, L::kFontSmall);
        view->noProfileImage = b.Child("NoProfile")
                                   .Anchor({0, 1})
                                   .At(L::kMarkSize / 2, -L::kMarkSize / 2)
                                   .Size(L::kMarkSize, L::kMarkSize)
                                   .Image("Sprites/avatar/avatar00")
                                   .NoRaycast()
                                   .Active(false)
                                   .Get<engine::Image>();
        view->newsImage = b.Child("News")
                              .Anchor({1, 1})
                              .At(-L::kMarkSize / 2, -L::kMarkSize / 2)
                              .Size(L::kMarkSize, L::kMarkSize)
                              .Image("Sprites/buttons/round", L::kMarkNews)
                              .NoRaycast()
                              .Active(false)
                              .Get<engine::Image>();
    });
    return view;
}

}  // namespace scenes
