// The main menu's achievements button with its sign-in and new-unlocks marks.
#include "platform/Localization.h"
#include "progress/Achievements_Button.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/main_menu/AchievementTemplates.h"
#include "scenes/main_menu/MenuLayout.h"

namespace scenes {

namespace L = achievement_layout;

// Adds the button to the menu's row and puts two inactive marks on its upper corners, handing
// their images to the Achievements_Button component. What a press does is up to the caller:
// onPress is moved into the button unchanged.
Achievements_Button* BuildAchievementsButton(engine::UiNode& parent, std::function<void()> onPress) {
    engine::UiNode button =
        menu_layout::BuildRowButton(parent, "AchievementsButton", 1,
                                    platform::Localization::Translate("Menu/achievements", "Achievements"));
    button.Button(std::move(onPress));
    Achievements_Button* view = button.Add<Achievements_Button>();
    button.Children([&](engine::UiNode& b) {
        // With no offset the mark sits right on the given corner. It ignores raycasts, so a press
        // on it is not kept from the button.
        const auto mark = [&](const char* name, engine::Vector2 corner, const char* sprite,
                              engine::Color tint) {
            return b.Child(name)
                .Anchor(corner)
                .Size(menu_layout::kBadge, menu_layout::kBadge)
                .Image(sprite, tint)
                .NoRaycast()
                .Active(false)
                .Get<engine::Image>();
        };
        // Left corner here, right corner for the news, so both marks can show at once.
        view->noProfileImage = mark("NoProfile", {0, 1}, "Sprites/avatar/avatar00", engine::Color::White());
        view->newsImage = mark("News", {1, 1}, "Sprites/buttons/round", L::kMarkNews);
    });
    return view;
}

}  // namespace scenes
