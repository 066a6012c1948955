// The main menu's daily prize: its button and its dialog (the wheel, the seven-day card, the spin and close
// buttons), with the sizes and colours of their reference layout. The scene builds the dialog, then the
// button that opens it.
#pragma once

#include "engine/ui/Color.h"
#include "engine/ui/UiBuilder.h"

class DailyPrizeButton;
class DailyPrizePanel;

namespace scenes {

namespace daily_prize_layout {
inline constexpr engine::Color kDimmer{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr engine::Color kDialog = engine::Color::White();
inline constexpr engine::Color kInk{0.13f, 0.16f, 0.24f};
inline constexpr engine::Color kButton{0.20f, 0.45f, 0.85f};
inline constexpr engine::Color kButtonText = engine::Color::White();
inline constexpr float kDialogWidth = 960.0f;
inline constexpr float kDialogHeight = 1500.0f;
inline constexpr float kWheelSize = 700.0f;
inline constexpr float kPointerSize = 90.0f;
inline constexpr float kGemSize = 110.0f;
inline constexpr float kStarSize = 100.0f;
inline constexpr float kStarGap = 20.0f;
inline constexpr float kButtonWidth = 600.0f;
inline constexpr float kButtonHeight = 160.0f;
inline constexpr float kCloseSize = 110.0f;
inline constexpr float kMenuButtonSize = 260.0f;
inline constexpr float kMenuIconSize = 170.0f;
inline constexpr int kFontTitle = 80;
inline constexpr int kFontButton = 56;
inline constexpr int kFontSmall = 36;
}  // namespace daily_prize_layout

// The dialog under parent (a full-screen canvas), hidden until opened.
DailyPrizePanel* BuildDailyPrizePanel(engine::UiNode& parent);
// The menu button under parent; pressing it opens panel.
DailyPrizeButton* BuildDailyPrizeButton(engine::UiNode& parent, DailyPrizePanel* panel);

}  // namespace scenes
