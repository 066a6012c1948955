// The fortune wheel panel the calendar scenes share (the daily-challenge month map and the event scene):
// the wheel with its five difficulty slices, the spin and Play buttons, the gem or rewarded-ad hand pick
// and the difficulty selector it opens, with the sizes and colours of their reference layout.
#pragma once

#include "engine/ui/Color.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/Theme.h"

class FortunePanel;

namespace scenes {

namespace fortune_layout {
inline constexpr engine::Color kDimmer = theme::kDimmer;
inline constexpr engine::Color kDialog = theme::kPanel;
inline constexpr engine::Color kInk = theme::kInk;
inline constexpr engine::Color kButton = theme::kAccent;
inline constexpr engine::Color kButtonText = theme::kAccentText;
inline constexpr engine::Color kPlayButton = theme::kHighlight;
inline constexpr engine::Color kSecondaryButton{0.88f, 0.90f, 0.94f};
inline constexpr engine::Color kSliceInk = engine::Color::White();
inline constexpr float kDialogWidth = 960.0f;
inline constexpr float kDialogHeight = 1560.0f;
inline constexpr float kWheelSize = 700.0f;
inline constexpr float kWheelTop = 230.0f;  // From the dialog's top edge to the wheel's.
inline constexpr float kSliceRadius = 215.0f;
inline constexpr float kSliceIconSize = 110.0f;
inline constexpr float kSliceLabelWidth = 240.0f;
inline constexpr float kSliceLabelHeight = 60.0f;
inline constexpr float kPointerSize = 90.0f;
inline constexpr float kCloseSize = 110.0f;
inline constexpr float kButtonWidth = 640.0f;
inline constexpr float kButtonHeight = theme::kButtonHeight;
inline constexpr float kSmallButtonWidth = 400.0f;
inline constexpr float kSmallButtonHeight = 130.0f;
inline constexpr float kMainButtonBottom = 330.0f;
inline constexpr float kChoiceBottom = 120.0f;
inline constexpr float kSelectorItemHeight = 120.0f;
inline constexpr float kSelectorItemGap = 20.0f;
inline constexpr float kGemSize = 70.0f;
inline constexpr int kFontTitle = theme::kFontHeading;
inline constexpr int kFontButton = theme::kFontButton;
inline constexpr int kFontSmall = theme::kFontSmall;
inline constexpr int kFontSlice = 36;
}  // namespace fortune_layout

// The panel under parent (a full-screen canvas), hidden until a scene opens it with SetData.
FortunePanel* BuildFortunePanel(engine::UiNode& parent);

}  // namespace scenes
