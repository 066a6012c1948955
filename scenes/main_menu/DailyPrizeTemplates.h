// The main menu's daily prize: its button and its dialog (the wheel, the seven-day card, the spin and close
// buttons), with the sizes and colours of their reference layout. The scene builds the dialog, then the
// button that opens it.
#pragma once

#include "engine/ui/Color.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/Theme.h"

class DailyPrizeButton;
class DailyPrizePanel;

namespace scenes {

namespace daily_prize_layout {
inline constexpr engine::Color kDimmer = theme::kDimmer;
inline constexpr engine::Color kDialog = theme::kPanel;
inline constexpr engine::Color kInk = theme::kInk;
inline constexpr engine::Color kButton = theme::kAccent;
inline constexpr engine::Color kButtonText = theme::kAccentText;
inline constexpr float kDialogWidth = 960.0f;
inline constexpr float kDialogHeight = 1500.0f;
inline constexpr float kWheelSize = 700.0f;
inline constexpr float kPointerSize = 90.0f;
inline constexpr float kGemSize = 110.0f;
inline constexpr float kStarSize = 100.0f;
inline constexpr float kStarGap = 20.0f;
inline constexpr float kButtonWidth = 600.0f;
inline constexpr float kButtonHeight = theme::kButtonHeight;
inline constexpr float kCloseSize = 110.0f;
inline constexpr float kResultBottom = 480.0f;  // Above the card, under the wheel.
inline constexpr float kResultHeight = 90.0f;
inline constexpr engine::Color kResultInk = theme::kInk;
inline constexpr int kFontTitle = theme::kFontHeading;
inline constexpr int kFontButton = theme::kFontButton;
inline constexpr int kFontSmall = theme::kFontSmall;
inline constexpr int kFontResult = theme::kFontHeading;
}  // namespace daily_prize_layout

// The dialog under parent (a full-screen canvas), hidden until opened.
DailyPrizePanel* BuildDailyPrizePanel(engine::UiNode& parent);
// The menu button under parent; pressing it opens panel (which may be set on it later, before it is pressed).
DailyPrizeButton* BuildDailyPrizeButton(engine::UiNode& parent, DailyPrizePanel* panel);

}  // namespace scenes
