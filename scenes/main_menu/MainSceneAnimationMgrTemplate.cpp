// The menu background's boats and ship with their six waypoints, all hidden until a scene plays.
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"
#include "shell/MainSceneAnimationMgr.h"

namespace scenes {

namespace {
constexpr float kBoatSize = 140.0f;
constexpr float kShipSize = 260.0f;
constexpr float kWater = -620.0f;  // Below the screen's centre, under the menu's buttons.
constexpr float kOffScreen = 1080.0f / 2 + kShipSize;
}  // namespace

engine::Object* BuildMenuAnimation(engine::UiNode& parent) {
    engine::UiNode root = parent.Child("MenuAnimation");
    root.Stretch();
    auto* animation = root.Add<MainSceneAnimationMgr>();
    const auto picture = [&root](const char* name, const char* sprite, float size, engine::Color color) {
        return root.Child(name).Size(size, size * 0.6f).Image(sprite, color).NoRaycast().Active(false).Rect();
    };
    animation->blueBoat = picture("BlueBoat", "Sprites/menu/boat", kBoatSize, theme::kAccent);
    animation->greenBoat = picture("GreenBoat", "Sprites/menu/boat", kBoatSize, theme::kHighlight);
    animation->orangeBoat = picture("OrangeBoat", "Sprites/menu/boat", kBoatSize, theme::kWarning);
    animation->ship = picture("Ship", "Sprites/menu/ship", kShipSize, theme::kInkSoft);
    // 0 off the left edge, 1 the left shore, 2 the mooring, 3 off the right edge; 4 and 5 the ship's lane.
    animation->waypoints = {engine::Vector2{-kOffScreen, kWater},
                            engine::Vector2{-300.0f, kWater},
                            engine::Vector2{120.0f, kWater},
                            engine::Vector2{kOffScreen, kWater},
                            engine::Vector2{-kOffScreen, kWater + 180.0f},
                            engine::Vector2{kOffScreen, kWater + 180.0f}};
    return root.Get();
}

}  // namespace scenes
