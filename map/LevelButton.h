// A level button of the map kit, shared by the level map, the sectioned map and the month map: number
// text, star image with one sprite per star count, lock marker, the clickable button, an optional
// animator with the "active" flag, and its theme. UI state only, set by whoever binds the button.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class LevelButtonProperties;

class LevelButton : public engine::Component {
  public:
    static constexpr const char* ACTIVE_PARAMETER = "active";
    static constexpr int MAX_STARS = 3;

    // Set in the scene.
    engine::Handle<engine::Text> numberText;
    engine::Handle<engine::Image> starImage;
    std::array<engine::Sprite, MAX_STARS> starSprites;  // For 1, 2 and 3 stars.
    engine::Handle<engine::Object> lockMarker;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Animator> animator;  // Optional.
    engine::Handle<LevelButtonProperties> properties;

    // Whether the level may be played; the button is clickable exactly then (see SetClickable).
    bool Interactable = false;

    // The state of a level: stars shown when passed with 1 to 3 stars, playable when active or passed,
    // animated and selected when active, locked when neither.
    void SetState(bool active, int stars, bool passed);
    // False makes the button unclickable whatever Interactable says; true restores Interactable.
    void SetClickable(bool clickable);
};
