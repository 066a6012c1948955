// The main menu's achievements button with its sign-in and new-unlocks marks.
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
        b.Child("Label")
            .Bottom(10, 60)
            .Text(platform::Localization::Translate("Menu/achievements", "Achievements"), L::kFontSmall,
                  L::kInk)
            .NoRaycast();
        view->noProfileImage = b.Child("NoProfile")
                                   .Anchor({0, 1})
                                   .At(L::kMarkSize / 2, -L::kMarkSize / 2)
                                   .Size(L::kMarkSize, L::kMarkSize)
                                   .Image(L::kMarkNoProfile)
                                   .NoRaycast()
                                   .Active(false)
                                   .Get<engine::Image>();
        view->newsImage = b.Child("News")
                              .Anchor({1, 1})
                              .At(-L::kMarkSize / 2, -L::kMarkSize / 2)
                              .Size(L::kMarkSize, L::kMarkSize)
                              .Image(L::kMarkNews)
                              .NoRaycast()
                              .Active(false)
                              .Get<engine::Image>();
    });
    return view;
}

}  // namespace scenes
