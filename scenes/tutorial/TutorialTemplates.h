// The tutorial screen's templates, sizes and colours, for the scene that composes them.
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
inline constexpr float kStatusTop = 180.0f;
inline constexpr float kStatusHeight = 200.0f;
inline constexpr float kBoardTop = 400.0f;
inline constexpr float kBoardFrame = 1040.0f;  // The frame whose colour shows in the gaps between cells.
inline constexpr float kGridSide = 1000.0f;
inline constexpr float kKeypadTop = 1470.0f;
inline constexpr float kDigitWidth = 104.0f;
inline constexpr float kDigitHeight = 160.0f;
inline constexpr float kDigitSpacing = 13.0f;
inline constexpr float kEraserTop = 1660.0f;
inline constexpr float kEraserWidth = 320.0f;
inline constexpr float kEraserHeight = 120.0f;
inline constexpr int kDigitFontSize = 80;
inline constexpr int kStatusFontSize = 52;

inline constexpr engine::Color kBoardFrameColour{0.16f, 0.22f, 0.36f, 1.0f};
inline constexpr engine::Color kDigitColour = engine::Color::White();
inline constexpr engine::Color kDigitText{0.16f, 0.22f, 0.36f, 1.0f};
inline constexpr engine::Color kStatusText = theme::kInk;

}  // namespace tutorial_layout

namespace scenes {

// The keypad: nine digit buttons, each carrying its tutorial wrapper with its digit, and the eraser below.
struct TutorialKeypadParts {
    engine::Object* keypadRoot = nullptr;
    engine::Button* eraseButton = nullptr;
};
TutorialKeypadParts BuildTutorialKeypad(engine::UiNode& parent);

// The completion overlay with its continue button; starts hidden.
struct TutorialCompletedParts {
    engine::Object* root = nullptr;
    engine::Button* continueButton = nullptr;
};
TutorialCompletedParts BuildTutorialCompleted(engine::UiNode& parent);

}  // namespace scenes
