// The tutorial screen's own templates, sizes and colours, for the scene that composes them.
#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/Theme.h"

namespace tutorial_layout {

inline constexpr float kScreenMargin = 20.0f;
inline constexpr float kTopBarHeight = 160.0f;
inline constexpr float kExitButtonSize = 140.0f;
inline constexpr float kStatusTop = 160.0f;
inline constexpr float kStatusHeight = 110.0f;
inline constexpr float kBoardTop = 270.0f;     // The game's keypad follows at its own place below.
inline constexpr float kBoardFrame = 1040.0f;  // The frame whose colour shows in the gaps between cells.
inline constexpr float kGridSide = 1000.0f;
inline constexpr int kStatusFontSize = 44;

inline constexpr engine::Color kBoardFrameColour{0.16f, 0.22f, 0.36f, 1.0f};
inline constexpr engine::Color kStatusText = theme::kInk;

}  // namespace tutorial_layout

namespace scenes {

// The completion overlay with its continue button; starts hidden.
struct TutorialCompletedParts {
    engine::Object* root = nullptr;
    engine::Button* continueButton = nullptr;
};
TutorialCompletedParts BuildTutorialCompleted(engine::UiNode& parent);

}  // namespace scenes
