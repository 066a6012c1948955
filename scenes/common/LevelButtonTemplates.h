// The map kit's level button as the level map, the sectioned map and the month map draw it.
#pragma once

#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/UiBuilder.h"

class LevelButton;

namespace scenes {

namespace level_button {
inline constexpr float kSize = 80.0f;
inline constexpr float kStarsWidth = 108.0f;
inline constexpr float kStarsHeight = 41.0f;
inline constexpr float kStarsY = -46.0f;  // Under the button.
inline constexpr float kLockSize = 40.0f;
inline constexpr float kLockOffset = 30.0f;  // From the centre, towards the lower right.
inline constexpr float kHaloSize = 108.0f;
inline constexpr int kFontNumber = 40;
inline constexpr engine::Color kNumberInk{0.29f, 0.20f, 0.12f};
inline constexpr engine::Color kActiveTint{1.0f, 0.93f, 0.62f};
inline constexpr engine::Color kLockedTint{0.72f, 0.72f, 0.72f, 1.0f};
}  // namespace level_button

// A level button under parent, centred on its anchored position, with its theme properties; hidden
// parts (stars, lock) are switched by its state.
LevelButton* BuildLevelButton(engine::UiNode& parent, const std::string& name);

}  // namespace scenes
